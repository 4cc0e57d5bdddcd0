#ifndef VORLAIN_TESTS_SUPPORT_EXPECTRAISED_H
#define VORLAIN_TESTS_SUPPORT_EXPECTRAISED_H

#include <string>

#include <gtest/gtest.h>

#include "Support/IgnoringResults.h"

// Runs Statement and expects it to raise ExceptionClass with the given message from the given
// raiser. ExceptionClass is written with its namespace, as the exception's record names it.
// Statement never gets to return: a result it would have is not looked at.
#define EXPECT_RAISED(Statement, ExceptionClass, ExpectedMessage, ExpectedFunction)              \
  do                                                                                               \
  {                                                                                                \
    bool Raised_ = false;                                                                          \
    try                                                                                            \
    {                                                                                              \
      VORLAIN_IGNORING_RESULTS(Statement;)                                                         \
    }                                                                                              \
    catch (const ExceptionClass& Error_)                                                           \
    {                                                                                              \
      Raised_ = true;                                                                              \
      EXPECT_EQ(std::string(ExpectedMessage), Error_.what());                                      \
      EXPECT_EQ(std::string(ExpectedFunction), Error_.GetExceptionInfo().GetFunction());           \
      EXPECT_EQ(std::string(#ExceptionClass), Error_.GetExceptionInfo().GetExceptionName());       \
    }                                                                                              \
    EXPECT_TRUE(Raised_) << #ExceptionClass " was not raised";                                     \
  } while (0)

#endif
