// This test needs assert() even in builds that define NDEBUG.
#undef NDEBUG
#include <cassert>
#include <string>

#include <gtest/gtest.h>

#include "Errors/Hooks.h"
#include "Support/TestHooks.h"

TEST(Hooks, ComposeTheReportTexts)
{
  struct TCase
  {
    const char* File;
    int Line;
    const char* Expected;
  };
  // Folders are cut off at either kind of slash, the line number is printed as given, even -1, and
  // an empty file name leaves its place blank.
  const TCase Cases[] = {
    {"a\\b\\c.cpp", 12, "Assertion failed: file c.cpp, line 12, x>0"},
    {"Include/Cpp/Utils/SafePointer.h", 7, "Assertion failed: file SafePointer.h, line 7, x>0"},
    {"plain.cpp", -1, "Assertion failed: file plain.cpp, line -1, x>0"},
    {"", 0, "Assertion failed: file , line 0, x>0"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Expected, Exceptions::ComposeAssertText("x>0", Case.File, Case.Line));

  // The same shortening applies to the invariant text, which puts condition, message and place on
  // three lines.
  EXPECT_EQ("Invariant test failed: Value!=NULL\nInvalid parameter.\nFunction=TSafePointer<T>::SetPointer in file "
            "SafePointer.h at line 42",
            Exceptions::ComposeInvariantText("Value!=NULL", "Invalid parameter.", "TSafePointer<T>::SetPointer",
                                             "Include/Cpp/Utils/SafePointer.h", 42));
}

// Here the hooks record the call and let the test continue, which the EXPECT_INVARIANT and
// EXPECT_ASSERTION checks of the other tests depend on.
TEST(Hooks, TestDefinitionsRecordTheCall)
{
  EXPECT_INVARIANT(VORLAIN_INVARIANT(1==2, "Message.", "Unit::Function"), "1==2", "Message.", "Unit::Function");
  EXPECT_ASSERTION(VORLAIN_ASSERT(2<1), "2<1");
}

using HooksDeathTest = ::testing::Test;

TEST_F(HooksDeathTest, InvariantHookEndsTheProcessWithExitCode3)
{
  // EXPECT_EXIT runs the block in a child process, so switching the hooks to exit there doesn't
  // affect the tests that follow in this one.
  EXPECT_EXIT(
    {
      Testing::SetHooksExit(true);
      VORLAIN_INVARIANT(false, "Gone.", "F");
    },
    ::testing::ExitedWithCode(3), "Invariant test failed: false\nGone.\nFunction=F in file HooksTest.cpp at line");
}

TEST_F(HooksDeathTest, AssertionHookEndsTheProcessWithExitCode3)
{
  // The line number is matched as a pattern, so edits above don't break the test.
  EXPECT_EXIT(
    {
      Testing::SetHooksExit(true);
      VORLAIN_ASSERT(1>2);
    },
    ::testing::ExitedWithCode(3), "Assertion failed: file HooksTest.cpp, line [0-9]+, 1>2");
}

TEST_F(HooksDeathTest, GlibcAssertReachesTheAssertionHook)
{
  // The standard assert has to end in the same hook as VORLAIN_ASSERT. The condition is reported
  // as spelled in the source, blanks included. With NDEBUG defined, assert would expand to nothing
  // and the child would not exit with code 3.
  EXPECT_EXIT(
    {
      Testing::SetHooksExit(true);
      const int Zero = 0;
      assert(Zero == 1);
    },
    ::testing::ExitedWithCode(3), "Assertion failed: file HooksTest.cpp, line [0-9]+, Zero == 1");
}
