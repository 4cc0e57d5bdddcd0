/*
 * Looks up names whose case may differ from the entries on disk and checks both the kind of match
 * and the spelling returned. The fixture lays out a folder with one plain file and two files whose
 * names differ only in case, so it needs a file system that tells case apart. Names are given from
 * the root, relative to the current folder, and through a dangling link.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "Platform/FileNameCase.h"
#include "Support/ScratchFolder.h"

namespace
{
  using Platform::TFileNameCaseMatch;

  class FileNameCaseTest : public ::testing::Test
  {
  protected:
    // The members are initialised before this body runs, so Root can already be used for the
    // paths.
    FileNameCaseTest()
    {
      mkdir((Root + "/Work").c_str(), 0755);
      Testing::WriteWholeFile(Root + "/Work/Demo.vtrf", "demo");
      Testing::WriteWholeFile(Root + "/Work/twin.txt", "lower");
      Testing::WriteWholeFile(Root + "/Work/TWIN.txt", "upper");
    }

    Testing::TScratchFolder Scratch;
    // Built from Scratch, which must therefore be declared first. The trailing '/' is cut because
    // the names below add their own.
    const std::string Root = Scratch.GetPath().substr(0, Scratch.GetPath().size() - 1);
  };

  TEST_F(FileNameCaseTest, EachPartTakesTheSpellingFoundOnDisk)
  {
    struct TCase
    {
      std::string Name;
      TFileNameCaseMatch Match;
      std::string Expanded;
    };
    // A name without a match comes back as it was given. "Other/.." drops out although there is no
    // folder Other, so the parts are reduced as text before the disk is asked.
    const TCase Cases[] = {
      {Root + "/Work/Demo.vtrf", TFileNameCaseMatch::EXACT, Root + "/Work/Demo.vtrf"},
      {Root + "/work/demo.VTRF", TFileNameCaseMatch::SINGLE, Root + "/Work/Demo.vtrf"},
      {Root + "/WORK", TFileNameCaseMatch::SINGLE, Root + "/Work"},
      {Root + "/Work/", TFileNameCaseMatch::EXACT, Root + "/Work"},
      {Root + "//Work/./Other/../Demo.vtrf", TFileNameCaseMatch::EXACT, Root + "/Work/Demo.vtrf"},
      // Two entries differ only in case: the exact one wins, a third spelling matches neither.
      {Root + "/Work/twin.txt", TFileNameCaseMatch::EXACT, Root + "/Work/twin.txt"},
      {Root + "/Work/Twin.txt", TFileNameCaseMatch::NONE, Root + "/Work/Twin.txt"},
      {Root + "/Work/Missing.vtrf", TFileNameCaseMatch::NONE, Root + "/Work/Missing.vtrf"},
      {Root + "/Nowhere/Demo.vtrf", TFileNameCaseMatch::NONE, Root + "/Nowhere/Demo.vtrf"},
      {"/", TFileNameCaseMatch::EXACT, "/"},
      {"", TFileNameCaseMatch::NONE, ""},
    };
    for (const TCase& Case : Cases)
    {
      std::string Expanded;
      EXPECT_EQ(Case.Match, Platform::ExpandFileNameCase(Case.Name, Expanded)) << Case.Name;
      EXPECT_EQ(Case.Expanded, Expanded) << Case.Name;
    }
  }

  TEST_F(FileNameCaseTest, RelativeNamesStartInTheCurrentFolder)
  {
    char Old[4096];
    ASSERT_NE(nullptr, getcwd(Old, sizeof Old));
    ASSERT_EQ(0, chdir((Root + "/Work").c_str()));
    std::string Expanded;
    const TFileNameCaseMatch Match = Platform::ExpandFileNameCase("../work/DEMO.vtrf", Expanded);
    // Goes back before the result is checked, so that a failed check cannot leave later tests in
    // the wrong folder.
    ASSERT_EQ(0, chdir(Old));

    // Both "work" and "DEMO" differ from the disk, each with one candidate. The tail compared
    // below is 15 characters, the length of "/Work/Demo.vtrf".
    EXPECT_EQ(TFileNameCaseMatch::SINGLE, Match);
    // The current folder may itself be reached through a link; only the tail is compared.
    EXPECT_EQ("/Work/Demo.vtrf", Expanded.substr(Expanded.size() - 15));
  }

  TEST_F(FileNameCaseTest, ADanglingLinkNamesNothing)
  {
    // The entry exists but its target does not, so neither the exact spelling nor another case may
    // count as found.
    ASSERT_EQ(0, symlink((Root + "/Work/gone").c_str(), (Root + "/Work/Link.vtrf").c_str()));
    std::string Expanded;
    EXPECT_EQ(TFileNameCaseMatch::NONE, Platform::ExpandFileNameCase(Root + "/Work/Link.vtrf", Expanded));
    EXPECT_EQ(TFileNameCaseMatch::NONE, Platform::ExpandFileNameCase(Root + "/Work/link.vtrf", Expanded));
  }
}
