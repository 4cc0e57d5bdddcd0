/*
 * Converts text between UTF-8, UTF-16 and the ANSI code page, and cleans UTF-8 for XML or display.
 * The ANSI conversions pass through UTF-16, with the code-page step left to Platform. Two decoders
 * live side by side: UTF8ToUnicode is lenient and serves the conversions, while DecodeSequence is
 * strict and serves KeepXMLCharacters and ReadableText through MapSequences. The same malformed
 * bytes can therefore come out differently on the two paths. No state is shared between calls.
 */
#include "StringUtils/Unicode.h"

#include "Platform/CodePage.h"

namespace Unicode
{
  namespace
  {
    bool IsHighSurrogate(char16_t Unit)
    {
      return Unit >= 0xD800 && Unit <= 0xDBFF;
    }

    bool IsLowSurrogate(char16_t Unit)
    {
      return Unit >= 0xDC00 && Unit <= 0xDFFF;
    }

    bool IsContinuation(unsigned char Byte)
    {
      return Byte >= 0x80 && Byte <= 0xBF;
    }

    // The code point of a well-formed four-byte sequence at Bytes, or 0 when it is not one.
    char32_t FourByteCodePoint(const unsigned char* Bytes)
    {
      // The caller must make sure that three more bytes follow the lead, as no length is known
      // here.
      if (!IsContinuation(Bytes[1]) || !IsContinuation(Bytes[2]) || !IsContinuation(Bytes[3]))
        return 0;
      const char32_t CodePoint = (char32_t(Bytes[0] & 0x07) << 18) | (char32_t(Bytes[1] & 0x3F) << 12) |
                                 (char32_t(Bytes[2] & 0x3F) << 6) | char32_t(Bytes[3] & 0x3F);
      // Accepted values start at 0x10000, which leaves 0 free to mean failure. The range test also
      // refuses overlong forms and values past the end of Unicode: F4 90 80 80 computes to
      // 0x110000 and gives 0.
      return CodePoint >= 0x10000 && CodePoint <= 0x10FFFF ? CodePoint : 0;
    }
  }

  int TUTF8Validator::Validate(const std::string&)
  {
    // With this answer the wrapper's check never throws for a TUnicode, so such a text can hold
    // malformed bytes and code that reads it must cope with them.
    return -1;
  }

  Exceptions::TExceptionInfo TUTF8Validator::GetErrorInfo(const std::string&)
  {
    return VORLAIN_EXCEPTION_INFO("The UTF-8 encoded string contains illegal characters",
                                  "TUTF8Validator::GetErrorInfo");
  }

  std::u16string TUnicodeUTF8Converter::ToUnicode(const std::string& Text)
  {
    return UTF8ToUnicode(Text);
  }

  std::u16string UTF8ToUnicode(const std::string& Text)
  {
    const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(Text.data());
    const std::size_t n = Text.size();
    std::u16string Result;
    // One unit per byte is the upper bound: a four-byte sequence gives two units, the other cases
    // give one unit for one or more bytes.
    Result.reserve(n);
    std::size_t i = 0;
    while (i < n)
    {
      const unsigned b = Bytes[i];
      if (b < 0xC0)
      {
        Result.push_back(static_cast<char16_t>(b));
        i += 1;
      }
      else if (b < 0xE0)
      {
        if (i + 1 >= n)
        {
          Result.push_back(u'?');
          break;
        }
        // Continuation bytes are not tested; the arithmetic wraps in 16 bits.
        Result.push_back(static_cast<char16_t>(((b - 0xC0u) << 6) + (Bytes[i + 1] - 0x80u)));
        i += 2;
      }
      else if (b < 0xF0)
      {
        if (i + 2 >= n)
        {
          Result.push_back(u'?');
          break;
        }
        // E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC, the euro sign.
        Result.push_back(
          static_cast<char16_t>(((b - 0xE0u) << 12) + ((Bytes[i + 1] - 0x80u) << 6) + (Bytes[i + 2] - 0x80u)));
        i += 3;
      }
      else
      {
        // The length is tested first so that no byte past the end is read. A failure uses up the
        // lead byte alone and decoding resumes at the next one: F0 41 gives "?" and then "A".
        const char32_t CodePoint = i + 3 < n ? FourByteCodePoint(Bytes + i) : 0;
        if (CodePoint == 0)
        {
          Result.push_back(u'?');
          i += 1;
        }
        else
        {
          // The offset above 0x10000 has 20 bits, ten for each half: U+1F600 leaves 0xF600, which
          // splits into 0xD83D and 0xDE00.
          Result.push_back(static_cast<char16_t>(0xD800 + ((CodePoint - 0x10000) >> 10)));
          Result.push_back(static_cast<char16_t>(0xDC00 + ((CodePoint - 0x10000) & 0x3FF)));
          i += 4;
        }
      }
    }
    return Result;
  }

