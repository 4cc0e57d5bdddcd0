/*
 * Checks the sizer widgets and the splitter aligner in real windows. The sizers place their
 * children along one axis by fixed sizes and units and stretch them across the other, and do so
 * again when a child's units or visibility or the sizer's own size changes. The aligner keeps both
 * splitter panes at a minimum width when the window is resized. Geometry is read right after each
 * change, so the layout must be done at once and not on a later event.
 */
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include "Components/EqualSizers.h"
#include "Components/Splitter.h"
#include "Components/SplitterAligner.h"

namespace
{
  QRect Bounds(const QWidget* Widget)
  {
    return Widget->geometry();
  }
}

TEST(EqualSizers, TheMessagePageSharesTheHeightBetweenItsFourTextBoxes)
{
  TVerticalEqualSizer Sizer;
  TFixedHeightPanel* Title = new TFixedHeightPanel(&Sizer);
  Title->resize(10, 79);
  TRelativeSizePanel* Source = new TRelativeSizePanel(&Sizer);
  TRelativeSizePanel* Translation = new TRelativeSizePanel(&Sizer);
  TFixedHeightPanel* Status = new TFixedHeightPanel(&Sizer);
  Status->resize(10, 40);
  TRelativeSizePanel* Note = new TRelativeSizePanel(&Sizer);
  TRelativeSizePanel* Comment = new TRelativeSizePanel(&Sizer);
  Sizer.resize(478, 600);
  Sizer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Sizer));
  EXPECT_EQ(QRect(0, 0, 478, 79), Bounds(Title));
  // The fixed panels take 79 + 40 = 119 of the 600, leaving 481 for four units: 120 each, and 121
  // for the last.
  EXPECT_EQ(QRect(0, 79, 478, 120), Bounds(Source));
  EXPECT_EQ(QRect(0, 199, 478, 120), Bounds(Translation));
  EXPECT_EQ(QRect(0, 319, 478, 40), Bounds(Status));
  EXPECT_EQ(QRect(0, 359, 478, 120), Bounds(Note));
  EXPECT_EQ(QRect(0, 479, 478, 121), Bounds(Comment));
  EXPECT_EQ(4, Sizer.GetUnitCount());

  // A relative size counts at once; a hidden child is left where it is.
  // Five units share 481 pixels: 96 each, and the last takes the 97 left.
  Note->SetRelativeSize(2);
  EXPECT_EQ(QRect(0, 175, 478, 96), Bounds(Translation));
  EXPECT_EQ(QRect(0, 311, 478, 192), Bounds(Note));
  EXPECT_EQ(QRect(0, 503, 478, 97), Bounds(Comment));
  Comment->hide();
  // With Comment hidden the units are 1 + 1 + 2 = 4, so one unit is 120 again, and Note, now the
  // last, takes 481 - 240 = 241.
  EXPECT_EQ(QRect(0, 79, 478, 120), Bounds(Source));
  EXPECT_EQ(QRect(0, 359, 478, 241), Bounds(Note));
  EXPECT_EQ(QRect(0, 503, 478, 97), Bounds(Comment));
  Sizer.resize(300, 719);
  EXPECT_EQ(QRect(0, 79, 300, 150), Bounds(Source));
  EXPECT_EQ(QRect(0, 419, 300, 300), Bounds(Note));
}

TEST(EqualSizers, AHandlerMayDeclareAChildFixedAndTheHorizontalSizerWorksAcross)
{
  THorizontalEqualSizer Sizer;
  TFixedWidthPanel* Fixed = new TFixedWidthPanel(&Sizer);
  Fixed->resize(100, 10);
  QWidget* Declared = new QWidget(&Sizer);
  Declared->resize(50, 10);
  QWidget* Plain = new QWidget(&Sizer);
  Sizer.OnCanChangeWidth = [&](TEqualSizer* Sender, QWidget* Control, bool& CanChangeSize) {
    EXPECT_EQ(&Sizer, Sender);
    EXPECT_TRUE(CanChangeSize);
    // The flag arrives as true, and clearing it makes Declared keep its 50 pixels, so Plain gets
    // 400 - 100 - 50 = 250.
    CanChangeSize = Control != Declared;
  };
  Sizer.resize(400, 30);
  Sizer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Sizer));
  EXPECT_EQ(QRect(0, 0, 100, 30), Bounds(Fixed));
  EXPECT_EQ(QRect(100, 0, 50, 30), Bounds(Declared));
  EXPECT_EQ(QRect(150, 0, 250, 30), Bounds(Plain));
  EXPECT_FALSE(Sizer.CanChangeSize(Fixed));
  EXPECT_TRUE(Sizer.CanChangeSize(Plain));
}

TEST(EqualSizers, ASizerNoLargerThanItsNumberOfChildrenLaysNothingOut)
{
  TVerticalEqualSizer Sizer;
  QWidget* First = new QWidget(&Sizer);
  QWidget* Second = new QWidget(&Sizer);
  Second->hide();
  First->setGeometry(5, 5, 7, 7);
  // The hidden child counts too: a height of 2 does not exceed two children, so First stays put
  // until the height is 3.
  Sizer.resize(100, 2);
  Sizer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Sizer));
  EXPECT_EQ(QRect(5, 5, 7, 7), Bounds(First));
  Sizer.resize(100, 3);
  EXPECT_EQ(QRect(0, 0, 100, 3), Bounds(First));
}

TEST(SplitterAligner, ShrinkingTheWindowNarrowsTheTreePaneToKeepTheEditorAtItsMinimum)
{
  TSplitterAligner Aligner;
  TSplitter* Splitter = new TSplitter(Qt::Horizontal);
  Splitter->SetMinSize(250);
  Splitter->setChildrenCollapsible(false);
  QWidget* Tree = new QWidget();
  QWidget* Editor = new QWidget();
  // Widget minimums of 1 let setSizes bring the tree pane down to 100 further on; the limit of 250
  // is the splitter's own figure, which the aligner applies.
  Tree->setMinimumWidth(1);
  Editor->setMinimumWidth(1);
  Splitter->addWidget(Tree);
  Splitter->addWidget(Editor);
  Splitter->setStretchFactor(1, 1);
  QHBoxLayout* Layout = new QHBoxLayout(&Aligner);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(Splitter);
  int Resized = 0;
  Aligner.OnResize = [&](QObject*) { ++Resized; };
  Aligner.resize(800, 400);
  Aligner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Aligner));
  Splitter->SetControlSize(Tree, 300);
  ASSERT_EQ(300, Tree->width());

  // Room for both: nothing changes.
  const int Handle = Splitter->handleWidth();
  Aligner.resize(300 + Handle + 250, 400);
  EXPECT_EQ(300, Tree->width());
  EXPECT_EQ(250, Editor->width());

  // A width of 520 cannot hold 300, the handle and 250, so the tree pane gives way.
  Aligner.resize(520, 400);
  EXPECT_EQ(520 - Handle - 250, Tree->width());
  EXPECT_EQ(250, Editor->width());
  EXPECT_GE(Resized, 1);

  // Growing again leaves a pane within its limits alone.
  Aligner.resize(900, 400);
  EXPECT_EQ(520 - Handle - 250, Tree->width());

  // A pane below the minimum is raised to it.
  Splitter->setSizes({100, 900 - Handle - 100});
  // The one extra pixel is there to cause the resize on which the aligner acts.
  Aligner.resize(901, 400);
  EXPECT_EQ(250, Tree->width());
}
