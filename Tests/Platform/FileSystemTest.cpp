/*
 * Runs the file and folder functions against a scratch folder on the real file system: look-ups,
 * deletion, renaming, identities, syncs and the choice of the user's folders. The fixture removes
 * the environment variables that steer that choice, and the tests then set what they need.
 * Failures are judged by the return value together with the last error, which has to be read
 * before another platform call can change it. Several tests change the state of the whole process,
 * such as variables or the current folder. Tests of missing read rights are skipped for root, whom
 * permission bits do not stop.
 */
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Platform/File.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Platform/Folder.h"
#include "Platform/LastError.h"
#include "Support/FileAccess.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"

using Testing::ModeOf;

namespace
{
  class FileSystemTest : public ::testing::Test
  {
  protected:
    // Sets the mode after writing, because a user other than root could not write to a file made
    // read-only first. chmod also sets the bits exactly, untouched by the umask.
    std::string MakeFile(const std::string& Name, mode_t Mode = 0644)
    {
      const std::string Path = Root + "/" + Name;
      Testing::WriteWholeFile(Path, "content");
      chmod(Path.c_str(), Mode);
      return Path;
    }

    // Must stay before Root, which is initialised from its path.
    Testing::TScratchFolder Scratch;
    // The scratch folder without its trailing '/', as the platform functions give folders.
    const std::string Root = Scratch.GetPath().substr(0, Scratch.GetPath().size() - 1);
    // Each test starts with none of the variables that choose these folders set.
    const Testing::TScopedEnvironment Unset[7] = {{"HOME", nullptr},          {"XDG_DATA_HOME", nullptr},
                                                  {"XDG_DOCUMENTS_DIR", nullptr}, {"XDG_CONFIG_HOME", nullptr},
                                                  {"TMP", nullptr},           {"TEMP", nullptr},
                                                  {"TMPDIR", nullptr}};
  };
}

TEST_F(FileSystemTest, ExistsAndIsFolderTellWhatIsThere)
{
  const std::string File = MakeFile("file.txt");
  ASSERT_EQ(0, symlink((Root + "/nowhere").c_str(), (Root + "/dangling").c_str()));
  ASSERT_EQ(0, symlink(File.c_str(), (Root + "/link").c_str()));
  struct TCase
  {
    std::string Path;
    bool Exists;
    bool Folder;
  };
  // Links are followed, so a dangling one does not exist and one to a file does. A '/' after the
  // name of a plain file asks for a folder, so that path does not exist either.
  const TCase Cases[] = {
    {File, true, false},
    {Root, true, true},
    {Root + "/", true, true},
    {File + "/", false, false},
    {Root + "/missing", false, false},
    {Root + "/dangling", false, false},
    {Root + "/link", true, false},
  };
  for (const TCase& Case : Cases)
  {
    EXPECT_EQ(Case.Exists, Platform::Exists(Case.Path)) << Case.Path;
    EXPECT_EQ(Case.Folder, Platform::IsFolder(Case.Path)) << Case.Path;
  }
  // Cleared first so that ENOENT can only come from the call below.
  Platform::SetLastError(0);
  EXPECT_FALSE(Platform::Exists(Root + "/missing"));
  EXPECT_EQ(ENOENT, Platform::GetLastError());
}

TEST_F(FileSystemTest, ReadOnlyMeansNoWriteBitEvenForRoot)
{
  struct TCase
  {
    mode_t Mode;
    bool ReadOnly;
  };
  // 0464 is the case that depends on the user: the group may write, so root sees a writable file,
  // but the owner's write bit is missing, so another user who owns it is refused.
  const TCase Cases[] = {{0444, true}, {0400, true}, {0, true}, {0644, false}, {0200, false}, {0464, false}};
  for (const TCase& Case : Cases)
  {
    // The mode goes into the name in decimal, 0444 giving "f292", so each case has a file of its
    // own.
    const std::string File = MakeFile("f" + std::to_string(Case.Mode), Case.Mode);
    // Without a write bit anywhere the file is read-only even for root; a user other than
    // root is also refused (and so sees read-only) when the owner's write bit is missing.
    const bool Refused = geteuid() != 0 && (Case.Mode & 0200) == 0;
    EXPECT_EQ(Case.ReadOnly || Refused, Platform::IsReadOnly(File)) << std::oct << Case.Mode;
  }
  Platform::SetLastError(0);
  // A missing file also answers false, so only the error tells it from a writable one.
  EXPECT_FALSE(Platform::IsReadOnly(Root + "/missing"));
  EXPECT_EQ(ENOENT, Platform::GetLastError());
}

