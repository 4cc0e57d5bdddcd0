#include <string>

#include <gtest/gtest.h>

#include "Translation/ProjectFileErrors.h"
#include "Utils/Tracker.h"

namespace
{
  template <typename TError, typename TRaise>
  TError Catch(TRaise Raise)
  {
    try
    {
      Raise();
    }
    catch (const TError& E)
    {
      return E;
    }
    ADD_FAILURE() << "nothing was raised";
    throw;
  }
}

TEST(ProjectFileErrors, RaisersThrowTheirClassWithMessageAndFunction)
{
  const Translation::EInvalidFile Invalid =
    Catch<Translation::EInvalidFile>([] { Translation::InvalidFile("ProjectInfoID==0."); });
  EXPECT_STREQ("ProjectInfoID==0.", Invalid.what());
  EXPECT_EQ("InvalidFile", Invalid.GetExceptionInfo().GetFunction());
  EXPECT_EQ("Translation::EInvalidFile", Invalid.GetExceptionInfo().GetExceptionName());
  EXPECT_EQ("Include/Cpp/Translation/ProjectFileErrors.cpp", Invalid.GetExceptionInfo().GetFile());

  const Translation::EOutOfDiskSpace Full =
    Catch<Translation::EOutOfDiskSpace>([] { Translation::OutOfDiskSpace(); });
  EXPECT_STREQ("Out of disk space.", Full.what());
  EXPECT_EQ("OutOfDiskSpace", Full.GetExceptionInfo().GetFunction());
  EXPECT_EQ("Translation::EOutOfDiskSpace", Full.GetExceptionInfo().GetExceptionName());
}

TEST(ProjectFileErrors, RaisersAreTraced)
{
  const struct
  {
    const char* Name;
    void (*Raise)();
  } Cases[] = {{"InvalidFile", [] { Translation::InvalidFile("traced"); }},
               {"OutOfDiskSpace", [] { Translation::OutOfDiskSpace(); }}};
  for (const auto& Case : Cases)
  {
    EXPECT_THROW(Case.Raise(), Exceptions::EException);
    const std::string Trace = Tracker::GetTrace();
    const std::string Name = Case.Name;
    EXPECT_NE(std::string::npos, Trace.find(Name + "(Include/Cpp/Translation/ProjectFileErrors.cpp@")) << Name;
    EXPECT_NE(std::string::npos, Trace.find("Exit " + Name)) << Name;
  }
}
