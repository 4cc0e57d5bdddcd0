#include <string>

#include <gtest/gtest.h>

#include "../../Fuzz/HuffmanFuzzEntry.h"
#include "Support/FuzzCorpus.h"

// Every committed fuzz input goes through the fuzzer's own entry point, under the sanitizers
// of the test build.
TEST(HuffmanFuzzCorpus, EveryInputIsDecodedOrRefusedAndSurvivesARoundTrip)
{
  Testing::RunFuzzCorpus(std::string(VORLAIN_SOURCE_DIR) + "/Fuzz/Corpus/FuzzHuffmanDecompress", HuffmanFuzzEntry);
}
