#ifndef VORLAIN_FUZZ_UNICODEFUZZENTRY_H
#define VORLAIN_FUZZ_UNICODEFUZZENTRY_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "StringUtils/StringUtils.h"
#include "StringUtils/Unicode.h"

// Shared by the fuzzer and the corpus replay test: any bytes go through the text functions.
// Returns false when a promise breaks: the decoder gives more units than bytes, the encoder
// or a conversion from the ANSI code page gives invalid UTF-8, a round trip of valid UTF-8
// changes it, or a text function cuts a UTF-8 character apart or changes a length it keeps.
namespace FuzzUnicode
{
  // Strict UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
  inline bool IsValidUTF8(const std::string& Text)
  {
    const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(Text.data());
    const std::size_t n = Text.size();
    std::size_t i = 0;
    while (i < n)
    {
      const unsigned b = Bytes[i];
      std::size_t Length;
      unsigned Low = 0x80, High = 0xBF;
      if (b < 0x80)
        Length = 1;
      else if (b >= 0xC2 && b <= 0xDF)
        Length = 2;
      else if (b >= 0xE0 && b <= 0xEF)
      {
        Length = 3;
        if (b == 0xE0)
          Low = 0xA0;
        if (b == 0xED)
          High = 0x9F;
      }
      else if (b >= 0xF0 && b <= 0xF4)
      {
        Length = 4;
        if (b == 0xF0)
          Low = 0x90;
        if (b == 0xF4)
          High = 0x8F;
      }
      else
        return false;
      if (i + Length > n)
        return false;
      for (std::size_t k = 1; k < Length; ++k)
      {
        const unsigned c = Bytes[i + k];
        if (c < (k == 1 ? Low : 0x80u) || c > (k == 1 ? High : 0xBFu))
          return false;
      }
      i += Length;
    }
    return true;
  }
}

inline bool UnicodeFuzzEntry(const std::uint8_t* Data, std::size_t Size)
{
  const std::string Bytes(reinterpret_cast<const char*>(Data), Size);

  const std::u16string Units = Unicode::UTF8ToUnicode(Bytes);
  if (Units.size() > Bytes.size())
    return false;
  const std::string Encoded = Unicode::UnicodeToUTF8(Units);
  if (!FuzzUnicode::IsValidUTF8(Encoded))
    return false;
  if (Unicode::UnicodeToUTF8(Unicode::UTF8ToUnicode(Encoded)) != Encoded)
    return false;
  if (!FuzzUnicode::IsValidUTF8(Unicode::ANSIToUTF8(Bytes)))
    return false;
  Unicode::UTF8ToANSI(Bytes);

  if (!FuzzUnicode::IsValidUTF8(Trim(Encoded)) || !FuzzUnicode::IsValidUTF8(NormalizeWhiteSpace(Encoded)) ||
      !FuzzUnicode::IsValidUTF8(ToUpper(Encoded)))
    return false;
  if (ToUpper(Bytes).size() != Bytes.size())
    return false;
  const std::string SingleLine = ToSingleLine(Bytes);
  TextToHTML(Bytes);
  CountWords(Bytes);
  return SingleLine.find('\n') == std::string::npos && SingleLine.find('\r') == std::string::npos;
}

#endif
