#ifndef VORLAIN_BUGWISPPARAMS_ERRORREPORT_H
#define VORLAIN_BUGWISPPARAMS_ERRORREPORT_H

#include <exception>
#include <string>

#include "BugwispParams/ParamsIO.h"
#include "Errors/Exceptions.h"
#include "FileUtils/FileName.h"

// The last step of every fatal error: the error text, the call trace and the system
// information go into the error-parameter file, and the error reporter is started from the
// program's own folder without waiting for it. The caller ends the process afterwards.
namespace Bugwisp
{
  // Writes the report and starts the reporter, then returns. Nothing raises out of it: when
  // the file cannot be written, an error box (ShowErrorMessage, caption "Fatal error") and
  // standard error tell that no report could be written, why, and the error text, and the
  // reporter is not started, so the error is told once and no earlier report is shown. A second
  // entry in the same process (a fatal error inside the report) ends the process at once with
  // exit code 3.
  void ReportError(const std::string& Text, const TProgramInfo& ProgramInfo) noexcept;
  // Reports a library exception from its record.
  void ReportException(const Exceptions::TExceptionInfo& Info, const TProgramInfo& ProgramInfo) noexcept;
  // Reports any other exception, named by its dynamic type.
  void ReportException(const std::exception& E, const TProgramInfo& ProgramInfo) noexcept;

  // The six lines of a library exception's report text.
  std::string ExceptionText(const Exceptions::TExceptionInfo& Info);
  // "Error: <what()>" and "Exception name: <demangled dynamic type>", each ended by "\n".
  std::string ExceptionText(const std::exception& E);

  // The parameters of a report of Text: message, call trace, system information and the
  // program identity, each text cleaned for the file.
  TParams MakeReportParams(const std::string& Text, const TProgramInfo& ProgramInfo);

  // The reporter: the executable "Bugwisp" in the folder of the running executable; empty
  // when that folder is unknown.
  FileUtils::TFileName GetReporterFileName();
}

#endif
