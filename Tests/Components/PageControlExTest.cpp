/*
 * Tests a tab control that can hide its tabs and its border, mark tabs with an indicator and draw
 * them itself. The fixture shows three pages and measures the current one in the control's
 * coordinates, which tells how much room the tabs and the border take. The last test needs no
 * widget: it feeds rectangles to the layout function behind the drawing and compares the parts it
 * returns.
 */
#include <QTest>

#include <gtest/gtest.h>

#include "Components/PageControlEx.h"
#include "Components/TabDrawing.h"

namespace
{
  class PageControlEx : public ::testing::Test
  {
  protected:
    TPageControlEx Pages;

    void SetUp() override
    {
      for (const char* Name : {"FormTab", "ComponentTab", "TextTab"})
      {
        // Made without a parent; addTab hands the page to the control, which then owns it.
        QWidget* Page = new QWidget();
        Page->setObjectName(Name);
        Pages.addTab(Page, Name);
      }
      Pages.resize(400, 300);
      Pages.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&Pages));
    }

    QRect PageArea() const
    {
      const QWidget* Page = Pages.currentWidget();
      return QRect(Page->mapTo(&Pages, QPoint(0, 0)), Page->size());
    }
  };
}

TEST_F(PageControlEx, WithoutTabsEveryPageFillsTheWholeControl)
{
  Pages.SetTabsVisible(false);
  // Lets pending layout work finish, since the page's geometry is measured next.
  QApplication::processEvents();
  EXPECT_FALSE(Pages.tabBar()->isVisible());
  EXPECT_EQ(Pages.rect(), PageArea());
  Pages.setCurrentIndex(2);
  QApplication::processEvents();
  EXPECT_EQ("TextTab", Pages.currentWidget()->objectName());
  EXPECT_EQ(Pages.rect(), PageArea());
}

// The rule is that a border needs tabs. Hiding the tabs therefore drops the border, and showing
// the border shows the tabs. Showing the tabs again does not bring back a border that was dropped.
TEST_F(PageControlEx, HidingTheTabsHidesTheBorderAndTheBorderBringsTheTabsBack)
{
  EXPECT_TRUE(Pages.GetTabsVisible());
  EXPECT_FALSE(Pages.GetBorderVisible());
  Pages.SetBorderVisible(true);
  Pages.SetTabsVisible(false);
  EXPECT_FALSE(Pages.GetBorderVisible());
  Pages.SetTabsVisible(true);
  EXPECT_FALSE(Pages.GetBorderVisible());
  EXPECT_TRUE(Pages.tabBar()->isVisible());

  Pages.SetTabsVisible(false);
  Pages.SetBorderVisible(true);
  EXPECT_FALSE(Pages.GetTabsVisible());
  EXPECT_TRUE(Pages.tabBar()->isVisible());
}

TEST_F(PageControlEx, WithTabsButNoBorderThePageReachesTheEdgesBelowTheTabs)
{
  QApplication::processEvents();
  const QRect Area = PageArea();
  EXPECT_EQ(0, Area.left());
  // QRect::right() is left + width - 1, hence the added one here and for the bottom.
  EXPECT_EQ(Pages.width(), Area.right() + 1);
  EXPECT_EQ(Pages.height(), Area.bottom() + 1);
  // The page may overlap the tab bar by up to 4 pixels.
  EXPECT_GE(Area.top(), Pages.tabBar()->height() - 4);
}

TEST_F(PageControlEx, TheIndicatorIsTheHandlersAnswer)
{
  EXPECT_FALSE(Pages.HasIndicator(1));
  Pages.OnHasIndicator = [this](TPageControlEx* Sender, int TabIndex, bool& HasIndicator) {
    EXPECT_EQ(&Pages, Sender);
    // The handler is given false, so one that does not touch the argument means no indicator.
    EXPECT_FALSE(HasIndicator);
    HasIndicator = TabIndex == 1;
  };
  EXPECT_FALSE(Pages.HasIndicator(0));
  EXPECT_TRUE(Pages.HasIndicator(1));
}

TEST_F(PageControlEx, NotesTheTabPressedUntilTheButtonIsReleased)
{
  Pages.SetOwnerDraw(true);
  const QPoint OnSecond = Pages.tabBar()->tabRect(1).center();
  EXPECT_EQ(-1, Pages.GetPressedTab());
  QTest::mousePress(Pages.tabBar(), Qt::LeftButton, Qt::NoModifier, OnSecond);
  EXPECT_EQ(1, Pages.GetPressedTab());
  // The page changes on the press already, not on the release; -1 stands for no pressed tab.
  EXPECT_EQ(1, Pages.currentIndex());
  QTest::mouseRelease(Pages.tabBar(), Qt::LeftButton, Qt::NoModifier, OnSecond);
  EXPECT_EQ(-1, Pages.GetPressedTab());
  // Owner-drawn tabs paint without trouble.
  EXPECT_FALSE(Pages.tabBar()->grab().isNull());
}

TEST(TabDrawing, PlacesTheDotAndTheCaptionAndShiftsActiveAndPressedTabs)
{
  using TabDrawing::TRect;
  const TRect Tab{10, 0, 90, 20};
  struct TCase
  {
    bool Active;
    bool Pressed;
    bool Indicator;
    TRect Dot;
    TRect Caption;
  };
  // An active or a pressed tab moves its left and top by 2, while right and bottom stay. The dot
  // is 7 wide, begins 2 inside the content and 6 above its middle, and the caption follows 2 after
  // it: 10 + 2 + 7 + 2 = 21. The caption's top lies 1 above the content's.
  const TCase Cases[] = {
    {false, false, false, {0, 0, 0, 0}, {10, -1, 90, 20}},
    {true, false, false, {0, 0, 0, 0}, {12, 1, 90, 20}},
    {false, true, false, {0, 0, 0, 0}, {12, 1, 90, 20}},
    // Middle of 0..20 is 10: the dot's box runs from 4 to 11, and the caption is centred right
    // of the dot.
    {false, false, true, {12, 4, 19, 11}, {21, -1, 90, 20}},
    // Content from 2..20: the middle is 2 + 18 / 2 = 11.
    {true, false, true, {14, 5, 21, 12}, {23, 1, 90, 20}},
  };
  for (const TCase& Case : Cases)
  {
    const TabDrawing::TTabParts Parts = TabDrawing::LayOutTab(Tab, Case.Active, Case.Pressed, Case.Indicator);
    EXPECT_EQ(Case.Active, Parts.Checkered);
    EXPECT_EQ(Case.Indicator, Parts.HasIndicator);
    // Without an indicator the dot's rectangle is not checked, so the zeros in the table are mere
    // fillers.
    if (Case.Indicator)
    {
      EXPECT_TRUE(Case.Dot == Parts.Indicator) << Parts.Indicator.Left << "," << Parts.Indicator.Top;
    }
    EXPECT_TRUE(Case.Caption == Parts.Caption) << Parts.Caption.Left << "," << Parts.Caption.Top;
  }
  // The middle of an odd height is truncated: 21 / 2 = 10.
  EXPECT_EQ(4, TabDrawing::LayOutTab(TRect{0, 0, 50, 21}, false, false, true).Indicator.Top);
}
