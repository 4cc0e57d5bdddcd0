/*
 * Runs the Platform file functions on real files and checks each outcome from outside, through the
 * result, the last error and a separate look at the file with stat, fcntl or a whole read. Most
 * tests open through THandle, whose destructor closes the file at the end of its scope and so
 * gives up its lock before the next case opens. Where a failure code matters, the last error is
 * usually set to 0 first, so that the code read afterwards comes from the call under test. The
 * tests on the fixture share nothing but its scratch folder; the full disk needs a small mounted
 * one instead.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Platform/File.h"
#include "Platform/LastError.h"
#include "Support/FileAccess.h"
#include "Support/ScratchFolder.h"

using namespace Platform;

namespace
{
  // GoogleTest builds a new fixture object for each test, so the folder is set up anew each time.
  class PlatformFileTest : public ::testing::Test
  {
  protected:
    // A file of the given bytes in the scratch folder.
    std::string MakeFile(const std::string& Name, const std::string& Bytes)
    {
      const std::string Path = Folder.PathOf(Name);
      Testing::WriteWholeFile(Path, Bytes);
      return Path;
    }

    // Asks only whether the name leads to something; the file's own permissions do not matter to
    // F_OK.
    static bool Exists(const std::string& Path)
    {
      return access(Path.c_str(), F_OK) == 0;
    }

    // As a member of the fixture it outlives the locals of a test body, so every THandle in a test
    // is closed before the folder goes.
    Testing::TScratchFolder Folder;
  };

  // Closes the handle at the end of a test.
  class THandle
  {
  public:
    // Takes over the handle. An invalid one is accepted too, so a test can wrap an open that is
    // expected to fail.
    explicit THandle(TFileHandle Handle) : MHandle(Handle)
    {
    }
    ~THandle()
    {
      // CloseFile fails on an invalid handle, so without this check each expected refusal would
      // fail the test here.
      if (MHandle != INVALID_FILE_HANDLE)
      {
        EXPECT_TRUE(CloseFile(MHandle));
      }
    }
    // A copy would close the same descriptor twice: the second close would fail, or hit another
    // file that got the number in between.
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    // Lends the handle; the destructor still closes it, so callers must not.
    TFileHandle Get() const
    {
      return MHandle;
    }

  private:
    TFileHandle MHandle;
  };
}

TEST_F(PlatformFileTest, DispositionDecidesWhetherAFileIsCreated)
{
  struct TCase
  {
    TFileDisposition Disposition;
    bool FileExists;
    bool Opens;
    // Compared only for a case that does not open.
    int Error;
  };
  // Each disposition runs once without and once with an existing file. CREATE_NEW, for example,
  // opens the missing one and fails with EEXIST on the present one.
  const TCase Cases[] = {
    {OPEN_EXISTING, false, false, ENOENT}, {OPEN_EXISTING, true, true, 0}, {OPEN_ALWAYS, false, true, 0},
    {OPEN_ALWAYS, true, true, 0},          {CREATE_NEW, false, true, 0},   {CREATE_NEW, true, false, EEXIST},
  };
  int Index = 0;
  for (const TCase& Case : Cases)
  {
    // A name of its own keeps a case from seeing the file of an earlier one. The index moves on
    // here, so messages count from one: the first case uses "file0" and reports 1.
    const std::string Path = Folder.PathOf("file" + std::to_string(Index++));
    if (Case.FileExists)
      Testing::WriteWholeFile(Path, "old");
    SetLastError(0);
    THandle Handle(OpenFile(Path, ACCESS_READ_WRITE, SHARE_NONE, Case.Disposition));
    EXPECT_EQ(Case.Opens, Handle.Get() != INVALID_FILE_HANDLE) << Index;
    // After a successful open both sides are 0, so the last error is not looked at then.
    EXPECT_EQ(Case.Error, Case.Opens ? 0 : GetLastError()) << Index;
    // A failed open must not leave a file behind: in the first case both operands are false, so
    // the path must still be missing.
    EXPECT_EQ(Case.Opens || Case.FileExists, Exists(Path)) << Index;
    if (Case.FileExists)
    {
      EXPECT_EQ("old", Testing::ReadWholeFile(Path)) << "opening never truncates";
    }
  }
}

// A new file may lie in a folder that others can read: it is private from its creation,
// whatever the umask lets through.
TEST_F(PlatformFileTest, ANewFileIsCreatedPrivate)
{
  // With the umask cleared, the mode found is exactly the one asked for. Under a umask of 077 even
  // a request for 0666 would end as 0600 and pass unnoticed.
  const mode_t OldMask = umask(0);
  const std::string Path = Folder.PathOf("new");
  {
    THandle Handle(OpenFile(Path, ACCESS_READ_WRITE, SHARE_NONE, CREATE_NEW));
    ASSERT_NE(Handle.Get(), INVALID_FILE_HANDLE);
  }
  umask(OldMask);
  struct stat Status;
  ASSERT_EQ(0, stat(Path.c_str(), &Status));
  // The mask drops the file type but keeps the set-id and sticky bits, so those must be clear as
  // well.
  EXPECT_EQ(0600u, Status.st_mode & 07777);
}

TEST_F(PlatformFileTest, RefusesEverythingThatIsNotARegularFile)
{
  const std::string Fifo = Folder.PathOf("pipe");
  ASSERT_EQ(0, mkfifo(Fifo.c_str(), 0600));
  // The FIFO has no writer: a blocking open would hang here.
  for (const std::string& Path : {Folder.GetPath(), Fifo, std::string("/dev/null")})
  {
    // The system's own open treats these paths differently: /dev/null opens readily, while a
    // folder cannot be opened for writing. One code is expected for all of them, with either
    // access.
    for (int Access : {ACCESS_READ, ACCESS_READ_WRITE})
    {
      SetLastError(0);
      EXPECT_EQ(INVALID_FILE_HANDLE, OpenFile(Path, Access, SHARE_READ, OPEN_ALWAYS)) << Path;
      EXPECT_EQ(ERROR_NOT_REGULAR_FILE, GetLastError()) << Path << " " << Access;
    }
  }
  EXPECT_EQ("The path does not name a regular file.", ErrorText(ERROR_NOT_REGULAR_FILE));
}

TEST_F(PlatformFileTest, ShareModesMapToSharedOrExclusiveLocks)
{
  struct TCase
  {
    int FirstAccess;
    int FirstShare;
    int SecondAccess;
    int SecondShare;
    bool SecondOpens;
  };
  // A writer excludes everyone, even when both sides allow writing, as in the WRITE pair. In the
  // last row the first reader allows only writers, so a second reader is refused although its own
  // share mode allows everything.
  const TCase Cases[] = {
    // Only readers that allow readers coexist.
    {ACCESS_READ, SHARE_READ, ACCESS_READ, SHARE_READ, true},
    {ACCESS_READ, SHARE_READ_WRITE, ACCESS_READ, SHARE_READ, true},
    {ACCESS_READ, SHARE_READ, ACCESS_READ, SHARE_NONE, false},
    {ACCESS_READ, SHARE_NONE, ACCESS_READ, SHARE_READ, false},
    {ACCESS_READ, SHARE_READ, ACCESS_READ_WRITE, SHARE_READ_WRITE, false},
    {ACCESS_READ_WRITE, SHARE_NONE, ACCESS_READ, SHARE_READ_WRITE, false},
    {ACCESS_WRITE, SHARE_READ_WRITE, ACCESS_WRITE, SHARE_READ_WRITE, false},
    {ACCESS_READ, SHARE_WRITE, ACCESS_READ, SHARE_READ_WRITE, false},
  };
  const std::string Path = MakeFile("shared", "x");
  for (const TCase& Case : Cases)
  {
    // Both handles live for one round, so no lock is carried over to the next row, which opens the
    // same file.
    THandle First(OpenFile(Path, Case.FirstAccess, Case.FirstShare, OPEN_EXISTING));
    ASSERT_NE(INVALID_FILE_HANDLE, First.Get());
    SetLastError(0);
    // Both opens happen in one process, so the lock has to belong to the single opening and not to
    // the process.
    THandle Second(OpenFile(Path, Case.SecondAccess, Case.SecondShare, OPEN_EXISTING));
    EXPECT_EQ(Case.SecondOpens, Second.Get() != INVALID_FILE_HANDLE)
      << Case.FirstAccess << "/" << Case.FirstShare << " then " << Case.SecondAccess << "/" << Case.SecondShare;
    if (!Case.SecondOpens)
    {
      EXPECT_EQ(ERROR_SHARING_VIOLATION, GetLastError());
    }
  }
  EXPECT_EQ("The file is in use by another program.", ErrorText(ERROR_SHARING_VIOLATION));
}

TEST_F(PlatformFileTest, LockLastsUntilItsOwnHandleCloses)
{
  const std::string Path = MakeFile("locked", "x");
  // A bare handle, not a THandle, because the test closes it halfway and checks the result.
  const TFileHandle Owner = OpenFile(Path, ACCESS_READ, SHARE_NONE, OPEN_EXISTING);
  ASSERT_NE(INVALID_FILE_HANDLE, Owner);
  // Record locks would be dropped by closing any descriptor of the file in this process.
  const int Other = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(Other, 0);
  close(Other);
  // The owner's lock must have survived the close of the unrelated descriptor.
  EXPECT_EQ(INVALID_FILE_HANDLE, OpenFile(Path, ACCESS_READ, SHARE_READ, OPEN_EXISTING));

  EXPECT_TRUE(CloseFile(Owner));
  // Exclusive access is the strictest request, so it succeeds only if nothing of the old lock is
  // left.
  THandle Later(OpenFile(Path, ACCESS_READ_WRITE, SHARE_NONE, OPEN_EXISTING));
  EXPECT_NE(INVALID_FILE_HANDLE, Later.Get());
}

TEST_F(PlatformFileTest, HandlesAreNotInheritedAndBlockAsUsual)
{
  THandle Handle(OpenFile(MakeFile("private", "x"), ACCESS_READ, SHARE_NONE, OPEN_EXISTING));
  ASSERT_NE(INVALID_FILE_HANDLE, Handle.Get());
  // With this flag a program started by exec does not get the descriptor, and so cannot keep the
  // file and its lock alive.
  EXPECT_NE(0, fcntl(Handle.Get(), F_GETFD) & FD_CLOEXEC);
  EXPECT_EQ(0, fcntl(Handle.Get(), F_GETFL) & O_NONBLOCK) << "non-blocking only while opening";
}

TEST_F(PlatformFileTest, PositionalTransfersReadWhatWasWritten)
{
  const std::string Path = MakeFile("data", "0123456789");
  THandle Handle(OpenFile(Path, ACCESS_READ_WRITE, SHARE_NONE, OPEN_EXISTING));
  ASSERT_NE(INVALID_FILE_HANDLE, Handle.Get());

  // No transfer yields -1, so a call that succeeds without setting the count is noticed.
  std::int64_t Done = -1;
  // Past the end the file grows; the gap reads as zero bytes.
  ASSERT_TRUE(WriteFileAt(Handle.Get(), "abc", 3, 12, Done));
  EXPECT_EQ(3, Done);
  // The count comes before the position: two bytes replace those at 4 and 5, and the size stays as
  // it was.
  ASSERT_TRUE(WriteFileAt(Handle.Get(), "XY", 2, 4, Done));
  std::int64_t Size = 0;
  ASSERT_TRUE(GetFileSize(Handle.Get(), Size));
  // The first write began at 12 and had 3 bytes: 12 + 3 = 15, with 10 and 11 as the gap.
  EXPECT_EQ(15, Size);
  // The length must be given, since a string built from the bare literal would stop at the first
  // zero byte.
  EXPECT_EQ(std::string("0123XY6789\0\0abc", 15), Testing::ReadWholeFile(Path));

  char Buffer[32] = {};
  // Four bytes from position 3 span old and new content: "3", then "XY", then "6".
  ASSERT_TRUE(ReadFileAt(Handle.Get(), Buffer, 4, 3, Done));
  EXPECT_EQ(4, Done);
  EXPECT_EQ("3XY6", std::string(Buffer, 4));
  // At the end of the file a read is short, not failed.
  ASSERT_TRUE(ReadFileAt(Handle.Get(), Buffer, 10, 11, Done));
  // Ten bytes were asked for at 11, but only 11 to 14 exist.
  EXPECT_EQ(4, Done);
  ASSERT_TRUE(ReadFileAt(Handle.Get(), Buffer, 10, 100, Done));
  // Starting far past the end is no error either; the read succeeds with nothing.
  EXPECT_EQ(0, Done);
}

TEST_F(PlatformFileTest, InvalidRangesFailWithoutTouchingTheFile)
{
  const std::string Path = MakeFile("data", "0123456789");
  THandle Handle(OpenFile(Path, ACCESS_READ_WRITE, SHARE_NONE, OPEN_EXISTING));
  ASSERT_NE(INVALID_FILE_HANDLE, Handle.Get());
  char Buffer[8] = {};
  std::int64_t Done = -1;
  const std::int64_t Max = INT64_MAX;
  // Each pair is position, then count. The last two are valid numbers whose end does not fit in 64
  // bits: Max + 1, and Max - 2 + 4 = Max + 2.
  const std::int64_t Ranges[][2] = {{-1, 4}, {0, -1}, {Max, 1}, {Max - 2, 4}};
  for (const auto& Range : Ranges)
  {
    SetLastError(0);
    // The transfers take the count first, so the pair is passed in reverse; ReserveFile takes the
    // position first.
    EXPECT_FALSE(ReadFileAt(Handle.Get(), Buffer, Range[1], Range[0], Done));
    EXPECT_EQ(EINVAL, GetLastError());
    // A refused call reports zero bytes and does not leave the caller's old value, which is -1 in
    // the first round.
    EXPECT_EQ(0, Done);
    SetLastError(0);
    EXPECT_FALSE(WriteFileAt(Handle.Get(), Buffer, Range[1], Range[0], Done));
    EXPECT_EQ(EINVAL, GetLastError());
    EXPECT_FALSE(ReserveFile(Handle.Get(), Range[0], Range[1]));
  }
  EXPECT_FALSE(TruncateFile(Handle.Get(), -1));
  EXPECT_EQ("0123456789", Testing::ReadWholeFile(Path));
}

TEST_F(PlatformFileTest, ReserveGrowsWithAllocatedSpaceAndTruncateCuts)
{
  const std::string Path = MakeFile("sized", "0123456789");
  THandle Handle(OpenFile(Path, ACCESS_READ_WRITE, SHARE_NONE, OPEN_EXISTING));
  ASSERT_NE(INVALID_FILE_HANDLE, Handle.Get());

  const std::int64_t Grown = 1 << 20;
  // Position 10 plus 1048566 bytes ends at exactly 1048576, the expected size.
  ASSERT_TRUE(ReserveFile(Handle.Get(), 10, Grown - 10));
  struct stat Status;
  ASSERT_EQ(0, fstat(Handle.Get(), &Status));
  EXPECT_EQ(Grown, Status.st_size);
  // st_blocks counts units of 512 bytes, so at least 2048 are needed here. A file that was only
  // extended would show the right size with far fewer.
  EXPECT_GE(static_cast<std::int64_t>(Status.st_blocks) * 512, Grown) << "the space is allocated, not a hole";

  ASSERT_TRUE(TruncateFile(Handle.Get(), 4));
  std::int64_t Size = 0;
  ASSERT_TRUE(GetFileSize(Handle.Get(), Size));
  EXPECT_EQ(4, Size);
  EXPECT_EQ("0123", Testing::ReadWholeFile(Path));
  EXPECT_TRUE(SyncFile(Handle.Get()));
}

TEST_F(PlatformFileTest, OperationsOnAClosedHandleFail)
{
  // The calls below pass INVALID_FILE_HANDLE and not this number, which the system may give to
  // another file once it is closed.
  const TFileHandle Handle = OpenFile(MakeFile("closed", "x"), ACCESS_READ_WRITE, SHARE_NONE, OPEN_EXISTING);
  ASSERT_NE(INVALID_FILE_HANDLE, Handle);
  ASSERT_TRUE(CloseFile(Handle));
  std::int64_t Done = 0;
  std::int64_t Size = 0;
  char Byte = 0;
  // Buffer, count and position are all valid, so only the handle can be the reason for the
  // failure.
  EXPECT_FALSE(ReadFileAt(INVALID_FILE_HANDLE, &Byte, 1, 0, Done));
  EXPECT_EQ(EBADF, GetLastError());
  EXPECT_FALSE(WriteFileAt(INVALID_FILE_HANDLE, &Byte, 1, 0, Done));
  EXPECT_FALSE(GetFileSize(INVALID_FILE_HANDLE, Size));
  EXPECT_FALSE(CloseFile(INVALID_FILE_HANDLE));
  EXPECT_EQ(EBADF, GetLastError());
}

TEST(PlatformFile, OutOfDiskSpaceCodes)
{
  EXPECT_TRUE(IsOutOfDiskSpace(ENOSPC));
  // A used-up quota counts as a full disk: the user cannot store more, even if the device has
  // room.
  EXPECT_TRUE(IsOutOfDiskSpace(EDQUOT));
  // EFBIG is the near miss: the file has passed a size limit, which says nothing about free space.
  for (int Code : {0, EIO, EACCES, EFBIG, ERROR_SHARING_VIOLATION})
    EXPECT_FALSE(IsOutOfDiskSpace(Code)) << Code;
}

TEST(PlatformFile, RealFullDiskFailsReservationsAndWrites)
{
  Testing::TSmallDisk Disk(64 * 1024);
  if (!Disk.IsMounted())
    GTEST_SKIP() << "mounting a small tmpfs needs root and a system that allows it";
  const std::string Path = Disk.PathOf("big");
  // Declared after Disk and therefore destroyed before it, so the file is closed by the time the
  // disk goes.
  THandle Handle(OpenFile(Path, ACCESS_READ_WRITE, SHARE_NONE, CREATE_NEW));
  ASSERT_NE(INVALID_FILE_HANDLE, Handle.Get());

  SetLastError(0);
  // Asks for 1 MiB on a disk of 64 KiB, sixteen times its size.
  EXPECT_FALSE(ReserveFile(Handle.Get(), 0, 1 << 20));
  EXPECT_TRUE(IsOutOfDiskSpace(GetLastError())) << ErrorText(GetLastError());

  // Gives back whatever the failed reservation may have taken, so the write starts on an empty
  // file.
  ASSERT_TRUE(TruncateFile(Handle.Get(), 0));
  const std::string Bytes(1 << 20, 'x');
  std::int64_t Done = -1;
  SetLastError(0);
  EXPECT_FALSE(WriteFileAt(Handle.Get(), Bytes.data(), static_cast<std::int64_t>(Bytes.size()), 0, Done));
  EXPECT_TRUE(IsOutOfDiskSpace(GetLastError())) << ErrorText(GetLastError());
  // The first part of the data may fit before space runs out, so the count can be above zero but
  // must stay below the full size.
  EXPECT_LT(Done, static_cast<std::int64_t>(Bytes.size()));
}

// An open file takes the bits of the permissions given, and their owner and group as far as
// the process may set them: root gives the file away, anyone else may pass it to one of its
// own groups and keeps the rest. They go to the file held open, even when its name names
// another file by now.
TEST_F(PlatformFileTest, PermissionsGoToTheOpenFileAsFarAsTheProcessMaySetThem)
{
  const bool IsRoot = geteuid() == 0;
  // Empty when there is no such group. The tests then use the process's own group, and the end of
  // the test reports what was not shown.
  const std::optional<gid_t> Group = Testing::OtherGroupOfProcess();
  for (const mode_t Mode : {mode_t(0600), mode_t(0640), mode_t(0664), mode_t(0755)})
  {
    SCOPED_TRACE(Mode);
    const std::string Path = MakeFile("file" + std::to_string(Mode), "x");
    // A known start: for every mode but 0600, the bits found later can only come from
    // SetFilePermissions.
    ASSERT_EQ(0, chmod(Path.c_str(), 0600));
    THandle Handle(OpenFile(Path, ACCESS_READ_WRITE, SHARE_NONE, OPEN_EXISTING));
    ASSERT_NE(INVALID_FILE_HANDLE, Handle.Get());
    // Swaps the file under the name while the handle stays open: the held file moves to ".old" and
    // the newcomer takes its path. A change made by name would then hit the wrong file.
    const std::string Newcomer = MakeFile("newcomer", "y");
    ASSERT_EQ(0, chmod(Newcomer.c_str(), 0600));
    ASSERT_EQ(0, rename(Path.c_str(), (Path + ".old").c_str()));
    ASSERT_EQ(0, rename(Newcomer.c_str(), Path.c_str()));
    // Another owner (root only) and another group show that both are taken.
    const TFilePermissions Access{Mode, IsRoot ? 65534u : geteuid(), Group ? *Group : getegid()};
    EXPECT_TRUE(SetFilePermissions(Handle.Get(), Access));
    TFilePermissions Now;
    // Read back through the handle, since the path leads to the newcomer by now.
    ASSERT_TRUE(GetFilePermissions(Handle.Get(), Now));
    EXPECT_EQ(Mode, Now.Mode);
    EXPECT_EQ(Access.Owner, Now.Owner);
    EXPECT_EQ(Access.Group, Now.Group);
    EXPECT_EQ(0600u, Testing::ModeOf(Path)) << "the file now at the name is not the one held";
  }
  if (!IsRoot)
  {
    // The root folder's owner, to whom no one else may give a file: the file stays the
    // process's own and takes the bits all the same.
    struct stat Stranger;
    ASSERT_EQ(0, stat("/", &Stranger));
    // If the process owned the root folder, giving the file to that owner would be no change and
    // prove nothing.
    ASSERT_NE(Stranger.st_uid, geteuid());
    THandle Handle(OpenFile(MakeFile("stranger's", "x"), ACCESS_READ_WRITE, SHARE_NONE, OPEN_EXISTING));
    ASSERT_NE(INVALID_FILE_HANDLE, Handle.Get());
    // The group is the process's own, so the owner is the only part that cannot be granted, and
    // the call must still succeed.
    EXPECT_TRUE(SetFilePermissions(Handle.Get(), {0640, Stranger.st_uid, getegid()}));
    TFilePermissions Now;
    ASSERT_TRUE(GetFilePermissions(Handle.Get(), Now));
    EXPECT_EQ(0640u, Now.Mode);
    EXPECT_EQ(geteuid(), Now.Owner);
  }
  // Comes last, so everything that needs no second group has already been checked.
  if (!Group)
    GTEST_SKIP() << "the user is in no group besides its own: passing a file to another group is not shown";
}

// An open file made private gets the mode of any new file of the process, as its umask says.
TEST_F(PlatformFileTest, SetNewFileModeFollowsTheUmask)
{
  for (const mode_t Mask : {mode_t(022), mode_t(002), mode_t(077)})
  {
    const std::string Path = MakeFile("file" + std::to_string(Mask), "x");
    ASSERT_EQ(0, chmod(Path.c_str(), 0600));
    THandle Handle(OpenFile(Path, ACCESS_READ_WRITE, SHARE_NONE, OPEN_EXISTING));
    ASSERT_NE(INVALID_FILE_HANDLE, Handle.Get());
    // Set only after the file exists and put back right after the call, because the umask belongs
    // to the whole process. The check between them does not leave the test on failure, so the old
    // mask returns either way.
    const mode_t OldMask = umask(Mask);
    EXPECT_TRUE(SetNewFileMode(Handle.Get()));
    umask(OldMask);
    // The mask takes its bits from 0666: 022 leaves 0644, 002 leaves 0664 and 077 leaves 0600.
    EXPECT_EQ(0666u & ~Mask, Testing::ModeOf(Path)) << Mask;
  }
}