TEST_F(FileSystemTest, ClearReadOnlyAddsOwnerWriteAndKeepsTheRest)
{
  // Only the owner's write bit 0200 is added: 0404 becomes 0604, and group and others gain
  // nothing.
  const std::string File = MakeFile("ro.txt", 0404);
  ASSERT_TRUE(Platform::IsReadOnly(File));
  EXPECT_TRUE(Platform::ClearReadOnly(File));
  EXPECT_EQ(0604u, ModeOf(File));
  EXPECT_FALSE(Platform::IsReadOnly(File));

  EXPECT_FALSE(Platform::ClearReadOnly(Root + "/missing"));
  EXPECT_EQ(ENOENT, Platform::GetLastError());
}

TEST_F(FileSystemTest, FollowLinksEndsWhereTheChainOfLinksEnds)
{
  const std::string File = MakeFile("file.txt");
  ASSERT_EQ(0, mkdir((Root + "/sub").c_str(), 0755));
  ASSERT_EQ(0, symlink("../file.txt", (Root + "/sub/relative").c_str()));
  ASSERT_EQ(0, symlink((Root + "/sub/relative").c_str(), (Root + "/absolute").c_str()));
  ASSERT_EQ(0, symlink("sub/missing", (Root + "/dangling").c_str()));
  ASSERT_EQ(0, symlink("loop", (Root + "/loop").c_str()));
  // A relative target is joined to the folder of its link and not tidied, which is why "sub/.."
  // stays in the result. "absolute" passes through two links to get there. A target that does not
  // exist, or a name with nothing at it, is still a success.
  const std::pair<std::string, std::string> Cases[] = {
    {File, File},
    {Root + "/sub/relative", Root + "/sub/../file.txt"},
    {Root + "/absolute", Root + "/sub/../file.txt"},
    {Root + "/dangling", Root + "/sub/missing"},
    {Root + "/nothing", Root + "/nothing"},
  };
  for (const std::pair<std::string, std::string>& Case : Cases)
  {
    std::string Target;
    EXPECT_TRUE(Platform::FollowLinks(Case.first, Target)) << Case.first;
    EXPECT_EQ(Case.second, Target);
  }
  std::string Target;
  // A link to itself has no end, so the call has to give up with ELOOP.
  EXPECT_FALSE(Platform::FollowLinks(Root + "/loop", Target));
  EXPECT_EQ(ELOOP, Platform::GetLastError());
}

// A folder held open is a place of its own: two paths into it give one place, and what it does
// happens in that folder after its path was renamed away and a link put there.
TEST_F(FileSystemTest, AFolderHeldOpenActsInThatFolderWhateverItsPathLeadsToLater)
{
  ASSERT_EQ(0, mkdir((Root + "/real").c_str(), 0755));
  ASSERT_EQ(0, mkdir((Root + "/other").c_str(), 0755));
  ASSERT_EQ(0, symlink("real", (Root + "/folder link").c_str()));
  Platform::TFolder Folder;
  Platform::TFolder Linked;
  ASSERT_TRUE(Folder.Open(Root + "/real"));
  ASSERT_TRUE(Linked.Open(Root + "/folder link"));
  // A place is the folder itself plus the entry name, so the path used to open the folder does not
  // matter, while another name in the same folder is another place.
  EXPECT_TRUE(Folder.PlaceOf("A.vtrf") == Linked.PlaceOf("A.vtrf"));
  EXPECT_TRUE(Folder.PlaceOf("A.vtrf") != Linked.PlaceOf("B.vtrf"));

  ASSERT_EQ(0, rename((Root + "/real").c_str(), (Root + "/moved").c_str()));
  // From here on the path "real" leads to "other", while Folder still holds the directory now
  // called "moved".
  ASSERT_EQ(0, symlink("other", (Root + "/real").c_str()));
  Platform::TFolder Now;
  ASSERT_TRUE(Now.Open(Root + "/real"));
  EXPECT_TRUE(Folder.PlaceOf("A.vtrf") != Now.PlaceOf("A.vtrf"));

  // Opened by name within the held folder, so the file must turn up in "moved"; going by the old
  // path would put it in "other".
  const Platform::TFileHandle Handle = Platform::OpenFile(Folder, "new", Platform::ACCESS_READ_WRITE,
                                                          Platform::SHARE_NONE, Platform::CREATE_NEW);
  ASSERT_NE(Platform::INVALID_FILE_HANDLE, Handle);
  ASSERT_TRUE(Platform::CloseFile(Handle));
  ASSERT_TRUE(Folder.Rename("new", "renamed"));
  ASSERT_TRUE(Folder.Link("renamed", "second"));
  EXPECT_TRUE(Folder.Sync());
  EXPECT_TRUE(Platform::Exists(Root + "/moved/renamed"));
  EXPECT_TRUE(Platform::Exists(Root + "/moved/second"));
  EXPECT_TRUE(Testing::FilesIn(Root + "/other").empty());

  // "second" is taken, by a second name of the same file, and that too has to be refused.
  EXPECT_FALSE(Folder.RenameWithoutReplacing("renamed", "second"));
  EXPECT_EQ(EEXIST, Platform::GetLastError());
  EXPECT_FALSE(Folder.Link("renamed", "second"));
  EXPECT_EQ(EEXIST, Platform::GetLastError());

  Platform::TFileIdentity Made;
  // The identity is taken before the next rename. Both names belong to one file, so "renamed" must
  // still lead to it afterwards.
  ASSERT_TRUE(Folder.GetEntryIdentity("renamed", Made));
  ASSERT_TRUE(Folder.Rename("second", "renamed"));
  ASSERT_EQ(0, symlink("renamed", (Root + "/moved/link").c_str()));
  // The link leads to the very file that Made describes, so a check that followed links would
  // wrongly match and remove the link.
  EXPECT_FALSE(Folder.DeleteIfSame("link", Made)) << "a link to the file is not the file";
  EXPECT_TRUE(Folder.DeleteIfSame("renamed", Made));
  EXPECT_EQ(Folder.LookUp("renamed"), Platform::TEntryState::ABSENT);
  EXPECT_EQ(Folder.LookUp("link"), Platform::TEntryState::PRESENT) << "a dangling link takes its name";

  // The target of the link was deleted above, so following it would give ENOENT; ELOOP shows that
  // the link itself was refused.
  EXPECT_EQ(Platform::INVALID_FILE_HANDLE, Platform::OpenFile(Folder, "link", Platform::ACCESS_READ,
                                                              Platform::SHARE_READ, Platform::OPEN_EXISTING));
  EXPECT_EQ(ELOOP, Platform::GetLastError()) << "a link at the name is never followed";

  EXPECT_FALSE(Folder.Open(Root + "/missing"));
  EXPECT_EQ(ENOENT, Platform::GetLastError());
}

