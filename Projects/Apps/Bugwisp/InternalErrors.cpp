/*
 * Composes the texts of the internal-error boxes and shows them under one shared caption. The text
 * functions only build strings, and the Show functions hand them to ShowErrorMessage. AssertText
 * and InvariantText give just the inner message; it gets the fixed opening lines when the fatal
 * hooks pass it on to ShowInternalErrorAndExit.
 */
#include "InternalErrors.h"

#include <cstdlib>
#include <typeinfo>

#include "BugwispParams/MessageBoxes.h"
#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"

namespace Bugwisp
{
  const char* const INTERNAL_ERROR_CAPTION = "Internal program error in Bugwisp.exe!";

  std::string ComposeBoxText(const std::string& Lines)
  {
    return "There was an internal error in the program and the program has to be shut down.\n"
           "Please report this error to the software vendor.\n"
           "\n" +
           Lines;
  }

  std::string ExceptionInfoErrorText(const Exceptions::TExceptionInfo& Info)
  {
    return ComposeBoxText("Error: " + Info.GetMessage() + "\n" +
                             "Exception name: " + Info.GetExceptionName() + "\n" +
                             "Thrown from function: " + Info.GetFunction() + "\n" +
                             "Thrown from file: " + Info.GetFile() + "\n" +
                             "Thrown from line: " + ToString<int>(Info.GetLine()) + "\n" +
                             "File complied at: " + Info.GetCompileDate() + " " + Info.GetCompileTime() + "\n");
  }

  std::string ClassLibraryExceptionErrorText(const std::exception& E)
  {
    // E is a reference to a polymorphic class, so typeid gives the class of the object actually
    // thrown, not std::exception.
    return ComposeBoxText(std::string("Error: ") + E.what() + "\n" +
                             "Exception name: " + Exceptions::QualifiedTypeName(typeid(E)) + "\n");
  }

  std::string InternalErrorText(const std::string& Text)
  {
    return ComposeBoxText("Error: " + Text + "\n");
  }

  std::string AssertText(const char* Expression, const char* File, int Line)
  {
    return Exceptions::ComposeAssertText(Expression, File, Line);
  }

  std::string InvariantText(const std::string& Condition, const std::string& Message, const std::string& Function,
                            const std::string& File, int Line)
  {
    // "src\Main.cpp" is cut at index 3 and shown as "Main.cpp"; a File without a backslash is
    // shown whole.
    const std::string::size_type Cut = File.rfind('\\');
    const std::string ShownFile = Cut == std::string::npos ? File : File.substr(Cut + 1);
    return "Invariant test failed: " + Condition + "\n" + Message + "\nFunction=" + Function + " in file " + ShownFile +
           " at line " + ToString<int>(Line);
  }

  void ShowExceptionInfoError(const Exceptions::TExceptionInfo& Info)
  {
    ShowErrorMessage(ExceptionInfoErrorText(Info), INTERNAL_ERROR_CAPTION);
  }

  // The QException that RunReporter catches comes here as well, since that class derives from
  // std::exception.
  void ShowClassLibraryExceptionError(const std::exception& E)
  {
    ShowErrorMessage(ClassLibraryExceptionErrorText(E), INTERNAL_ERROR_CAPTION);
  }

  void ShowInternalError(const std::string& Text)
  {
    ShowErrorMessage(InternalErrorText(Text), INTERNAL_ERROR_CAPTION);
  }

  void ShowInternalErrorAndExit(const std::string& Text)
  {
    ShowInternalError(Text);
    // std::exit destroys static objects but does not unwind the stack, so the destructors of the
    // callers' locals, such as an open main window, do not run.
    std::exit(INTERNAL_ERROR_EXIT_CODE);
  }
}
