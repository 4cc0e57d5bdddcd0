/*
 * Checks how a saved window rectangle is fitted into the work areas of the screens, and how a
 * dialog is centred over its owner. The tests hand plain rectangles to FitIntoWorkArea or
 * CentreOver and compare the result with an exact expected one, so no real window or screen is
 * involved. The order of the work areas matters, because the first one serves a window that lies
 * on none of them.
 */
#include <climits>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "Components/WindowPlacement.h"

using WindowPlacement::TBounds;

namespace WindowPlacement
{
  // GoogleTest finds this printer through the namespace of its argument, so it has to stay beside
  // TBounds. A failed comparison then shows, for example, 503,234 777x750.
  void PrintTo(const TBounds& Bounds, std::ostream* Out)
  {
    *Out << Bounds.Left << "," << Bounds.Top << " " << Bounds.Width << "x" << Bounds.Height;
  }
}

namespace
{
  // A 1280x1024 screen with a panel of 40 pixels at its bottom.
  const TBounds PRIMARY = {0, 0, 1280, 984};
  // A second screen to the right of it, a little lower.
  const TBounds SECOND = {1280, 100, 1920, 1080};

  struct TFitCase
  {
    const char* What;
    TBounds Window;
    TBounds Expected;
  };
}

TEST(WindowPlacement, ASavedSizeAndPlaceAreBroughtInsideTheWorkArea)
{
  const int MIN_WIDTH = 650;
  const int MIN_HEIGHT = 750;
  // A window too far right or down ends flush with the far edges: Left becomes 1280 - 777 = 503
  // and Top 984 - 750 = 234.
  const std::vector<TFitCase> Cases = {
    {"inside: kept", {100, 50, 777, 750}, {100, 50, 777, 750}},
    {"filling the area exactly: kept", {0, 0, 1280, 984}, {0, 0, 1280, 984}},
    {"a thousand million pixels: the area's size", {0, 0, 1000000000, 1000000000}, {0, 0, 1280, 984}},
    {"the largest ints: no overflow", {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {0, 0, 1280, 984}},
    {"far up and left: moved in", {-100000, -100000, 777, 750}, {0, 0, 777, 750}},
    {"far down and right: moved in", {100000, 100000, 777, 750}, {503, 234, 777, 750}},
    {"the smallest ints: moved in", {INT_MIN, INT_MIN, 777, 750}, {0, 0, 777, 750}},
    {"hanging over the right edge: moved back", {1000, 10, 777, 750}, {503, 10, 777, 750}},
    {"below the minimum: the minimum", {10, 10, 20, 0}, {10, 10, 650, 750}},
    {"negative size: the minimum", {10, 10, -5, -5}, {10, 10, 650, 750}},
  };
  for (const TFitCase& Case : Cases)
    EXPECT_EQ(Case.Expected, WindowPlacement::FitIntoWorkArea(Case.Window, MIN_WIDTH, MIN_HEIGHT, {PRIMARY}))
      << Case.What;
}

TEST(WindowPlacement, TheScreenTheWindowLiesMostlyOnIsTheOneItIsKeptOn)
{
  // The larger overlap decides, not the corner: the window at 1100 has 180 of its 800 columns on
  // the primary and 620 on the second screen, so its left edge moves to 1280.
  const std::vector<TFitCase> Cases = {
    {"wholly on the second screen: kept", {1500, 300, 800, 600}, {1500, 300, 800, 600}},
    {"mostly on the second screen: moved onto it", {1100, 300, 800, 600}, {1280, 300, 800, 600}},
    {"mostly on the primary: moved onto it", {700, 300, 800, 600}, {480, 300, 800, 600}},
    {"too large for the primary, on the second: the second's size", {1300, 150, 1900, 1200}, {1300, 100, 1900, 1080}},
    {"above the second screen: onto it", {2000, 10, 800, 600}, {2000, 100, 800, 600}},
    {"on no screen: the primary, the first area", {-5000, 5000, 800, 600}, {0, 384, 800, 600}},
  };
  for (const TFitCase& Case : Cases)
    EXPECT_EQ(Case.Expected, WindowPlacement::FitIntoWorkArea(Case.Window, 100, 100, {PRIMARY, SECOND})) << Case.What;
}

TEST(WindowPlacement, AMinimumLargerThanTheAreaWinsAndStartsAtItsEdge)
{
  EXPECT_EQ((TBounds{0, 0, 650, 750}),
            WindowPlacement::FitIntoWorkArea({300, 200, 10, 10}, 650, 750, {TBounds{0, 0, 549, 333}}));
  // Minimums of 0 still give a window of one pixel each way.
  EXPECT_EQ((TBounds{20, 30, 1, 1}), WindowPlacement::FitIntoWorkArea({20, 30, 0, 0}, 0, 0, {PRIMARY}));
}

TEST(WindowPlacement, WithoutAWorkAreaTheWindowStaysAsItIs)
{
  const TBounds Absurd = {-100000, 5, 1000000000, 1000000000};
  EXPECT_EQ(Absurd, WindowPlacement::FitIntoWorkArea(Absurd, 650, 750, {}));
}

TEST(WindowPlacement, ADialogIsCentredOverItsOwnerAndKeptInsideTheWorkArea)
{
  // 451 is 200 + (777 - 275) / 2. With an owner smaller than the dialog the half is rounded toward
  // zero: 500 + (100 - 275) / 2 is 500 - 87 = 413.
  const std::vector<TFitCase> Cases = {
    {"owner in the middle", {200, 100, 777, 750}, {451, 345, 275, 259}},
    {"owner against the left edge, partly off", {-700, 100, 777, 750}, {0, 345, 275, 259}},
    {"owner below the screen", {100, 2000, 777, 750}, {351, 725, 275, 259}},
    {"owner smaller than the dialog", {500, 500, 100, 100}, {413, 421, 275, 259}},
  };
  for (const TFitCase& Case : Cases)
    EXPECT_EQ(Case.Expected, WindowPlacement::CentreOver(Case.Window, 275, 259, {PRIMARY})) << Case.What;
}
