#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "Errors/Hooks.h"
#include "InternalErrors.h"

// The reporter's fatal hooks: no trace and no report, only the internal-error box and exit
// code 3.

namespace
{
  [[noreturn]] void Fail(const std::string& Text)
  {
    // A hook reached while another one's box is up would show box after box.
    static std::atomic<bool> Failing(false);
    if (Failing.exchange(true))
    {
      std::fprintf(stderr, "%s\n", Text.c_str());
      std::_Exit(Bugwisp::INTERNAL_ERROR_EXIT_CODE);
    }
    Bugwisp::ShowInternalErrorAndExit(Text);
  }
}

void _assert(const char* Expression, const char* File, int Line)
{
  Fail(Bugwisp::AssertText(Expression, File, Line));
}

void InvariantTest(const std::string& Condition, const std::string& Message, const std::string& Function,
                   const std::string& File, int Line)
{
  Fail(Bugwisp::InvariantText(Condition, Message, Function, File, Line));
}
