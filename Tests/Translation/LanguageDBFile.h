#ifndef VORLAIN_TESTS_TRANSLATION_LANGUAGEDBFILE_H
#define VORLAIN_TESTS_TRANSLATION_LANGUAGEDBFILE_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A reader of language databases written independently of the writer, from the layout alone,
// for the tests to compare files field by field.
namespace Testing
{
  typedef std::vector<std::pair<std::string, std::string>> TLanguageDBPairs;

  struct TLanguageDBLanguage
  {
    std::string Code;
    std::uint32_t Offset;
    std::uint32_t Length;
    TLanguageDBPairs Pairs;
  };

  struct TLanguageDBFile
  {
    std::string Signature;
    std::uint32_t Constant;
    std::uint32_t FormatVersion;
    std::uint32_t FileLength;
    std::uint64_t CheckSum;
    // All 64 bytes of the field.
    std::string IdentifierField;
    std::uint32_t Version;
    std::uint32_t BackVersion;
    unsigned LanguageCount;
    unsigned StringCount;
    std::vector<TLanguageDBLanguage> Languages;
  };

  // The sum of the little-endian uint32 words from offset 24, the last one to three bytes
  // added singly, modulo 2^64.
  std::uint64_t LanguageDBCheckSum(const std::string& Bytes);

  // Reads a whole file and fails the running test for each rule of the layout that it
  // breaks: header constants, file length, check sum, consecutive blocks that end at the end
  // of the file, blocks of NUL-terminated ID and value pairs with non-empty IDs.
  TLanguageDBFile ParseLanguageDB(const std::string& Bytes);
}

#endif
