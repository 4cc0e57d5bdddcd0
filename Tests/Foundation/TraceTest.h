#ifndef VORLAIN_TESTS_FOUNDATION_TRACETEST_H
#define VORLAIN_TESTS_FOUNDATION_TRACETEST_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Utils/Tracker.h"

namespace Testing
{
  // The trace is process-wide and never cleared: each test looks at what it added.
  class TTraceTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      Tracker::AddTraceLine(MARK);
    }

    // The lines of the trace after the mark of this test.
    std::vector<std::string> Added() const
    {
      const std::string Trace = Tracker::GetTrace();
      std::string::size_type Start = Trace.rfind(std::string(MARK) + "\n") + sizeof MARK;
      std::vector<std::string> Lines;
      for (std::string::size_type End; (End = Trace.find('\n', Start)) != std::string::npos; Start = End + 1)
        Lines.push_back(Trace.substr(Start, End - Start));
      return Lines;
    }

  private:
    static constexpr char MARK[] = "--- mark ---";
  };
}

#endif
