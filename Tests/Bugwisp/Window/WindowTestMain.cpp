#include <cstdlib>

#include <gtest/gtest.h>

#include "Application.h"

// The window tests run headless in one application object; death tests start the program
// afresh rather than fork a process that holds one.
int main(int argc, char* argv[])
{
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Bugwisp::SetApplicationArguments(argc, argv);
  Bugwisp::RouteMessageBoxesToDesktop();
  Bugwisp::InitializeApplication();
  const int Result = RUN_ALL_TESTS();
  Bugwisp::FinalizeApplication();
  return Result;
}