// A folder that others may drop files into but not read (write and search rights alone) is
// held all the same: everything the save does there needs no more.
TEST_F(FileSystemTest, AFolderThatMayNotBeReadIsHeldAllTheSame)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "root reads every folder";
  const std::string DropBox = Root + "/drop box";
  ASSERT_EQ(0, mkdir(DropBox.c_str(), 0700));
  // Write and search rights without read: entries can be made, renamed and looked up by name, but
  // the folder cannot be listed.
  ASSERT_EQ(0, chmod(DropBox.c_str(), 0300));
  Platform::TFolder Folder;
  ASSERT_TRUE(Folder.Open(DropBox));
  const Platform::TFileHandle Handle = Platform::OpenFile(Folder, "new", Platform::ACCESS_READ_WRITE,
                                                          Platform::SHARE_NONE, Platform::CREATE_NEW);
  ASSERT_NE(Platform::INVALID_FILE_HANDLE, Handle);
  ASSERT_TRUE(Platform::CloseFile(Handle));
  EXPECT_TRUE(Folder.Rename("new", "renamed"));
  EXPECT_EQ(Folder.LookUp("renamed"), Platform::TEntryState::PRESENT);
  EXPECT_TRUE(Folder.CanReplaceEntry("renamed"));
  // Of the steps tried here, the sync is the one that does need the right to read, so it fails
  // with EACCES while the others succeed.
  EXPECT_FALSE(Folder.Sync());
  EXPECT_EQ(EACCES, Platform::GetLastError());
  // Gives the read right back so that the folder can be listed and removed again.
  ASSERT_EQ(0, chmod(DropBox.c_str(), 0700));
}

// The sync reaches the folder held, whatever its path leads to by then: a folder renamed away,
// with a plain file at its path, is synced.
TEST_F(FileSystemTest, ASyncReachesTheFolderHeldAfterItsPathWasRenamedAway)
{
  const std::string Path = Root + "/held";
  ASSERT_EQ(0, mkdir(Path.c_str(), 0700));
  Platform::TFolder Folder;
  ASSERT_TRUE(Folder.Open(Path));
  ASSERT_EQ(0, rename(Path.c_str(), (Root + "/moved").c_str()));
  // Puts a plain file at the old path. A sync that went by the path would fail on it with ENOTDIR,
  // so success means the held folder was reached.
  MakeFile("held");
  EXPECT_TRUE(Folder.Sync());
}

// The same for a folder held that may not be read, renamed away and a folder that may be read
// put at its path: the sync is refused.
TEST_F(FileSystemTest, ASyncOfAFolderHeldThatMayNotBeReadIsRefusedWhateverStandsAtItsPath)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "root reads every folder";
  const std::string Path = Root + "/held";
  ASSERT_EQ(0, mkdir(Path.c_str(), 0700));
  Platform::TFolder Folder;
  ASSERT_TRUE(Folder.Open(Path));
  ASSERT_EQ(0, rename(Path.c_str(), (Root + "/moved").c_str()));
  // The right is taken away only after the folder was opened and moved, so the sync has to go by
  // the rights at the time of the call.
  ASSERT_EQ(0, chmod((Root + "/moved").c_str(), 0300));
  // This folder may be read, so a sync that opened the path again would succeed and hide that the
  // held folder was not synced.
  ASSERT_EQ(0, mkdir(Path.c_str(), 0700));
  EXPECT_FALSE(Folder.Sync());
  EXPECT_EQ(EACCES, Platform::GetLastError());
  ASSERT_EQ(0, chmod((Root + "/moved").c_str(), 0700));
}

