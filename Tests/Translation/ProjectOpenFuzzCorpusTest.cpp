#include <cstddef>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "../../Fuzz/ProjectOpenFuzzEntry.h"
#include "Support/FuzzCorpus.h"
#include "Support/TestHooks.h"

// Every committed fuzz input goes through the fuzzer's own entry point, under the sanitizers
// of the test build: each file is opened or refused as an invalid file, never fatally.
TEST(ProjectOpenFuzzCorpus, EveryInputOpensOrIsRefusedAsAnInvalidFile)
{
  Testing::RunFuzzCorpus(std::string(VORLAIN_SOURCE_DIR) + "/Fuzz/Corpus/FuzzProjectOpen",
                         [](const std::uint8_t* Data, std::size_t Size) {
                           const int HookCalls = Testing::HookCallCount();
                           const bool Acceptable = Fuzzing::FuzzProjectOpen(Data, Size);
                           EXPECT_EQ(HookCalls, Testing::HookCallCount());
                           return Acceptable;
                         });
}
