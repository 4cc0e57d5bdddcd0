/*
 * Tracks nested progress in whole percent, notifies listeners, and gives a handler set per thread
 * a chance to run at full steps. Levels form a stack: one begun inside another fills a reserved
 * share of its parent, and a change of percent climbs until a level stays the same. The stack
 * holds one entry more than there are open levels, and this spare last entry collects the
 * reservation for the next level. A single countdown of ticks serves the innermost level; a full
 * step turns it into percent and sets the next countdown.
 */
#include "Utils/Progress.h"

namespace Progress
{
  namespace
  {
    // Being thread_local, a handler set on one thread is not called for work done on another.
    thread_local APulseHandler* PulseHandler = nullptr;
    thread_local bool InPulse = false;

    // Clears the flag in its destructor, so an exception leaving the handler does not block later
    // pulses.
    class TPulseGuard
    {
    public:
      TPulseGuard()
      {
        InPulse = true;
      }

      ~TPulseGuard()
      {
        InPulse = false;
      }

      TPulseGuard(const TPulseGuard&) = delete;
      TPulseGuard& operator=(const TPulseGuard&) = delete;
    };

    // Numerator / Denominator rounded to the nearest integer, halves up, in exact integers.
    std::uint64_t RoundedQuotient(std::uint64_t Numerator, std::uint64_t Denominator)
    {
      // Denominator must not be zero. For 250 / 100 the remainder 50 doubles to 100, which gives
      // 3; 249 / 100 gives 2.
      const std::uint64_t Remainder = Numerator % Denominator;
      return Numerator / Denominator + (2 * Remainder >= Denominator ? 1 : 0);
    }
  }

  APulseHandler* SetPulseHandler(APulseHandler* Handler)
  {
    // Returning the earlier handler lets the caller put it back afterwards; nullptr turns pulses
    // off.
    APulseHandler* Previous = PulseHandler;
    PulseHandler = Handler;
    return Previous;
  }

  void Pulse()
  {
    // A handler that itself reports progress would get back here through FullStep; the flag stops
    // that recursion.
    if (PulseHandler == nullptr || InPulse)
      return;
    TPulseGuard Guard;
    PulseHandler->Pulse();
  }

  void TLevelChangedEventMultiHandler::Notify(TProgress& Progress, unsigned Level)
  {
    // A disabled handler silences all its events, a disabled event just itself.
    if (!IsEnabled())
      return;
    for (ALevelChangedEvent* Event : MEvents)
      if (Event->IsEnabled())
        Event->Notify(Progress, Level);
  }

  void TTitleChangedEventMultiHandler::Notify(TProgress& Progress)
  {
    if (!IsEnabled())
      return;
    for (ATitleChangedEvent* Event : MEvents)
      if (Event->IsEnabled())
        Event->Notify(Progress);
  }

  TProgress::TLevelInfo::TLevelInfo()
    : TitleNotSet(true), PartOfParent(0), PartOfTotal(0), RemainingProgress(0), SubProgressSet(false),
      TotalTicks(0), TicksDone(0), TicksPerPercent(0), CurrentStep(0), BasePercent(0), Percent(0)
  {
  }

  // The spare entry exists even with no level open, so MLevels.back() is valid from the start.
  TProgress::TProgress() : MLevels(1), MStepCountdown(0)
  {
  }

  TProgress::~TProgress()
  {
    // Levels still open are ended with their notifications, so listeners may be called during
    // destruction and must not let an exception out.
    Finish();
  }

  unsigned TProgress::BeginLevel(std::int64_t Ticks, std::uint8_t PartOfTotal)
  {
    if (PartOfTotal > 100)
      InvalidOp("'PartOfTotal' out of bounds");
    const unsigned Count = GetLevelCount();
    if (Count >= 1)
    {
      // Without a reservation the new level fills all that its parent has not reserved.
      if (!MLevels.back().SubProgressSet)
        SetSubProgress(CurrentLevel().RemainingProgress);
      // The countdown is shared, and UpdateTicksPerPercent below overwrites it for the new level.
      // EndLevel restores the value saved here, so the parent keeps its partly counted step.
      CurrentLevel().CurrentStep = MStepCountdown;
      // The parent's percent now is the point from which the new level's share is added.
      MLevels.back().BasePercent = CurrentLevel().Percent;
    }
    TLevelInfo& Next = MLevels.back();
    Next.TotalTicks = Ticks;
    Next.PartOfTotal = PartOfTotal;
    // What sub-levels may still reserve: a PartOfTotal of 70 leaves them 30.
    Next.RemainingProgress = static_cast<std::uint8_t>(100 - PartOfTotal);
    MLevels.emplace_back();
    UpdateTicksPerPercent();
    MLevelBegunHandler.Notify(*this, Count + 1);
    return Count + 1;
  }

