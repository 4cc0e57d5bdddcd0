#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../Fuzz/UnicodeFuzzEntry.h"

// Every committed fuzz input goes through the fuzzer's own entry point, under the sanitizers
// of the test build; each input sits in a buffer of exactly its size.
TEST(UnicodeFuzzCorpus, EveryInputKeepsTheTextPromises)
{
  const std::filesystem::path Folder = std::filesystem::path(VORLAIN_SOURCE_DIR) / "Fuzz/Corpus/FuzzUnicode";
  std::vector<std::filesystem::path> Files;
  for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Folder))
    Files.push_back(Entry.path());
  std::sort(Files.begin(), Files.end());
  ASSERT_FALSE(Files.empty()) << Folder;
  for (const std::filesystem::path& File : Files)
  {
    SCOPED_TRACE(File.filename().string());
    std::ifstream Stream(File, std::ios::binary);
    const std::vector<char> Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
    const std::unique_ptr<std::uint8_t[]> Exact(new std::uint8_t[Bytes.size()]);
    std::copy(Bytes.begin(), Bytes.end(), Exact.get());
    EXPECT_TRUE(UnicodeFuzzEntry(Exact.get(), Bytes.size()));
  }
}

TEST(UnicodeFuzzCorpus, StrictValidityCheck)
{
  const std::string Valid[] = {"", "a", "\xC2\x80", "\xED\x9F\xBF", "\xEE\x80\x80", "\xF0\x90\x80\x80",
                               "\xF4\x8F\xBF\xBF"};
  const std::string Invalid[] = {"\xC0\x80", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF",
                                 "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xC3", "\x80", "\xE2\x82\x41"};
  for (const std::string& Text : Valid)
    EXPECT_TRUE(FuzzUnicode::IsValidUTF8(Text)) << Text;
  for (const std::string& Text : Invalid)
    EXPECT_FALSE(FuzzUnicode::IsValidUTF8(Text)) << Text;
}
