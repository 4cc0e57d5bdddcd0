/*
 * Tests whether the cursor is over a given control and which mouse buttons are down. The fixture
 * lays two panels side by side in a window, with a label in the left one, and moves the real
 * cursor to points given in a widget's own coordinates.
 */
#include <QCursor>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "Components/MouseUtils.h"

namespace
{
  class MouseUtils : public ::testing::Test
  {
  protected:
    QWidget Window;
    // The window owns these widgets as their Qt ancestor, so it must be declared before them and
    // nothing deletes them by hand.
    QWidget* Panel = new QWidget(&Window);
    QLabel* Label = new QLabel("Project Content:", Panel);
    QWidget* Other = new QWidget(&Window);

    void SetUp() override
    {
      Window.setGeometry(100, 100, 300, 200);
      Panel->setGeometry(0, 0, 150, 200);
      Label->setGeometry(10, 10, 100, 20);
      Other->setGeometry(150, 0, 150, 200);
      Window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    void Point(const QWidget* Widget, int x, int y)
    {
      QCursor::setPos(Widget->mapToGlobal(QPoint(x, y)));
    }
  };
}

TEST_F(MouseUtils, TheCursorIsOverAControlInsideItsRectangleButNotOnItsRightOrBottomEdge)
{
  // The panel is 150 by 200, so (149, 199) is its last pixel; x = 150 below already belongs to the
  // neighbour.
  Point(Panel, 149, 199);
  EXPECT_TRUE(MouseOver(Panel));
  EXPECT_TRUE(MouseOver(&Window));
  EXPECT_FALSE(MouseOver(Other));
  Point(Panel, 150, 50);
  EXPECT_FALSE(MouseOver(Panel));
  EXPECT_TRUE(MouseOver(Other));
  // The label is 20 high, so y = 20 is the first row beneath it.
  Point(Label, 50, 20);
  EXPECT_FALSE(MouseOver(Label));
  EXPECT_TRUE(MouseOver(Panel));
}

TEST_F(MouseUtils, ALabelUnderTheCursorIsFoundAndSoAreItsParents)
{
  Point(Label, 5, 5);
  EXPECT_TRUE(MouseOver(Label));
  EXPECT_TRUE(MouseOver(Panel));
  EXPECT_FALSE(MouseOver(Other));
  // A control that is neither under the cursor, nor above it, nor its child.
  QWidget Elsewhere;
  EXPECT_FALSE(MouseOver(&Elsewhere));
}

TEST_F(MouseUtils, NoButtonIsDownUntilOneIsPressedInTheProgram)
{
  EXPECT_FALSE(IsMouseButtonsSwaped());
  EXPECT_FALSE(IsLeftMouseButtonDown());
  EXPECT_FALSE(IsRightMouseButtonDown());
  EXPECT_FALSE(IsMiddleMouseButtonDown());
  EXPECT_FALSE(IsAnyMouseButtonDown());
  // QTest moves no hardware button, so the answer has to come from the button state that Qt keeps
  // from its events.
  QTest::mousePress(Panel, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_TRUE(IsRightMouseButtonDown());
  EXPECT_FALSE(IsLeftMouseButtonDown());
  EXPECT_TRUE(IsAnyMouseButtonDown());
  QTest::mouseRelease(Panel, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  EXPECT_FALSE(IsAnyMouseButtonDown());
}
