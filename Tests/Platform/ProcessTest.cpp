/*
 * Starts short shell commands through TProcess and lets each child report on itself by its exit
 * code: a check inside the child that holds ends as 0. The usual path is Start, Wait, then
 * GetExitCode, and the tests also read the code before the end and after a failed start. Splitting
 * the command line is checked alone from a table, since the quoting in the other tests builds on
 * it. The tests need sh, sleep and /proc on the system.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/LastError.h"
#include "Platform/Process.h"

namespace
{
  // Reading the folder opens a descriptor that is counted too. It adds the same to every count, so
  // only comparisons between two results mean something.
  std::size_t OpenDescriptorCount()
  {
    std::size_t Count = 0;
    for (const auto& Entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
      (void)Entry;
      ++Count;
    }
    return Count;
  }

  // A failed start is recorded but does not stop the caller's test; the code returned is then
  // whatever the unstarted process gives.
  int RunAndWait(const std::string& CommandLine)
  {
    Platform::TProcess Process;
    EXPECT_TRUE(Process.Start(CommandLine)) << CommandLine;
    Process.Wait(nullptr);
    return Process.GetExitCode();
  }
}

TEST(SplitCommandLine, FollowsTheWindowsQuotingRules)
{
  struct TCase
  {
    const char* CommandLine;
    std::vector<std::string> Arguments;
  };
  // Backslashes are plain text unless a quote follows. Before a quote each pair becomes one, and
  // an odd one left over makes the quote literal: two backslashes and a quote give one backslash
  // and end the quoting, three give a backslash and a quote character. An empty pair of quotes is
  // still an argument, and an open quote runs to the end.
  const TCase Cases[] = {
    {"", {}},
    {"   \t ", {}},
    {"a b\tc", {"a", "b", "c"}},
    {"  a   b  ", {"a", "b"}},
    {"\"/opt/my tools/Bugwisp\"", {"/opt/my tools/Bugwisp"}},
    {"sh -c \"exit 7\"", {"sh", "-c", "exit 7"}},
    {"a\"b c\"d e", {"ab cd", "e"}},
    {"\"\" x", {"", "x"}},
    {"a\\b", {"a\\b"}},
    {"a\\\\b", {"a\\\\b"}},
    {"a\\\"b", {"a\"b"}},
    {"\"a\\\\\" b", {"a\\", "b"}},
    {"a\\\\\\\"b", {"a\\\"b"}},
    {"x\\", {"x\\"}},
    {"\"open quote", {"open quote"}},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Arguments, Platform::SplitCommandLine(Case.CommandLine)) << "[" << Case.CommandLine << "]";
}

TEST(Process, ExitCodeOfAnEndedProgram)
{
  struct TCase
  {
    const char* CommandLine;
    int ExitCode;
  };
  // A program ended by a signal reports 128 plus its number, so kill -9 gives 137. The shell's $$
  // is its own pid, so it is the started program itself that dies.
  const TCase Cases[] = {
    {"sh -c \"exit 7\"", 7},
    {"sh -c \"exit 0\"", 0},
    {"sh -c \"exit 255\"", 255},
    {"sh -c \"kill -9 $$\"", 128 + 9},
    {"sh -c \"kill -TERM $$\"", 128 + 15},
    // The arguments after the script arrive one by one: "$0" is x, then a and "b c".
    {"sh -c \"exit $#\" x a \"b c\"", 2},
    {"/bin/sh -c \"exit 3\"", 3},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.ExitCode, RunAndWait(Case.CommandLine)) << Case.CommandLine;
}

TEST(Process, MissingProgramFailsAndLeavesNoDescriptorOpen)
{
  // An unknown name, a path that does not exist, and two lines that hold no program at all.
  for (const char* CommandLine : {"\"missing-program-of-the-tests\"", "/nonexistent/folder/program", "", "  "})
  {
    const std::size_t Before = OpenDescriptorCount();
    Platform::TProcess Process;
    Platform::SetLastError(0);
    EXPECT_FALSE(Process.Start(CommandLine)) << CommandLine;
    EXPECT_NE(0, Platform::GetLastError()) << CommandLine;
    EXPECT_FALSE(Process.IsStarted());
    EXPECT_EQ(-1, Process.GetExitCode());
    // Process is still alive here, so the failed start must have closed its descriptors itself and
    // not left them to the destructor.
    EXPECT_EQ(Before, OpenDescriptorCount()) << CommandLine;
  }
}

TEST(Process, RunningProgramReportsStillActiveUntilItEnds)
{
  Platform::TProcess Process;
  ASSERT_TRUE(Process.Start("sleep 1"));
  // Read at once after the start, while the child still has about a second to sleep.
  EXPECT_EQ(Platform::STILL_ACTIVE, Process.GetExitCode());
  Process.Wait(nullptr);
  EXPECT_EQ(0, Process.GetExitCode());
}

TEST(Process, WaitWithAStepRunsItWhileTheProgramRuns)
{
  Platform::TProcess Process;
  ASSERT_TRUE(Process.Start("sh -c \"sleep 0.5; exit 4\""));
  int Steps = 0;
  // How often the step runs is left open; the half second only has to be long enough for one.
  Process.Wait([&Steps] { ++Steps; });
  EXPECT_EQ(4, Process.GetExitCode());
  EXPECT_GE(Steps, 1);
}

TEST(Process, ChildInheritsNoExtraDescriptor)
{
  // F_DUPFD picks a free number from 50 up and leaves close-on-exec off, so a plain exec would
  // hand this descriptor on.
  const int Leaked = fcntl(STDERR_FILENO, F_DUPFD, 50);
  ASSERT_GE(Leaked, 50);
  const std::string Check = "sh -c \"[ ! -e /proc/$$/fd/" + std::to_string(Leaked) + " ]\"";
  EXPECT_EQ(0, RunAndWait(Check));
  close(Leaked);
}

TEST(Process, ChildRunsInItsOwnSessionWithTheCallersEnvironmentAndFolder)
{
  // Field 6 of the stat line is the session id; a session leader's equals its own pid.
  EXPECT_EQ(0, RunAndWait("sh -c \"set -- $(cat /proc/$$/stat); [ \\\"$6\\\" = \\\"$$\\\" ]\""));

  // Set before the start, since a child gets its environment when it is started; the blank shows
  // that the value arrives whole.
  setenv("VORLAIN_PROCESS_TEST", "inherited value", 1);
  EXPECT_EQ(0, RunAndWait("sh -c \"[ \\\"$VORLAIN_PROCESS_TEST\\\" = 'inherited value' ]\""));
  unsetenv("VORLAIN_PROCESS_TEST");

  const std::string Folder = std::filesystem::current_path().string();
  // Both sides are resolved to the physical path, so a current folder reached through a link does
  // not fail the comparison.
  EXPECT_EQ(0, RunAndWait("sh -c \"[ \\\"$(pwd -P)\\\" = '" + std::filesystem::canonical(Folder).string() + "' ]\""));
}

TEST(Process, ClosingARunningProgramLeavesItRunning)
{
  // The pid in the name keeps test runs at the same time from seeing each other's marker.
  const std::filesystem::path Marker =
    std::filesystem::temp_directory_path() / ("vorlain-process-" + std::to_string(getpid()));
  std::filesystem::remove(Marker);
  {
    // The inner scope ends while the child still sleeps, so the destructor meets a running
    // program.
    Platform::TProcess Process;
    ASSERT_TRUE(Process.Start("sh -c \"sleep 0.3; echo done > '" + Marker.string() + "'\""));
  }
  // The limit is generous for a slow machine; the loop ends as soon as the marker appears,
  // normally after about 0.3 seconds.
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(Marker) && std::chrono::steady_clock::now() < Deadline)
    usleep(20 * 1000);
  EXPECT_TRUE(std::filesystem::exists(Marker));
  std::filesystem::remove(Marker);
}

TEST(OwnExecutablePath, IsTheAbsolutePathOfThisProgram)
{
  const std::string Path = Platform::GetOwnExecutablePath();
  ASSERT_FALSE(Path.empty());
  EXPECT_EQ('/', Path[0]);
  // The expected name is that of the test program, so renaming the program means changing this
  // line.
  EXPECT_EQ("PlatformTests", std::filesystem::path(Path).filename().string());
  EXPECT_TRUE(std::filesystem::is_regular_file(Path));
}
