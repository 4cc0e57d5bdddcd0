#ifndef VORLAIN_TESTS_SUPPORT_TESTHOOKS_H
#define VORLAIN_TESTS_SUPPORT_TESTHOOKS_H

#include <exception>
#include <string>

#include <gtest/gtest.h>

#include "Support/IgnoringResults.h"

// Every test executable links these definitions of the two fatal hooks. By default a hook
// records its call and throws THookFailure, so a broken precondition is an ordinary
// EXPECT_THROW; a death test switches to the real behaviour (message on stderr, exit code 3).
namespace Testing
{
  struct THookFailure : std::exception
  {
    enum TKind
    {
      ASSERTION,
      INVARIANT
    };

    TKind Kind;
    std::string Condition; // the expression for an assertion
    std::string Message;   // empty for an assertion
    std::string Function;  // empty for an assertion
    std::string File;
    int Line;
    std::string Text; // the composed report text

    const char* what() const noexcept override
    {
      return Text.c_str();
    }
  };

  // While true, the hooks print their text to stderr and end the process with exit code 3.
  void SetHooksExit(bool Exit);
  // Number of hook calls since the program started.
  int HookCallCount();
}

// Runs Statement and expects it to fail the invariant hook with the given condition,
// message and function. Statement is an expression; it never gets to return a result.
#define EXPECT_INVARIANT(Statement, ExpectedCondition, ExpectedMessage, ExpectedFunction)         \
  do                                                                                               \
  {                                                                                                \
    bool HookCalled_ = false;                                                                      \
    try                                                                                            \
    {                                                                                              \
      VORLAIN_IGNORING_RESULTS(Statement;)                                                         \
    }                                                                                              \
    catch (const ::Testing::THookFailure& Failure_)                                                \
    {                                                                                              \
      HookCalled_ = true;                                                                          \
      EXPECT_EQ(::Testing::THookFailure::INVARIANT, Failure_.Kind);                                \
      EXPECT_EQ(std::string(ExpectedCondition), Failure_.Condition);                               \
      EXPECT_EQ(std::string(ExpectedMessage), Failure_.Message);                                   \
      EXPECT_EQ(std::string(ExpectedFunction), Failure_.Function);                                 \
    }                                                                                              \
    EXPECT_TRUE(HookCalled_) << "the invariant hook was not called";                               \
  } while (0)

// Runs Statement and expects it to fail the assertion hook with the given expression.
// Statement never gets to return: a result it would have is not looked at.
#define EXPECT_ASSERTION(Statement, ExpectedExpression)                                            \
  do                                                                                               \
  {                                                                                                \
    bool HookCalled_ = false;                                                                      \
    try                                                                                            \
    {                                                                                              \
      VORLAIN_IGNORING_RESULTS(Statement;)                                                         \
    }                                                                                              \
    catch (const ::Testing::THookFailure& Failure_)                                                \
    {                                                                                              \
      HookCalled_ = true;                                                                          \
      EXPECT_EQ(::Testing::THookFailure::ASSERTION, Failure_.Kind);                                \
      EXPECT_EQ(std::string(ExpectedExpression), Failure_.Condition);                              \
    }                                                                                              \
    EXPECT_TRUE(HookCalled_) << "the assertion hook was not called";                               \
  } while (0)

#endif
