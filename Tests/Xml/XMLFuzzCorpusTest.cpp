#include <string>

#include <gtest/gtest.h>

#include "../../Fuzz/XmlFuzzEntry.h"
#include "Support/FuzzCorpus.h"

// Every committed fuzz input runs through the fuzz target's own entry point.
TEST(XmlFuzzCorpus, EveryInputRoundTrips)
{
  Testing::RunFuzzCorpus(std::string(VORLAIN_SOURCE_DIR) + "/Fuzz/Corpus/FuzzXmlParse", Fuzzing::FuzzXmlParse);
}