// A look-up answers absent only when the system says nothing is there: a name that cannot be
// examined is unknown, never free.
TEST_F(FileSystemTest, ALookUpTellsAbsentFromUnknown)
{
  const std::string File = MakeFile("file");
  ASSERT_EQ(0, symlink("missing", (Root + "/dangling").c_str()));
  EXPECT_EQ(Platform::LookUpEntry(File), Platform::TEntryState::PRESENT);
  EXPECT_EQ(Platform::LookUpEntry(Root + "/dangling"), Platform::TEntryState::PRESENT);
  EXPECT_EQ(Platform::LookUpEntry(Root + "/missing"), Platform::TEntryState::ABSENT);
  // Nothing can lie below a plain file, so this answer is as certain as that for a missing name.
  EXPECT_EQ(Platform::LookUpEntry(File + "/below"), Platform::TEntryState::ABSENT);
  Platform::TFolder Folder;
  ASSERT_TRUE(Folder.Open(Root));
  // Each of these errors leaves open whether the entry is there. The fault is armed from the first
  // status call on, so it hits the look-up by path and the one through the held folder alike.
  for (const int Error : {EIO, ESTALE, EACCES})
  {
    Platform::TFaultInjection Faults;
    Faults.SetErrorCode(Platform::FAULT_STATUS, Error);
    Faults.FailFromNth(Platform::FAULT_STATUS, 1);
    EXPECT_EQ(Platform::LookUpEntry(Root + "/missing"), Platform::TEntryState::UNKNOWN) << Error;
    EXPECT_EQ(Error, Platform::GetLastError());
    EXPECT_EQ(Folder.LookUp("missing"), Platform::TEntryState::UNKNOWN) << Error;
    EXPECT_EQ(Error, Platform::GetLastError());
  }
}

TEST_F(FileSystemTest, DeleteFileRemovesFilesOnly)
{
  // Removing a name needs write rights on the folder, not on the file, so mode 0444 must not stop
  // it.
  const std::string File = MakeFile("gone.txt", 0444);
  EXPECT_TRUE(Platform::DeleteFile(File));
  EXPECT_FALSE(Platform::Exists(File));

  EXPECT_FALSE(Platform::DeleteFile(File));
  EXPECT_EQ(ENOENT, Platform::GetLastError());
  EXPECT_FALSE(Platform::DeleteFile(Root));
  EXPECT_TRUE(Platform::IsFolder(Root));
}

// A name goes only while it leads to the file that was kept, written or not: neither another
// file that took the name nor a link at the name (not even one to that file) is removed.
TEST_F(FileSystemTest, DeleteFileIfSameRemovesANameOnlyWhileItLeadsToThatFile)
{
  const std::string Path = MakeFile("Temp#1.~TRPRJ");
  const std::string Moved = Root + "/moved";
  Platform::TFileIdentity Made;
  ASSERT_TRUE(Platform::GetFileIdentity(Path, Made));
  // The file lives on under another name, so the one that takes its name has another inode.
  ASSERT_TRUE(Platform::RenameFile(Path, Moved));

  // The new file has the same name, content and size as the first, so only the inode tells them
  // apart. The refusal is reported as ENOENT, as if the name were gone.
  MakeFile("Temp#1.~TRPRJ");
  EXPECT_FALSE(Platform::DeleteFileIfSame(Path, Made));
  EXPECT_EQ(ENOENT, Platform::GetLastError());
  EXPECT_TRUE(Platform::Exists(Path));

  ASSERT_EQ(0, unlink(Path.c_str()));
  // This link leads to the file that Made describes, so it must be the entry at the name that is
  // examined, not its target.
  ASSERT_EQ(0, symlink(Moved.c_str(), Path.c_str()));
  EXPECT_FALSE(Platform::DeleteFileIfSame(Path, Made));
  EXPECT_EQ(Platform::LookUpEntry(Path), Platform::TEntryState::PRESENT);

  ASSERT_EQ(0, unlink(Path.c_str()));
  EXPECT_FALSE(Platform::DeleteFileIfSame(Path, Made));
  EXPECT_EQ(ENOENT, Platform::GetLastError());

  ASSERT_TRUE(Platform::RenameFile(Moved, Path));
  // Size and time change but the inode stays. The deletion goes by which file it is, unlike the
  // comparison of two identities, which also notices a write.
  Testing::WriteWholeFile(Path, "written since, longer");
  EXPECT_TRUE(Platform::DeleteFileIfSame(Path, Made));
  EXPECT_EQ(Platform::LookUpEntry(Path), Platform::TEntryState::ABSENT);
}

