#include "Errors/Hooks.h"

#include "Conversion/Conversion.h"

#include <cassert>

namespace Exceptions
{
  std::string SourceFileName(const std::string& File)
  {
    const std::string::size_type Cut = File.find_last_of("/\\");
    return Cut == std::string::npos ? File : File.substr(Cut + 1);
  }

  std::string ComposeAssertText(const std::string& Expression, const std::string& File, int Line)
  {
    return "Assertion failed: file " + SourceFileName(File) + ", line " + ToString<int>(Line) + ", " +
           Expression;
  }

  std::string ComposeInvariantText(const std::string& Condition, const std::string& Message,
                                   const std::string& Function, const std::string& File, int Line)
  {
    return "Invariant test failed: " + Condition + "\n" + Message + "\nFunction=" + Function +
           " in file " + SourceFileName(File) + " at line " + ToString<int>(Line);
  }
}

// glibc's assert() reports through __assert_fail; route it to the program's assertion hook.
// Its declaration is noexcept, so a hook that throws (as the test hooks do) ends the process here.
extern "C" void __assert_fail(const char* Assertion, const char* File, unsigned int Line, const char*) noexcept
{
  _assert(Assertion, File, static_cast<int>(Line));
}
