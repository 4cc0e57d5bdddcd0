/*
 * Checks TFile, which puts a write buffer and a read cache between its callers and a file on disk.
 * The tests compare two views of the same file: what the object reads, and what a separate read of
 * the path finds, which shows whether bytes are still waiting in the buffer. Many keep a string as
 * a model, apply each change to it too and compare at the end, after a flush, a close or the
 * destructor has written everything out. Injected faults make a chosen read, write, growth or
 * status call fail, so that the state after a failure can be tested.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils/File.h"
#include "Platform/FaultInjection.h"
#include "Support/ExpectRaised.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"

using FileUtils::TFile;
using Testing::PatternBytes;
using Testing::ReadWholeFile;

namespace
{
  // Runs Statement and expects EFileError whose message is the prefix for Path and then Text;
  // a result that Statement would have is of no interest.
#define EXPECT_FILE_ERROR(Statement, Path, Text)                                                   \
  EXPECT_RAISED(static_cast<void>(Statement), FileUtils::EFileError,                               \
                "Error occured using the file \"" + std::string(Path) + "\". " + std::string(Text), \
                "TFileImpl::InvalidOp")

  // Runs Statement and expects the EReadOnlyError of a write to a file opened for reading.
#define EXPECT_READ_ONLY_ERROR(Statement)                                                           \
  EXPECT_RAISED(static_cast<void>(Statement), FileUtils::EReadOnlyError, "Cannot write to a read-only file.", \
                "TFileImpl::ReadOnlyError")

  // Signed 64-bit like the positions and sizes of TFile, so products and sums in the tables stay
  // in one type.
  const std::int64_t MiB = 1024 * 1024;
  // The tables use this size and the sizes one byte above it as edges, because Insert, Erase and
  // Copy move bytes in chunks.
  const std::int64_t Chunk = 2 * MiB;

  class FileTest : public ::testing::Test
  {
  protected:
    // A file of the given bytes in the scratch folder; returns its path.
    std::string MakeFile(const std::string& Bytes, const std::string& Name = "file.bin")
    {
      const std::string Path = Folder.PathOf(Name);
      Testing::WriteWholeFile(Path, Bytes);
      return Path;
    }

    // Reads n bytes at Position into a new string. n must be above zero, since a read of nothing
    // raises an error; errors pass through to the caller.
    static std::string Read(TFile& File, std::int64_t Position, std::int64_t n)
    {
      std::string Bytes(static_cast<size_t>(n), '\0');
      File.Read(Position, &Bytes[0], n);
      return Bytes;
    }

    // The bytes that a sequential read at the current position gives.
    static std::string ReadHere(TFile& File, std::int64_t n)
    {
      std::string Bytes(static_cast<size_t>(n), '\0');
      File.Read(&Bytes[0], n);
      return Bytes;
    }

    // Lives as long as the fixture, so TFile objects local to a test body are destroyed, and write
    // out their buffers, while the folder object still exists.
    Testing::TScratchFolder Folder;
  };
}

TEST_F(FileTest, OpeningCreatesMissingFilesOnlyForWriting)
{
  for (int Mode : {TFile::WRITE, TFile::READ_WRITE})
  {
    // The mode is part of the name, so the second round meets a missing file again and not the one
    // the first round made.
    const std::string Path = Folder.PathOf("new" + std::to_string(Mode));
    TFile File(Path, Mode, TFile::SHARE_NONE);
    EXPECT_EQ(0, File.GetSize());
    EXPECT_EQ("", ReadWholeFile(Path));
  }
  const std::string Missing = Folder.PathOf("missing");
  EXPECT_FILE_ERROR(TFile(Missing, TFile::READ, TFile::SHARE_READ), Missing, "No such file or directory");
  // An input stream cannot create a file itself, so it is a fair witness.
  std::ifstream Probe(Missing);
  EXPECT_FALSE(Probe.good()) << "reading never creates a file";
}

TEST_F(FileTest, CreateNewFileNeverTakesOverAnExistingFile)
{
  const std::string Path = Folder.PathOf("new");
  {
    // The result is null only when something with that name exists; other failures, such as the
    // missing folder at the end of this test, raise an error. Callers have to handle both.
    std::unique_ptr<TFile> File = FileUtils::CreateNewFile(Path);
    ASSERT_TRUE(File != nullptr);
    EXPECT_EQ(0, File->GetSize());
    ASSERT_TRUE(File->Write(0, std::string("abc")));
    // Tried while File is alive, since its destruction at the end of the block gives the path free
    // for the reads below.
    EXPECT_THROW(TFile(Path, TFile::READ, TFile::SHARE_READ), FileUtils::EFileError) << "opened without sharing";
  }
  EXPECT_EQ("abc", ReadWholeFile(Path));

  EXPECT_EQ(nullptr, FileUtils::CreateNewFile(Path));
  EXPECT_EQ("abc", ReadWholeFile(Path)) << "an existing file is left as it is";
  ASSERT_EQ(0, mkdir(Folder.PathOf("folder").c_str(), 0700));
  EXPECT_EQ(nullptr, FileUtils::CreateNewFile(Folder.PathOf("folder"))) << "a folder counts as existing";

  const std::string Missing = Folder.PathOf("missing/new");
  EXPECT_FILE_ERROR(FileUtils::CreateNewFile(Missing), Missing, "No such file or directory");
}

TEST_F(FileTest, WriteModeStartsAtTheEndAndTheOthersAtTheStart)
{
  const std::string Path = MakeFile("0123456789");
  {
    TFile File(Path, TFile::WRITE, TFile::SHARE_NONE);
    EXPECT_EQ(10, File.GetSize());
    // A sequential write without a position lands at offset 10, behind the old bytes, so WRITE
    // mode appends.
    ASSERT_TRUE(File.Write("ab", 2));
  }
  EXPECT_EQ("0123456789ab", ReadWholeFile(Path));
  for (int Mode : {TFile::READ, TFile::READ_WRITE})
  {
    TFile File(Path, Mode, TFile::SHARE_NONE);
    EXPECT_EQ("012", ReadHere(File, 3)) << Mode;
  }
}

TEST_F(FileTest, RefusesWhatIsNotARegularFile)
{
  // The same text is expected in both modes, although the system itself would open a folder for
  // reading and refuse it for writing. The kind of file therefore has to be tested by TFile.
  for (int Mode : {TFile::READ, TFile::READ_WRITE})
    EXPECT_FILE_ERROR(TFile(Folder.GetPath(), Mode, TFile::SHARE_READ), Folder.GetPath(),
                      "The path does not name a regular file.");
}

TEST_F(FileTest, ReadOnlyFilesOpenOnlyForReading)
{
  const std::string Path = MakeFile("content");
  // The mode bits of the file decide here, not the mode it is opened in; the write modes are
  // refused in the constructor.
  ASSERT_EQ(0, chmod(Path.c_str(), 0444));
  EXPECT_READ_ONLY_ERROR(TFile(Path, TFile::WRITE, TFile::SHARE_NONE));
  EXPECT_READ_ONLY_ERROR(TFile(Path, TFile::READ_WRITE, TFile::SHARE_NONE));

  TFile File(Path, TFile::READ, TFile::SHARE_NONE);
  EXPECT_EQ("content", ReadHere(File, 7));
  // The read-only error comes before the mode error.
  EXPECT_READ_ONLY_ERROR(File.Write(0, "x"));
  EXPECT_READ_ONLY_ERROR(File.SetSize(0));
  EXPECT_READ_ONLY_ERROR(File.Insert(0, 1));
  EXPECT_READ_ONLY_ERROR(File.Erase(0, 1));
  EXPECT_READ_ONLY_ERROR(File.Copy(0, 1, 1));
  // None of the five refused calls may have touched the bytes, and neither may the two failed
  // opens.
  EXPECT_EQ("content", ReadWholeFile(Path));
}

// Here the file itself is writable and only the mode of the object stands in the way, so the error
// is EFileError with its own text and not the read-only error of the test above.
TEST_F(FileTest, ModeRefusesTheOtherDirection)
{
  const std::string Path = MakeFile("0123456789");
  const char WriteOnly[] = "Not allowed to read from a file opened in WRITE mode.";
  const char ReadOnly[] = "Not allowed to write to a file opened in READ mode.";
  char Buffer[4];
  {
    // The block ends the object before the same path is opened for reading, which SHARE_NONE would
    // otherwise prevent.
    TFile File(Path, TFile::WRITE, TFile::SHARE_NONE);
    EXPECT_FILE_ERROR(File.Read(Buffer, 1), Path, WriteOnly);
    EXPECT_FILE_ERROR(File.Read(0, Buffer, 1), Path, WriteOnly);
    EXPECT_FILE_ERROR(File.ReadString(0, 1), Path, WriteOnly);
  }
  TFile File(Path, TFile::READ, TFile::SHARE_READ);
  EXPECT_FILE_ERROR(File.Write("x", 1), Path, ReadOnly);
  EXPECT_FILE_ERROR(File.Write(0, "x"), Path, ReadOnly);
  EXPECT_FILE_ERROR(File.SetSize(1), Path, ReadOnly);
  EXPECT_FILE_ERROR(File.Insert(0, 1), Path, ReadOnly);
  EXPECT_FILE_ERROR(File.Erase(0, 1), Path, ReadOnly);
  EXPECT_FILE_ERROR(File.Copy(0, 1, 1), Path, ReadOnly);
  EXPECT_EQ("0123456789", ReadWholeFile(Path));
}

TEST_F(FileTest, BoundsTestsRaiseBeforeAnythingChanges)
{
  const std::string Path = MakeFile("0123456789");
  // Opened for both directions, so no mode error can hide a bounds error.
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  char Buffer[16];
  EXPECT_FILE_ERROR(File.Read(Buffer, 0), Path, "n(0) out of bounds.");
  EXPECT_FILE_ERROR(File.Read(Buffer, -3), Path, "n(-3) out of bounds.");
  EXPECT_FILE_ERROR(File.Write(Buffer, 0), Path, "n(0) out of bounds.");
  EXPECT_FILE_ERROR(File.Write(3, std::string()), Path, "n(0) out of bounds.");
  EXPECT_FILE_ERROR(File.ReadString(0, 0), Path, "n(0) out of bounds.");
  EXPECT_FILE_ERROR(File.ReadString(11, 1), Path, "Position(11) out of bounds.");
  EXPECT_FILE_ERROR(File.SetPosition(-1), Path, "Position(-1) out of bounds.");
  // The end itself is a legal position: in a file of 10 bytes, 10 is accepted further down and 11
  // is refused.
  EXPECT_FILE_ERROR(File.SetPosition(11), Path, "Position(11) out of bounds.");
  EXPECT_FILE_ERROR(File.SetSize(-1), Path, "Size(-1) out of bounds.");
  EXPECT_FILE_ERROR(File.Insert(11, 1), Path, "Position(11) out of bounds.");
  EXPECT_FILE_ERROR(File.Insert(0, 0), Path, "n(0) out of bounds.");
  EXPECT_FILE_ERROR(File.Copy(-1, 0, 1), Path, "Position(-1) out of bounds.");
  EXPECT_FILE_ERROR(File.Copy(0, 11, 1), Path, "Position(11) out of bounds.");
  // 4 + 7 is 11 in a file of 10 bytes. Erase must not cut the request down to the 6 bytes that are
  // there.
  EXPECT_FILE_ERROR(File.Erase(4, 7), Path, "Trying to erase beyond end of file. Position=4, n=7, GetSize()=10.");
  EXPECT_FILE_ERROR(File.Erase(-1, 1), Path, "Position(-1) out of bounds.");
  EXPECT_EQ(10, File.GetSize());
  EXPECT_EQ("0123456789", ReadWholeFile(Path));
  File.SetPosition(10);
  File.SetPosition(0);
  // Reading from the start still works, so the refused calls have left an object that can be used.
  EXPECT_EQ("0123", ReadHere(File, 4));
}

TEST_F(FileTest, ReadsPastTheEndFailAndLeaveThePosition)
{
  const std::string Path = MakeFile(PatternBytes(4096));
  TFile File(Path, TFile::READ, TFile::SHARE_READ);
  // Huge + 1 does not fit into 64 bits, so a bounds test that adds position and length would
  // overflow on the rows with Huge. The comparison has to subtract from the file size instead.
  const std::int64_t Huge = std::numeric_limits<std::int64_t>::max();
  struct TCase
  {
    std::int64_t Position;
    std::int64_t n;
  };
  // Small reads that would fill the cache, large ones, and positions far outside the file.
  const TCase Cases[] = {{4095, 2}, {3584, 1024}, {4096, 1}, {0, 4097}, {Huge, 1}, {Huge - 4, 8}, {-5, 10}};
  // A negative position gets the same text as a read past the end here, unlike in SetPosition.
  for (const TCase& Case : Cases)
  {
    std::vector<char> Buffer(static_cast<size_t>(Case.n));
    EXPECT_FILE_ERROR(File.Read(Case.Position, Buffer.data(), Case.n), Path, "Tried to read past end of file.");
  }
  // 96 bytes are left at 4000, so 200 are too many. The read of 96 that follows proves two things:
  // the position did not move, and a read ending exactly at the end is allowed.
  File.SetPosition(4000);
  char Buffer[200];
  EXPECT_FILE_ERROR(File.Read(Buffer, 200), Path, "Tried to read past end of file.");
  EXPECT_EQ(PatternBytes(4096).substr(4000, 96), ReadHere(File, 96)) << "a failed read leaves the position";
  // The length is tested against the file before the string is made.
  EXPECT_FILE_ERROR(File.ReadString(10, Huge), Path, "Tried to read past end of file.");
  // One byte more than the 96 that remain.
  EXPECT_FILE_ERROR(File.ReadString(4000, 97), Path, "Tried to read past end of file.");
  EXPECT_EQ(PatternBytes(4096).substr(4000, 96), File.ReadString(4000, 96));
}

// Shows when a write waits in the buffer and when it goes to the file at once, by looking at the
// file right after the write.
TEST_F(FileTest, WritesBufferOnlySmallWritesWhoseWindowFitsInsideTheFile)
{
  struct TCase
  {
    const char* What;
    std::int64_t FileSize;
    // The first write puts 100 bytes into the buffer, so the row's own write meets a buffer that
    // is already in use.
    std::int64_t FirstPosition; // a first write of 100 bytes, or -1 for none
    std::int64_t Position;
    std::int64_t n;
    bool WrittenAtOnce;
  };
  // A write of fewer than 8192 bytes opens a window of 16384 bytes at its position, provided the
  // window ends inside the file: 23616 + 16384 is 40000 and fits, 23617 gives 40001 and does not.
  // Bytes that follow on from buffered ones are added as long as the total stays below 16384, so
  // after 100 bytes 16283 more are kept and 16284 are not.
  const TCase Cases[] = {
    {"8191 bytes with room for the window", 40000, -1, 1000, 8191, false},
    {"8192 bytes", 40000, -1, 1000, 8192, true},
    {"8192 bytes continuing buffered bytes", 40000, 1000, 1100, 8192, false},
    {"a continuation that would fill the buffer", 40000, 1000, 1100, 16284, true},
    {"a continuation one byte short of filling it", 40000, 1000, 1100, 16283, false},
    {"a small write whose window passes the end", 40000, -1, 40000 - 16383, 10, true},
    {"a small write whose window ends at the end", 40000, -1, 40000 - 16384, 10, false},
    {"a small write that grows the file", 100, -1, 95, 10, true},
    {"a write with a gap after buffered bytes", 40000, 1000, 1101, 10, false},
  };
  for (const TCase& Case : Cases)
  {
    const std::string Original = PatternBytes(static_cast<size_t>(Case.FileSize), 2);
    const std::string Path = MakeFile(Original);
    TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
    // The model of what the file must hold in the end; each write is applied to it as well.
    std::string Expected = Original;
    if (Case.FirstPosition >= 0)
    {
      const std::string First = PatternBytes(100, 3);
      ASSERT_TRUE(File.Write(Case.FirstPosition, First));
      Expected.replace(static_cast<size_t>(Case.FirstPosition), 100, First);
    }
    // The test below can tell written bytes from waiting ones only because these differ from what
    // stood at that place.
    const std::string Bytes = PatternBytes(static_cast<size_t>(Case.n), 4);
    ASSERT_TRUE(File.Write(Case.Position, Bytes)) << Case.What;
    // Grows the model when the write passes the old end, as in the row with 100 bytes, where 95 +
    // 10 gives 105.
    if (Expected.size() < static_cast<size_t>(Case.Position + Case.n))
      Expected.resize(static_cast<size_t>(Case.Position + Case.n));
    Expected.replace(static_cast<size_t>(Case.Position), Bytes.size(), Bytes);

    // Taken before the Read and the Flush below, either of which could write the buffer out and
    // spoil the observation.
    const std::string OnDisk = ReadWholeFile(Path);
    const std::string Range = OnDisk.substr(static_cast<size_t>(Case.Position), Bytes.size());
    EXPECT_EQ(Case.WrittenAtOnce, Range == Bytes) << Case.What;
    EXPECT_EQ(static_cast<std::int64_t>(Expected.size()), File.GetSize()) << Case.What;
    // Whether the bytes wait or not must make no difference to a reader of the same object.
    EXPECT_EQ(Expected, Read(File, 0, File.GetSize())) << Case.What << ": reads see every write";
    File.Flush();
    EXPECT_EQ(Expected, ReadWholeFile(Path)) << Case.What;
  }
}

TEST_F(FileTest, OnlySmallReadsFillTheCache)
{
  struct TCase
  {
    std::int64_t Position;
    std::int64_t n;
    bool Cached;
  };
  // A read fills the cache when it asks for fewer than 512 bytes and at least 1024 remain from its
  // position. In this file of 2024 bytes 1000 is the last such position, since 1000 + 1024 is
  // 2024.
  const TCase Cases[] = {
    {0, 511, true},    // fills 0..1023
    {0, 512, false},   // too long to fill
    {1000, 10, true},  // 1024 bytes remain
    {1001, 10, false}, // inside the last 1024 bytes
  };
  for (const TCase& Case : Cases)
  {
    const std::string Original = PatternBytes(2024, 5);
    const std::string Path = MakeFile(Original);
    TFile File(Path, TFile::READ, TFile::SHARE_READ_WRITE);
    EXPECT_EQ(Original.substr(static_cast<size_t>(Case.Position), static_cast<size_t>(Case.n)),
              Read(File, Case.Position, Case.n));
    // Another program changes the file; a read the cache holds still gives the old bytes.
    Testing::WriteWholeFile(Path, std::string(2024, 'z'));
    // The file now holds nothing but 'z' and has kept its length, so old bytes in the answer can
    // come from the cache alone.
    const std::string Again = Read(File, Case.Position, 10);
    EXPECT_EQ(Case.Cached ? Original.substr(static_cast<size_t>(Case.Position), 10) : std::string(10, 'z'), Again)
      << Case.Position << "+" << Case.n;
  }
  // A read of 600 bytes that lies inside the cached block is served from it.
  const std::string Original = PatternBytes(4096, 6);
  const std::string Path = MakeFile(Original);
  TFile File(Path, TFile::READ, TFile::SHARE_READ_WRITE);
  // One byte is asked for, and 100..1123 are cached.
  Read(File, 100, 1);
  Testing::WriteWholeFile(Path, std::string(4096, 'z'));
  // 200 + 600 ends at 800, inside the cached block, so the length limit for filling does not
  // matter here. In the next read 600 + 600 ends at 1200, behind the block, and the whole answer
  // must come from the file.
  EXPECT_EQ(Original.substr(200, 600), Read(File, 200, 600));
  EXPECT_EQ(std::string(600, 'z'), Read(File, 600, 600)) << "not wholly inside the cached block";
}

TEST_F(FileTest, CacheNeverServesBytesTheBufferChanged)
{
  const std::string Original = PatternBytes(64 * 1024, 7);
  const std::string New = PatternBytes(100, 8);
  struct TCase
  {
    std::int64_t Position;
    std::int64_t n;
  };
  // Reads whose own range misses the buffered bytes but whose cache fill reaches into them,
  // then reads of the written range.
  const TCase Cases[] = {{4000, 10}, {3977, 1}, {4500, 499}, {4500, 600}};
  std::string Expected = Original;
  Expected.replace(5000, New.size(), New);
  for (const TCase& First : Cases)
  {
    const std::string Path = MakeFile(Original);
    TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
    ASSERT_TRUE(File.Write(5000, New));
    ASSERT_EQ(Original, ReadWholeFile(Path)) << "the write waits in the buffer";
    EXPECT_EQ(Expected.substr(static_cast<size_t>(First.Position), static_cast<size_t>(First.n)),
              Read(File, First.Position, First.n));
    // If the cache had been filled from the file while the buffer still held newer bytes, the
    // original bytes would come back here.
    EXPECT_EQ(New.substr(0, 10), Read(File, 5000, 10)) << First.Position;
    EXPECT_EQ(Expected.substr(4500, 600), Read(File, 4500, 600)) << First.Position;
    EXPECT_EQ(64 * 1024, File.GetSize());
  }
}

TEST_F(FileTest, CacheForgetsBytesThatWritesReplace)
{
  const std::string Original = PatternBytes(64 * 1024, 9);
  const std::string Path = MakeFile(Original);
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  Read(File, 100, 10);                         // caches 100..1123
  // The buffered write must make the cache give way even though nothing has reached the file yet.
  ASSERT_TRUE(File.Write(1123, "X"));          // touches the last cached byte, buffered
  ASSERT_TRUE(File.Write(0, std::string(9000, 'D'))); // direct, reaches into the cache
  Read(File, 20000, 10);                       // caches 20000..21023
  ASSERT_TRUE(File.Write(30000, "Y"));         // far away: the cache stays
  std::string Expected = Original;
  Expected[1123] = 'X';
  // Applied after the 'X', as in the file: the 9000 bytes cover offset 1123 and win. The buffered
  // 'X' therefore has to be written out before the direct write, or dropped, but not written after
  // it.
  Expected.replace(0, 9000, std::string(9000, 'D'));
  Expected[30000] = 'Y';
  EXPECT_EQ(Expected.substr(1120, 10), Read(File, 1120, 10));
  // The block at 20000 was cached before the write at 30000. It need not be forgotten, and whether
  // it is kept or read again, the bytes must be right.
  EXPECT_EQ(Expected.substr(20000, 10), Read(File, 20000, 10));
  EXPECT_EQ(Expected.substr(29995, 10), Read(File, 29995, 10));
  File.Flush();
  EXPECT_EQ(Expected, ReadWholeFile(Path));
}

TEST_F(FileTest, DestructionWritesOutTheBuffer)
{
  const std::string Original = PatternBytes(40000, 10);
  const std::string Path = MakeFile(Original);
  {
    TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
    ASSERT_TRUE(File.Write(100, "buffered"));
    // Shows that the bytes are still waiting, so the final comparison is about the destructor and
    // nothing earlier. The text is 8 bytes long, which is why the original goes on at 108.
    ASSERT_EQ(Original, ReadWholeFile(Path));
  }
  EXPECT_EQ(Original.substr(0, 100) + "buffered" + Original.substr(108), ReadWholeFile(Path));
}

TEST_F(FileTest, CloseWritesOutAndEndsTheObject)
{
  const std::string Original = PatternBytes(40000, 11);
  const std::string Path = MakeFile(Original);
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  ASSERT_TRUE(File.Write(100, "buffered"));
  File.Sync();
  // Sync has already brought the buffered bytes to the file, while the object is still open.
  EXPECT_EQ(Original.substr(0, 100) + "buffered" + Original.substr(108), ReadWholeFile(Path));
  File.Close();
  // A second Close must do nothing. The descriptor number may belong to another file by then.
  File.Close();
  // The file is free for others at once.
  TFile Other(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  // Using a closed object is a programming error; it never reaches the file, nor one that
  // now holds its old descriptor.
  const char Closed[] = "Handle!=Platform::INVALID_FILE_HANDLE";
  EXPECT_INVARIANT(static_cast<void>(File.Write(0, "z")), Closed, "The file object has been closed.",
                   "TFileImpl::WriteTest");
  EXPECT_INVARIANT(Read(File, 0, 1), Closed, "The file object has been closed.", "TFileImpl::ReadTest");
  EXPECT_INVARIANT(static_cast<void>(File.SetSize(0)), Closed, "The file object has been closed.",
                   "TFileImpl::WriteTest");
  // Read while Other holds the file, so a stray write through the closed object would have shown.
  EXPECT_EQ(Original.substr(0, 100) + "buffered" + Original.substr(108), ReadWholeFile(Path));
}

TEST_F(FileTest, SetSizeMovesThePositionBackWhenCutting)
{
  const std::string Path = MakeFile("0123456789");
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  // The read of two bytes further down starts here, so resizing to the size the file already has
  // must leave the position alone. That read moves it to 10.
  File.SetPosition(8);
  ASSERT_TRUE(File.SetSize(10));
  EXPECT_EQ("89", ReadHere(File, 2)) << "the same size changes nothing";
  // The position 10 now lies behind the end and is moved to 4, so "ab" lands at 4 and 5 and no gap
  // opens. The file has 6 bytes then, and the next call grows it to 8.
  ASSERT_TRUE(File.SetSize(4));
  EXPECT_EQ(4, File.GetSize());
  ASSERT_TRUE(File.Write("ab", 2));
  ASSERT_TRUE(File.SetSize(8));
  EXPECT_EQ(8, File.GetSize());
  EXPECT_EQ("0123ab", ReadWholeFile(Path).substr(0, 6));
  EXPECT_EQ(8u, ReadWholeFile(Path).size());
}

TEST_F(FileTest, ShrinkingDropsCacheAndBufferBeyondTheNewEnd)
{
  const std::string Original = PatternBytes(40000, 12);
  const std::string Path = MakeFile(Original);
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  // Caches 19000..20023, so the cut at 19500 goes through the middle of the block.
  Read(File, 19000, 10);
  ASSERT_TRUE(File.Write(3000, "new"));
  ASSERT_TRUE(File.SetSize(19500));
  // Growing again gives zeros from 19500 on. Old cached bytes would bring back what was cut off:
  // the read below asks for 19000..19999, which would lie wholly inside the old block.
  ASSERT_TRUE(File.SetSize(30000));
  std::string Expected = Original.substr(0, 19500) + std::string(10500, '\0');
  // The buffered bytes lie below the cut and must survive it.
  Expected.replace(3000, 3, "new");
  EXPECT_EQ(Expected.substr(19000, 1000), Read(File, 19000, 1000));
  File.Flush();
  EXPECT_EQ(Expected, ReadWholeFile(Path));
}

TEST_F(FileTest, InsertEraseAndCopyMoveBytesExactly)
{
  struct TCase
  {
    const char* What;
    std::int64_t FileSize;
    char Operation; // 'I' insert, 'E' erase, 'C' copy
    std::int64_t A; // position, or From
    std::int64_t B; // n for insert and erase, To for copy
    std::int64_t n; // copy length
  };
  // The rows are named for the bytes that have to move: nothing, just under or exactly one chunk,
  // one byte more, two chunks. The overlapping copies go both ways because each direction can
  // destroy its own source: copying 300 bytes from 100 to 150 writes to 150..399 while those bytes
  // are still wanted.
  const TCase Cases[] = {
    {"insert into an empty file", 0, 'I', 0, 100, 0},
    {"insert at the end moves nothing", 1000, 'I', 1000, 5000, 0},
    {"insert before 2 MiB", Chunk + 10, 'I', 10, 7, 0},
    {"insert before 2 MiB + 1", Chunk + 1 + 10, 'I', 10, 3, 0},
    {"insert before 4 MiB", 2 * Chunk + 10, 'I', 10, Chunk + 5, 0},
    {"erase the rest", 5000, 'E', 1000, 4000, 0},
    {"erase leaving 2 MiB", Chunk + 20, 'E', 3, 20, 0},
    {"erase leaving 2 MiB + 1", Chunk + 21, 'E', 0, 20, 0},
    {"erase leaving 4 MiB", 2 * Chunk + 3 * MiB, 'E', 7, 3 * MiB, 0},
    {"copy up by a few bytes, 2 MiB", Chunk + 100, 'C', 10, 20, Chunk},
    {"copy down by a few bytes, 2 MiB + 1", Chunk + 100, 'C', 30, 20, Chunk + 1},
    {"copy up, 4 MiB overlapping by all but one chunk", 3 * Chunk, 'C', 0, Chunk - 1, 2 * Chunk},
    {"copy down, 4 MiB overlapping", 3 * Chunk, 'C', Chunk - 1, 0, 2 * Chunk},
    {"copy up, small overlap", 4000, 'C', 100, 150, 300},
    {"copy down, small overlap", 4000, 'C', 150, 100, 300},
    {"copy without overlap", 4000, 'C', 0, 3000, 1000},
    {"copy onto itself", 4000, 'C', 1000, 1000, 500},
  };
  for (const TCase& Case : Cases)
  {
    std::string Model = PatternBytes(static_cast<size_t>(Case.FileSize), 13);
    const std::string Path = MakeFile(Model);
    TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
    // Where the object must stand after the operation, tested through a one-byte write at the end
    // of the round.
    std::int64_t ExpectedPosition = 0;
    if (Case.Operation == 'I')
    {
      ASSERT_TRUE(File.Insert(Case.A, Case.B)) << Case.What;
      // The gap keeps what stood there below the old end; the test fills it to compare.
      const std::string Gap = PatternBytes(static_cast<size_t>(Case.B), 14);
      ASSERT_TRUE(File.Write(Case.A, Gap));
      Model.insert(static_cast<size_t>(Case.A), Gap);
      // This is the place behind the test's own write into the gap, not the one Insert left.
      ExpectedPosition = Case.A + Case.B;
    }
    else if (Case.Operation == 'E')
    {
      File.Erase(Case.A, Case.B);
      Model.erase(static_cast<size_t>(Case.A), static_cast<size_t>(Case.B));
      // Erase leaves the position at the new end of the file, wherever the erased range was.
      ExpectedPosition = static_cast<std::int64_t>(Model.size());
    }
    else
    {
      File.Copy(Case.A, Case.B, Case.n);
      const std::string Source = Model.substr(static_cast<size_t>(Case.A), static_cast<size_t>(Case.n));
      if (Model.size() < static_cast<size_t>(Case.B + Case.n))
        Model.resize(static_cast<size_t>(Case.B + Case.n));
      Model.replace(static_cast<size_t>(Case.B), Source.size(), Source);
      // Copy also ends at the end of the file, even when source and target lie far in front of it,
      // as in the row that copies onto itself.
      ExpectedPosition = static_cast<std::int64_t>(Model.size());
    }
    // Compared before the extra byte is written, which may make the file one byte longer.
    EXPECT_EQ(static_cast<std::int64_t>(Model.size()), File.GetSize()) << Case.What;
    // Where the position stands: the next sequential write lands there.
    ASSERT_TRUE(File.Write("@", 1));
    if (Model.size() < static_cast<size_t>(ExpectedPosition + 1))
      Model.resize(static_cast<size_t>(ExpectedPosition + 1));
    Model[static_cast<size_t>(ExpectedPosition)] = '@';
    File.Close();
    // Compared as a truth value, so a mismatch prints the name of the case and not megabytes of
    // bytes.
    EXPECT_TRUE(ReadWholeFile(Path) == Model) << Case.What;
  }
}

TEST_F(FileTest, CopyRefusesASourceRangePastTheEndBeforeMovingAnything)
{
  const std::string Original = PatternBytes(3 * MiB, 15);
  const std::string Path = MakeFile(Original);
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  // 1 MiB + 2 MiB + 1 is one byte past the end of the 3 MiB file. More than one chunk would have
  // to move, so a test made chunk by chunk would have changed the file before it noticed.
  EXPECT_FILE_ERROR(File.Copy(MiB, 0, 2 * MiB + 1), Path, "Tried to read past end of file.");
  EXPECT_FILE_ERROR(File.Copy(0, 10, std::numeric_limits<std::int64_t>::max()), Path,
                    "Tried to read past end of file.");
  File.Close();
  EXPECT_TRUE(ReadWholeFile(Path) == Original);
}

TEST_F(FileTest, CopyMayExtendTheFile)
{
  const std::string Path = MakeFile("0123456789");
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  // Bytes 2..6, "23456", go to 8..12. The old "89" is overwritten and the file grows from 10 to 13
  // bytes.
  File.Copy(2, 8, 5);
  EXPECT_EQ(13, File.GetSize());
  File.Close();
  EXPECT_EQ("0123456723456", ReadWholeFile(Path));
}

TEST_F(FileTest, EveryReadSeesTheLatestWrite)
{
  // Random reads and writes of sizes around the cache and buffer limits, against a model.
  std::mt19937 Random(20261217);
  // The lengths sit on both sides of the limits seen above: 512 and 1024 for the cache, 8192 and
  // 16384 for the buffer. With the fixed seed the generator gives the same steps in each run, so a
  // failing step can be repeated.
  const std::int64_t Sizes[] = {1, 10, 511, 512, 600, 1023, 1024, 1025, 8191, 8192, 16383, 16384, 20000};
  std::string Model = PatternBytes(100000, 16);
  const std::string Path = MakeFile(Model);
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  for (int Step = 0; Step < 3000; ++Step)
  {
    const std::int64_t n = Sizes[Random() % (sizeof(Sizes) / sizeof(Sizes[0]))];
    const std::int64_t Size = static_cast<std::int64_t>(Model.size());
    // Of ten values four are reads, five are writes and one is a resize. A read that would not fit
    // into the file becomes a write.
    const unsigned Choice = Random() % 10;
    if (Choice < 4 && Size >= n)
    {
      const std::int64_t Position = static_cast<std::int64_t>(Random() % (Size - n + 1));
      ASSERT_EQ(Model.substr(static_cast<size_t>(Position), static_cast<size_t>(n)), Read(File, Position, n))
        << "step " << Step;
    }
    else if (Choice < 9)
    {
      // Mostly inside the file, sometimes reaching past its end.
      const std::int64_t Position = static_cast<std::int64_t>(Random() % (Size + 1));
      // The step number goes into the pattern, so bytes left over from an earlier write are
      // unlikely to pass for the latest ones.
      const std::string Bytes = PatternBytes(static_cast<size_t>(n), static_cast<unsigned>(Step));
      ASSERT_TRUE(File.Write(Position, Bytes));
      if (Model.size() < static_cast<size_t>(Position + n))
        Model.resize(static_cast<size_t>(Position + n));
      Model.replace(static_cast<size_t>(Position), Bytes.size(), Bytes);
    }
    else
    {
      // Between 50000 and 149999 bytes, so the file both shrinks and grows, and there is room for
      // the longest read of 20000.
      const std::int64_t NewSize = 50000 + static_cast<std::int64_t>(Random() % 100000);
      ASSERT_TRUE(File.SetSize(NewSize));
      // New bytes are zeros in the model, as they must be in the file, including where a cut had
      // removed other bytes before.
      Model.resize(static_cast<size_t>(NewSize), '\0');
    }
    ASSERT_EQ(static_cast<std::int64_t>(Model.size()), File.GetSize()) << "step " << Step;
  }
  File.Close();
  EXPECT_TRUE(ReadWholeFile(Path) == Model);
}

TEST_F(FileTest, KeyLockRefusesEveryUserUntilTheRightKey)
{
  const std::string Path = MakeFile(PatternBytes(100));
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  const char ReadLocked[] = "The file object cannot be read from because it is locked.";
  const char WriteLocked[] = "The file object cannot be written to because it is locked.";
  // Unlocking an object that is not locked with the key 0 raises nothing.
  File.Unlock(0);
  // Repeated many times because one key alone would say little about the range 1..32767. Zero must
  // not be handed out, so it can be told from a real key.
  for (int Round = 0; Round < 200; ++Round)
  {
    const int Key = File.Lock();
    ASSERT_NE(0, Key);
    ASSERT_GE(Key, 1);
    ASSERT_LE(Key, 32767);
    File.Unlock(Key);
  }
  const int Key = File.Lock();
  EXPECT_FILE_ERROR(File.Lock(), Path, "The file is already locked.");
  // A wrong key raises and leaves the lock in place, as the refused calls below show; zero opens
  // nothing either.
  EXPECT_FILE_ERROR(File.Unlock(Key + 1), Path, "Keys doesn't match.");
  EXPECT_FILE_ERROR(File.Unlock(0), Path, "Keys doesn't match.");
  char Buffer[4];
  EXPECT_FILE_ERROR(File.Read(Buffer, 1), Path, ReadLocked);
  EXPECT_FILE_ERROR(File.Read(0, Buffer, 1), Path, ReadLocked);
  EXPECT_FILE_ERROR(File.ReadString(0, 1), Path, ReadLocked);
  EXPECT_FILE_ERROR(File.Write(Buffer, 1), Path, WriteLocked);
  EXPECT_FILE_ERROR(File.Write(0, "x"), Path, WriteLocked);
  EXPECT_FILE_ERROR(File.SetSize(1), Path, WriteLocked);
  EXPECT_FILE_ERROR(File.Insert(0, 1), Path, WriteLocked);
  EXPECT_FILE_ERROR(File.Erase(0, 1), Path, WriteLocked);
  EXPECT_FILE_ERROR(File.Copy(0, 1, 1), Path, WriteLocked);
  // Moving the position, asking for the size and flushing stay allowed under the lock. The read at
  // the end starts at 50, so the position set here was kept.
  File.SetPosition(50);
  EXPECT_EQ(100, File.GetSize());
  File.Flush();
  File.Unlock(Key);
  EXPECT_EQ(PatternBytes(100).substr(50, 2), ReadHere(File, 2));
}

TEST_F(FileTest, ShareModesDecideWhichObjectsCoexist)
{
  const std::string Path = MakeFile("x");
  {
    TFile Holder(Path, TFile::READ, TFile::SHARE_NONE);
    // The newcomer offers to share everything and is still refused: what the holder allows counts,
    // for reading as for writing.
    for (int Mode : {TFile::READ, TFile::WRITE, TFile::READ_WRITE})
      EXPECT_FILE_ERROR(TFile(Path, Mode, TFile::SHARE_READ_WRITE), Path, "The file is in use by another program.");
  }
  // Two readers that both allow other readers live side by side. The writer is refused because
  // they share reading only.
  TFile First(Path, TFile::READ, TFile::SHARE_READ);
  TFile Second(Path, TFile::READ, TFile::SHARE_READ);
  EXPECT_FILE_ERROR(TFile(Path, TFile::READ_WRITE, TFile::SHARE_READ_WRITE), Path,
                    "The file is in use by another program.");
}

TEST_F(FileTest, FullDiskWhileGrowingRestoresSizeAndPosition)
{
  const std::string Original = PatternBytes(30000, 17);
  const std::string Path = MakeFile(Original);
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  File.SetPosition(1234);
  {
    Platform::TFaultInjection Faults;
    // Makes the first attempt to grow the file fail. A full disk is reported by the result false
    // and not by an exception.
    Faults.FailNth(Platform::FAULT_GROWTH, 1);
    EXPECT_FALSE(File.SetSize(1000000));
    // Proves that the injected fault was really met; otherwise the false result could have another
    // cause.
    EXPECT_EQ(1, Faults.GetFailureCount());
  }
  EXPECT_EQ(30000, File.GetSize());
  EXPECT_EQ(Original.substr(1234, 4), ReadHere(File, 4));
  EXPECT_EQ(Original, ReadWholeFile(Path));
  {
    Platform::TFaultInjection Faults;
    Faults.FailNth(Platform::FAULT_GROWTH, 1);
    // Insert has to grow the file before it moves a byte, so a failure at this point leaves the
    // contents whole. The final comparison depends on that order.
    EXPECT_FALSE(File.Insert(100, 5000));
  }
  EXPECT_EQ(30000, File.GetSize());
  File.Close();
  EXPECT_EQ(Original, ReadWholeFile(Path)) << "nothing moved";
}

TEST_F(FileTest, FullDiskInADirectWriteKeepsSizeAndPosition)
{
  const std::string Original = PatternBytes(30000, 18);
  const std::string Path = MakeFile(Original);
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  // The write of 20000 bytes starts here and would end at 49000. It is too long for the buffer, so
  // it goes to the file at once and meets the fault.
  File.SetPosition(29000);
  {
    Platform::TFaultInjection Faults;
    Faults.FailNth(Platform::FAULT_WRITE, 1);
    EXPECT_FALSE(File.Write(PatternBytes(20000).data(), 20000));
  }
  EXPECT_EQ(30000, File.GetSize());
  EXPECT_EQ(Original.substr(29000, 4), ReadHere(File, 4)) << "the position is unchanged";
  File.Close();
  EXPECT_EQ(Original, ReadWholeFile(Path));
}

// A failing disk is no broken precondition: the flush raises, and the bytes stay buffered for
// the next one.
TEST_F(FileTest, AFlushThatCannotWriteRaisesAndKeepsTheBytes)
{
  const std::string Original = PatternBytes(30000, 19);
  const std::string Path = MakeFile(Original);
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  ASSERT_TRUE(File.Write(10, "buffered"));
  Platform::TFaultInjection Faults;
  // Set after the write has been buffered, so the first write to the file is the one made by the
  // flush.
  Faults.FailNth(Platform::FAULT_WRITE, 1);
  EXPECT_THROW(File.Flush(), FileUtils::EFileError);
  // Only one failure was ordered, so this flush succeeds. It can do so only if the failed one did
  // not throw the buffer away.
  File.Flush();
  EXPECT_EQ(Original.substr(0, 10) + "buffered" + Original.substr(18), ReadWholeFile(Path));
}

namespace
{
  struct TElsewhereCase
  {
    const char* Name;
    // What another program does to the file at Path.
    void (*Act)(const std::string& Path);
    // Whether IsChangedElsewhere must answer true after Act.
    bool Changed;
  };

  // What counts is the content of the file the object has open. Deleting the name or renaming
  // another file over it leaves the opened file as it was, and a change of mode bits touches no
  // byte, so these rows expect false.
  const TElsewhereCase ELSEWHERE_CASES[] = {
    {"untouched", [](const std::string&) {}, false},
    {"truncated", [](const std::string& Path) { ASSERT_EQ(truncate(Path.c_str(), 3000), 0); }, true},
    {"rewritten in place, same size",
     [](const std::string& Path) {
       // Opened for reading and writing together, which keeps the old contents; an output stream
       // alone would empty the file. The length stays the same, so the size cannot give the change
       // away, and the modification time is moved on for that reason.
       std::fstream Stream(Path, std::ios::in | std::ios::out | std::ios::binary);
       Stream.seekp(100);
       Stream.write(std::string(4096, '\0').data(), 4096);
       Stream.close();
       Testing::MoveModificationTimeOn(Path);
     },
     true},
    {"deleted", [](const std::string& Path) { ASSERT_EQ(unlink(Path.c_str()), 0); }, false},
    {"another file renamed over it",
     [](const std::string& Path) {
       std::ofstream(Path + ".new") << "another";
       ASSERT_EQ(rename((Path + ".new").c_str(), Path.c_str()), 0);
     },
     false},
    {"mode changed", [](const std::string& Path) { ASSERT_EQ(chmod(Path.c_str(), 0600), 0); }, false},
  };
}

// The object tells a change that another program made to its file, even after its own later
// writes, and takes its own writes and resizes for none.
TEST_F(FileTest, AChangeByAnotherProgramIsToldEvenAfterOwnWrites)
{
  for (const TElsewhereCase& Case : ELSEWHERE_CASES)
  {
    SCOPED_TRACE(Case.Name);
    const std::string Path = MakeFile(PatternBytes(30000, 23), std::string("elsewhere ") + Case.Name);
    TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
    // Three ways in which the object changes its own file come first: a buffered write with its
    // flush, a direct write and a resize. None of them may be taken for another program's work.
    ASSERT_TRUE(File.Write(10, "buffered"));
    File.Flush();
    ASSERT_TRUE(File.Write(0, PatternBytes(20000, 24).data(), 20000));
    ASSERT_TRUE(File.SetSize(40000));
    EXPECT_FALSE(File.IsChangedElsewhere());
    Case.Act(Path);
    EXPECT_EQ(File.IsChangedElsewhere(), Case.Changed);
    // The object's own later changes do not hide it.
    ASSERT_TRUE(File.Write(0, "own"));
    File.Flush();
    ASSERT_TRUE(File.SetSize(50000));
    // The later write and resize give the file a new time and a new size. An object that simply
    // took over the new status would forget the foreign change here.
    EXPECT_EQ(File.IsChangedElsewhere(), Case.Changed);
  }
}

// A status that cannot be read after the object's own change leaves that change its own:
// compared later, it is never taken for another program's, while a change that another
// program makes afterwards is still told.
TEST_F(FileTest, AnOwnChangeWhoseStatusCannotBeReadIsNoChangeElsewhere)
{
  // Lets the first status read fail, then the second, and so on, until a round meets no failure.
  // The test thus covers each status read in the three calls without having to know how many there
  // are.
  for (int n = 1;; ++n)
  {
    SCOPED_TRACE("status read " + std::to_string(n));
    const std::string Path = MakeFile(PatternBytes(30000, 23), "status " + std::to_string(n));
    TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
    int Failures = 0;
    {
      Platform::TFaultInjection Faults;
      Faults.FailNth(Platform::FAULT_HANDLE_STATUS, n);
      // The changes still succeed: a status that cannot be read is no failure of the write or
      // resize itself.
      EXPECT_TRUE(File.Write(0, PatternBytes(20000, 24).data(), 20000));
      EXPECT_TRUE(File.SetSize(40000));
      EXPECT_TRUE(File.Write(39000, PatternBytes(2000, 25).data(), 2000));
      Failures = Faults.GetFailureCount();
    }
    ASSERT_TRUE(File.Write(0, "own"));
    File.Flush();
    EXPECT_FALSE(File.IsChangedElsewhere());
    // No fault was met, so n has gone past the last status read and the rounds before have covered
    // them all.
    if (Failures == 0)
      break;
    // After the failed status read the object must not have become blind: a cut made now by the
    // path alone is still told.
    ASSERT_EQ(0, truncate(Path.c_str(), 3000));
    EXPECT_TRUE(File.IsChangedElsewhere());
  }
}

TEST_F(FileTest, AFailingReadNamesTheSystemsReasonAndLeavesNoCacheBehind)
{
  const std::string Original = PatternBytes(30000, 20);
  const std::string Path = MakeFile(Original);
  TFile File(Path, TFile::READ, TFile::SHARE_READ);
  // Through the cache and past it.
  for (std::int64_t n : {10, 5000})
  {
    {
      // In a block of its own, so the fault is gone before the next read.
      Platform::TFaultInjection Faults;
      Faults.FailNth(Platform::FAULT_READ, 1);
      std::vector<char> Buffer(static_cast<size_t>(n));
      EXPECT_FILE_ERROR(File.Read(100, Buffer.data(), n), Path, "Input/output error");
    }
    // This range would be served from the cache if the failed fill had marked its block as valid,
    // and the bytes would then be wrong.
    EXPECT_EQ(Original.substr(100, 10), Read(File, 100, 10));
  }
}

TEST_F(FileTest, AReadThatEndsEarlyBecauseTheFileShrankRunsPastTheEnd)
{
  const std::string Path = MakeFile(PatternBytes(30000, 20));
  TFile File(Path, TFile::READ, TFile::SHARE_READ);
  // Another program cuts the file short; this object still believes the old size.
  ASSERT_EQ(0, truncate(Path.c_str(), 1000));
  for (std::int64_t n : {10, 5000})
  {
    std::vector<char> Buffer(static_cast<size_t>(n));
    // 20000 lies inside the 30000 bytes the object believes in, so its own bounds test passes and
    // the system delivers nothing. The short read must end in the usual text, on the way through
    // the cache and past it.
    EXPECT_FILE_ERROR(File.Read(20000, Buffer.data(), n), Path, "Tried to read past end of file.");
  }
}

TEST_F(FileTest, FailedWritesInsideMovesAreReported)
{
  // Insert, Erase and Copy move the file's bytes in chunks; whichever chunk write fails, the
  // operation raises instead of reporting success over a half-moved file.
  struct TCase
  {
    char Operation;
    int Writes; // chunk writes the operation makes
  };
  // In a file of 5 MiB, Insert at half a MiB moves 4.5 MiB: two chunks of 2 MiB and a rest, so
  // three writes. Erase moves 100 bytes less and Copy 5 MiB less 100 bytes, which also gives
  // three.
  const TCase Cases[] = {{'I', 3}, {'E', 3}, {'C', 3}};
  for (const TCase& Case : Cases)
  {
    for (int Failing = 1; Failing <= Case.Writes; ++Failing)
    {
      const std::string Path = MakeFile(PatternBytes(static_cast<size_t>(5 * MiB), 21));
      TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
      Platform::TFaultInjection Faults;
      // Lets one chosen chunk write fail, in turn the first, the second and the third.
      Faults.FailNth(Platform::FAULT_WRITE, Failing);
      if (Case.Operation == 'I')
        EXPECT_FILE_ERROR(File.Insert(MiB / 2, 100), Path, "No space left on device");
      else if (Case.Operation == 'E')
        EXPECT_FILE_ERROR(File.Erase(MiB / 2, 100), Path, "No space left on device");
      else
        EXPECT_FILE_ERROR(File.Copy(0, 100, 5 * MiB - 100), Path, "No space left on device");
      // The number of writes tried equals the number of the failing one, so no further chunk was
      // moved after the error.
      EXPECT_EQ(Failing, Faults.GetCallCount(Platform::FAULT_WRITE)) << Case.Operation << ": stops at the failure";
    }
    // Without a fault the operation makes exactly the writes the loop above failed one by one.
    const std::string Path = MakeFile(PatternBytes(static_cast<size_t>(5 * MiB), 21));
    TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
    Platform::TFaultInjection Faults;
    if (Case.Operation == 'I')
      EXPECT_TRUE(File.Insert(MiB / 2, 100));
    else if (Case.Operation == 'E')
      File.Erase(MiB / 2, 100);
    else
      File.Copy(0, 100, 5 * MiB - 100);
    // Keeps the table honest: with another chunk size the number of writes would change, and the
    // loop above would miss some of them.
    EXPECT_EQ(Case.Writes, Faults.GetCallCount(Platform::FAULT_WRITE)) << Case.Operation;
  }
}

TEST_F(FileTest, RealFullDisk)
{
  // A disk of 256 KiB gives real shortage instead of injected faults. The file of 100 KiB leaves
  // room for some growth but not for 1 MiB.
  Testing::TSmallDisk Disk(256 * 1024);
  if (!Disk.IsMounted())
    GTEST_SKIP() << "mounting a small tmpfs needs root and a system that allows it";
  const std::string Original = PatternBytes(100 * 1024, 22);
  const std::string Path = Disk.PathOf("file.bin");
  Testing::WriteWholeFile(Path, Original);
  TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  File.SetPosition(5000);

  EXPECT_FALSE(File.SetSize(1024 * 1024));
  EXPECT_EQ(100 * 1024, File.GetSize());
  EXPECT_EQ(Original, ReadWholeFile(Path));

  EXPECT_FALSE(File.Insert(10, 1024 * 1024));
  EXPECT_EQ(Original, ReadWholeFile(Path));

  // Part of this write finds room; the file is cut back to its old size.
  const std::string Big = PatternBytes(300 * 1024, 23);
  // 300 KiB are more than the whole disk holds, so the write must break off on the way. The size
  // and the old bytes have to come out as if it had not been tried.
  EXPECT_FALSE(File.Write(File.GetSize(), Big));
  EXPECT_EQ(100 * 1024, File.GetSize());
  EXPECT_EQ(Original, ReadWholeFile(Path));
  File.SetPosition(5000);
  EXPECT_EQ(Original.substr(5000, 4), ReadHere(File, 4));

  // Space that growing reserved takes buffered and direct writes without a fault.
  ASSERT_TRUE(File.SetSize(200 * 1024));
  const std::string Tail = PatternBytes(100 * 1024, 24);
  // Fills the second half of the 200 KiB directly, while the five bytes written at 50 are small
  // enough to wait in the buffer until Close.
  ASSERT_TRUE(File.Write(100 * 1024, Tail));
  ASSERT_TRUE(File.Write(50, "small"));
  File.Close();
  EXPECT_TRUE(ReadWholeFile(Path) == Original.substr(0, 50) + "small" + Original.substr(55) + Tail);
}