TEST_F(FileSystemTest, CreateUniqueFileMakesANewPrivateEmptyFileEachTime)
{
  std::string First, Second;
  // Both calls get the same prefix, so the difference between the names must come from the
  // characters added to it.
  ASSERT_TRUE(Platform::CreateUniqueFile(Root + "/save.msg.", First));
  ASSERT_TRUE(Platform::CreateUniqueFile(Root + "/save.msg.", Second));
  EXPECT_NE(First, Second);
  for (const std::string& Path : {First, Second})
  {
    // The name is the prefix plus six characters; with those cut off, the prefix must be left.
    EXPECT_EQ(Root + "/save.msg.", Path.substr(0, Path.size() - 6));
    EXPECT_EQ("", Testing::ReadWholeFile(Path));
    EXPECT_EQ(0600u, ModeOf(Path));
  }

  // On failure the caller's string must stay as it was, so no name is handed out for a file that
  // was not made.
  std::string Untouched = "untouched";
  EXPECT_FALSE(Platform::CreateUniqueFile(Root + "/missing/save.msg.", Untouched));
  EXPECT_EQ(ENOENT, Platform::GetLastError());
  EXPECT_EQ("untouched", Untouched);
}

TEST_F(FileSystemTest, RenameFileReplacesAFileButNoFolder)
{
  const std::string New = MakeFile("new.tmp");
  Testing::WriteWholeFile(New, "new content");
  // The target is read-only, but replacing it changes the folder and not the file, so the rename
  // goes through.
  const std::string Old = MakeFile("file.msg", 0444);
  EXPECT_TRUE(Platform::RenameFile(New, Old));
  EXPECT_EQ("new content", Testing::ReadWholeFile(Old));
  EXPECT_FALSE(Platform::Exists(New));

  // The first rename used up the name New, so there is nothing left to move.
  EXPECT_FALSE(Platform::RenameFile(New, Old));
  EXPECT_EQ(ENOENT, Platform::GetLastError());

  ASSERT_TRUE(Platform::MakeFolder(Root + "/folder"));
  // Gives the folder an entry, so the check below can show that the refused rename left its
  // content alone.
  MakeFile("folder/keep");
  EXPECT_FALSE(Platform::RenameFile(Old, Root + "/folder"));
  EXPECT_EQ(EISDIR, Platform::GetLastError());
  EXPECT_EQ("new content", Testing::ReadWholeFile(Old));
  EXPECT_TRUE(Platform::Exists(Root + "/folder/keep"));
}

// A file keeps its identity while it is only read or renamed; another file at its name, or the
// same file written, has another.
TEST_F(FileSystemTest, FileIdentityTellsAnotherFileAndAChangedOne)
{
  const std::string Path = MakeFile("file.vtrf");
  Platform::TFileIdentity Before;
  ASSERT_TRUE(Platform::GetFileIdentity(Path, Before));
  Platform::TFileIdentity Again;
  ASSERT_TRUE(Platform::GetFileIdentity(Path, Again));
  EXPECT_EQ(Before, Again);
  ASSERT_EQ("content", Testing::ReadWholeFile(Path));
  ASSERT_TRUE(Platform::RenameFile(Path, Root + "/moved.vtrf"));
  ASSERT_TRUE(Platform::GetFileIdentity(Root + "/moved.vtrf", Again));
  EXPECT_EQ(Before, Again);

  // Another file of the same size and time in its place.
  MakeFile("file.vtrf");
  // Leaves the access time alone and gives the new file the first one's modification time. Size
  // and time are then equal, and as the first file still exists as "moved.vtrf", its inode cannot
  // have been used again.
  const timespec Times[2] = {{0, UTIME_OMIT}, {Before.ModifiedSeconds, static_cast<long>(Before.ModifiedNanoseconds)}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, Path.c_str(), Times, 0));
  ASSERT_TRUE(Platform::GetFileIdentity(Path, Again));
  EXPECT_EQ(Before.Size, Again.Size);
  EXPECT_NE(Before, Again);

  // The same file written in place: only its time tells when the size stays.
  const std::string Moved = Root + "/moved.vtrf";
  // "CONTENT" is as long as "content", so the size does not give the write away.
  Testing::WriteWholeFile(Moved, "CONTENT");
  // The time is moved on by a full second because two writes close together could get the same
  // time stamp.
  const timespec Later[2] = {{0, UTIME_OMIT}, {Before.ModifiedSeconds + 1, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, Moved.c_str(), Later, 0));
  ASSERT_TRUE(Platform::GetFileIdentity(Moved, Again));
  EXPECT_EQ(Before.Inode, Again.Inode);
  EXPECT_NE(Before, Again);

  EXPECT_FALSE(Platform::GetFileIdentity(Root + "/missing.vtrf", Again));
  EXPECT_EQ(ENOENT, Platform::GetLastError());
}

