/*
 * Defines the global hooks _assert and InvariantTest for test programs. Each fills a THookFailure
 * with its arguments and the composed text and hands it to Fail, which counts the call and then
 * throws the record or ends the process, as HooksExit says.
 */
#include "Support/TestHooks.h"

#include <cstdio>
#include <cstdlib>

#include "Errors/Hooks.h"

namespace Testing
{
  namespace
  {
    bool HooksExit = false;
    int HookCalls = 0;

    [[noreturn]] void Fail(THookFailure& Failure)
    {
      // Counted before the throw, so a test can notice a hook call even if the exception was
      // swallowed on its way.
      ++HookCalls;
      if (HooksExit)
      {
        std::fprintf(stderr, "%s\n", Failure.Text.c_str());
        std::fflush(stderr);
        // _Exit runs no exit handlers or static destructors.
        std::_Exit(3);
      }
      throw Failure;
    }
  }

  void SetHooksExit(bool Exit)
  {
    HooksExit = Exit;
  }

  int HookCallCount()
  {
    return HookCalls;
  }
}

void _assert(const char* Expression, const char* File, int Line)
{
  Testing::THookFailure Failure;
  Failure.Kind = Testing::THookFailure::ASSERTION;
  Failure.Condition = Expression;
  Failure.File = File;
  Failure.Line = Line;
  Failure.Text = Exceptions::ComposeAssertText(Expression, File, Line);
  Testing::Fail(Failure);
}

void InvariantTest(const std::string& Condition, const std::string& Message, const std::string& Function,
                   const std::string& File, int Line)
{
  Testing::THookFailure Failure;
  Failure.Kind = Testing::THookFailure::INVARIANT;
  Failure.Condition = Condition;
  Failure.Message = Message;
  Failure.Function = Function;
  Failure.File = File;
  Failure.Line = Line;
  Failure.Text = Exceptions::ComposeInvariantText(Condition, Message, Function, File, Line);
  Testing::Fail(Failure);
}
