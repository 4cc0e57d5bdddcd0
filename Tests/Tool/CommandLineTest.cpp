/*
 * Checks how program arguments become a splash decision and a set of files. The file tests work on
 * real files in a scratch folder, since existence and the spelling on disk decide the result. The
 * last test goes through the arguments stored for the whole process, the others pass their own.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "Support/ScratchFolder.h"

namespace
{
  TEST(CommandLine, TheSwitchSuppressesTheSplashInAnyCaseAndPosition)
  {
    struct TCase
    {
      std::vector<std::string> Arguments;
      bool Splash;
    };
    // Only the case of the two letters may vary: a dash, a longer word, a missing slash or a space
    // inside makes it something other than the switch.
    const TCase Cases[] = {
      {{}, true},
      {{"/NS"}, false},
      {{"/ns"}, false},
      {{"a.vtrf", "/Ns"}, false},
      {{"/nS", "a.vtrf"}, false},
      {{"-NS"}, true},
      {{"/NSX"}, true},
      {{"NS"}, true},
      {{"/N S"}, true},
    };
    for (const TCase& Case : Cases)
    {
      std::string Shown;
      // The brackets keep empty arguments and inner spaces visible in a failure message.
      for (const std::string& Argument : Case.Arguments)
        Shown += "[" + Argument + "]";
      EXPECT_EQ(Case.Splash, UseSplashScreen(Case.Arguments)) << Shown;
    }
  }

  class FileParametersTest : public ::testing::Test
  {
  protected:
    FileParametersTest()
    {
      Testing::WriteWholeFile(Scratch.PathOf("B.vtrf"), "b");
      Testing::WriteWholeFile(Scratch.PathOf("a.vtrf"), "a");
      mkdir(Scratch.PathOf("Folder").c_str(), 0755);
    }

    static std::vector<std::string> Paths(const std::set<FileUtils::TFileName>& Files)
    {
      std::vector<std::string> Result;
      for (const FileUtils::TFileName& File : Files)
        Result.push_back(File.GetFullPath());
      return Result;
    }

    Testing::TScratchFolder Scratch;
  };

  TEST_F(FileParametersTest, ExistingFilesAndFoldersInCaseFoldedOrder)
  {
    const std::vector<std::string> Arguments = {Scratch.PathOf("B.vtrf"), "/NS", Scratch.PathOf("a.vtrf"),
                                                Scratch.PathOf("folder"), Scratch.PathOf("missing.vtrf")};
    // "folder" finds "Folder" and comes back as spelled on disk. Plain byte order would put
    // "B.vtrf" and "Folder" before "a.vtrf", as capitals sort first.
    const std::vector<std::string> Expected = {Scratch.PathOf("a.vtrf"), Scratch.PathOf("B.vtrf"),
                                               Scratch.PathOf("Folder")};
    EXPECT_EQ(Expected, Paths(GetFileParameters(Arguments)));
  }

  TEST_F(FileParametersTest, OneFileNamedInTwoSpellingsCountsOnce)
  {
    // The spellings differ in case and in a detour through a subfolder; all three must end as the
    // one full path on disk.
    const std::vector<std::string> Arguments = {Scratch.PathOf("b.VTRF"), Scratch.PathOf("B.vtrf"),
                                                Scratch.PathOf("./Folder/../B.vtrf")};
    const std::vector<std::string> Expected = {Scratch.PathOf("B.vtrf")};
    EXPECT_EQ(Expected, Paths(GetFileParameters(Arguments)));
  }

  TEST_F(FileParametersTest, NamesWithCharactersWindowsRefusesAreFiles)
  {
    for (const char* Name : {"what?.vtrf", "Demo<1>.vtrf", "a*b|c.vtrf", "say \"hi\".vtrf"})
    {
      Testing::WriteWholeFile(Scratch.PathOf(Name), "q");
      std::vector<std::string> Refused;
      EXPECT_EQ(std::vector<std::string>{Scratch.PathOf(Name)}, Paths(GetFileParameters({Scratch.PathOf(Name)}, &Refused)));
      EXPECT_TRUE(Refused.empty()) << Name;
    }
  }

  // Every argument left out, but the switch and empty ones, is told in the order given.
  TEST_F(FileParametersTest, ArgumentsThatNameNoFileAreTold)
  {
    char Current[4096];
    ASSERT_NE(getcwd(Current, sizeof Current), nullptr);
    // 300 characters exceed the usual limit of 255 for one name, so the lookup fails for another
    // reason than a missing file, yet the message must be the same.
    const std::string LongName = Scratch.PathOf(std::string(300, 'x'));
    const std::vector<std::string> Arguments = {"", "/ns", Scratch.PathOf("missing.vtrf"), "relative-missing.vtrf",
                                                LongName, Scratch.PathOf("a.vtrf")};
    std::vector<std::string> Refused;
    EXPECT_EQ(std::vector<std::string>{Scratch.PathOf("a.vtrf")}, Paths(GetFileParameters(Arguments, &Refused)));
    // The relative name is told with the current folder in front. The empty argument, the switch
    // and the file that was found leave no message.
    const std::vector<std::string> Expected = {"Cannot find the file '" + Scratch.PathOf("missing.vtrf") + "'.",
                                               "Cannot find the file '" + std::string(Current) + "/relative-missing.vtrf'.",
                                               "Cannot find the file '" + LongName + "'."};
    EXPECT_EQ(Expected, Refused);
  }

  TEST(CommandLine, TheStoredArgumentsServeTheStart)
  {
    SetCommandLineArguments({"/ns"});
    EXPECT_FALSE(UseSplashScreen());
    EXPECT_TRUE(GetFileParameters().empty());
    // The stored arguments outlive the test, so they are emptied again for whatever runs next in
    // this process.
    SetCommandLineArguments({});
    EXPECT_TRUE(UseSplashScreen());
  }
}