TEST_F(FileSystemTest, SyncFolderNeedsAFolder)
{
  EXPECT_TRUE(Platform::SyncFolder(Root));
  EXPECT_FALSE(Platform::SyncFolder(Root + "/missing"));
  EXPECT_EQ(ENOENT, Platform::GetLastError());
  // A plain file cannot be synced as a folder, and the error says so rather than claiming it is
  // missing.
  EXPECT_FALSE(Platform::SyncFolder(MakeFile("plain")));
  EXPECT_EQ(ENOTDIR, Platform::GetLastError());
}

TEST_F(FileSystemTest, MakeFolderAcceptsAnExistingFolderButNothingElse)
{
  const std::string Folder = Root + "/new";
  EXPECT_TRUE(Platform::MakeFolder(Folder));
  EXPECT_TRUE(Platform::IsFolder(Folder));
  // An existing folder is a success, so callers need not look first.
  EXPECT_TRUE(Platform::MakeFolder(Folder));

  const std::string File = MakeFile("plain");
  // The error is ENOTDIR and not EEXIST, since what stands there is the wrong kind of entry.
  EXPECT_FALSE(Platform::MakeFolder(File));
  EXPECT_EQ(ENOTDIR, Platform::GetLastError());

  // Only the last level is made. With its parent missing the call fails, and no part of the path
  // is left behind.
  EXPECT_FALSE(Platform::MakeFolder(Root + "/no/parent"));
  EXPECT_EQ(ENOENT, Platform::GetLastError());
  EXPECT_FALSE(Platform::Exists(Root + "/no"));
}

TEST_F(FileSystemTest, LocalAppDataFolderFollowsXdgAndIsCreatedPrivate)
{
  struct TCase
  {
    const char* DataHome; // nullptr: unset; a leading '~' stands for Root
    std::string Expected;
  };
  setenv("HOME", (Root + "/home").c_str(), 1);
  // Trailing slashes are dropped, missing levels are created, and an empty or relative value
  // counts as unset, which leads to .local/share under HOME.
  const TCase Cases[] = {
    {"~/data/a/b", Root + "/data/a/b"},
    {"~/slash//", Root + "/slash"},
    {nullptr, Root + "/home/.local/share"},
    {"", Root + "/home/.local/share"},
    // A relative value is ignored rather than read against the current folder.
    {"relative/data", Root + "/home/.local/share"},
  };
  for (const TCase& Case : Cases)
  {
    if (Case.DataHome == nullptr)
      unsetenv("XDG_DATA_HOME");
    else
    {
      // The table cannot hold Root, so '~' is replaced here: "~/data/a/b" becomes Root +
      // "/data/a/b". The tested function gets the full path and no '~'.
      const std::string Value = Case.DataHome[0] == '~' ? Root + (Case.DataHome + 1) : Case.DataHome;
      setenv("XDG_DATA_HOME", Value.c_str(), 1);
    }
    std::string Folder;
    ASSERT_TRUE(Platform::GetLocalAppDataFolder(Folder)) << Platform::ErrorText(Platform::GetLastError());
    EXPECT_EQ(Case.Expected, Folder);
    EXPECT_TRUE(Platform::IsFolder(Folder));
  }
  // The levels made on the way must be as private as the last one, so "data" and ".local" are
  // checked as well as the folder asked for.
  EXPECT_EQ(0700u, ModeOf(Root + "/data/a/b"));
  EXPECT_EQ(0700u, ModeOf(Root + "/data"));
  EXPECT_EQ(0700u, ModeOf(Root + "/home/.local"));
  EXPECT_FALSE(Platform::Exists("relative"));
}

TEST_F(FileSystemTest, LocalAppDataFolderFailsWhenItCannotBeAFolder)
{
  const std::string File = MakeFile("blocker");
  // The path runs through a plain file, so the folder can neither exist nor be made.
  setenv("XDG_DATA_HOME", (File + "/share").c_str(), 1);
  std::string Folder = "unchanged";
  EXPECT_FALSE(Platform::GetLocalAppDataFolder(Folder));
  EXPECT_EQ("unchanged", Folder);
  EXPECT_NE(0, Platform::GetLastError());
}

TEST_F(FileSystemTest, DocumentsFolderPrefersXdgThenDocumentsThenHome)
{
  const std::string Home = Root + "/home";
  ASSERT_EQ(0, mkdir(Home.c_str(), 0755));
  setenv("HOME", Home.c_str(), 1);
  std::string Folder;

  // Without a Documents folder the home folder itself is the answer, and looking must not create
  // Documents.
  ASSERT_TRUE(Platform::GetDocumentsFolder(Folder));
  EXPECT_EQ(Home, Folder);
  EXPECT_FALSE(Platform::Exists(Home + "/Documents"));

  ASSERT_EQ(0, mkdir((Home + "/Documents").c_str(), 0755));
  ASSERT_TRUE(Platform::GetDocumentsFolder(Folder));
  EXPECT_EQ(Home + "/Documents", Folder);

  // Now the variable wins over the existing Documents folder, and both levels of its path,
  // "papers" and "2026", are made.
  setenv("XDG_DOCUMENTS_DIR", (Root + "/papers/2026").c_str(), 1);
  ASSERT_TRUE(Platform::GetDocumentsFolder(Folder));
  EXPECT_EQ(Root + "/papers/2026", Folder);
  EXPECT_TRUE(Platform::IsFolder(Folder));
}

