#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../Fuzz/HuffmanFuzzEntry.h"

namespace
{
  const std::string CORPUS = std::string(VORLAIN_SOURCE_DIR) + "/Fuzz/Corpus/FuzzHuffmanDecompress";

  std::vector<std::string> CorpusFiles()
  {
    std::vector<std::string> Names;
    for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(CORPUS))
      Names.push_back(Entry.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
  }
}

// Every committed fuzz input goes through the fuzzer's own entry point, under the sanitizers
// of the test build; each input sits in a buffer of exactly its size.
TEST(HuffmanFuzzCorpus, EveryInputIsDecodedOrRefusedAndSurvivesARoundTrip)
{
  const std::vector<std::string> Names = CorpusFiles();
  ASSERT_FALSE(Names.empty()) << CORPUS;
  for (const std::string& Name : Names)
  {
    SCOPED_TRACE(Name);
    std::ifstream File(CORPUS + "/" + Name, std::ios::binary);
    const std::vector<char> Bytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    const std::unique_ptr<std::uint8_t[]> Exact(new std::uint8_t[Bytes.size()]);
    std::copy(Bytes.begin(), Bytes.end(), Exact.get());
    EXPECT_TRUE(HuffmanFuzzEntry(Exact.get(), Bytes.size()));
  }
}