  std::string UnicodeToUTF8(const std::u16string& Text)
  {
    std::string Result;
    // Three bytes per unit is the worst case, since a surrogate pair needs only four for its two
    // units.
    Result.reserve(Text.size() * 3);
    for (std::size_t i = 0; i < Text.size(); ++i)
    {
      const char16_t c = Text[i];
      if (c < 0x80)
        Result.push_back(static_cast<char>(c));
      else if (c < 0x800)
      {
        Result.push_back(static_cast<char>(0xC0 | (c >> 6)));
        Result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
      else if (IsHighSurrogate(c) && i + 1 < Text.size() && IsLowSurrogate(Text[i + 1]))
      {
        // Reverses the split made in UTF8ToUnicode: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600, written as F0 9F 98 80. This branch has to precede the one that drops
        // surrogates, or pairs would be lost too.
        const char32_t CodePoint = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(Text[i + 1]) - 0xDC00);
        Result.push_back(static_cast<char>(0xF0 | (CodePoint >> 18)));
        Result.push_back(static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F)));
        Result.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
        Result.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
        ++i;
      }
      else if (IsHighSurrogate(c) || IsLowSurrogate(c))
        continue;
      else
      {
        Result.push_back(static_cast<char>(0xE0 | (c >> 12)));
        Result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        Result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    return Result;
  }

  std::string UnicodeToANSI(const std::u16string& Text)
  {
    return Platform::UTF16ToANSI(Text);
  }

  std::u16string ANSIToUnicode(const std::string& Text)
  {
    std::u16string Converted;
    // A failed conversion turns the whole text into a single "?", not one for each bad byte.
    if (!Platform::ANSIToUTF16(Text, Converted))
      return u"?";
    std::u16string Result;
    Result.reserve(Converted.size());
    for (std::size_t i = 0; i < Converted.size(); ++i)
    {
      const char16_t c = Converted[i];
      // Pairs are looked for first because IsXMLCharacter refuses every surrogate unit; a half
      // without its partner falls through to that test and is left out.
      if (IsHighSurrogate(c) && i + 1 < Converted.size() && IsLowSurrogate(Converted[i + 1]))
      {
        Result.push_back(c);
        Result.push_back(Converted[++i]);
      }
      else if (IsXMLCharacter(c))
        Result.push_back(c);
    }
    return Result;
  }

  std::string UTF8ToANSI(const std::string& Text)
  {
    return UnicodeToANSI(UTF8ToUnicode(Text));
  }

  std::string ANSIToUTF8(const std::string& Text)
  {
    // ANSIToUnicode filters out characters that XML does not allow, so a trip to ANSI and back can
    // lose control characters as well as those the code page lacks.
    return UnicodeToUTF8(ANSIToUnicode(Text));
  }

  bool IsNonCharacter(char16_t Unit)
  {
    return (Unit >= 0xFDD0 && Unit <= 0xFDEF) || Unit == 0xFFFE || Unit == 0xFFFF;
  }

  bool IsXMLCharacter(char16_t Unit)
  {
    if (Unit == 0x09 || Unit == 0x0A || Unit == 0x0D)
      return true;
    if (Unit >= 0x20 && Unit <= 0xD7FF)
      return true;
    return Unit > 0xDFFF && !IsNonCharacter(Unit);
  }

  namespace
  {
    bool InRange(unsigned char Byte, unsigned char Low, unsigned char High)
    {
      return Byte >= Low && Byte <= High;
    }

