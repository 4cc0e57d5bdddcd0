/*
 * Drives a TProgress through nested levels and checks percentages, errors, notifications and
 * pulses. The fixture attaches four logging handlers to one progress object, and they share one
 * log, so a test can compare the exact order of events. Ticks given to Step gather in a countdown,
 * and a full countdown books them and moves the percent. A sub-level moves its parent in
 * proportion to the share reserved beforehand with SetSubProgress.
 */
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Support/ExpectRaised.h"
#include "Support/TestHooks.h"
#include "Utils/Progress.h"

namespace
{
  using Progress::TProgress;

  // Runs Statement and expects the EProgressError with Message from the progress raiser.
#define EXPECT_PROGRESS_ERROR(Statement, Message) \
  EXPECT_RAISED(Statement, Progress::EProgressError, Message, "TProgress::InvalidOp")

  // Writes "<tag><level>" into a shared log for every notification, and the level count
  // at that moment after a slash.
  class TLogEvent : public Progress::ALevelChangedEvent
  {
  public:
    TLogEvent(const std::string& Tag, std::vector<std::string>& Log) : MTag(Tag), MLog(Log)
    {
    }

    // The count shows whether the level is open at the time of the call: "begun 1/1" includes the
    // new level, while "ended 2/1" comes when level 2 is already gone.
    void Notify(TProgress& Progress, unsigned Level) override
    {
      MLog.push_back(MTag + std::to_string(Level) + "/" + std::to_string(Progress.GetLevelCount()));
    }

  private:
    std::string MTag;
    std::vector<std::string>& MLog;
  };

  class ProgressTest : public ::testing::Test
  {
  protected:
    ProgressTest()
      : MBegun("begun ", Log), MEnded("ended ", Log), MPercent("percent ", Log), MTitle("title ", Log)
    {
      Events::Attach(P.GetLevelBegunHandler(), MBegun);
      Events::Attach(P.GetLevelEndedHandler(), MEnded);
      Events::Attach(P.GetPercentChangedHandler(), MPercent);
      Events::Attach(P.GetLevelTitleChangedHandler(), MTitle);
    }

    unsigned Percent(unsigned Level) const
    {
      return P.GetLevelInfo(Level).Percent;
    }

    void Steps(int Count, std::int64_t Ticks = 1)
    {
      for (int i = 0; i < Count; ++i)
        P.Step(Ticks);
    }

    // Declared in this order because members are destroyed in reverse: the progress object goes
    // first, then the handlers attached to it, and last the log they write to.
    std::vector<std::string> Log;
    TLogEvent MBegun, MEnded, MPercent, MTitle;
    TProgress P;
  };
}

TEST_F(ProgressTest, IdleObjectRefusesLevelOperations)
{
  const char* const Idle = "Method can only be called while in progress";
  EXPECT_EQ(0u, P.GetLevelCount());
  EXPECT_FALSE(P.IsInProgress());
  EXPECT_PROGRESS_ERROR(P.Step(1), Idle);
  EXPECT_PROGRESS_ERROR(P.EndLevel(), Idle);
  EXPECT_PROGRESS_ERROR(P.EndLevel(1), Idle);
  EXPECT_PROGRESS_ERROR(P.SetSubProgress(10), Idle);
  EXPECT_PROGRESS_ERROR(P.SetTitle("x"), Idle);
  P.Finish();
  EXPECT_TRUE(Log.empty());
}

TEST_F(ProgressTest, StepsBelowTheCountdownOnlyCount)
{
  EXPECT_EQ(1u, P.BeginLevel(1000));
  EXPECT_EQ(10, P.GetLevelInfo(1).TicksPerPercent);
  // 1000 ticks over 100 percent make 10 per percent. Nine single ticks stay in the countdown and
  // TicksDone still reads 0; the tenth books all ten at once.
  Steps(9);
  EXPECT_EQ(0u, P.GetLevelInfo(1).TicksDone);
  EXPECT_EQ(0u, Percent(1));
  Steps(1);
  EXPECT_EQ(10u, P.GetLevelInfo(1).TicksDone);
  EXPECT_EQ(1u, Percent(1));
}

TEST_F(ProgressTest, TicksStopAtTheTotal)
{
  P.BeginLevel(100);
  Steps(50);
  EXPECT_EQ(50u, Percent(1));
  Steps(200);
  EXPECT_EQ(100u, P.GetLevelInfo(1).TicksDone);
  EXPECT_EQ(100u, Percent(1));
  Log.clear();
  Steps(10);
  EXPECT_EQ(100u, Percent(1));
  EXPECT_TRUE(Log.empty());
}

TEST_F(ProgressTest, TickCountsBeyondThirtyTwoBits)
{
  // Five ticks per byte of a 600 MiB file.
  const std::int64_t Ticks = 5LL * 600 * 1024 * 1024;
  // The total is 3145728000, more than a signed 32-bit integer holds, and 5LL makes the whole
  // product 64-bit. A fifth gives 20 percent, another half 70, and the last step overshoots and is
  // cut to the total.
  P.BeginLevel(Ticks, std::string("Copying file"));
  P.Step(Ticks / 5);
  EXPECT_EQ(20u, Percent(1));
  P.Step(Ticks / 2);
  EXPECT_EQ(70u, Percent(1));
  P.Step(Ticks);
  EXPECT_EQ(static_cast<std::uint64_t>(Ticks), P.GetLevelInfo(1).TicksDone);
  EXPECT_EQ(100u, Percent(1));
  P.EndLevel();
}

