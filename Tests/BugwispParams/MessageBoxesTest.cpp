/*
 * Checks the message functions for errors, warnings and information through one shared table,
 * first with a registered handler and then without one. With a handler, the text, caption and
 * flags reach it and its result comes back to the caller; without one, the message goes to
 * standard error and the result is IDOK. The first test must therefore remove its handler before
 * the second runs.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BugwispParams/MessageBoxes.h"

namespace
{
  struct TShownBox
  {
    std::string Text;
    std::string Caption;
    int Flags;
  };

  typedef int (*TShowFunction)(const std::string&, const std::string&);

  struct TBoxCase
  {
    const char* Name;
    TShowFunction Show;
    int Flags;
    const char* HeadlessPrefix;
  };

  const TBoxCase BOX_CASES[] = {
    {"error", ShowErrorMessage, MB_OK | MB_ICONERROR, "Error"},
    {"warning", ShowWarningMessage, MB_OK | MB_ICONWARNING, "Warning"},
    {"information", ShowInformationMessage, MB_OK | MB_ICONINFORMATION, "Information"},
  };
}

TEST(MessageBoxes, RegisteredHandlerGetsTextCaptionAndIconAndItsResultIsReturned)
{
  std::vector<TShownBox> Shown;
  SetMessageBoxHandler([&Shown](const std::string& Text, const std::string& Caption, int Flags) {
    Shown.push_back({Text, Caption, Flags});
    // Gives 41, 42 and 43 in turn, so a fixed or stale result would not match.
    return 40 + static_cast<int>(Shown.size());
  });
  for (const TBoxCase& Case : BOX_CASES)
  {
    const int Result = Case.Show("The file is in use.", "Open Translator's File");
    ASSERT_FALSE(Shown.empty());
    EXPECT_EQ(40 + static_cast<int>(Shown.size()), Result) << Case.Name;
    EXPECT_EQ("The file is in use.", Shown.back().Text) << Case.Name;
    EXPECT_EQ("Open Translator's File", Shown.back().Caption) << Case.Name;
    EXPECT_EQ(Case.Flags, Shown.back().Flags) << Case.Name;
  }
  EXPECT_EQ(3u, Shown.size());
  // The handler holds a reference to the local Shown, so it must not outlive this test.
  SetMessageBoxHandler(TMessageBoxHandler());
}

TEST(MessageBoxes, WithoutAHandlerTheBoxGoesToStandardError)
{
  for (const TBoxCase& Case : BOX_CASES)
  {
    testing::internal::CaptureStderr();
    const int Result = Case.Show("Line 1\nLine 2", "Operation failed");
    const std::string Written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(IDOK, Result) << Case.Name;
    EXPECT_EQ(std::string(Case.HeadlessPrefix) + " [Operation failed]: Line 1\nLine 2\n", Written);
  }
}
