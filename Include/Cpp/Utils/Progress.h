#ifndef VORLAIN_UTILS_PROGRESS_H
#define VORLAIN_UTILS_PROGRESS_H

#include <cstdint>
#include <string>
#include <vector>

#include "Errors/Exceptions.h"
#include "Utils/Events.h"

namespace Progress
{
  VORLAIN_DECLARE_EXCEPTION(EProgressError);

  class TProgress;

  // Long work calls Pulse between its steps, and every full step of a progress does, so that
  // a program with windows can keep them painted while its only thread works. The handler is
  // the calling thread's own and decides itself how often it acts; without one a pulse costs
  // the test of one pointer.
  class APulseHandler
  {
  public:
    virtual void Pulse() = 0;

  protected:
    ~APulseHandler() = default;
  };

  // Makes Handler, or none for null, the calling thread's pulse handler and returns the one it
  // replaces.
  APulseHandler* SetPulseHandler(APulseHandler* Handler);
  // Calls the calling thread's handler, unless a pulse of that handler is running: what the
  // handler does may pulse in turn.
  void Pulse();

  class ALevelChangedEvent : public Events::AEvent
  {
  public:
    virtual void Notify(TProgress& Progress, unsigned Level) = 0;
  };

  class ATitleChangedEvent : public Events::AEvent
  {
  public:
    virtual void Notify(TProgress& Progress) = 0;
  };

  class TLevelChangedEventMultiHandler : public Events::TEventMultiHandler<ALevelChangedEvent>
  {
  public:
    // Calls every enabled event, first to last, unless the handler is disabled.
    void Notify(TProgress& Progress, unsigned Level);
  };

  class TTitleChangedEventMultiHandler : public Events::TEventMultiHandler<ATitleChangedEvent>
  {
  public:
    void Notify(TProgress& Progress);
  };

  // The progress of a long operation as nested levels of work. Each level counts ticks
  // towards its total and turns them into a percent; a level may hand a share of its percent
  // to the next level opened inside it, whose percent then moves the parent's within that
  // share. Tick counts are 64-bit, so one tick per byte of a large file fits.
  class TProgress
  {
  public:
    struct TLevelInfo
    {
      TLevelInfo();

      std::string Title;
      bool TitleNotSet;
      std::uint8_t PartOfParent;
      // Percent up to which the level's own ticks count.
      std::uint8_t PartOfTotal;
      // Percent of the level not yet reserved for sub-levels.
      std::uint8_t RemainingProgress;
      bool SubProgressSet;
      std::int64_t TotalTicks;
      std::uint64_t TicksDone;
      std::int64_t TicksPerPercent;
      // The step countdown saved while a sub-level is open.
      std::int64_t CurrentStep;
      std::uint8_t BasePercent;
      std::uint8_t Percent;
    };

    TProgress();
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;
    virtual ~TProgress();

    // Opens a level inside the current one and returns the new level count. A level with no
    // ticks reaches its PartOfTotal at its first full step.
    unsigned BeginLevel(std::int64_t Ticks, std::uint8_t PartOfTotal);
    unsigned BeginLevel(std::int64_t Ticks);
    unsigned BeginLevel(std::int64_t Ticks, const std::string& Title);
    // Reserves Part percent of the current level for the next level opened.
    void SetSubProgress(std::uint8_t Part);

    // Counts ticks on the current level. Runs once per byte in the callers, so only every
    // TicksPerPercent ticks is the percent worked out again.
    void Step(std::int64_t Ticks)
    {
      if (Ticks < MStepCountdown)
        MStepCountdown -= Ticks;
      else
        FullStep(Ticks);
    }

    // Closes Level and every level inside it.
    void EndLevel(unsigned Level);
    void EndLevel();
    void Finish();
    void SetTitle(const std::string& Title);

    bool IsInProgress() const;
    unsigned GetLevelCount() const;
    // The record of an open level, 1 being the outermost.
    const TLevelInfo& GetLevelInfo(unsigned Level) const;

    // Each notifies with (this, level number).
    TLevelChangedEventMultiHandler& GetLevelBegunHandler();
    TLevelChangedEventMultiHandler& GetLevelEndedHandler();
    TLevelChangedEventMultiHandler& GetPercentChangedHandler();
    TLevelChangedEventMultiHandler& GetLevelTitleChangedHandler();
    // Nothing notifies through it.
    TTitleChangedEventMultiHandler& GetTitleChangedHandler();

  protected:
    [[noreturn]] virtual void InvalidOp(const std::string& Message);

  private:
    void FullStep(std::int64_t Ticks);
    void SetProgress(std::uint8_t Progress, unsigned Level);
    void UpdateParentProgress(unsigned Level);
    void UpdateTicksPerPercent();
    std::int64_t GetTicksPerPercent() const;
    std::uint64_t TotalRemainingTicks() const;
    std::uint8_t TotalRemainingProgress() const;
    void CheckInProgress();
    void CheckLevel(unsigned Level);
    TLevelInfo& CurrentLevel();
    const TLevelInfo& CurrentLevel() const;

    TLevelChangedEventMultiHandler MLevelBegunHandler;
    TLevelChangedEventMultiHandler MLevelEndedHandler;
    TLevelChangedEventMultiHandler MPercentChangedHandler;
    TLevelChangedEventMultiHandler MLevelTitleChangedHandler;
    TTitleChangedEventMultiHandler MTitleChangedHandler;
    // The open levels, outermost first, then the record of the next level to open.
    std::vector<TLevelInfo> MLevels;
    std::int64_t MStepCountdown;
  };
}

#endif