    // The length of the well-formed UTF-8 sequence at Position, and its code point;
    // 0 when the bytes there do not form one.
    std::size_t DecodeSequence(const std::string& Text, std::size_t Position, unsigned long& CodePoint)
    {
      // Position must lie inside Text, since the lead byte is read without a test. CodePoint is
      // meaningful only when the result is not 0.
      const std::size_t Left = Text.size() - Position;
      const unsigned char Lead = static_cast<unsigned char>(Text[Position]);
      std::size_t Length;
      // These bounds narrow the second byte for four leads: E0 and F0 could otherwise start
      // overlong forms, ED a surrogate, and F4 a value above U+10FFFF.
      unsigned char SecondLow = 0x80;
      unsigned char SecondHigh = 0xBF;
      if (Lead < 0x80)
      {
        CodePoint = Lead;
        return 1;
      }
      // C0 and C1 are left out because they could only encode ASCII in two bytes.
      if (InRange(Lead, 0xC2, 0xDF))
        Length = 2;
      else if (InRange(Lead, 0xE0, 0xEF))
      {
        Length = 3;
        if (Lead == 0xE0)
          SecondLow = 0xA0;
        else if (Lead == 0xED)
          SecondHigh = 0x9F;
      }
      else if (InRange(Lead, 0xF0, 0xF4))
      {
        Length = 4;
        if (Lead == 0xF0)
          SecondLow = 0x90;
        else if (Lead == 0xF4)
          SecondHigh = 0x8F;
      }
      else
        return 0;
      // The length test comes first, so the second byte is read only when the whole sequence fits.
      if (Left < Length || !InRange(static_cast<unsigned char>(Text[Position + 1]), SecondLow, SecondHigh))
        return 0;
      // The shift keeps the payload bits of the lead. For three bytes the mask is 0x0F, so E2 82
      // AC starts as 2, becomes 0x82 and ends as 0x20AC.
      CodePoint = Lead & (0xFF >> (Length + 1));
      for (std::size_t i = 1; i < Length; ++i)
      {
        const unsigned char Byte = static_cast<unsigned char>(Text[Position + i]);
        if (!InRange(Byte, 0x80, 0xBF))
          return 0;
        CodePoint = (CodePoint << 6) | (Byte & 0x3F);
      }
      return Length;
    }

    // Every character beyond the 16-bit range is one that XML allows.
    bool IsXMLCodePoint(unsigned long CodePoint)
    {
      // The range test must precede the cast, which would cut U+1FFFF down to 0xFFFF and refuse
      // it.
      return CodePoint > 0xFFFF || IsXMLCharacter(static_cast<char16_t>(CodePoint));
    }

    // Text with each byte that starts no UTF-8 sequence replaced by Invalid, and each
    // character for which Keep answers false left out.
    std::string MapSequences(const std::string& Text, const char* Invalid, bool (*Keep)(unsigned long))
    {
      std::string Mapped;
      Mapped.reserve(Text.size());
      std::size_t Position = 0;
      while (Position < Text.size())
      {
        unsigned long CodePoint = 0;
        const std::size_t Length = DecodeSequence(Text, Position, CodePoint);
        if (Length == 0)
        {
          Mapped += Invalid;
          // Skipping a single byte lets a good character right behind a broken sequence survive:
          // E2 41 gives Invalid and then "A".
          ++Position;
          continue;
        }
        // The original bytes are copied, not encoded anew, so a kept character is unchanged.
        if (Keep(CodePoint))
          Mapped.append(Text, Position, Length);
        Position += Length;
      }
      return Mapped;
    }

    bool AnyCodePoint(unsigned long)
    {
      return true;
    }
  }

  std::string KeepXMLCharacters(const std::string& Text)
  {
    return MapSequences(Text, "?", IsXMLCodePoint);
  }

  std::string ReadableText(const std::string& Text)
  {
    // U+FFFD REPLACEMENT CHARACTER, as file names that are no UTF-8 are commonly shown.
    return MapSequences(Text, "\xEF\xBF\xBD", AnyCodePoint);
  }
}
