#include <sys/stat.h>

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
    const std::vector<std::string> Expected = {Scratch.PathOf("a.vtrf"), Scratch.PathOf("B.vtrf"),
                                               Scratch.PathOf("Folder")};
    EXPECT_EQ(Expected, Paths(GetFileParameters(Arguments)));
  }

  TEST_F(FileParametersTest, OneFileNamedInTwoSpellingsCountsOnce)
  {
    const std::vector<std::string> Arguments = {Scratch.PathOf("b.VTRF"), Scratch.PathOf("B.vtrf"),
                                                Scratch.PathOf("./Folder/../B.vtrf")};
    const std::vector<std::string> Expected = {Scratch.PathOf("B.vtrf")};
    EXPECT_EQ(Expected, Paths(GetFileParameters(Arguments)));
  }

  TEST_F(FileParametersTest, NamesThatCannotBeFilesAreSkipped)
  {
    Testing::WriteWholeFile(Scratch.PathOf("what?.vtrf"), "q");
    const std::vector<std::string> Arguments = {"", Scratch.PathOf("what?.vtrf"),
                                                Scratch.PathOf(std::string(5000, 'x')), Scratch.PathOf("a.vtrf")};
    const std::vector<std::string> Expected = {Scratch.PathOf("a.vtrf")};
    EXPECT_EQ(Expected, Paths(GetFileParameters(Arguments)));
  }

  TEST(CommandLine, TheStoredArgumentsServeTheStart)
  {
    SetCommandLineArguments({"/ns"});
    EXPECT_FALSE(UseSplashScreen());
    EXPECT_TRUE(GetFileParameters().empty());
    SetCommandLineArguments({});
    EXPECT_TRUE(UseSplashScreen());
  }
}