// As a German desktop writes it, and the other forms the user-dirs tools accept.
TEST_F(FileSystemTest, DocumentsFolderFollowsTheDesktopsUserDirs)
{
  const std::string Home = Root + "/home";
  ASSERT_EQ(0, mkdir(Home.c_str(), 0755));
  ASSERT_EQ(0, mkdir((Home + "/.config").c_str(), 0755));
  setenv("HOME", Home.c_str(), 1);
  // A plain file for the last case, where the configured folder would have to lie below it.
  MakeFile("home/blocker");
  struct TCase
  {
    std::string Text;
    std::string Expected;
  };
  const TCase Cases[] = {
    {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
     Home + "/Dokumente"},
    {"XDG_DOCUMENTS_DIR=\"" + Root + "/shared/Papers/\"", Root + "/shared/Papers"},
    {"  XDG_DOCUMENTS_DIR = \"$HOME/Say \\\"hi\\\" \\\\ \\$x\"", Home + "/Say \"hi\" \\ $x"},
    {"XDG_DOCUMENTS_DIR=\"$HOME/first\"\nXDG_DOCUMENTS_DIR=\"$HOME/second\"", Home + "/second"},
    {"XDG_DOCUMENTS_DIR=\"$HOME\"", Home},
    {"XDG_DOCUMENTS_DIR=\"relative/Docs\"", Home},
    {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/Docs\"", Home},
    {"XDG_DOCUMENTS_DIR=$HOME/unquoted", Home},
    {"#XDG_DOCUMENTS_DIR=\"$HOME/commented\"\nXDG_DOCUMENTS_DIRS=\"$HOME/other\"", Home},
    {"XDG_DOCUMENTS_DIR=\"$HOME/blocker/Docs\"", Home},
  };
  for (const TCase& Case : Cases)
  {
    // Each case writes over the same file within one process, so the function has to read it again
    // on each call.
    Testing::WriteWholeFile(Home + "/.config/user-dirs.dirs", Case.Text);
    std::string Folder;
    ASSERT_TRUE(Platform::GetDocumentsFolder(Folder)) << Case.Text;
    EXPECT_EQ(Case.Expected, Folder) << Case.Text;
    EXPECT_TRUE(Platform::IsFolder(Folder)) << Case.Text;
  }

  // The configuration folder is $XDG_CONFIG_HOME when it is set.
  ASSERT_EQ(0, mkdir((Root + "/config").c_str(), 0755));
  Testing::WriteWholeFile(Root + "/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n");
  // The last case's file is still in .config and would give the home folder, so "Documentos"
  // proves that the other file was read.
  setenv("XDG_CONFIG_HOME", (Root + "/config").c_str(), 1);
  std::string Folder;
  ASSERT_TRUE(Platform::GetDocumentsFolder(Folder));
  EXPECT_EQ(Home + "/Documentos", Folder);
}

