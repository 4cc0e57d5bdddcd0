/*
 * Converts whole strings between UTF-16 and the code set named by VORLAIN_ACP, through iconv. Each
 * conversion opens its own TConverter and collects bytes in a TOutput, so calls share nothing but
 * the environment. Both directions run the same loop: convert what fits, note how far iconv wrote,
 * enlarge a full buffer and go on where the input stopped. They part on bad input: ANSIToUTF16
 * gives up, UTF16ToANSI writes a question mark and continues.
 */
#include "Platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Platform/LastError.h"

namespace Platform
{
  namespace
  {
    // The byte order is named because the bytes are copied to and from char16_t as they lie in
    // memory; plain "UTF-16" would make iconv put a byte order mark in front.
    const char* const UTF16 = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UTF-16LE" : "UTF-16BE";
    const char* const DefaultCodeSet = "UTF-8";

    bool IsHighSurrogate(char16_t Unit)
    {
      return Unit >= 0xD800 && Unit <= 0xDBFF;
    }

    bool IsLowSurrogate(char16_t Unit)
    {
      return Unit >= 0xDC00 && Unit <= 0xDFFF;
    }

    // An iconv conversion descriptor between UTF-16 and the ANSI code set, closed on scope exit.
    class TConverter
    {
    public:
      explicit TConverter(bool FromANSI) : MHandle(Invalid())
      {
        const char* Requested = std::getenv("VORLAIN_ACP");
        if (Requested != nullptr && *Requested != '\0')
          MHandle = Open(FromANSI, Requested);
        // Reached with no name requested and also after a name that iconv refused.
        if (MHandle == Invalid())
          MHandle = Open(FromANSI, DefaultCodeSet);
        // glibc converts between UTF-8 and UTF-16 itself; only a lack of memory stops it.
        if (MHandle == Invalid())
          throw std::bad_alloc();
      }

      TConverter(const TConverter&) = delete;
      TConverter& operator=(const TConverter&) = delete;

      ~TConverter()
      {
        iconv_close(MHandle);
      }

      // Converts what fits; -1 with errno set when it stops early.
      std::size_t Convert(char** In, std::size_t* InLeft, char** Out, std::size_t* OutLeft)
      {
        return iconv(MHandle, In, InLeft, Out, OutLeft);
      }

      // Writes what returns a stateful code set to its initial state.
      std::size_t Reset(char** Out, std::size_t* OutLeft)
      {
        return iconv(MHandle, nullptr, nullptr, Out, OutLeft);
      }

      static iconv_t Invalid()
      {
        return reinterpret_cast<iconv_t>(-1);
      }

      // iconv_open takes the target first and the source second.
      static iconv_t Open(bool FromANSI, const char* CodeSet)
      {
        return FromANSI ? iconv_open(UTF16, CodeSet) : iconv_open(CodeSet, UTF16);
      }

    private:
      iconv_t MHandle;
    };

    // A growable output area for iconv.
    class TOutput
    {
    public:
      explicit TOutput(std::size_t Capacity) : MBuffer(Capacity, '\0'), MUsed(0)
      {
      }

      char* Position()
      {
        // Valid only until the next Grow, which may move the buffer; the loops therefore fetch it
        // anew on each pass.
        return &MBuffer[0] + MUsed;
      }

      std::size_t Left() const
      {
        return MBuffer.size() - MUsed;
      }

      // Takes note of what iconv wrote up to End.
      void Advance(char* End)
      {
        MUsed = static_cast<std::size_t>(End - &MBuffer[0]);
      }

      void Reserve(std::size_t Needed)
      {
        // One Grow is enough for requests up to 64 bytes, the largest made here, since it adds at
        // least 64.
        if (Left() < Needed)
          Grow();
      }

      // Always enlarges, so a conversion that reported a full buffer makes progress.
      void Grow()
      {
        MBuffer.resize(MBuffer.size() * 2 + 64);
      }

