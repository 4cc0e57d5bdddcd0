/*
 * Checks which folders are accepted as a user's private runtime folder, and that the fallback
 * under TMP takes the place of an XDG_RUNTIME_DIR that is not acceptable. A TFolderCase pairs a
 * description with a function that prepares a path; the tests pass lists of them to the fixture,
 * which prepares a new path for each case and then calls Platform. One fixture method expects the
 * fallback, the other a refusal that changes nothing. Cases with a foreign owner need root and are
 * skipped without it.
 */
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/RuntimeFolder.h"
#include "Support/FileAccess.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"

using Testing::ModeOf;

namespace
{
  // The user nobody, to whom root gives a folder that must then count as someone else's.
  const uid_t OTHER_USER = 65534;

  void MakeFolder(const std::string& Path, mode_t Mode)
  {
    ASSERT_EQ(0, mkdir(Path.c_str(), 0700)) << Path;
    // The umask cuts the mode given to mkdir: with umask 022 a 0777 would become 0755 and the
    // folder would no longer be unsafe. chmod sets the exact bits.
    ASSERT_EQ(0, chmod(Path.c_str(), Mode)) << Path;
  }

  void GiveToOtherUser(const std::string& Path)
  {
    // lchown changes a link itself and not its target. It succeeds only with the right to give
    // files away, so callers check for root first.
    ASSERT_EQ(0, lchown(Path.c_str(), OTHER_USER, OTHER_USER)) << Path;
  }

  struct TFolderCase
  {
    // Shown when a check fails, but also compared: ExpectTheFallbackInstead treats the text
    // "relative" specially.
    const char* What;
    std::function<void(const std::string& Path)> Make;
  };

  // What a careless setup may have left where a private folder belongs.
  std::vector<TFolderCase> UnsafeFolders()
  {
    // No case here needs root. For the file, a failed creat gives -1, on which close fails too, so
    // one assertion covers both calls.
    return {
      {"open to everybody", [](const std::string& Path) { MakeFolder(Path, 0777); }},
      {"writable by the group", [](const std::string& Path) { MakeFolder(Path, 0770); }},
      {"a file", [](const std::string& Path) { ASSERT_EQ(0, close(creat(Path.c_str(), 0600))); }},
    };
  }

  // What another user may have left there; only root can give a folder away.
  const TFolderCase OTHER_USERS_FOLDER = {"owned by another user", [](const std::string& Path) {
                                            // With 0700 the mode is acceptable, which leaves the
                                            // owner as the only ground for refusal.
                                            MakeFolder(Path, 0700);
                                            GiveToOtherUser(Path);
                                          }};

  class RuntimeFolder : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      // Open to everybody, as a shared temporary folder is: the fallback must be usable although
      // others can write to its parent.
      MakeFolder(Scratch.PathOf("tmp"), 0777);
    }

    std::string Fallback() const
    {
      // The effective user's number ends the name, so for root it is "vorlain-0".
      return Scratch.PathOf("tmp/vorlain-") + std::to_string(geteuid());
    }

    // XDG_RUNTIME_DIR names each case's folder in turn.
    void ExpectTheFallbackInstead(const std::vector<TFolderCase>& Cases)
    {
      int Number = 0;
      for (const TFolderCase& Case : Cases)
      {
        // A path of its own for each case (runtime1, runtime2 and so on), since mkdir would fail
        // on what the case before left.
        const std::string Path = Scratch.PathOf("runtime" + std::to_string(++Number));
        Case.Make(Path);
        // Recognized by its description alone: if the text in the list changes, the case silently
        // becomes a second "missing" one.
        const bool Relative = std::string(Case.What) == "relative";
        Testing::TScopedEnvironment Runtime("XDG_RUNTIME_DIR", Relative ? std::string("runtime") : Path);
        std::string Folder;
        ASSERT_TRUE(Platform::GetUserRuntimeFolder(Folder)) << Case.What;
        EXPECT_EQ(Fallback(), Folder) << Case.What;
        // The fallback stays between cases, so the first case has it made and the later ones have
        // the existing folder accepted again.
        EXPECT_EQ(0700u, ModeOf(Folder));
      }
    }

    // MakePrivateFolder on each case's folder in turn.
    void ExpectRefusedAndLeftAsItWas(const std::vector<TFolderCase>& Cases)
    {
      int Number = 0;
      for (const TFolderCase& Case : Cases)
      {
        const std::string Path = Scratch.PathOf("unsafe" + std::to_string(++Number));
        Case.Make(Path);
        struct stat Before;
        // lstat looks at the path itself. Its st_mode holds the file type as well as the
        // permissions, so a file replaced by a folder would show too.
        ASSERT_EQ(0, lstat(Path.c_str(), &Before));
        EXPECT_FALSE(Platform::MakePrivateFolder(Path)) << Case.What;
        // Refused, and left as it was.
        struct stat After;
        ASSERT_EQ(0, lstat(Path.c_str(), &After));
        EXPECT_EQ(Before.st_mode, After.st_mode) << Case.What;
        EXPECT_EQ(Before.st_uid, After.st_uid) << Case.What;
      }
    }

    // Must stay declared before Tmp, whose initializer asks it for a path.
    Testing::TScratchFolder Scratch;
    Testing::TScopedEnvironment Tmp{"TMP", Scratch.PathOf("tmp")};
  };
}

