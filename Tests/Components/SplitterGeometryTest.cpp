#include <vector>

#include <gtest/gtest.h>

#include "Components/SplitterGeometry.h"

using namespace SplitterGeometry;

namespace
{
  TControl Shown(int Left, int Top, int Width, int Height)
  {
    return TControl{TBounds{Left, Top, Width, Height}, true, true};
  }
}

TEST(SplitterFindControl, ProbesOnePixelBeyondTheAlignedSide)
{
  // A tree panel, the splitter bar and the editor of a window 600 wide, side by side; and the
  // same stacked from top to bottom.
  const std::vector<TControl> Row = {Shown(0, 0, 280, 400), Shown(283, 0, 317, 400)};
  EXPECT_EQ(0, FindControl(TBounds{280, 0, 3, 400}, alLeft, Row));
  EXPECT_EQ(1, FindControl(TBounds{280, 0, 3, 400}, alRight, Row));
  const std::vector<TControl> Column = {Shown(0, 0, 600, 100), Shown(0, 103, 600, 297)};
  EXPECT_EQ(0, FindControl(TBounds{0, 100, 600, 3}, alTop, Column));
  EXPECT_EQ(1, FindControl(TBounds{0, 100, 600, 3}, alBottom, Column));
  for (TAlign Other : {alNone, alClient})
    EXPECT_EQ(-1, FindControl(TBounds{280, 0, 3, 400}, Other, Row));
}

TEST(SplitterFindControl, FindsANeighbourSqueezedToNothingByWideningItTowardTheSplitter)
{
  EXPECT_EQ(0, FindControl(TBounds{0, 0, 3, 400}, alLeft, {Shown(0, 0, 0, 400)}));
  EXPECT_EQ(0, FindControl(TBounds{3, 0, 3, 400}, alRight, {Shown(6, 0, 0, 400)}));
  EXPECT_EQ(0, FindControl(TBounds{0, 0, 600, 3}, alTop, {Shown(0, 0, 600, 0)}));
  EXPECT_EQ(0, FindControl(TBounds{0, 5, 600, 3}, alBottom, {Shown(0, 8, 600, 0)}));
  // Widening goes one way only: a zero-width control right of a left-aligned splitter's probe
  // point is not reached.
  EXPECT_EQ(-1, FindControl(TBounds{0, 0, 3, 400}, alLeft, {Shown(-1, 0, 0, 400)}));
}

TEST(SplitterFindControl, SkipsHiddenAndDisabledControlsAndTakesTheFirstOfTheRest)
{
  const TBounds Bar{280, 0, 3, 400};
  std::vector<TControl> Controls = {Shown(0, 0, 280, 400), Shown(100, 0, 180, 400), Shown(0, 0, 280, 400)};
  Controls[0].Visible = false;
  Controls[1].Enabled = false;
  EXPECT_EQ(2, FindControl(Bar, alLeft, Controls));
  Controls[2].Visible = false;
  EXPECT_EQ(-1, FindControl(Bar, alLeft, Controls));
  // The right and bottom edges lie outside a control.
  EXPECT_EQ(-1, FindControl(Bar, alLeft, {Shown(0, 0, 279, 400)}));
  EXPECT_EQ(-1, FindControl(TBounds{0, 100, 600, 3}, alTop, {Shown(0, 0, 600, 99)}));
}

TEST(SplitterClampControlSize, RaisesToTheMinimumElseLowersToTheMaximum)
{
  EXPECT_EQ(300, ClampControlSize(300, 250, 500));
  EXPECT_EQ(250, ClampControlSize(100, 250, 500));
  EXPECT_EQ(500, ClampControlSize(700, 250, 500));
  // Crossed limits: a size above both ends at the maximum, one below both at the minimum.
  EXPECT_EQ(200, ClampControlSize(300, 250, 200));
  EXPECT_EQ(250, ClampControlSize(100, 250, 200));
}