      void Append(char Byte)
      {
        Reserve(1);
        MBuffer[MUsed++] = Byte;
      }

      const std::string& Finish()
      {
        MBuffer.resize(MUsed);
        return MBuffer;
      }

    private:
      std::string MBuffer;
      std::size_t MUsed;
    };
  }

  std::string GetANSICodeSet()
  {
    const char* Requested = std::getenv("VORLAIN_ACP");
    if (Requested == nullptr || *Requested == '\0')
      return DefaultCodeSet;
    const iconv_t Probe = TConverter::Open(true, Requested);
    if (Probe == TConverter::Invalid())
      return DefaultCodeSet;
    iconv_close(Probe);
    return Requested;
  }

  bool ANSIToUTF16(const std::string& Text, std::u16string& Result)
  {
    // Result is filled only after the whole text was converted, so it is empty after a failure.
    Result.clear();
    if (Text.empty())
      return true;
    TConverter Converter(true);
    TOutput Output(Text.size() * 2 + 16);
    char* In = const_cast<char*>(Text.data());
    std::size_t InLeft = Text.size();
    while (InLeft > 0)
    {
      char* Out = Output.Position();
      std::size_t OutLeft = Output.Left();
      const std::size_t Done = Converter.Convert(&In, &InLeft, &Out, &OutLeft);
      const int Error = errno;
      Output.Advance(Out);
      if (Done != static_cast<std::size_t>(-1))
        break;
      // E2BIG only means a full buffer; a broken or cut-off sequence ends the conversion.
      if (Error != E2BIG)
      {
        SetLastError(Error);
        return false;
      }
      Output.Grow();
    }
    const std::string& Bytes = Output.Finish();
    Result.resize(Bytes.size() / sizeof(char16_t));
    std::memcpy(&Result[0], Bytes.data(), Result.size() * sizeof(char16_t));
    return true;
  }

  std::string UTF16ToANSI(const std::u16string& Text)
  {
    if (Text.empty())
      return std::string();
    TConverter Converter(false);
    // A unit needs at most 3 bytes in UTF-8, and a surrogate pair 4 for its two units, so the
    // buffer rarely has to grow.
    TOutput Output(Text.size() * 3 + 16);
    char* In = reinterpret_cast<char*>(const_cast<char16_t*>(Text.data()));
    std::size_t InLeft = Text.size() * sizeof(char16_t);
    while (InLeft > 0)
    {
      char* Out = Output.Position();
      std::size_t OutLeft = Output.Left();
      const std::size_t Done = Converter.Convert(&In, &InLeft, &Out, &OutLeft);
      const int Error = errno;
      Output.Advance(Out);
      if (Done != static_cast<std::size_t>(-1))
        break;
      if (Error == E2BIG)
      {
        Output.Grow();
        continue;
      }
      // The character at In cannot be represented (EILSEQ) or is a surrogate without its pair
      // (EILSEQ, or EINVAL at the end): it becomes the default character.
      const std::size_t Index = Text.size() - InLeft / sizeof(char16_t);
      // With 5 units and 4 bytes left, Index is 3. A valid pair is skipped as a whole, so a
      // character outside the code set gives one "?" and not two.
      const bool Pair = IsHighSurrogate(Text[Index]) && Index + 1 < Text.size() && IsLowSurrogate(Text[Index + 1]);
      const std::size_t Skip = (Pair ? 2 : 1) * sizeof(char16_t);
      In += Skip;
      InLeft -= Skip;
      // The "?" is a plain byte, so a stateful code set must be back in its initial state before
      // it is appended.
      Output.Reserve(64);
      Out = Output.Position();
      OutLeft = Output.Left();
      Converter.Reset(&Out, &OutLeft);
      Output.Advance(Out);
      Output.Append('?');
    }
    Output.Reserve(64);
    char* Out = Output.Position();
    std::size_t OutLeft = Output.Left();
    Converter.Reset(&Out, &OutLeft);
    Output.Advance(Out);
    return Output.Finish();
  }
}