TEST_F(RuntimeFolder, TheUsersOwnClosedRuntimeFolderIsUsed)
{
  MakeFolder(Scratch.PathOf("runtime"), 0700);
  // The slashes at the end must be gone from the result: "runtime//" comes back as "runtime".
  Testing::TScopedEnvironment Runtime("XDG_RUNTIME_DIR", Scratch.PathOf("runtime") + "//");
  std::string Folder;
  ASSERT_TRUE(Platform::GetUserRuntimeFolder(Folder));
  EXPECT_EQ(Scratch.PathOf("runtime"), Folder);
}

TEST_F(RuntimeFolder, ARuntimeFolderOthersCouldChangeGivesWayToThePrivateFallback)
{
  std::vector<TFolderCase> Cases = UnsafeFolders();
  Cases.push_back({"missing", [](const std::string&) {}});
  Cases.push_back({"relative", [](const std::string&) {}});
  ExpectTheFallbackInstead(Cases);
}

TEST_F(RuntimeFolder, ARuntimeFolderOfAnotherUserGivesWayToThePrivateFallback)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "giving a folder to another user needs root";
  ExpectTheFallbackInstead({OTHER_USERS_FOLDER});
}

TEST_F(RuntimeFolder, APrivateFolderIsMadeOrTakenOnlyWhenItIsTheUsersAlone)
{
  const std::string Made = Scratch.PathOf("made");
  EXPECT_TRUE(Platform::MakePrivateFolder(Made));
  EXPECT_EQ(0700u, ModeOf(Made));
  // The folder it made before is taken again.
  EXPECT_TRUE(Platform::MakePrivateFolder(Made));

  // The link leads to a folder that was accepted just above, so only its being a link can cause
  // the refusal.
  ASSERT_EQ(0, symlink(Made.c_str(), Scratch.PathOf("link").c_str()));
  EXPECT_FALSE(Platform::MakePrivateFolder(Scratch.PathOf("link")));
  // Only the last part of a path may be made; a missing parent is a failure.
  EXPECT_FALSE(Platform::MakePrivateFolder(Scratch.PathOf("no parent/folder")));

  ExpectRefusedAndLeftAsItWas(UnsafeFolders());
}

TEST_F(RuntimeFolder, APrivateFolderOfAnotherUserIsNeitherMadeNorTaken)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "giving a folder to another user needs root";
  ExpectRefusedAndLeftAsItWas({OTHER_USERS_FOLDER});
}

TEST_F(RuntimeFolder, AFallbackOthersCouldChangeIsRefused)
{
  if (geteuid() != 0)
    GTEST_SKIP() << "giving a folder to another user needs root";
  Testing::TScopedEnvironment NoRuntime("XDG_RUNTIME_DIR", nullptr);
  // The fallback's place is taken beforehand by a folder with the right mode but a foreign owner.
  // With no other folder to turn to, both calls must fail.
  MakeFolder(Fallback(), 0700);
  GiveToOtherUser(Fallback());
  std::string Folder;
  EXPECT_FALSE(Platform::GetUserRuntimeFolder(Folder));
  EXPECT_FALSE(Platform::GetPrivateRuntimeFolder(Folder));
}