TEST_F(ProgressTest, LevelWithoutTicksReachesItsPartOfTotalAtAFullStep)
{
  // With no ticks to divide by, a full step goes straight to the level's own part of 86. The
  // sub-level supplies the reserved 14.
  P.BeginLevel(0, 86);
  P.SetSubProgress(14);
  P.Step(0);
  P.Step(1);
  EXPECT_EQ(86u, Percent(1));
  P.BeginLevel(0);
  P.Step(5);
  EXPECT_EQ(100u, Percent(2));
  P.EndLevel();
  EXPECT_EQ(100u, Percent(1));
}

TEST_F(ProgressTest, SubLevelMovesItsParentWithinItsShare)
{
  P.BeginLevel(10, 70);
  P.SetSubProgress(30);
  EXPECT_EQ(2u, P.BeginLevel(4));
  // Half of the sub-level is worth half of the reserved 30, so the parent shows 15; ending the
  // sub-level early grants the full 30.
  P.Step(2);
  EXPECT_EQ(50u, Percent(2));
  EXPECT_EQ(15u, Percent(1));
  P.EndLevel();
  EXPECT_EQ(30u, Percent(1));
  EXPECT_EQ(1u, P.GetLevelCount());
}

TEST_F(ProgressTest, ParentReachesAHundredOnlyWithItsSubLevel)
{
  P.BeginLevel(100, 50);
  P.Step(50);
  ASSERT_EQ(50u, Percent(1));
  P.SetSubProgress(50);
  P.BeginLevel(100);
  ASSERT_EQ(50u, P.GetLevelInfo(2).BasePercent);
  ASSERT_EQ(50u, P.GetLevelInfo(2).PartOfParent);
  // The parent gets 50 + 99 * 50 / 100, which is 99.5 and must round down: 100 may appear only
  // when the sub-level is complete.
  Steps(99);
  EXPECT_EQ(99u, Percent(2));
  EXPECT_EQ(99u, Percent(1));
  Steps(1);
  EXPECT_EQ(100u, Percent(2));
  EXPECT_EQ(100u, Percent(1));
}

TEST_F(ProgressTest, SubLevelWithoutReservationNeverMovesAFullParent)
{
  P.BeginLevel(10);
  EXPECT_PROGRESS_ERROR(P.SetSubProgress(1), "Not enough remaining progress when calling SetSubProgress");
  P.BeginLevel(10);
  EXPECT_EQ(0u, P.GetLevelInfo(2).PartOfParent);
  Steps(10);
  EXPECT_EQ(100u, Percent(2));
  EXPECT_EQ(0u, Percent(1));
}

TEST_F(ProgressTest, ReservationsBeyondTheRemainderAreRefused)
{
  P.BeginLevel(10, 50);
  EXPECT_PROGRESS_ERROR(P.SetSubProgress(60), "Not enough remaining progress when calling SetSubProgress");
  EXPECT_EQ(50u, P.GetLevelInfo(1).RemainingProgress);
  EXPECT_PROGRESS_ERROR(P.BeginLevel(5, 101), "'PartOfTotal' out of bounds");
  EXPECT_EQ(1u, P.GetLevelCount());
}

TEST_F(ProgressTest, SecondReservationUsesUpTheFirst)
{
  P.BeginLevel(10, 50);
  P.SetSubProgress(20);
  // No sub-level used the first 20, so the second call credits it to the level at once. The
  // remainder falls from 50 to 30 to 10.
  P.SetSubProgress(20);
  EXPECT_EQ(20u, Percent(1));
  EXPECT_EQ(10u, P.GetLevelInfo(1).RemainingProgress);
  EXPECT_EQ(1u, P.GetLevelCount());
  // The second reservation is still there for the next level.
  P.BeginLevel(1);
  EXPECT_EQ(20u, P.GetLevelInfo(2).PartOfParent);
  EXPECT_EQ(20u, P.GetLevelInfo(2).BasePercent);
}

TEST_F(ProgressTest, EndingAnOuterLevelClosesTheInnerOnesInnermostFirst)
{
  P.BeginLevel(1000, 70);
  // 1000 / 70 is cut to 14 ticks per percent, so the next four ticks leave 10 in the countdown.
  ASSERT_EQ(14, P.GetLevelInfo(1).TicksPerPercent);
  Steps(4);
  P.SetSubProgress(30);
  P.BeginLevel(10);
  P.BeginLevel(10);
  Log.clear();
  P.EndLevel(2);
  // Level 1 gets its 30 percent while three levels are still open, then level 3 and level 2 end.
  // Level 2 has no percent entry, as nothing was reserved in it for level 3.
  EXPECT_EQ((std::vector<std::string>{"percent 1/3", "ended 3/2", "ended 2/1"}), Log);
  EXPECT_EQ(1u, P.GetLevelCount());
  EXPECT_EQ(30u, Percent(1));
  // Level 1's countdown stood at 10 when its sub-level opened.
  Steps(9);
  EXPECT_EQ(0u, P.GetLevelInfo(1).TicksDone);
  Steps(1);
  EXPECT_EQ(14u, P.GetLevelInfo(1).TicksDone);
}

