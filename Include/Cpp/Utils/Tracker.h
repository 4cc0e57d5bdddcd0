#ifndef VORLAIN_UTILS_TRACKER_H
#define VORLAIN_UTILS_TRACKER_H

#include <memory>
#include <new>
#include <string>

#include "Utils/CopyProtected.h"

// An in-memory log of the operations that ran most recently, indented by nesting depth,
// which the fatal-error report shows. It keeps the last 1000 lines.
namespace Tracker
{
  // Scoped trace entry: writes "Name(File@Line)" (or "Name(File@Line) Extra") on creation
  // and "Exit Name" on destruction, with the lines in between indented two spaces deeper.
  // An entry that cannot be made raises (std::bad_alloc) and leaves the trace as it was; the
  // lines written on destruction are dropped when memory runs out, since nothing may leave a
  // destructor.
  class TTracker : public TCopyProtected
  {
  public:
    TTracker(const std::string& Name, const std::string& File, int Line);
    TTracker(const std::string& Name, const std::string& File, int Line, const std::string& Extra);
    // For destructors: drops its lines rather than raise. It takes the name as it stands, since
    // even copying it into a string may fail.
    TTracker(const std::nothrow_t&, const char* Name, const char* File, int Line) noexcept;
    ~TTracker() override;

  private:
    struct TTrackerImpl;
    std::unique_ptr<TTrackerImpl> MImpl;
  };

  // Appends the current indent and Text as one line.
  void AddTraceLine(const std::string& Text);
  // Every line, oldest first, each followed by "\n".
  std::string GetTrace();
}

#define VORLAIN_TRACK(Name) ::Tracker::TTracker VorlainTracker_((Name), __FILE__, __LINE__)
// The entry of a destructor, which must not raise.
#define VORLAIN_TRACK_NOTHROW(Name) ::Tracker::TTracker VorlainTracker_(std::nothrow, (Name), __FILE__, __LINE__)

#endif
