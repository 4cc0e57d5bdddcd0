#include "Utils/Tracker.h"

#include <deque>
#include <exception>

#include "Conversion/Conversion.h"

namespace Tracker
{
  namespace
  {
    const std::size_t MaxLines = 1000;

    struct TTrace
    {
      std::deque<std::string> Lines;
      std::string Indent;
    };

    // Deliberately never freed: trace entries may still run during static destruction.
    TTrace& Trace()
    {
      static TTrace* Instance = new TTrace();
      return *Instance;
    }

    std::string EntryLine(const std::string& Name, const std::string& File, int Line)
    {
      return Name + "(" + File + "@" + ToString<int>(Line) + ")";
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
    Trace().Indent += "  ";
  }

  TTracker::TTracker(const std::string& Name, const std::string& File, int Line, const std::string& Extra)
    : MImpl(new TTrackerImpl{Name, std::uncaught_exceptions()})
  {
    AddTraceLine(EntryLine(Name, File, Line) + " " + Extra);
    Trace().Indent += "  ";
  }

  TTracker::~TTracker()
  {
    if (std::uncaught_exceptions() > MImpl->UncaughtAtEntry)
      AddTraceLine("*** Uncaught exception ***");
    std::string& Indent = Trace().Indent;
    if (Indent.size() >= 2)
      Indent.erase(Indent.size() - 2);
    AddTraceLine("Exit " + MImpl->Name);
  }

  void AddTraceLine(const std::string& Text)
  {
    TTrace& T = Trace();
    T.Lines.push_back(T.Indent + Text);
    while (T.Lines.size() > MaxLines)
      T.Lines.pop_front();
  }

  std::string GetTrace()
  {
    std::string Result;
    for (const std::string& Line : Trace().Lines)
    {
      Result += Line;
      Result += '\n';
    }
    return Result;
  }
}
