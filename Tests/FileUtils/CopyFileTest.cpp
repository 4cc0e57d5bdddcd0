/*
 * Runs FileUtils::CopyFile through its successes, refusals and failures, checking the copied
 * bytes, the progress announced, the trace written and what is left on disk. A fixture owns a
 * scratch folder, a progress object and a spy that is attached to it before the test body starts.
 * Faults are injected at the platform's read, write and growth points, and one test fills a real
 * small disk instead. Lack of room is expected as a false result, other errors as exceptions.
 * After a failed copy the destination must be gone and the progress level closed.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils/CopyFile.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "Support/ExpectRaised.h"
#include "Support/ScratchFolder.h"
#include "Utils/Tracker.h"

using FileUtils::TFile;
using FileUtils::TFileName;

namespace
{
  // Being 64 bits wide, it makes products such as 5 * 1024 * MiB come out in 64 bits; in a 32-bit
  // int that one would overflow.
  const std::int64_t MiB = 1024 * 1024;

// The cast drops the bool that the copy returns, since only the raised error counts here.
#define EXPECT_FILE_UTILS_ERROR(Statement, ExpectedMessage) \
  EXPECT_RAISED(static_cast<void>(Statement), FileUtils::EFileUtilsError, ExpectedMessage, "InvalidOp")

  // Hands every notification of the handler it is attached to on to Action.
  class TLevelEvent : public Progress::ALevelChangedEvent
  {
  public:
    explicit TLevelEvent(std::function<void(Progress::TProgress&, unsigned)> Action) : MAction(std::move(Action))
    {
    }

    void Notify(Progress::TProgress& Progress, unsigned Level) override
    {
      MAction(Progress, Level);
    }

  private:
    std::function<void(Progress::TProgress&, unsigned)> MAction;
  };

  // Records what the copy's progress level announced: its ticks and title when it began, and
  // its percents.
  class TProgressSpy
  {
  public:
    // The handlers capture this, so a copied or moved spy would go on recording into the old
    // object. They are attached in the body, when all members exist.
    explicit TProgressSpy(Progress::TProgress& Progress)
      : MBegun([this](Progress::TProgress& P, unsigned Level) {
          // Looks up the level it was told about instead of assuming the first, as the copy may
          // run inside a level of its caller.
          BegunTicks.push_back(P.GetLevelInfo(Level).TotalTicks);
        }),
        MTitle([this](Progress::TProgress& P, unsigned Level) { Titles.push_back(P.GetLevelInfo(Level).Title); }),
        MPercent([this](Progress::TProgress& P, unsigned Level) { Percents.push_back(P.GetLevelInfo(Level).Percent); })
    {
      Events::Attach(Progress.GetLevelBegunHandler(), MBegun);
      Events::Attach(Progress.GetLevelTitleChangedHandler(), MTitle);
      Events::Attach(Progress.GetPercentChangedHandler(), MPercent);
    }

    // The vectors are declared before the events, so they are built before and destroyed after the
    // handlers that append to them.
    std::vector<std::int64_t> BegunTicks;
    std::vector<std::string> Titles;
    std::vector<unsigned> Percents;

  private:
    TLevelEvent MBegun;
    TLevelEvent MTitle;
    TLevelEvent MPercent;
  };

  class CopyFileTest : public ::testing::Test
  {
  protected:
    CopyFileTest() : Progress(new Progress::TProgress()), Spy(*Progress)
    {
    }

    // The content depends on the size alone, so a test can later compare the source with
    // PatternBytes of the same size to see that it was not altered.
    std::string MakeSource(std::int64_t Size, const std::string& Name = "source.vtrf")
    {
      const std::string Path = Scratch.PathOf(Name);
      Testing::WriteWholeFile(Path, Testing::PatternBytes(static_cast<std::size_t>(Size)));
      return Path;
    }

    // The file is gone and the progress level of the copy was closed again.
    void ExpectNoTrace(const std::string& Dest)
    {
      EXPECT_FALSE(Platform::Exists(Dest)) << Dest;
      // Holds only for tests that opened no level of their own before the copy.
      EXPECT_EQ(0u, Progress->GetLevelCount());
    }

    Testing::TScratchFolder Scratch;
    // Must stay ahead of Spy: members are initialized in declaration order, and Spy's constructor
    // dereferences this pointer.
    Memory::TShared<Progress::TProgress> Progress;
    TProgressSpy Spy;
  };
}

TEST_F(CopyFileTest, CopiesAreIdenticalAcrossChunkBoundaries)
{
  // A chunk is 2 MiB, so the sizes give an empty file, a single byte, a chunk short of one byte, a
  // full chunk, one byte spilling into a second chunk, and two full chunks with a rest of 3 bytes.
  for (std::int64_t Size : {std::int64_t(0), std::int64_t(1), 2 * MiB - 1, 2 * MiB, 2 * MiB + 1, 4 * MiB + 3})
  {
    const std::string Source = MakeSource(Size, "source" + std::to_string(Size));
    // The copy by name and the copy from an open file must give the same bytes, ticks, title and
    // percents, so both go through the same checks.
    const std::function<bool(const TFileName&)> Forms[] = {
      [&](const TFileName& Dest) { return FileUtils::CopyFile(TFileName(Source), Dest, Progress); },
      [&](const TFileName& Dest) {
        TFile Open(Source, TFile::READ, TFile::SHARE_READ);
        // The copy starts at the beginning wherever the open file stands.
        Open.SetPosition(Open.GetSize());
        return FileUtils::CopyFile(Open, Dest, Progress);
      },
    };
    for (const auto& Copy : Forms)
    {
      const std::string Dest = Scratch.PathOf("copy");
      // The spy collects for as long as the fixture lives. Without clearing, the second copy would
      // be compared together with the entries of the first.
      Spy.BegunTicks.clear();
      Spy.Titles.clear();
      Spy.Percents.clear();
      EXPECT_TRUE(Copy(TFileName(Dest)));
      EXPECT_EQ(Testing::ReadWholeFile(Source), Testing::ReadWholeFile(Dest)) << Size;
      EXPECT_EQ(0u, Progress->GetLevelCount());
      // Exactly one level may begin per copy. One byte makes 5 ticks: 1 for its room and 4 for
      // reading and writing it. An empty file still opens a level, with 0 ticks.
      EXPECT_EQ(std::vector<std::int64_t>{5 * Size}, Spy.BegunTicks);
      EXPECT_EQ(std::vector<std::string>{"Copying file"}, Spy.Titles);
      if (Size > 0)
      {
        // The room for the bytes is a fifth of the ticks and comes first; reading and
        // writing use up the rest exactly.
        ASSERT_FALSE(Spy.Percents.empty());
        EXPECT_EQ(20u, Spy.Percents.front()) << Size;
        EXPECT_EQ(100u, Spy.Percents.back()) << Size;
      }
      // Both forms and all sizes use the same destination name, and CopyFile refuses a file that
      // already exists.
      ASSERT_EQ(0, unlink(Dest.c_str()));
    }
  }
}

TEST_F(CopyFileTest, CopyRunsInsideTheCallersLevel)
{
  const std::string Source = MakeSource(3 * MiB);
  // This is level 1, so the copy has to open level 2 and close just that one. Afterwards the count
  // is back at 1 and the caller's title is unchanged.
  Progress->BeginLevel(10, "Opening");
  EXPECT_TRUE(FileUtils::CopyFile(TFileName(Source), TFileName(Scratch.PathOf("copy")), Progress));
  EXPECT_EQ(1u, Progress->GetLevelCount());
  EXPECT_EQ("Opening", Progress->GetLevelInfo(1).Title);
}

TEST_F(CopyFileTest, RefusalsComeBeforeAnythingIsCreated)
{
  const std::string Source = MakeSource(100);
  const std::string Existing = MakeSource(10, "existing.vtrf");
  // Taken before the refused copy, so that a destination that was truncated or overwritten would
  // show.
  const std::string ExistingContent = Testing::ReadWholeFile(Existing);
  const std::string MissingFolder = Scratch.PathOf("no/such/folder/");

  EXPECT_FILE_UTILS_ERROR(FileUtils::CopyFile(TFileName(Source), TFileName(Existing), Progress),
                          "The file \"" + Existing + "\" already exists.");
  EXPECT_EQ(ExistingContent, Testing::ReadWholeFile(Existing));

  EXPECT_FILE_UTILS_ERROR(FileUtils::CopyFile(TFileName(Source), TFileName(MissingFolder + "copy.vtrf"), Progress),
                          "The path \"" + MissingFolder + "\" doesn't exists.");
  // Looks for the topmost missing folder, which would reveal even a partly created path.
  EXPECT_FALSE(Platform::Exists(Scratch.PathOf("no")));

  const std::string MissingSource = Scratch.PathOf("missing.vtrf");
  EXPECT_FILE_UTILS_ERROR(FileUtils::CopyFile(TFileName(MissingSource), TFileName(Scratch.PathOf("copy")), Progress),
                          "The file \"" + MissingSource + "\" does not exist.");
  ExpectNoTrace(Scratch.PathOf("copy"));
  // The spy was not cleared in between, so this covers all three refusals: none of them got as far
  // as opening a progress level.
  EXPECT_TRUE(Spy.BegunTicks.empty());
}

TEST_F(CopyFileTest, FullDiskLeavesNoDestination)
{
  struct TCase
  {
    const char* What;
    Platform::TFaultPoint Point;
    // Counts from 1. The chunks are 2 MiB, 2 MiB and 1 byte, which makes the third write the last.
    int Nth;
  };
  // Copying 4 MiB + 1 bytes: one growth, then three chunk writes.
  const TCase Cases[] = {
    {"growth", Platform::FAULT_GROWTH, 1},
    {"first write", Platform::FAULT_WRITE, 1},
    {"second write", Platform::FAULT_WRITE, 2},
    {"last write", Platform::FAULT_WRITE, 3},
  };
  const std::string Source = MakeSource(4 * MiB + 1);
  const std::string Dest = Scratch.PathOf("copy.vtrf");
  for (const TCase& Case : Cases)
  {
    {
      // Lives in an inner block, so that it is gone before the destination is checked and the next
      // case plans its own fault.
      Platform::TFaultInjection Faults;
      Faults.FailNth(Case.Point, Case.Nth);
      EXPECT_FALSE(FileUtils::CopyFile(TFileName(Source), TFileName(Dest), Progress)) << Case.What;
      // Shows that the false result came from the planned fault, and that the copy gave up after
      // it instead of running into it again.
      EXPECT_EQ(1, Faults.GetFailureCount()) << Case.What;
    }
    ExpectNoTrace(Dest);
  }
  EXPECT_EQ(Testing::PatternBytes(4 * MiB + 1), Testing::ReadWholeFile(Source));
}

TEST_F(CopyFileTest, ErrorsWhileCopyingPassOnAndLeaveNoDestination)
{
  struct TCase
  {
    // What only labels a failed expectation; the other fields set up the source and the fault.
    const char* What;
    int Mode;
    bool Locked;
    int FailingRead; // 0: none
  };
  // Copying 4 MiB + 1 bytes reads three chunks.
  const TCase Cases[] = {
    {"read error in the first chunk", TFile::READ, false, 1},
    {"read error after a chunk was written", TFile::READ, false, 2},
    {"read error in the last chunk", TFile::READ, false, 3},
    {"locked source", TFile::READ, true, 0},
    {"source open for writing only", TFile::WRITE, false, 0},
  };
  const std::string Source = MakeSource(4 * MiB + 1);
  const std::string Dest = Scratch.PathOf("copy.vtrf");
  for (const TCase& Case : Cases)
  {
    // Opened and, where asked, locked before the faults are planned. The lock is taken on the same
    // object that the copy receives.
    TFile Open(Source, Case.Mode, TFile::SHARE_READ);
    if (Case.Locked)
      Open.Lock();
    Platform::TFaultInjection Faults;
    // With 0 no read is made to fail, so in the last two cases the error has to come from the lock
    // or the open mode.
    Faults.FailNth(Platform::FAULT_READ, Case.FailingRead);
    // Unlike a full disk, these errors must reach the caller as an exception; a false result would
    // fail the test.
    EXPECT_THROW(static_cast<void>(FileUtils::CopyFile(Open, TFileName(Dest), Progress)), FileUtils::EFileError)
      << Case.What;
    ExpectNoTrace(Dest);
  }
  EXPECT_EQ(Testing::PatternBytes(4 * MiB + 1), Testing::ReadWholeFile(Source));
}

TEST_F(CopyFileTest, LargeFilesCountTheirTicksInSixtyFourBits)
{
  // A sparse 5 GiB source: 25 GiB ticks do not fit 32 bits. The reservation fails, as on a
  // disk without room for it, so nothing is copied.
  const std::string Source = Scratch.PathOf("large.vtrf");
  Testing::WriteWholeFile(Source, "");
  const std::int64_t Size = 5 * 1024 * MiB;
  // Extends the empty file without writing its bytes, which keeps the test quick and small on
  // disk.
  ASSERT_EQ(0, truncate(Source.c_str(), Size));
  const std::string Dest = Scratch.PathOf("copy.vtrf");
  {
    Platform::TFaultInjection Faults;
    // Fails the first growth and those after it, so a second attempt in smaller steps could not
    // succeed either.
    Faults.FailFromNth(Platform::FAULT_GROWTH, 1);
    EXPECT_FALSE(FileUtils::CopyFile(TFileName(Source), TFileName(Dest), Progress));
  }
  ExpectNoTrace(Dest);
  // A count cut to 32 bits would show 1 GiB here, the rest of 25 GiB divided by 4 GiB. It also
  // shows that the level begins before the room is reserved.
  EXPECT_EQ(std::vector<std::int64_t>{5 * Size}, Spy.BegunTicks);
}

TEST_F(CopyFileTest, ARealFullDiskLeavesNoDestination)
{
  // 256 KiB against a source of 1 MiB, so the copy cannot fit whatever else the disk holds.
  Testing::TSmallDisk Disk(256 * 1024);
  if (!Disk.IsMounted())
    GTEST_SKIP() << "mounting a small tmpfs needs root and a system that allows it";
  const std::string Source = MakeSource(MiB);
  const std::string Dest = Disk.PathOf("copy.vtrf");
  EXPECT_FALSE(FileUtils::CopyFile(TFileName(Source), TFileName(Dest), Progress));
  ExpectNoTrace(Dest);
  // What fits is still copied.
  const std::string Small = MakeSource(64 * 1024, "small.vtrf");
  // A failed copy that kept the disk filled would make this one fail too.
  EXPECT_TRUE(FileUtils::CopyFile(TFileName(Small), TFileName(Disk.PathOf("small.vtrf")), Progress));
  EXPECT_EQ(Testing::ReadWholeFile(Small), Testing::ReadWholeFile(Disk.PathOf("small.vtrf")));
}

TEST_F(CopyFileTest, BothFormsLeaveTheirTraceEntries)
{
  const std::string Source = MakeSource(10);
  Tracker::AddTraceLine("Marker before the copy");
  EXPECT_TRUE(FileUtils::CopyFile(TFileName(Source), TFileName(Scratch.PathOf("copy")), Progress));
  const std::string Trace = Tracker::GetTrace();
  // The trace may hold lines from earlier work, so only the part from the last marker on is
  // searched.
  const std::string Added = Trace.substr(Trace.rfind("Marker before the copy\n"));
  const std::string::size_type Outer = Added.find("FileUtils::CopyFile(Include/Cpp/FileUtils/CopyFile.cpp@");
  // The two leading spaces are the indentation of a nested entry: the copy by name calls the copy
  // from an open file. The match stops at the @, so what follows it may change.
  const std::string::size_type Inner = Added.find("  CopyFile(Include/Cpp/FileUtils/CopyFile.cpp@");
  ASSERT_NE(std::string::npos, Outer) << Added;
  ASSERT_NE(std::string::npos, Inner) << Added;
  EXPECT_LT(Outer, Inner);
  EXPECT_LT(Added.find("Exit CopyFile\n"), Added.find("Exit FileUtils::CopyFile\n"));
}
