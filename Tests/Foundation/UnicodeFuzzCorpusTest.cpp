#include <string>

#include <gtest/gtest.h>

#include "../../Fuzz/UnicodeFuzzEntry.h"
#include "Support/FuzzCorpus.h"

// Every committed fuzz input goes through the fuzzer's own entry point, under the sanitizers
// of the test build.
TEST(UnicodeFuzzCorpus, EveryInputKeepsTheTextPromises)
{
  Testing::RunFuzzCorpus(std::string(VORLAIN_SOURCE_DIR) + "/Fuzz/Corpus/FuzzUnicode", UnicodeFuzzEntry);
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