  unsigned TProgress::BeginLevel(std::int64_t Ticks)
  {
    return BeginLevel(Ticks, 100);
  }

  unsigned TProgress::BeginLevel(std::int64_t Ticks, const std::string& Title)
  {
    // Listeners hear of the new level before it has its title, which reaches them in a second
    // notification.
    const unsigned Count = BeginLevel(Ticks, 100);
    SetTitle(Title);
    return Count;
  }

  void TProgress::SetSubProgress(std::uint8_t Part)
  {
    CheckInProgress();
    if (MLevels.back().SubProgressSet)
    {
      // The earlier reservation is used up by an empty level, which moves the current level
      // on by that part.
      BeginLevel(1);
      EndLevel();
    }
    TLevelInfo& Current = CurrentLevel();
    // Reservations are deducted at once: with 40 left, reserving 25 leaves 15, and a following
    // request for 20 is refused.
    if (Current.RemainingProgress < Part)
      InvalidOp("Not enough remaining progress when calling SetSubProgress");
    TLevelInfo& Next = MLevels.back();
    Next.PartOfParent = Part;
    Current.RemainingProgress = static_cast<std::uint8_t>(Current.RemainingProgress - Part);
    Next.SubProgressSet = true;
  }

  void TProgress::FullStep(std::int64_t Ticks)
  {
    CheckInProgress();
    // Comes before the early return, so a level with no percent left still pulses.
    Pulse();
    if (TotalRemainingProgress() == 0)
      return;
    TLevelInfo& Current = CurrentLevel();
    if (Current.TotalTicks <= 0)
    {
      // Nothing to count: the level's own work is done.
      SetProgress(Current.PartOfTotal, GetLevelCount());
    }
    else
    {
      // The ticks counted by the inline test since the last full step, and these.
      Current.TicksDone += static_cast<std::uint64_t>(Ticks) + static_cast<std::uint64_t>(Current.TicksPerPercent) -
                           static_cast<std::uint64_t>(MStepCountdown);
      const std::uint64_t Total = static_cast<std::uint64_t>(Current.TotalTicks);
      // More ticks than announced must not give over 100 percent, which SetProgress refuses with
      // an exception.
      if (Current.TicksDone > Total)
        Current.TicksDone = Total;
      const double Percent = static_cast<double>(Current.TicksDone) * 100 / static_cast<double>(Total);
      SetProgress(static_cast<std::uint8_t>(Percent), GetLevelCount());
    }
    // Working from what remains keeps rounding from adding up: 250 ticks over 100 percent start
    // with a step of 3, and after those the other 247 over 99 percent give 2.
    UpdateTicksPerPercent();
  }

  void TProgress::EndLevel(unsigned Level)
  {
    CheckInProgress();
    CheckLevel(Level);
    if (Level > 1)
    {
      // The parent gets the whole share that the closed level filled.
      const TLevelInfo& Closed = MLevels[Level - 1];
      // Done before the entries are popped, since it reads the closed level. A level begun at 20
      // percent with a share of 30 puts its parent at 50, however far it got itself.
      SetProgress(static_cast<std::uint8_t>(Closed.BasePercent + Closed.PartOfParent), Level - 1);
    }
    // Closes the deepest level first, down to Level. CheckLevel has ruled out 0, for which this
    // unsigned loop would never end.
    for (unsigned i = GetLevelCount(); i >= Level; --i)
    {
      MLevels.pop_back();
      MLevelEndedHandler.Notify(*this, i);
    }
    // The closed level's entry is now the spare one; blanking it keeps its old share from passing
    // to the next level.
    MLevels.back() = TLevelInfo();
    if (IsInProgress())
      MStepCountdown = CurrentLevel().CurrentStep;
  }

  void TProgress::EndLevel()
  {
    EndLevel(GetLevelCount());
  }

  void TProgress::Finish()
  {
    if (IsInProgress())
      EndLevel(1);
  }

  void TProgress::SetTitle(const std::string& Title)
  {
    CheckInProgress();
    TLevelInfo& Current = CurrentLevel();
    // TitleNotSet tells a missing title from an empty one, so setting an empty title for the first
    // time still notifies.
    if (!Current.TitleNotSet && Current.Title == Title)
      return;
    Current.Title = Title;
    Current.TitleNotSet = false;
    MLevelTitleChangedHandler.Notify(*this, GetLevelCount());
  }

  bool TProgress::IsInProgress() const
  {
    return GetLevelCount() > 0;
  }

  unsigned TProgress::GetLevelCount() const
  {
    return static_cast<unsigned>(MLevels.size() - 1);
  }

