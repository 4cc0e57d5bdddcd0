#include <string>

#include <gtest/gtest.h>

#include "../../Fuzz/ItemsFuzzEntry.h"
#include "Support/FuzzCorpus.h"
#include "Support/TestHooks.h"

// Every committed fuzz input goes through the fuzz target's own entry point: each record is read
// or refused as an invalid file, never fatally, and what it builds reads back to itself.
TEST(ItemsFuzzCorpus, EveryRecordIsRefusedOrBuildsWhatReadsBackToIt)
{
  Testing::RunFuzzCorpus(std::string(VORLAIN_SOURCE_DIR) + "/Fuzz/Corpus/FuzzItems",
                         [](const std::uint8_t* Data, std::size_t Size) {
                           const int HookCalls = Testing::HookCallCount();
                           const bool Acceptable = Fuzzing::FuzzItems(Data, Size);
                           EXPECT_EQ(HookCalls, Testing::HookCallCount());
                           return Acceptable;
                         });
}
