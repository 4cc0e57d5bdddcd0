/*
 * Makes chosen kinds of file calls fail through a TFaultInjection object and checks which calls
 * fail, with what error, and what the object counted. The fixture opens a file of ten digits
 * before a test arms anything, and its helpers write or read two bytes through that handle. Faults
 * work only while the object lives, so its scope decides which calls are hit.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/FaultInjection.h"
#include "Platform/File.h"
#include "Platform/LastError.h"
#include "Support/ScratchFolder.h"

using namespace Platform;

namespace
{
  class FaultInjectionTest : public ::testing::Test
  {
  protected:
    // The opening is done here and not in a constructor because ASSERT_NE returns from its
    // function, which a constructor does not allow.
    void SetUp() override
    {
      Path = Folder.PathOf("file");
      Testing::WriteWholeFile(Path, "0123456789");
      Handle = OpenFile(Path, ACCESS_READ_WRITE, SHARE_NONE, OPEN_EXISTING);
      ASSERT_NE(INVALID_FILE_HANDLE, Handle);
    }

    void TearDown() override
    {
      EXPECT_TRUE(CloseFile(Handle));
    }

    // Writes over the first two bytes, so a write that goes through turns the file into
    // "ab23456789" and a failed one leaves the digits.
    bool Write()
    {
      std::int64_t Done;
      return WriteFileAt(Handle, "ab", 2, 0, Done);
    }

    bool Read()
    {
      char Buffer[2];
      std::int64_t Done;
      return ReadFileAt(Handle, Buffer, 2, 0, Done);
    }

    Testing::TScratchFolder Folder;
    std::string Path;
    TFileHandle Handle = INVALID_FILE_HANDLE;
  };
}

TEST_F(FaultInjectionTest, FailsExactlyTheArmedCallsOfOneKind)
{
  struct TCase
  {
    TFaultPoint Point;
    bool KeepFailing;
    int N;
    std::vector<bool> Results; // of five calls of that kind
  };
  // N counts from 1. FailNth fails that one call and FailFromNth that call and the later ones: N=2
  // gives one success and then four failures. N=0 matches no call.
  const TCase Cases[] = {
    {FAULT_WRITE, false, 1, {false, true, true, true, true}},
    {FAULT_WRITE, false, 3, {true, true, false, true, true}},
    {FAULT_WRITE, true, 2, {true, false, false, false, false}},
    {FAULT_READ, false, 2, {true, false, true, true, true}},
    {FAULT_READ, true, 4, {true, true, true, false, false}},
    {FAULT_WRITE, false, 0, {true, true, true, true, true}},
  };
  for (const TCase& Case : Cases)
  {
    // A new object for each case starts the counts at zero and drops what the case before had
    // armed.
    TFaultInjection Faults;
    if (Case.KeepFailing)
      Faults.FailFromNth(Case.Point, Case.N);
    else
      Faults.FailNth(Case.Point, Case.N);
    int Failures = 0;
    for (std::size_t i = 0; i < Case.Results.size(); ++i)
    {
      // A call of the other kind in between is neither counted nor failed.
      EXPECT_TRUE(Case.Point == FAULT_WRITE ? Read() : Write());
      // Cleared so that the error checked below can only come from the call that follows.
      SetLastError(0);
      const bool Result = Case.Point == FAULT_WRITE ? Write() : Read();
      EXPECT_EQ(Case.Results[i], Result) << "call " << i + 1 << " of kind " << Case.Point << ", N=" << Case.N;
      if (!Result)
      {
        ++Failures;
        EXPECT_EQ(Case.Point == FAULT_WRITE ? ENOSPC : EIO, GetLastError());
      }
    }
    // The count takes in the calls that went through as well as the failed ones, but not the five
    // of the other kind.
    EXPECT_EQ(5, Faults.GetCallCount(Case.Point));
    EXPECT_EQ(Failures, Faults.GetFailureCount());
  }
}

TEST_F(FaultInjectionTest, CountsFromTheMomentOfArming)
{
  TFaultInjection Faults;
  EXPECT_TRUE(Write());
  EXPECT_TRUE(Write());
  // N is relative to the arming, so 1 means the next write although two were made before; the call
  // count is not reset and ends at 3.
  Faults.FailNth(FAULT_WRITE, 1);
  EXPECT_FALSE(Write());
  EXPECT_EQ(3, Faults.GetCallCount(FAULT_WRITE));
  EXPECT_EQ("ab23456789", Testing::ReadWholeFile(Path)) << "the writes before arming went through";
}

TEST_F(FaultInjectionTest, InjectedFailuresChangeNothing)
{
  TFaultInjection Faults;
  Faults.FailFromNth(FAULT_WRITE, 1);
  Faults.FailFromNth(FAULT_GROWTH, 1);
  EXPECT_FALSE(Write());
  // Reserving space and truncating to 100 bytes, past the ten there are, both belong to the growth
  // kind.
  EXPECT_FALSE(ReserveFile(Handle, 0, 100));
  EXPECT_EQ(ENOSPC, GetLastError());
  EXPECT_FALSE(TruncateFile(Handle, 100));
  EXPECT_EQ(ENOSPC, GetLastError());
  EXPECT_EQ("0123456789", Testing::ReadWholeFile(Path));
}

TEST_F(FaultInjectionTest, OnlyTruncationsThatGrowCountAsGrowth)
{
  TFaultInjection Faults;
  Faults.FailFromNth(FAULT_GROWTH, 1);
  // Cutting back after a failed growth must still work on a full disk.
  EXPECT_TRUE(TruncateFile(Handle, 10));
  // The file goes from 10 bytes to 10 and then to 4 without growing. From 4 to 5 it would grow, so
  // that call is counted and refused, and four digits stay.
  EXPECT_TRUE(TruncateFile(Handle, 4));
  EXPECT_EQ(0, Faults.GetCallCount(FAULT_GROWTH));
  EXPECT_FALSE(TruncateFile(Handle, 5));
  EXPECT_EQ(1, Faults.GetCallCount(FAULT_GROWTH));
  EXPECT_EQ("0123", Testing::ReadWholeFile(Path));
}

TEST_F(FaultInjectionTest, NothingFailsOnceTheSwitchIsGone)
{
  {
    TFaultInjection Faults;
    Faults.FailFromNth(FAULT_WRITE, 1);
    Faults.FailFromNth(FAULT_READ, 1);
    Faults.FailFromNth(FAULT_GROWTH, 1);
    // Shows that the faults were in force before the object went out of scope.
    EXPECT_FALSE(Write());
  }
  EXPECT_TRUE(Write());
  EXPECT_TRUE(Read());
  EXPECT_TRUE(ReserveFile(Handle, 0, 100));
  EXPECT_FALSE(IsFaultInjected(FAULT_WRITE));
  TFaultInjection Fresh;
  EXPECT_EQ(0, Fresh.GetCallCount(FAULT_WRITE));
  EXPECT_EQ(0, Fresh.GetFailureCount());
}

// Creating a file fails as a folder without write permission does, or with the error chosen;
// opening a file that exists is no creation.
TEST_F(FaultInjectionTest, CreationsFailWithTheChosenError)
{
  TFaultInjection Faults;
  Faults.FailFromNth(FAULT_CREATE, 1);
  const std::string New = Folder.PathOf("new");
  EXPECT_EQ(INVALID_FILE_HANDLE, OpenFile(New, ACCESS_READ_WRITE, SHARE_NONE, CREATE_NEW));
  EXPECT_EQ(EACCES, GetLastError());
  // Changes the error of a fault that is already armed: the second creation still fails, now with
  // ENOENT, and the count goes on to 2.
  Faults.SetErrorCode(FAULT_CREATE, ENOENT);
  EXPECT_EQ(INVALID_FILE_HANDLE, OpenFile(New, ACCESS_READ_WRITE, SHARE_NONE, CREATE_NEW));
  EXPECT_EQ(ENOENT, GetLastError());
  EXPECT_EQ(2, Faults.GetCallCount(FAULT_CREATE));
  EXPECT_NE(0, ::access(New.c_str(), F_OK)) << "nothing was created";

  const std::string Other = Folder.PathOf("other");
  Testing::WriteWholeFile(Other, "x");
  // OPEN_ALWAYS could create a file, but this one exists, so the armed fault neither hits the call
  // nor counts it.
  const TFileHandle Existing = OpenFile(Other, ACCESS_READ_WRITE, SHARE_NONE, OPEN_ALWAYS);
  EXPECT_NE(INVALID_FILE_HANDLE, Existing);
  EXPECT_TRUE(CloseFile(Existing));
  EXPECT_EQ(2, Faults.GetCallCount(FAULT_CREATE));

  // The other kinds keep their usual errors.
  Faults.FailNth(FAULT_WRITE, 1);
  EXPECT_FALSE(Write());
  EXPECT_EQ(ENOSPC, GetLastError());
}
