/*
 * Calls the two functions that raise project file errors and checks what the thrown exceptions
 * carry: the message, the function, the class name with its namespace and the source file. A
 * second test looks at the trace they leave behind.
 */
#include <string>

#include <gtest/gtest.h>

#include "Translation/ProjectFileErrors.h"
#include "Utils/Tracker.h"

TEST(ProjectFileErrors, RaisersThrowTheirClassWithMessageAndFunction)
{
  try
  {
    Translation::InvalidFile("ProjectInfoID==0.");
  }
  catch (const Translation::EInvalidFile& Invalid)
  {
    EXPECT_STREQ("ProjectInfoID==0.", Invalid.what());
    EXPECT_EQ("InvalidFile", Invalid.GetExceptionInfo().GetFunction());
    EXPECT_EQ("Translation::EInvalidFile", Invalid.GetExceptionInfo().GetExceptionName());
    EXPECT_EQ("Include/Cpp/Translation/ProjectFileErrors.cpp", Invalid.GetExceptionInfo().GetFile());
  }
  try
  {
    Translation::OutOfDiskSpace();
  }
  catch (const Translation::EOutOfDiskSpace& Full)
  {
    EXPECT_STREQ("Out of disk space.", Full.what());
    EXPECT_EQ("OutOfDiskSpace", Full.GetExceptionInfo().GetFunction());
    EXPECT_EQ("Translation::EOutOfDiskSpace", Full.GetExceptionInfo().GetExceptionName());
  }
}

TEST(ProjectFileErrors, RaisersAreTraced)
{
  // Lambdas without captures convert to plain function pointers, so raisers with different
  // parameters fit into one table.
  const struct
  {
    const char* Name;
    void (*Raise)();
  } Cases[] = {{"InvalidFile", [] { Translation::InvalidFile("traced"); }},
               {"OutOfDiskSpace", [] { Translation::OutOfDiskSpace(); }}};
  for (const auto& Case : Cases)
  {
    // Catching the common base class lets one line serve both raisers.
    EXPECT_THROW(Case.Raise(), Exceptions::EException);
    const std::string Trace = Tracker::GetTrace();
    const std::string Name = Case.Name;
    EXPECT_NE(std::string::npos, Trace.find(Name + "(Include/Cpp/Translation/ProjectFileErrors.cpp@")) << Name;
    // The exit is traced although the function is left by an exception.
    EXPECT_NE(std::string::npos, Trace.find("Exit " + Name)) << Name;
  }
}
