// The translation tool's definitions of the two hooks that the library declares. Only the
// program links this unit; the tests link their own definitions.
#include "Errors/Hooks.h"
#include "FatalErrors.h"
#include "Utils/Tracker.h"

void _assert(const char* Expression, const char* File, int Line)
{
  BeginFatalError();
  Tracker::TTracker Tracker("_assert", __FILE__, __LINE__);
  ReportAndExit(ComposeAssertionText(Expression != nullptr ? Expression : "", File != nullptr ? File : "", Line));
}

void InvariantTest(const std::string& Condition, const std::string& Message, const std::string& Function,
                   const std::string& File, int Line)
{
  BeginFatalError();
  Tracker::TTracker Tracker("InvariantTest", __FILE__, __LINE__);
  ReportAndExit(ComposeInvariantText(Condition, Message, Function, File, Line));
}
