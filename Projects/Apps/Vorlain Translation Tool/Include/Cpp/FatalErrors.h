#ifndef VORLAIN_TOOL_FATALERRORS_H
#define VORLAIN_TOOL_FATALERRORS_H

#include <exception>
#include <string>

#include "Errors/Exceptions.h"

// How the translation tool ends on a programming error or an exception that nothing handles.
// Every such road (the terminate handler, the assertion and invariant hooks, the application's
// exception handler and the catch clauses around the start) follows these rules:
//  1. It first calls BeginFatalError. The first fatal error of the process goes on; any later
//     one (a hook that fires while the report is written, or while the process ends after
//     it) ends the process at once with exit code 3, so nothing is reported twice and no
//     hook recurses.
//  2. It opens a call-trace entry under its own name, so the report shows where it began.
//  3. It hands its text and the program identity to the error report, which writes the
//     error-parameter file and starts the reporter found beside the running executable
//     (never through PATH) without waiting for it; when no file could be written, a box
//     tells the error instead and the reporter is not started.
//  4. Then it deletes the working copies that the process still has (WorkingCopies.h), from
//     their list alone and without allocating, and ignores any failure: no one reads them
//     again. The report comes first because it matters more.
//  5. It ends the process with exit code 3 through the normal exit, whether or not the file
//     could be written or the reporter started.

// The part of File after its last backslash; a path without one stands whole, so a source
// path written with forward slashes appears in full.
std::string ShortFileName(const std::string& File);
// "Assertion failed: file <short>, line <Line>, <Expression>"
std::string ComposeAssertionText(const std::string& Expression, const std::string& File, int Line);
// "Invariant test failed: <Condition>\n<Message>\nFunction=<Function> in file <short> at line <Line>"
std::string ComposeInvariantText(const std::string& Condition, const std::string& Message,
                                 const std::string& Function, const std::string& File, int Line);

// Rule 1.
void BeginFatalError();
// Rules 3 to 5 for a text, a library exception's record and any other exception.
[[noreturn]] void ReportAndExit(const std::string& Text);
[[noreturn]] void ReportAndExit(const Exceptions::TExceptionInfo& Info);
[[noreturn]] void ReportAndExit(const std::exception& E);

// The terminate handler: reports the record of the latest library exception, whatever
// ended the program.
[[noreturn]] void ExceptionViolation();

#endif
