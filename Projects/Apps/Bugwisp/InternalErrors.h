#ifndef VORLAIN_BUGWISP_INTERNALERRORS_H
#define VORLAIN_BUGWISP_INTERNALERRORS_H

#include <exception>
#include <string>

#include "Errors/Exceptions.h"

// The reporter cannot report its own failures through itself: every internal error ends in one
// modal error box and exit code 3. The run time keeps no record of the latest throw, so the
// lines the boxes would take from it are left out.
namespace Bugwisp
{
  extern const char* const INTERNAL_ERROR_CAPTION;
  const int INTERNAL_ERROR_EXIT_CODE = 3;

  // The two fixed lines and an empty one, then Lines.
  std::string ComposeBoxText(const std::string& Lines);
  // The six lines of a library exception's record.
  std::string ExceptionInfoErrorText(const Exceptions::TExceptionInfo& Info);
  // "Error: " with the message and "Exception name: " with the demangled class name.
  std::string ClassLibraryExceptionErrorText(const std::exception& E);
  // "Error: " with Text, for an error that comes as a text alone.
  std::string InternalErrorText(const std::string& Text);

  // "Assertion failed: file <name.ext>, line <Line>, <Expression>"
  std::string AssertText(const char* Expression, const char* File, int Line);
  // "Invariant test failed: <Condition>\n<Message>\nFunction=<Function> in file <F> at line
  // <Line>", where F is the part of File behind its last backslash.
  std::string InvariantText(const std::string& Condition, const std::string& Message, const std::string& Function,
                            const std::string& File, int Line);

  // Each shows its box and returns when it is closed.
  void ShowExceptionInfoError(const Exceptions::TExceptionInfo& Info);
  void ShowClassLibraryExceptionError(const std::exception& E);
  void ShowInternalError(const std::string& Text);
  [[noreturn]] void ShowInternalErrorAndExit(const std::string& Text);
}

#endif
