#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "Components/Desktop/WorkArea.h"
#include "Platform/Process.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"

namespace
{
  // Set in the child process that WorkArea.FollowsTheConfiguredPrimaryScreen starts: the file
  // that receives the work area and screen size seen there.
  const char CHILD_OUTPUT[] = "VORLAIN_TEST_WORK_AREA_OUTPUT";

  std::string Describe(const QRect& Area)
  {
    return std::to_string(Area.x()) + "," + std::to_string(Area.y()) + " " + std::to_string(Area.width()) + "x" +
           std::to_string(Area.height());
  }

  // The work area, the screen's size, then every screen's work area.
  std::string DescribeScreens()
  {
    const QSize Screen = Desktop::GetScreenSize();
    std::string Text = Describe(Desktop::GetWorkArea()) + " of " + std::to_string(Screen.width()) + "x" +
                       std::to_string(Screen.height()) + " areas";
    for (const QRect& Area : Desktop::GetWorkAreas())
      Text += " " + Describe(Area);
    return Text;
  }
}

// In this process the offscreen platform has its default screen; in the child started below
// the screen of the configuration file.
TEST(WorkAreaChild, IsThePrimaryScreensAvailableGeometry)
{
  const std::string Seen = DescribeScreens();
  const char* Output = std::getenv(CHILD_OUTPUT);
  if (Output != nullptr)
    Testing::WriteWholeFile(Output, Seen);
  else
    EXPECT_EQ("0,0 800x800 of 800x800 areas 0,0 800x800", Seen);
}

TEST(WorkArea, FollowsTheConfiguredPrimaryScreen)
{
  Testing::TScratchFolder Scratch;
  const std::string Config = Scratch.PathOf("screens.json");
  // The primary screen first, then a second one beside it; the primary's work area comes first.
  Testing::WriteWholeFile(Config, R"({"screens":[{"name":"s0","x":0,"y":0,"width":549,"height":1000,)"
                                  R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1},)"
                                  R"({"name":"s1","x":549,"y":0,"width":800,"height":600,)"
                                  R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
  Testing::TScopedEnvironment Platform("QT_QPA_PLATFORM", "offscreen:configfile=" + Config);
  Testing::TScopedEnvironment Output(CHILD_OUTPUT, Scratch.PathOf("seen"));
  Platform::TProcess Child;
  ASSERT_TRUE(Child.Start("\"" + Platform::GetOwnExecutablePath() +
                          "\" --gtest_filter=WorkAreaChild.IsThePrimaryScreensAvailableGeometry"));
  Child.Wait(nullptr);
  EXPECT_EQ(0, Child.GetExitCode());
  EXPECT_EQ("0,0 549x1000 of 549x1000 areas 0,0 549x1000 549,0 800x600",
            Testing::ReadWholeFile(Scratch.PathOf("seen")));
}
