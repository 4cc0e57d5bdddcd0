/*
 * Checks the retry helper twice: with a scripted call that fails with EINTR a set number of times,
 * and with a real sleep that a timer keeps interrupting. The first pins down which results are
 * repeated and what the caller sees afterwards, the second that repeated calls add up to the full
 * wait.
 */
#include <cerrno>
#include <csignal>
#include <ctime>

#include <sys/time.h>

#include <gtest/gtest.h>

#include "Platform/RetryOnSignal.h"

using Platform::RetryOnSignal;

TEST(RetryOnSignal, RepeatsOnlyInterruptedCalls)
{
  struct TCase
  {
    int Interruptions;
    long Result; // of the call that is not interrupted
    int Error;   // its errno
    int Calls;
  };
  // With three interruptions, calls 1 to 3 return -1 with EINTR and the fourth returns 0, which
  // makes four calls.
  const TCase Cases[] = {
    {0, 5, 0, 1},
    {3, 0, 0, 4},
    {2, -1, EIO, 3},
    {0, -1, EAGAIN, 1},
    // Another negative result is no interruption, whatever errno says.
    {0, -2, EINTR, 1},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(testing::Message() << Case.Interruptions << " interruptions, then " << Case.Result);
    int Calls = 0;
    const long Result = RetryOnSignal([&]() -> long {
      ++Calls;
      if (Calls <= Case.Interruptions)
      {
        errno = EINTR;
        return -1;
      }
      // Set on success as well, so the check below shows that the errno of the last call reaches
      // the caller.
      errno = Case.Error;
      return Case.Result;
    });
    EXPECT_EQ(Case.Result, Result);
    EXPECT_EQ(Case.Error, errno);
    EXPECT_EQ(Case.Calls, Calls);
  }
}

namespace
{
  // The type the language lets a signal handler write while the main code reads it.
  volatile std::sig_atomic_t Alarms = 0;

  void CountAlarm(int)
  {
    Alarms = Alarms + 1;
  }
}

TEST(RetryOnSignal, SleepInterruptedByRealSignalsRunsToItsEnd)
{
  // Without SA_RESTART every alarm interrupts the sleep.
  struct sigaction Action = {};
  Action.sa_handler = CountAlarm;
  struct sigaction Previous;
  ASSERT_EQ(0, sigaction(SIGALRM, &Action, &Previous));
  const itimerval Every5ms = {{0, 5000}, {0, 5000}};
  ASSERT_EQ(0, setitimer(ITIMER_REAL, &Every5ms, nullptr));

  Alarms = 0;
  timespec Start, End;
  clock_gettime(CLOCK_MONOTONIC, &Start);
  // 100 ms, about twenty alarm periods.
  timespec Remaining = {0, 100 * 1000 * 1000};
  // nanosleep writes the time left back into its own request, so each repeat sleeps only the rest.
  // With a fixed request, alarms every 5 ms would start the 100 ms over and over.
  const int Result = RetryOnSignal([&] { return nanosleep(&Remaining, &Remaining); });
  clock_gettime(CLOCK_MONOTONIC, &End);

  // The timer stops before the old handler returns: a late SIGALRM under the default action would
  // end the test program.
  const itimerval Off = {};
  setitimer(ITIMER_REAL, &Off, nullptr);
  sigaction(SIGALRM, &Previous, nullptr);
  EXPECT_EQ(0, Result);
  // Without at least one alarm the sleep would have passed with no retry tested.
  EXPECT_GT(Alarms, 0);
  // The nanosecond part may be negative and the seconds make up for it: from 1.95 to 2.05 it is 1
  // - 0.9 = 0.1.
  const double Elapsed = double(End.tv_sec - Start.tv_sec) + double(End.tv_nsec - Start.tv_nsec) / 1e9;
  EXPECT_GE(Elapsed, 0.1);
}
