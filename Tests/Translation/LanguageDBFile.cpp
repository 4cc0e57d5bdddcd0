/*
 * Turns the raw bytes of a language database into plain structures and reports breaks of the
 * layout as test failures. The parser reads the fixed header first, then walks the language table,
 * cuts out each block by its offset and length and splits it into pairs. The failures are
 * non-fatal, so a wrong value does not stop the parser; it returns early only where reading on
 * would pass the end of the data, with what it has read so far.
 */
#include "LanguageDBFile.h"

#include <gtest/gtest.h>

namespace Testing
{
  namespace
  {
    // Reads a little-endian number by starting at its last, most significant byte: b5 00 00 00
    // gives 181. at() throws past the end, so callers check the size first.
    std::uint64_t Field(const std::string& Bytes, std::size_t Offset, int Width)
    {
      std::uint64_t Value = 0;
      for (int i = Width - 1; i >= 0; --i)
        Value = Value << 8 | std::uint8_t(Bytes.at(Offset + std::size_t(i)));
      return Value;
    }

    TLanguageDBPairs SplitBlock(const std::string& Block)
    {
      TLanguageDBPairs Pairs;
      // The closing NUL lets find succeed for each string below. Without it End would be npos,
      // Start would wrap to 0 and the loop would never end.
      if (Block.empty() || Block.back() != '\0')
      {
        ADD_FAILURE() << "a block must end with a NUL";
        return Pairs;
      }
      std::vector<std::string> Strings;
      for (std::size_t Start = 0; Start < Block.size();)
      {
        const std::size_t End = Block.find('\0', Start);
        Strings.push_back(Block.substr(Start, End - Start));
        Start = End + 1;
      }
      EXPECT_EQ(0u, Strings.size() % 2) << "a block holds ID and value pairs";
      for (std::size_t i = 0; i + 1 < Strings.size(); i += 2)
      {
        EXPECT_FALSE(Strings[i].empty()) << "empty ID in pair " << i / 2;
        Pairs.emplace_back(Strings[i], Strings[i + 1]);
      }
      return Pairs;
    }
  }

  std::uint64_t LanguageDBCheckSum(const std::string& Bytes)
  {
    std::uint64_t Sum = 0;
    // Starts behind the sum's own field at 16 to 23. A file of 181 bytes gives 39 words and one
    // single byte at offset 180.
    std::size_t i = 24;
    for (; i + 4 <= Bytes.size(); i += 4)
      Sum += Field(Bytes, i, 4);
    for (; i < Bytes.size(); ++i)
      Sum += std::uint8_t(Bytes[i]);
    return Sum;
  }

  TLanguageDBFile ParseLanguageDB(const std::string& Bytes)
  {
    TLanguageDBFile File{};
    if (Bytes.size() < 99)
    {
      ADD_FAILURE() << "a language database has at least 99 bytes, this one " << Bytes.size();
      return File;
    }
    File.Signature = Bytes.substr(0, 4);
    File.Constant = std::uint32_t(Field(Bytes, 4, 4));
    File.FormatVersion = std::uint32_t(Field(Bytes, 8, 4));
    File.FileLength = std::uint32_t(Field(Bytes, 12, 4));
    File.CheckSum = Field(Bytes, 16, 8);
    File.IdentifierField = Bytes.substr(24, 64);
    File.Version = std::uint32_t(Field(Bytes, 88, 4));
    File.BackVersion = std::uint32_t(Field(Bytes, 92, 4));
    File.LanguageCount = unsigned(Field(Bytes, 96, 1));
    File.StringCount = unsigned(Field(Bytes, 97, 2));
    EXPECT_EQ("VLDB", File.Signature);
    EXPECT_EQ(19762311u, File.Constant);
    EXPECT_EQ(200601u, File.FormatVersion);
    EXPECT_EQ(Bytes.size(), File.FileLength);
    EXPECT_EQ(LanguageDBCheckSum(Bytes), File.CheckSum);
    EXPECT_GE(File.LanguageCount, 1u);

    // The blocks start right behind the table of 10-byte entries: at 119 for two languages.
    std::uint64_t Expected = 99 + 10 * std::uint64_t(File.LanguageCount);
    if (Bytes.size() < Expected)
    {
      ADD_FAILURE() << "the language table reaches past the end of the file";
      return File;
    }
    for (unsigned i = 0; i < File.LanguageCount; ++i)
    {
      const std::size_t Entry = 99 + 10 * std::size_t(i);
      TLanguageDBLanguage Language;
      Language.Code = Bytes.substr(Entry, 2);
      Language.Offset = std::uint32_t(Field(Bytes, Entry + 2, 4));
      Language.Length = std::uint32_t(Field(Bytes, Entry + 6, 4));
      EXPECT_EQ(Expected, Language.Offset) << "blocks follow one another, language " << i;
      // Added in 64 bits, since two large 32-bit values could wrap and pass the check.
      if (std::uint64_t(Language.Offset) + Language.Length > Bytes.size())
      {
        ADD_FAILURE() << "block " << i << " reaches past the end of the file";
        return File;
      }
      Language.Pairs = SplitBlock(Bytes.substr(Language.Offset, Language.Length));
      // Continues from the stored offset, so one misplaced block is not reported again for those
      // after it.
      Expected = std::uint64_t(Language.Offset) + Language.Length;
      File.Languages.push_back(Language);
    }
    EXPECT_EQ(Bytes.size(), Expected) << "the last block ends the file";
    return File;
  }
}
