#include "Utils/Tracker.h"

#include <deque>
#include <exception>
#include <utility>

#include "Conversion/Conversion.h"

namespace Tracker
{
  namespace
  {
    const std::size_t MaxLines = 1000;

    // A count rather than the indent itself, so that entering and leaving never allocate: the
    // depth stays right even when the lines are dropped.
    int Depth = 0;

    // Deliberately never freed: trace entries may still run during static destruction.
    std::deque<std::string>& Lines()
    {
      static std::deque<std::string>* Instance = new std::deque<std::string>();
      return *Instance;
    }

    std::string EntryLine(const std::string& Name, const std::string& File, int Line)
    {
      return Name + "(" + File + "@" + ToString<int>(Line) + ")";
    }

    // The lines a destructor writes: nothing may leave it, so a line that finds no memory is
    // lost rather than the program.
    void AddLineOrDrop(const char* Prefix, const std::string& Text) noexcept
    {
      try
      {
        AddTraceLine(Prefix + Text);
      }
      catch (const std::bad_alloc&)
      {
      }
    }
  }

  struct TTracker::TTrackerImpl
  {
    std::string Name;
    // Exceptions already propagating when the entry was made; only a new one leaving the
    // entry counts as uncaught, so an entry made inside a destructor during unwinding is not
    // marked by mistake.
    int UncaughtAtEntry;
  };

  TTracker::TTracker(const std::string& Name, const std::string& File, int Line)
    : MImpl(new TTrackerImpl{Name, std::uncaught_exceptions()})
  {
    AddTraceLine(EntryLine(Name, File, Line));
    ++Depth;
  }

  TTracker::TTracker(const std::string& Name, const std::string& File, int Line, const std::string& Extra)
    : MImpl(new TTrackerImpl{Name, std::uncaught_exceptions()})
  {
    AddTraceLine(EntryLine(Name, File, Line) + " " + Extra);
    ++Depth;
  }

  TTracker::TTracker(const std::nothrow_t&, const char* Name, const char* File, int Line) noexcept
  {
    try
    {
      MImpl.reset(new TTrackerImpl{Name, std::uncaught_exceptions()});
      AddTraceLine(EntryLine(Name, File, Line));
    }
    catch (const std::bad_alloc&)
    {
      // An exit line without its entry would mislead: neither is written.
      MImpl.reset();
    }
    ++Depth;
  }

  TTracker::~TTracker()
  {
    if (MImpl && std::uncaught_exceptions() > MImpl->UncaughtAtEntry)
      AddLineOrDrop("*** Uncaught exception ***", std::string());
    --Depth;
    if (MImpl)
      AddLineOrDrop("Exit ", MImpl->Name);
  }

  void AddTraceLine(const std::string& Text)
  {
    // The line is made before the trace changes, so that a failure leaves the trace as it was.
    std::string Line = std::string(2 * static_cast<std::size_t>(Depth), ' ') + Text;
    std::deque<std::string>& All = Lines();
    All.push_back(std::move(Line));
    while (All.size() > MaxLines)
      All.pop_front();
  }

  std::string GetTrace()
  {
    std::string Result;
    for (const std::string& Line : Lines())
    {
      Result += Line;
      Result += '\n';
    }
    return Result;
  }
}
