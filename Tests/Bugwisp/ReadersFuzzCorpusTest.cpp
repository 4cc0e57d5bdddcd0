#include <string>

#include <gtest/gtest.h>

#include "../../Fuzz/BugwispReadersFuzzEntry.h"
#include "Support/FuzzCorpus.h"
#include "Support/TestHooks.h"

// Every committed fuzz input goes through the fuzzer's own entry point, under the sanitizers
// of the test build: read or refused by each reader, never fatally.
TEST(ReadersFuzzCorpus, EveryInputIsReadOrRefused)
{
  Testing::RunFuzzCorpus(std::string(VORLAIN_SOURCE_DIR) + "/Fuzz/Corpus/FuzzBugwispReaders",
                         [](const std::uint8_t* Data, std::size_t Size) {
                           const int HookCalls = Testing::HookCallCount();
                           const bool Acceptable = Fuzzing::FuzzBugwispReaders(Data, Size);
                           EXPECT_EQ(HookCalls, Testing::HookCallCount());
                           return Acceptable;
                         });
}