  const TProgress::TLevelInfo& TProgress::GetLevelInfo(unsigned Level) const
  {
    VORLAIN_INVARIANT(Level>=1&&Level<=GetLevelCount(), "'Level' is out of bounds", "TProgress::GetLevelInfo");
    return MLevels[Level - 1];
  }

  TLevelChangedEventMultiHandler& TProgress::GetLevelBegunHandler()
  {
    return MLevelBegunHandler;
  }

  TLevelChangedEventMultiHandler& TProgress::GetLevelEndedHandler()
  {
    return MLevelEndedHandler;
  }

  TLevelChangedEventMultiHandler& TProgress::GetPercentChangedHandler()
  {
    return MPercentChangedHandler;
  }

  TLevelChangedEventMultiHandler& TProgress::GetLevelTitleChangedHandler()
  {
    return MLevelTitleChangedHandler;
  }

  TTitleChangedEventMultiHandler& TProgress::GetTitleChangedHandler()
  {
    return MTitleChangedHandler;
  }

  void TProgress::InvalidOp(const std::string& Message)
  {
    throw EProgressError(VORLAIN_EXCEPTION_INFO(Message, "TProgress::InvalidOp"));
  }

  void TProgress::SetProgress(std::uint8_t Progress, unsigned Level)
  {
    CheckInProgress();
    CheckLevel(Level);
    if (Progress > 100)
      InvalidOp("'Progress' out of bounds");
    TLevelInfo& Info = MLevels[Level - 1];
    // An unchanged percent ends the climb to the parents, and listeners hear only of real changes.
    if (Progress == Info.Percent)
      return;
    Info.Percent = Progress;
    MPercentChangedHandler.Notify(*this, Level);
    if (Level > 1)
      UpdateParentProgress(Level);
  }

  void TProgress::UpdateParentProgress(unsigned Level)
  {
    VORLAIN_ASSERT(Level>1);
    const TLevelInfo& Info = MLevels[Level - 1];
    // With a base of 70 and a share of 30, 50 percent gives 15 + 70 = 85. At 99 percent the share
    // rounds up to 30 and the sum to 100, the case capped below.
    unsigned Parent = static_cast<unsigned>(RoundedQuotient(Info.Percent * Info.PartOfParent, 100)) + Info.BasePercent;
    // A parent reaches 100 only when its sub-level has.
    if (Parent == 100 && Info.Percent < 100)
      Parent = 99;
    SetProgress(static_cast<std::uint8_t>(Parent), Level - 1);
  }

  void TProgress::UpdateTicksPerPercent()
  {
    CheckInProgress();
    TLevelInfo& Current = CurrentLevel();
    if (TotalRemainingProgress() == 0)
      Current.TicksPerPercent = 0;
    else
    {
      Current.TicksPerPercent = GetTicksPerPercent();
      // With fewer ticks than percent the quotient can round to 0, as 30 over 100 does; the step
      // is then a single tick.
      if (Current.TicksPerPercent == 0)
        Current.TicksPerPercent = 1;
    }
    Current.CurrentStep = Current.TicksPerPercent;
    MStepCountdown = Current.TicksPerPercent;
  }

  std::int64_t TProgress::GetTicksPerPercent() const
  {
    VORLAIN_ASSERT(TotalRemainingProgress()!=0);
    return static_cast<std::int64_t>(RoundedQuotient(TotalRemainingTicks(), TotalRemainingProgress()));
  }

  std::uint64_t TProgress::TotalRemainingTicks() const
  {
    const TLevelInfo& Current = CurrentLevel();
    // Returns 0 early because the unsigned subtraction below would otherwise wrap round to a huge
    // count.
    if (Current.TotalTicks <= 0 || Current.TicksDone >= static_cast<std::uint64_t>(Current.TotalTicks))
      return 0;
    return static_cast<std::uint64_t>(Current.TotalTicks) - Current.TicksDone;
  }

  std::uint8_t TProgress::TotalRemainingProgress() const
  {
    const TLevelInfo& Current = CurrentLevel();
    return static_cast<std::uint8_t>(Current.PartOfTotal - Current.Percent);
  }

  void TProgress::CheckInProgress()
  {
    if (!IsInProgress())
      InvalidOp("Method can only be called while in progress");
  }

  void TProgress::CheckLevel(unsigned Level)
  {
    if (Level == 0 || Level > GetLevelCount())
      InvalidOp("'Level' is out of bounds");
  }

  TProgress::TLevelInfo& TProgress::CurrentLevel()
  {
    // The last entry is the spare, so the innermost open level is the one before it. At least one
    // level must be open, or the index wraps.
    return MLevels[MLevels.size() - 2];
  }

  const TProgress::TLevelInfo& TProgress::CurrentLevel() const
  {
    return MLevels[MLevels.size() - 2];
  }
}
