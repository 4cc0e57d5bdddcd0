#ifndef VORLAIN_ERRORS_HOOKS_H
#define VORLAIN_ERRORS_HOOKS_H

#include <string>

// The two fatal hooks. The library only declares and calls them; each program (and each
// test executable) defines them. Neither returns: code after a failed check counts on the
// process having ended.

// Assertion hook: Expression is the source text of the expression that was false.
[[noreturn]] void _assert(const char* Expression, const char* File, int Line);

// Invariant hook: Condition is the source text of the condition that failed, Function the
// qualified name of the checking operation.
[[noreturn]] void InvariantTest(const std::string& Condition, const std::string& Message,
                                const std::string& Function, const std::string& File, int Line);

namespace Exceptions
{
  // The part of a source path after its last '/' or '\'.
  std::string SourceFileName(const std::string& File);
  // "Assertion failed: file <name>, line <Line>, <Expression>"
  std::string ComposeAssertText(const std::string& Expression, const std::string& File, int Line);
  // "Invariant test failed: <Condition>\n<Message>\nFunction=<Function> in file <name> at line <Line>"
  std::string ComposeInvariantText(const std::string& Condition, const std::string& Message,
                                   const std::string& Function, const std::string& File, int Line);
}

// The condition text that reaches the hook is the source text of the condition as written,
// so conditions are written without blanks where their text is part of a report.
#define VORLAIN_ASSERT(Expression)                                                                 \
  do                                                                                               \
  {                                                                                                \
    if (!(Expression))                                                                             \
      ::_assert(#Expression, __FILE__, __LINE__);                                                  \
  } while (0)

#define VORLAIN_INVARIANT(Condition, Message, Function)                                            \
  do                                                                                               \
  {                                                                                                \
    if (!(Condition))                                                                              \
      ::InvariantTest(#Condition, (Message), (Function), __FILE__, __LINE__);                      \
  } while (0)

#endif
