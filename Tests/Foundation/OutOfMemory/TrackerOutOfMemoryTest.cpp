#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/OperatorNew/FailingOperatorNew.h"
#include "Foundation/TraceTest.h"
#include "Utils/Tracker.h"

// This executable's own global operator new, which fails on demand: the trace is made to run out
// of memory exactly where the test says, without a hook in the tracker.
namespace
{
  bool FailAllocations = false;
}

void* Testing::AllocateForTest(std::size_t Size)
{
  if (!FailAllocations)
    if (void* Block = std::malloc(Size == 0 ? 1 : Size))
      return Block;
  throw std::bad_alloc();
}

namespace
{
  // Allocations fail from Start until Stop or until the object goes, so that it can outlive the
  // entries it is made to fail.
  class TAllocationFailure
  {
  public:
    TAllocationFailure() = default;
    ~TAllocationFailure()
    {
      Stop();
    }
    TAllocationFailure(const TAllocationFailure&) = delete;
    TAllocationFailure& operator=(const TAllocationFailure&) = delete;

    void Start()
    {
      FailAllocations = true;
    }

    void Stop()
    {
      FailAllocations = false;
    }
  };

  // Names longer than a string keeps in place, so that every line made of them allocates.
  const char* const LongName = "TSample::LongEnoughName";

  struct TLeaving
  {
  };

  class TrackerOutOfMemoryTest : public Testing::TTraceTest
  {
  };

  struct TLeaveCase
  {
    const char* Name;
    bool ByException;
  };
}

// An exception out of a destructor ends the program; the exit lines are dropped instead, and
// the lines after them keep their depth.
TEST_F(TrackerOutOfMemoryTest, LeavingAnEntryWithoutMemoryDropsItsExitLines)
{
  const TLeaveCase Cases[] = {{"left normally", false}, {"left by an exception", true}};
  for (const TLeaveCase& Case : Cases)
  {
    SetUp();
    SCOPED_TRACE(Case.Name);
    bool Caught = false;
    {
      Tracker::TTracker Outer("Outer", "o.cpp", 1);
      try
      {
        TAllocationFailure Failure;
        Tracker::TTracker Entry(LongName, "e.cpp", 2);
        Failure.Start();
        if (Case.ByException)
          throw TLeaving();
      }
      catch (const TLeaving&)
      {
        Caught = true;
      }
      Tracker::AddTraceLine("inside");
    }
    EXPECT_EQ(Case.ByException, Caught);
    const std::vector<std::string> Expected = {"Outer(o.cpp@1)", "  TSample::LongEnoughName(e.cpp@2)", "  inside",
                                               "Exit Outer"};
    EXPECT_EQ(Expected, Added());
  }
}

// A failed entry takes the ordinary road of an exception and leaves no trace of itself.
TEST_F(TrackerOutOfMemoryTest, AnEntryWithoutMemoryRaisesAndLeavesTheTraceAsItWas)
{
  const std::string Name = LongName;
  const std::string Extra = "an extra long enough";
  for (bool WithExtra : {false, true})
  {
    SetUp();
    SCOPED_TRACE(WithExtra ? "with extra" : "without extra");
    bool Raised = false;
    {
      TAllocationFailure Failure;
      Failure.Start();
      try
      {
        if (WithExtra)
        {
          Tracker::TTracker Entry(Name, "e.cpp", 3, Extra);
        }
        else
        {
          Tracker::TTracker Entry(Name, "e.cpp", 3);
        }
      }
      catch (const std::bad_alloc&)
      {
        Raised = true;
      }
    }
    EXPECT_TRUE(Raised);
    Tracker::AddTraceLine("after");
    EXPECT_EQ(std::vector<std::string>{"after"}, Added());
  }
}

TEST_F(TrackerOutOfMemoryTest, AnEntryForADestructorWithoutMemoryDropsBothLinesAndKeepsTheDepth)
{
  {
    TAllocationFailure Failure;
    Failure.Start();
    Tracker::TTracker Entry(std::nothrow, LongName, "d.cpp", 4);
    Failure.Stop();
    Tracker::AddTraceLine("inside");
  }
  Tracker::AddTraceLine("after");
  const std::vector<std::string> Expected = {"  inside", "after"};
  EXPECT_EQ(Expected, Added());
}
