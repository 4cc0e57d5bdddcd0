/*
 * Raises flags by name and looks at the files behind them: which folder a name leads to, what mode
 * the file gets, and what counts as raised. A name is first turned into a path, with the prefix
 * "Global\" choosing the temporary folder and other names the user's runtime folder, and a flag
 * then counts as raised only while that file is held. The fixture points both folders into scratch
 * space through environment variables, so these must be in place before a flag function is called.
 */
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/RunningFlags.h"
#include "Platform/RuntimeFolder.h"
#include "Support/FileAccess.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"

using Testing::ModeOf;

namespace
{
  // Both flag folders point into one scratch folder, so tests never touch the real ones.
  class RunningFlags : public ::testing::Test
  {
  protected:
    // Must stay first: the two variables below are built from its paths, and members are set up in
    // the order they are declared.
    Testing::TScratchFolder Scratch;
    Testing::TScopedEnvironment Runtime{"XDG_RUNTIME_DIR", Scratch.PathOf("runtime")};
    Testing::TScopedEnvironment Tmp{"TMP", Scratch.PathOf("tmp")};

    void SetUp() override
    {
      // Open to the owner alone, while the temporary folder below is meant to be shared.
      ASSERT_EQ(0, mkdir(Scratch.PathOf("runtime").c_str(), 0700));
      ASSERT_EQ(0, mkdir(Scratch.PathOf("tmp").c_str(), 0777));
    }
  };
}

TEST_F(RunningFlags, GlobalNamesLieInTheTemporaryFolderOthersInTheUsersRuntimeFolder)
{
  EXPECT_EQ(Scratch.PathOf("runtime/VorlainTranslationToolRunningFlagMutex"),
            Platform::RunningFlagFileName("VorlainTranslationToolRunningFlagMutex"));
  EXPECT_EQ(Scratch.PathOf("tmp/VorlainTranslationToolRunningFlagMutex"),
            Platform::RunningFlagFileName("Global\\VorlainTranslationToolRunningFlagMutex"));
  // What is left after the prefix must be a plain file name. A slash or a dot name could lead out
  // of the folder, so these give an empty path.
  for (const char* Bad : {"", "Global\\", "a/b", "Global\\..", "."})
    EXPECT_EQ("", Platform::RunningFlagFileName(Bad)) << Bad;
}

// The user's flag is private whatever the umask; the global one is readable by everyone, who
// test it, whatever the umask, and writable by nobody else.
TEST_F(RunningFlags, ARaisedFlagIsSeenAndItsFileIsReadableAsItsFolderNeeds)
{
  // The two extremes: 0 would let too wide a mode through, 077 would cut the global flag's 0644
  // down to 0600.
  for (const mode_t Mask : {mode_t(0), mode_t(077)})
  {
    const mode_t OldMask = umask(Mask);
    // Nothing here lowers a flag, so the second round needs fresh names for its first check to
    // find them unraised.
    const std::string Suffix = std::to_string(Mask);
    for (const std::pair<std::string, mode_t>& Flag :
         {std::make_pair("LocalFlag" + Suffix, mode_t(0600)), std::make_pair("Global\\GlobalFlag" + Suffix, mode_t(0644))})
    {
      const std::string& Name = Flag.first;
      EXPECT_FALSE(Platform::IsRunningFlagRaised(Name)) << Name;
      ASSERT_TRUE(Platform::RaiseRunningFlag(Name)) << Name;
      EXPECT_TRUE(Platform::IsRunningFlagRaised(Name)) << Name;
      EXPECT_EQ(Flag.second, ModeOf(Platform::RunningFlagFileName(Name))) << Name;
      // A second raise in the same process shares the flag instead of failing.
      EXPECT_TRUE(Platform::RaiseRunningFlag(Name)) << Name;
    }
    umask(OldMask);
  }
}

TEST_F(RunningFlags, ALockFileThatNobodyHoldsIsNoRaisedFlag)
{
  // The file alone means nothing, as one may be left over from a program that has ended.
  Testing::WriteWholeFile(Scratch.PathOf("tmp/Stale"), "");
  EXPECT_FALSE(Platform::IsRunningFlagRaised("Global\\Stale"));
}

TEST_F(RunningFlags, APlantedLinkIsNotFollowedAndAnExistingFileKeepsItsMode)
{
  const std::string Victim = Scratch.PathOf("victim");
  Testing::WriteWholeFile(Victim, "private");
  ASSERT_EQ(0, chmod(Victim.c_str(), 0600));
  ASSERT_EQ(0, symlink(Victim.c_str(), Scratch.PathOf("tmp/Linked").c_str()));
  EXPECT_FALSE(Platform::RaiseRunningFlag("Global\\Linked"));
  // Had the link been followed, the mode of a global flag, 0644, might have landed on this file.
  EXPECT_EQ(0600u, ModeOf(Victim));

  // A hard link is an ordinary file under a second name, so raising works. The file existed
  // before, so neither its mode nor its content may change.
  ASSERT_EQ(0, link(Victim.c_str(), Scratch.PathOf("tmp/HardLinked").c_str()));
  EXPECT_TRUE(Platform::RaiseRunningFlag("Global\\HardLinked"));
  EXPECT_EQ(0600u, ModeOf(Victim));
  EXPECT_EQ("private", Testing::ReadWholeFile(Victim));

  ASSERT_EQ(0, mkdir(Scratch.PathOf("tmp/Folder").c_str(), 0777));
  EXPECT_FALSE(Platform::RaiseRunningFlag("Global\\Folder"));
}

TEST_F(RunningFlags, WithoutARuntimeVariableAPrivateFolderInTheTemporaryFolderIsUsed)
{
  // Takes the place of the fixture's value, so the lookup has to fall back on the temporary
  // folder.
  Testing::TScopedEnvironment NoRuntime("XDG_RUNTIME_DIR", nullptr);
  // The user id in the name keeps users apart who share one temporary folder.
  const std::string Expected = Scratch.PathOf("tmp/vorlain-") + std::to_string(geteuid());
  std::string Folder;
  // The test does not make this folder, so the call must create it, and with mode 0700.
  ASSERT_TRUE(Platform::GetUserRuntimeFolder(Folder));
  EXPECT_EQ(Expected, Folder);
  EXPECT_EQ(0700u, ModeOf(Folder));
  EXPECT_EQ(Expected + "/LocalFlag", Platform::RunningFlagFileName("LocalFlag"));

  // A folder of that name that others may write to is refused.
  ASSERT_EQ(0, chmod(Folder.c_str(), 0777));
  // An existing folder is checked again on each call and not taken on its name alone.
  EXPECT_FALSE(Platform::GetUserRuntimeFolder(Folder));
  // The refusal carries through to the flag's path: it is empty, with no other folder used
  // instead.
  EXPECT_EQ("", Platform::RunningFlagFileName("LocalFlag"));
}