TEST_F(ProgressTest, LevelNumbersOutsideTheOpenLevelsAreRefused)
{
  P.BeginLevel(10);
  P.BeginLevel(10);
  for (unsigned Level : {0u, 3u})
    EXPECT_PROGRESS_ERROR(P.EndLevel(Level), "'Level' is out of bounds");
  EXPECT_EQ(2u, P.GetLevelCount());
  EXPECT_INVARIANT(P.GetLevelInfo(3), "Level>=1&&Level<=GetLevelCount()", "'Level' is out of bounds",
                   "TProgress::GetLevelInfo");
}

TEST_F(ProgressTest, TitleIsAnnouncedOnlyWhenItChanges)
{
  P.BeginLevel(10, std::string());
  P.SetTitle("");
  P.SetTitle("Copying file");
  P.SetTitle("Copying file");
  // Begun once, titled twice: the empty text counts as a first title, and giving either text a
  // second time is silent.
  EXPECT_EQ((std::vector<std::string>{"begun 1/1", "title 1/1", "title 1/1"}), Log);
  EXPECT_EQ("Copying file", P.GetLevelInfo(1).Title);
}

TEST_F(ProgressTest, FinishEndsEveryLevelAndTheObjectCanStartAgain)
{
  P.BeginLevel(10);
  P.BeginLevel(10);
  P.Finish();
  EXPECT_FALSE(P.IsInProgress());
  EXPECT_EQ((std::vector<std::string>{"begun 1/1", "begun 2/2", "ended 2/1", "ended 1/0"}), Log);
  EXPECT_EQ(1u, P.BeginLevel(100));
  EXPECT_EQ(0u, Percent(1));
  EXPECT_TRUE(P.GetLevelInfo(1).TitleNotSet);
}

TEST_F(ProgressTest, ClosedLevelSharesBeyondAHundredAreRefused)
{
  P.BeginLevel(100, 60);
  Steps(100);
  ASSERT_EQ(100u, Percent(1));
  // The level is at 100 already, yet 40 is still unreserved, so the reservation succeeds. Closing
  // the sub-level would make 140, which EndLevel refuses, and both levels stay open.
  P.SetSubProgress(40);
  P.BeginLevel(10);
  EXPECT_PROGRESS_ERROR(P.EndLevel(), "'Progress' out of bounds");
  EXPECT_EQ(2u, P.GetLevelCount());
}

namespace
{
  // Counts the pulses it receives and pulses once more from inside each, as a handler whose
  // own work reaches the library would.
  class TCountingPulse : public Progress::APulseHandler
  {
  public:
    void Pulse() override
    {
      ++Count;
      // Without the library's guard against nested pulses this call would recurse without end.
      Progress::Pulse();
    }

    int Count = 0;
  };

  // Installs a handler for a scope and puts back the one SetPulseHandler returned. The handler
  // must be declared before it, so that it is still alive until the destructor has replaced it.
  class TInstalledPulse
  {
  public:
    explicit TInstalledPulse(Progress::APulseHandler* Handler) : MPrevious(Progress::SetPulseHandler(Handler))
    {
    }

    ~TInstalledPulse()
    {
      Progress::SetPulseHandler(MPrevious);
    }

  private:
    Progress::APulseHandler* MPrevious;
  };
}

TEST(ProgressPulseTest, FullStepsPulseTheThreadsHandlerButNeverInsideItsOwnPulse)
{
  TCountingPulse Handler;
  TInstalledPulse Installed(&Handler);
  TProgress P;
  P.BeginLevel(1000);
  // Ten ticks make a full step.
  for (int i = 0; i < 9; ++i)
    P.Step(1);
  EXPECT_EQ(0, Handler.Count);
  P.Step(1);
  EXPECT_EQ(1, Handler.Count);
  for (int i = 0; i < 99; ++i)
    P.Step(10);
  EXPECT_EQ(100, Handler.Count);
  Progress::Pulse();
  EXPECT_EQ(101, Handler.Count);
}

TEST(ProgressPulseTest, HandlerBelongsToTheThreadThatSetItAndIsReplacedInTurn)
{
  TCountingPulse First;
  TCountingPulse Second;
  TInstalledPulse Installed(&First);
  std::thread([] { Progress::Pulse(); }).join();
  EXPECT_EQ(0, First.Count);
  EXPECT_EQ(&First, Progress::SetPulseHandler(&Second));
  Progress::Pulse();
  EXPECT_EQ(&Second, Progress::SetPulseHandler(nullptr));
  Progress::Pulse();
  EXPECT_EQ(0, First.Count);
  EXPECT_EQ(1, Second.Count);
}
