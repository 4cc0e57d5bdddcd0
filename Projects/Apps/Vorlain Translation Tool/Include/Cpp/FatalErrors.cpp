/*
 * Composes the texts of fatal errors and carries the process from the first such error to its end.
 * A caller passes BeginFatalError first, then a ReportAndExit overload sends the report and leaves
 * through the shared Exit. One atomic flag, never lowered again, separates the first error from
 * later ones.
 */
#include "FatalErrors.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "BugwispParams/ErrorReport.h"
#include "Conversion/Conversion.h"
#include "ProgramIdentity.h"
#include "Utils/Tracker.h"
#include "WorkingCopies.h"

namespace
{
  std::atomic<bool> FatalErrorBegun(false);

  Bugwisp::TProgramInfo ProgramInfoForReport()
  {
    try
    {
      return GetProgramInfo();
    }
    catch (const std::exception&)
    {
      // The identity texts are constants; should one ever be refused, the report still goes
      // out without them.
      return Bugwisp::TProgramInfo();
    }
  }

  // Rules 4 and 5.
  [[noreturn]] void Exit()
  {
    DeleteWorkingCopies();
    std::fflush(nullptr);
    // This exit still runs atexit handlers and static destructors; an error raised there meets the
    // raised flag in BeginFatalError.
    std::exit(3);
  }
}

std::string ShortFileName(const std::string& File)
{
  // "Src\Main.cpp" becomes "Main.cpp"; a path that ends in a backslash gives an empty name.
  const std::string::size_type Cut = File.rfind('\\');
  return Cut == std::string::npos ? File : File.substr(Cut + 1);
}

std::string ComposeAssertionText(const std::string& Expression, const std::string& File, int Line)
{
  return "Assertion failed: file " + ShortFileName(File) + ", line " + ToString<int>(Line) + ", " + Expression;
}

std::string ComposeInvariantText(const std::string& Condition, const std::string& Message,
                                 const std::string& Function, const std::string& File, int Line)
{
  return "Invariant test failed: " + Condition + "\n" + Message + "\nFunction=" + Function + " in file " +
         ShortFileName(File) + " at line " + ToString<int>(Line);
}

void BeginFatalError()
{
  // The exchange sets the flag and reads its old value in one step, so when two threads fail
  // together just one goes on.
  if (FatalErrorBegun.exchange(true))
  {
    std::fputs("A further fatal error occurred while the program was ending after an error report.\n", stderr);
    std::fflush(nullptr);
    // _Exit runs no destructors or handlers that could fail again, and need not flush the streams,
    // hence the flush before it.
    std::_Exit(3);
  }
}

void ReportAndExit(const std::string& Text)
{
  Bugwisp::ReportError(Text, ProgramInfoForReport());
  Exit();
}

void ReportAndExit(const Exceptions::TExceptionInfo& Info)
{
  Bugwisp::ReportException(Info, ProgramInfoForReport());
  Exit();
}

void ReportAndExit(const std::exception& E)
{
  Bugwisp::ReportException(E, ProgramInfoForReport());
  Exit();
}

void ExceptionViolation()
{
  BeginFatalError();
  Tracker::TTracker Tracker("ExceptionViolation", __FILE__, __LINE__);
  ReportAndExit(Exceptions::GetLastExceptionInfo());
}
