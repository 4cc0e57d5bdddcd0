#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "../../Fuzz/XmlFuzzEntry.h"

// Every committed fuzz input runs through the fuzz target's own entry point.
TEST(XmlFuzzCorpus, EveryInputRoundTrips)
{
  const std::filesystem::path Folder = std::filesystem::path(VORLAIN_SOURCE_DIR) / "Fuzz/Corpus/FuzzXmlParse";
  int Inputs = 0;
  for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(Folder))
  {
    SCOPED_TRACE(Entry.path().string());
    std::ifstream File(Entry.path(), std::ios::binary);
    const std::string Data((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Fuzzing::FuzzXmlParse(reinterpret_cast<const std::uint8_t*>(Data.data()), Data.size()));
    ++Inputs;
  }
  EXPECT_GT(Inputs, 0);
}
