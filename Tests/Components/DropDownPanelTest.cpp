/*
 * Drives a drop-down panel in a shown window through its setters, resizes and a mouse click, and
 * checks the geometry that follows. The panel is a header strip plus a content widget: collapsing
 * leaves the strip, and opening restores the remembered content size. Expected strip sizes derive
 * from the font's line height, because the strip is one line of text plus a margin on both sides.
 */
#include <QFontMetrics>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "Components/DropDownPanel.h"

namespace
{
  class DropDownPanel : public ::testing::Test
  {
  protected:
    QWidget Window;
    TDropDownPanel* Panel = new TDropDownPanel(&Window);
    // A hide adds 1 and a drop-down adds 10, so one number tells both: 11 means one of each.
    int Events = 0;

    void SetUp() override
    {
      Panel->SetCaption("Options");
      Panel->setGeometry(0, 0, 200, 120);
      Panel->OnHide = [this](QObject* Sender) {
        EXPECT_EQ(Panel, Sender);
        Events += 1;
      };
      Panel->OnDropDown = [this](QObject*) { Events += 10; };
      Window.resize(300, 300);
      Window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    int LineHeight() const
    {
      return QFontMetrics(Panel->font()).height();
    }
  };
}

TEST_F(DropDownPanel, CollapsesToItsHeaderAndOpensToTheHeightItHad)
{
  // The 6 is the default margin of 3 on both sides of the text.
  const int H = LineHeight() + 6;
  EXPECT_EQ(H, Panel->GetHiddenSize());
  EXPECT_EQ(120 - H, Panel->GetUnHiddenSize());
  Panel->SetHidden(true);
  EXPECT_EQ(H, Panel->height());
  EXPECT_FALSE(Panel->GetContent()->isVisible());
  EXPECT_EQ(1, Events);
  Panel->SetHidden(true);
  EXPECT_EQ(1, Events);
  // A click on the strip opens it again.
  QTest::mouseClick(Panel, Qt::LeftButton, Qt::NoModifier, QPoint(50, H / 2));
  EXPECT_FALSE(Panel->GetHidden());
  EXPECT_EQ(120, Panel->height());
  EXPECT_TRUE(Panel->GetContent()->isVisible());
  EXPECT_EQ(QRect(0, H, 200, 120 - H), Panel->GetContent()->geometry());
  EXPECT_EQ(11, Events);
}

TEST_F(DropDownPanel, AnOpenPanelIsNeverShorterThanItsHeaderAndOnePixel)
{
  const int H = Panel->GetHiddenSize();
  Panel->resize(200, 5);
  EXPECT_EQ(H + 1, Panel->height());
  EXPECT_EQ(1, Panel->GetUnHiddenSize());
  Panel->resize(200, 90);
  EXPECT_EQ(90 - H, Panel->GetUnHiddenSize());
  // A collapsed panel keeps to its header.
  Panel->SetHidden(true);
  // The resize to 150 is refused, and the open size is still the one left by the height of 90.
  Panel->resize(200, 150);
  EXPECT_EQ(H, Panel->height());
  EXPECT_EQ(90 - H, Panel->GetUnHiddenSize());
}

TEST_F(DropDownPanel, MarginAndBevelChangeTheHeaderButKeepTheOpenSize)
{
  const int U = Panel->GetUnHiddenSize();
  Panel->SetMargin(5);
  EXPECT_EQ(LineHeight() + 10, Panel->GetHiddenSize());
  EXPECT_EQ(U, Panel->GetUnHiddenSize());
  EXPECT_EQ(LineHeight() + 10 + U, Panel->height());
  // The bevel adds a pixel on either side of the strip, 2 in all, but the text rectangle still
  // starts at the margin and is 200 - 2 * 5 = 190 wide.
  Panel->SetBevel(true);
  EXPECT_EQ(LineHeight() + 12, Panel->GetHiddenSize());
  EXPECT_EQ(LineHeight() + 12 + U, Panel->height());
  EXPECT_EQ(QRect(5, 5, 190, LineHeight()), Panel->GetDrawRect());
}

TEST_F(DropDownPanel, AnEmptyCaptionStillGivesAStripAsHighAsALineOfText)
{
  Panel->SetCaption("");
  EXPECT_EQ(LineHeight() + 6, Panel->GetHiddenSize());
}

TEST_F(DropDownPanel, TheStripAndTheContentFollowDirectionAndHeaderPosition)
{
  const int H = Panel->GetHiddenSize();
  Panel->SetHeaderPosition(hpMoving);
  EXPECT_EQ(QRect(0, 0, 200, 120 - H), Panel->GetContent()->geometry());
  EXPECT_EQ(QRect(3, 120 - H + 3, 194, LineHeight()), Panel->GetDrawRect());

  Panel->SetHeaderPosition(hpStationary);
  Panel->SetDirection(drRight);
  // Opening sideways turns the strip upright, so H is now a width, and the open size has to be
  // read again as a width too.
  const int U = Panel->GetUnHiddenSize();
  EXPECT_EQ(H + U, Panel->width());
  EXPECT_EQ(QRect(H, 0, U, Panel->height()), Panel->GetContent()->geometry());
  EXPECT_EQ(QRect(3, 3, LineHeight(), Panel->height() - 6), Panel->GetDrawRect());
  Panel->SetHidden(true);
  EXPECT_EQ(H, Panel->width());
  EXPECT_EQ(QSize(H, Panel->height()), Panel->sizeHint());
  // Painting in each direction works.
  for (TDirection Direction : {drLeft, drRight, drUp, drDown})
  {
    Panel->SetDirection(Direction);
    EXPECT_FALSE(Panel->grab().isNull());
  }
}

TEST_F(DropDownPanel, AutoSizeFitsTheOpenPanelToItsContent)
{
  QWidget* Child = new QWidget(Panel->GetContent());
  Child->setGeometry(0, 10, 50, 40);
  // A child added to a visible parent stays hidden until it is shown. Its height of 40 counts for
  // the size hint, its top offset of 10 does not.
  Child->show();
  Panel->SetAutoSize(true);
  EXPECT_EQ(Panel->GetHiddenSize() + 40, Panel->sizeHint().height());
  Panel->SetHidden(true);
  EXPECT_EQ(Panel->GetHiddenSize(), Panel->sizeHint().height());
}
