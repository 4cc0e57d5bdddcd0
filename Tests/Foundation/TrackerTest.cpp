/*
 * Checks the text the tracker leaves in the trace as scopes are entered and left. A TTracker
 * writes an entry line when it is built and an exit line when it is destroyed, and each open one
 * indents what lies inside it by two spaces. The fixture's mark separates one test's lines from
 * earlier ones.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Foundation/TraceTest.h"
#include "Utils/Tracker.h"

namespace
{
  class TrackerTest : public Testing::TTraceTest
  {
  };

  struct TTracesInDestructor
  {
    ~TTracesInDestructor()
    {
      Tracker::TTracker Inner(std::nothrow, "Cleanup", "d.cpp", 9);
    }
  };
}

TEST_F(TrackerTest, NestedEntriesLineUpWithTheirExits)
{
  {
    Tracker::TTracker A("A", "a.cpp", 1);
    Tracker::TTracker B("B", "b.cpp", -2, "extra");
    Tracker::TTracker C("C", "c.cpp", 3, "");
  }
  // An empty extra text still leaves its separating space after the bracket; without extra text
  // there is none.
  const std::vector<std::string> Expected = {"A(a.cpp@1)",  "  B(b.cpp@-2) extra", "    C(c.cpp@3) ",
                                             "    Exit C", "  Exit B",            "Exit A"};
  EXPECT_EQ(Expected, Added());
  Tracker::AddTraceLine("after");
  EXPECT_EQ("after", Added().back()); // indent back to empty
}

TEST_F(TrackerTest, ExceptionThroughThreeEntriesMarksEachExit)
{
  try
  {
    Tracker::TTracker A("A", "f", 1);
    Tracker::TTracker B("B", "f", 2);
    Tracker::TTracker C("C", "f", 3);
    throw std::runtime_error("x");
  }
  catch (const std::runtime_error&)
  {
  }
  const std::vector<std::string> Expected = {
    "A(f@1)", "  B(f@2)", "    C(f@3)", "      *** Uncaught exception ***", "    Exit C",
    "    *** Uncaught exception ***", "  Exit B", "  *** Uncaught exception ***", "Exit A"};
  EXPECT_EQ(Expected, Added());
}

TEST_F(TrackerTest, EntryLeftNormallyInsideUnwindingIsNotMarked)
{
  try
  {
    TTracesInDestructor Guard;
    throw std::runtime_error("x");
  }
  catch (const std::runtime_error&)
  {
  }
  // One exception is already in flight when Inner starts and no new one arrives before it ends, so
  // its exit carries no mark.
  const std::vector<std::string> Expected = {"Cleanup(d.cpp@9)", "Exit Cleanup"};
  EXPECT_EQ(Expected, Added());
}

TEST_F(TrackerTest, KeepsTheNewestThousandLines)
{
  for (int i = 1; i <= 1001; ++i)
    Tracker::AddTraceLine("line " + std::to_string(i));
  const std::string Trace = Tracker::GetTrace();
  EXPECT_EQ(0u, Trace.find("line 2\n"));
  EXPECT_EQ(Trace.size() - 10, Trace.rfind("line 1001\n"));
  std::size_t Lines = 0;
  for (char c : Trace)
    Lines += c == '\n';
  EXPECT_EQ(1000u, Lines);
}
