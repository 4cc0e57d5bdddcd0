#include "BugwispParams/ReportText.h"

#include "StringUtils/Unicode.h"

namespace Bugwisp
{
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
      const std::size_t Left = Text.size() - Position;
      const unsigned char Lead = static_cast<unsigned char>(Text[Position]);
      std::size_t Length;
      unsigned char SecondLow = 0x80;
      unsigned char SecondHigh = 0xBF;
      if (Lead < 0x80)
      {
        CodePoint = Lead;
        return 1;
      }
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
      if (Left < Length || !InRange(static_cast<unsigned char>(Text[Position + 1]), SecondLow, SecondHigh))
        return 0;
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
    bool IsXMLCharacter(unsigned long CodePoint)
    {
      return CodePoint > 0xFFFF || Unicode::IsXMLCharacter(static_cast<char16_t>(CodePoint));
    }
  }

  std::string CleanReportText(const std::string& Text)
  {
    std::string Clean;
    Clean.reserve(Text.size());
    std::size_t Position = 0;
    while (Position < Text.size())
    {
      unsigned long CodePoint = 0;
      const std::size_t Length = DecodeSequence(Text, Position, CodePoint);
      if (Length == 0)
      {
        Clean += '?';
        ++Position;
        continue;
      }
      if (IsXMLCharacter(CodePoint))
        Clean.append(Text, Position, Length);
      Position += Length;
    }
    return Clean;
  }
}
