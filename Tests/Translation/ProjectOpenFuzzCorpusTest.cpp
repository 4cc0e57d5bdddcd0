#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../Fuzz/ProjectOpenFuzzEntry.h"
#include "Support/TestHooks.h"

// Every committed fuzz input goes through the fuzzer's own entry point, under the sanitizers
// of the test build: each file is opened or refused as an invalid file, never fatally.
TEST(ProjectOpenFuzzCorpus, EveryInputOpensOrIsRefusedAsAnInvalidFile)
{
  const std::string Corpus = std::string(VORLAIN_SOURCE_DIR) + "/Fuzz/Corpus/FuzzProjectOpen";
  std::vector<std::string> Names;
  for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Corpus))
    Names.push_back(Entry.path().filename().string());
  std::sort(Names.begin(), Names.end());
  ASSERT_FALSE(Names.empty()) << Corpus;
  for (const std::string& Name : Names)
  {
    SCOPED_TRACE(Name);
    std::ifstream File(Corpus + "/" + Name, std::ios::binary);
    const std::vector<char> Bytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    const std::unique_ptr<std::uint8_t[]> Exact(new std::uint8_t[Bytes.size() + 1]);
    std::copy(Bytes.begin(), Bytes.end(), Exact.get());
    const int HookCalls = Testing::HookCallCount();
    EXPECT_TRUE(Fuzzing::FuzzProjectOpen(Exact.get(), Bytes.size()));
    EXPECT_EQ(HookCalls, Testing::HookCallCount());
  }
}