// A value that cannot be a folder is passed over for the next, down to the home folder; only
// when not even that can be used is there no documents folder.
TEST_F(FileSystemTest, AnUnusableDocumentsFolderGivesWayToTheNext)
{
  const std::string Home = Root + "/home";
  ASSERT_EQ(0, mkdir(Home.c_str(), 0755));
  ASSERT_EQ(0, mkdir((Home + "/.config").c_str(), 0755));
  setenv("HOME", Home.c_str(), 1);
  const std::string Blocker = MakeFile("blocker");
  // First in the order but unusable, as it lies below a plain file; the entry in user-dirs.dirs
  // must then be taken and created.
  setenv("XDG_DOCUMENTS_DIR", (Blocker + "/docs").c_str(), 1);
  Testing::WriteWholeFile(Home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  std::string Folder;
  ASSERT_TRUE(Platform::GetDocumentsFolder(Folder));
  EXPECT_EQ(Home + "/Dokumente", Folder);

  // Now both the variable and the entry fail. With no Documents folder the answer is the home
  // folder, and once Documents exists, that.
  Testing::WriteWholeFile(Home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + Blocker + "/Dokumente\"\n");
  ASSERT_TRUE(Platform::GetDocumentsFolder(Folder));
  EXPECT_EQ(Home, Folder);
  ASSERT_EQ(0, mkdir((Home + "/Documents").c_str(), 0755));
  ASSERT_TRUE(Platform::GetDocumentsFolder(Folder));
  EXPECT_EQ(Home + "/Documents", Folder);

  // With a plain file as HOME, the configuration and Documents below it are out of reach too, so
  // no candidate is left and the call fails without touching Folder.
  setenv("HOME", Blocker.c_str(), 1);
  unsetenv("XDG_DOCUMENTS_DIR");
  Folder = "unchanged";
  EXPECT_FALSE(Platform::GetDocumentsFolder(Folder));
  EXPECT_EQ("unchanged", Folder);
  EXPECT_EQ(ENOTDIR, Platform::GetLastError());
}

TEST_F(FileSystemTest, HomeComesFromThePasswordDatabaseWhenUnset)
{
  const passwd* Entry = getpwuid(getuid());
  if (Entry == nullptr || Entry->pw_dir == nullptr || !Platform::IsFolder(Entry->pw_dir))
    GTEST_SKIP() << "no usable home folder in the password database";
  // Copied at once, because the entry lies in storage that a later password look-up may overwrite.
  std::string Home = Entry->pw_dir;
  // Trailing slashes go, but a home of "/" keeps its one character.
  while (Home.size() > 1 && Home.back() == '/')
    Home.pop_back();
  std::string Folder;
  ASSERT_TRUE(Platform::GetDocumentsFolder(Folder));
  // For a home of "/" the prefix is empty, which gives "/Documents" and not "//Documents".
  EXPECT_TRUE(Folder == Home || Folder == (Home == "/" ? "" : Home) + "/Documents") << Folder;
}

TEST_F(FileSystemTest, TemporaryFolderTakesTheFirstVariableThatIsSet)
{
  std::string Current;
  ASSERT_TRUE(Platform::GetCurrentFolder(Current));
  struct TCase
  {
    const char* Tmp; // nullptr: unset
    const char* Temp;
    const char* TmpDir;
    std::string Expected;
  };
  // TMP comes before TEMP and TEMP before TMPDIR; an empty value counts as unset, and /tmp is the
  // last resort. A relative value is joined to the current folder. The function only picks a path:
  // "/t1" is returned without the test having made it.
  const TCase Cases[] = {
    {"/t1", "/t2", "/t3", "/t1"},
    {nullptr, "/t2", "/t3", "/t2"},
    {"", "/t2", "/t3", "/t2"},
    {nullptr, nullptr, "/t3", "/t3"},
    {nullptr, nullptr, nullptr, "/tmp"},
    {"", "", "", "/tmp"},
    {"rel/tmp", nullptr, nullptr, Current + "/rel/tmp"},
  };
  for (const TCase& Case : Cases)
  {
    // Sets or removes all three variables in each case, so that nothing is left from the one
    // before.
    const std::pair<const char*, const char*> Variables[] = {{"TMP", Case.Tmp}, {"TEMP", Case.Temp}, {"TMPDIR", Case.TmpDir}};
    for (const auto& Variable : Variables)
    {
      if (Variable.second == nullptr)
        unsetenv(Variable.first);
      else
        setenv(Variable.first, Variable.second, 1);
    }
    EXPECT_EQ(Case.Expected, Platform::GetTemporaryFolder());
  }
}

TEST_F(FileSystemTest, CurrentFolderFollowsChangesOfDirectory)
{
  std::string Before;
  ASSERT_TRUE(Platform::GetCurrentFolder(Before));
  ASSERT_EQ(0, chdir(Root.c_str()));
  std::string Folder;
  const bool Found = Platform::GetCurrentFolder(Folder);
  // Goes back before the asserts, since a failed one returns at once and would leave the process
  // in the scratch folder.
  ASSERT_EQ(0, chdir(Before.c_str()));
  ASSERT_TRUE(Found);
  // The system reports the current folder with links resolved, so the scratch path has to be
  // resolved as well before the two are compared.
  EXPECT_EQ(std::filesystem::canonical(Root).string(), Folder);
}

TEST_F(FileSystemTest, SettingTheCurrentFolderMovesIntoAFolderAndRefusesAMissingOne)
{
  std::string Before;
  ASSERT_TRUE(Platform::GetCurrentFolder(Before));
  // The results are only collected until the process is back in its first folder, and checked
  // after that.
  const bool Moved = Platform::SetCurrentFolder(Root);
  std::string Folder;
  const bool Found = Platform::GetCurrentFolder(Folder);
  const bool MovedToMissing = Platform::SetCurrentFolder(Root + "/missing");
  // Read at once, because the GetCurrentFolder call that follows could change it.
  const int Error = Platform::GetLastError();
  std::string After;
  Platform::GetCurrentFolder(After);
  ASSERT_EQ(0, chdir(Before.c_str()));
  ASSERT_TRUE(Moved);
  ASSERT_TRUE(Found);
  EXPECT_EQ(std::filesystem::canonical(Root).string(), Folder);
  EXPECT_FALSE(MovedToMissing);
  EXPECT_EQ(ENOENT, Error);
  // A refused move must leave the process where it was.
  EXPECT_EQ(Folder, After);
}
