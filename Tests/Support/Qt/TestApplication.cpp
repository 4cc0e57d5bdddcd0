/*
 * Creates the application in a global test environment registered during static initialization,
 * and destroys it after the tests. TestApplication dereferences the shared pointer, so it may be
 * called only between SetUp and TearDown.
 */
#include "Support/Qt/TestApplication.h"

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

namespace
{
  std::unique_ptr<Desktop::TApplication>& Application()
  {
    static std::unique_ptr<Desktop::TApplication> Object;
    return Object;
  }

  class TApplicationEnvironment : public ::testing::Environment
  {
  public:
    void SetUp() override
    {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
      // Static, so that the count and the arguments outlive the application object.
      static int Count = 1;
      static char Name[] = "VorlainTests";
      static char* Arguments[] = {Name, nullptr};
      Application() = std::make_unique<Desktop::TApplication>(Count, Arguments);
    }

    void TearDown() override
    {
      Application().reset();
    }
  };

  ::testing::Environment* const Registered = ::testing::AddGlobalTestEnvironment(new TApplicationEnvironment());
}

namespace Testing
{
  Desktop::TApplication& TestApplication()
  {
    return *Application();
  }
}
