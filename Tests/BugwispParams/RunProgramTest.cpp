/*
 * Runs real commands through RunProgram and checks its result, how often it calls the registered
 * message handler, and that a failed start leaves no descriptor open.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "BugwispParams/RunProgram.h"

namespace
{
  std::size_t OpenDescriptorCount()
  {
    std::size_t Count = 0;
    // The iterator holds a descriptor of its own while it runs, so both counts that a test
    // compares include it.
    for (auto It = std::filesystem::directory_iterator("/proc/self/fd"); It != std::filesystem::directory_iterator(); ++It)
      ++Count;
    return Count;
  }

  // Counts the message processing that RunProgram asks for; unregisters on exit.
  class TMessageCounter
  {
  public:
    TMessageCounter() : MCount(0)
    {
      // The handler captures this, so it must be unregistered before the counter goes away.
      SetProcessMessagesHandler([this] { ++MCount; });
    }
    ~TMessageCounter()
    {
      SetProcessMessagesHandler(TProcessMessagesHandler());
    }
    int Count() const
    {
      return MCount;
    }

  private:
    int MCount;
  };
}

TEST(RunProgram, ResultAndMessageProcessing)
{
  struct TCase
  {
    const char* CommandLine;
    bool Wait;
    bool ProcessMessages;
    int ExitCode;
    int MinMessageRuns;
    int MaxMessageRuns;
  };
  // Waiting for half a second must run the handler at least twice, while a start without waiting
  // runs it once if asked. The sleeping program is still running on return and gives 259; a failed
  // start gives -1 and no calls.
  const TCase Cases[] = {
    {"sh -c \"exit 7\"", true, false, 7, 0, 0},
    {"sh -c \"sleep 0.5; exit 5\"", true, true, 5, 2, 1000},
    {"sleep 1", false, false, 259, 0, 0},
    {"sleep 1", false, true, 259, 1, 1},
    {"\"missing-program-of-the-tests\"", true, true, -1, 0, 0},
    {"", false, false, -1, 0, 0},
  };
  for (const TCase& Case : Cases)
  {
    TMessageCounter Counter;
    EXPECT_EQ(Case.ExitCode, RunProgram(Case.CommandLine, Case.Wait, Case.ProcessMessages)) << Case.CommandLine;
    EXPECT_GE(Counter.Count(), Case.MinMessageRuns) << Case.CommandLine;
    EXPECT_LE(Counter.Count(), Case.MaxMessageRuns) << Case.CommandLine;
  }
}

TEST(RunProgram, MissingProgramLeavesNoDescriptorOpen)
{
  const std::size_t Before = OpenDescriptorCount();
  EXPECT_EQ(-1, RunProgram("\"missing-program-of-the-tests\"", false, false));
  EXPECT_EQ(-1, RunProgram("/nonexistent/folder/Bugwisp", true, false));
  EXPECT_EQ(Before, OpenDescriptorCount());
}

TEST(RunProgram, WaitsWithoutAHandlerRegistered)
{
  EXPECT_EQ(3, RunProgram("sh -c \"sleep 0.3; exit 3\"", true, true));
}
