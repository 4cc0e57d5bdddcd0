/*
 * Extends a tab widget with a tab bar that can be hidden or painted by hand. The setters store
 * flags, and Arrange turns them into document mode and tab bar visibility. The inner tab bar reads
 * the owner's flags when it paints and writes the pressed tab into the owner from its mouse
 * events.
 */
#include "Components/PageControlEx.h"

#include <QBrush>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "Components/MouseUtils.h"
#include "Components/TabDrawing.h"

// The row of tabs: it notes the tab pressed and draws the tabs itself for an owner-drawn page
// control.
class TPageControlEx::TTabBar : public QTabBar
{
public:
  // Runs while the owner is still being constructed, its flags not yet set, so it only stores the
  // pointer.
  explicit TTabBar(TPageControlEx* Owner) : QTabBar(Owner), MOwner(Owner)
  {
  }

protected:
  void mousePressEvent(QMouseEvent* Event) override
  {
    // Noted before the base class handles the press, because that can switch the page and run
    // handlers that read GetPressedTab; off the tabs it is -1.
    MOwner->MPressedTab = tabAt(Event->position().toPoint());
    QTabBar::mousePressEvent(Event);
    update();
  }

  void mouseReleaseEvent(QMouseEvent* Event) override
  {
    MOwner->MPressedTab = -1;
    QTabBar::mouseReleaseEvent(Event);
    update();
  }

  void mouseMoveEvent(QMouseEvent* Event) override
  {
    QTabBar::mouseMoveEvent(Event);
    // The pressed look follows the cursor onto and off the tab.
    if (MOwner->MPressedTab >= 0)
      update();
  }

  void paintEvent(QPaintEvent* Event) override
  {
    if (!MOwner->MOwnerDraw)
    {
      QTabBar::paintEvent(Event);
      return;
    }
    QPainter Painter(this);
    const QColor Face = palette().color(QPalette::Button);
    const QColor Highlight = palette().color(QPalette::Light);
    // A two-by-two tile with the two colours on opposite diagonals; as a brush it repeats into a
    // checkerboard.
    QImage Pattern(2, 2, QImage::Format_RGB32);
    Pattern.setPixelColor(0, 0, Face);
    Pattern.setPixelColor(1, 1, Face);
    Pattern.setPixelColor(0, 1, Highlight);
    Pattern.setPixelColor(1, 0, Highlight);
    const int UnderCursor = tabAt(mapFromGlobal(QCursor::pos()));
    for (int i = 0; i < count(); ++i)
    {
      const QRect Tab = tabRect(i);
      // Dragging off the tab drops the pressed look but keeps MPressedTab, so coming back restores
      // it.
      const bool Pressed = IsLeftMouseButtonDown() && MOwner->MPressedTab == i && UnderCursor == i;
      // Right and bottom are passed as one past the tab, where QRect::right() would give the last
      // pixel: a tab at 10, 50 wide, gives 10 and 60.
      const TabDrawing::TTabParts Parts =
        TabDrawing::LayOutTab(TabDrawing::TRect{Tab.left(), Tab.top(), Tab.left() + Tab.width(), Tab.top() + Tab.height()},
                              i == currentIndex(), Pressed, MOwner->HasIndicator(i));
      Painter.fillRect(Tab, Parts.Checkered ? QBrush(Pattern) : QBrush(Face));
      if (Parts.HasIndicator)
      {
        Painter.setPen(QColor(0, 128, 0));
        Painter.setBrush(QColor(0, 128, 0));
        const TabDrawing::TRect& Dot = Parts.Indicator;
        // The outline adds one pixel to each dimension: a dot from 10 to 18 is drawn 7 wide and
        // covers 10 to 17.
        Painter.drawEllipse(QRect(Dot.Left, Dot.Top, Dot.Right - Dot.Left - 1, Dot.Bottom - Dot.Top - 1));
        Painter.setBrush(Qt::NoBrush);
      }
      Painter.setPen(palette().color(QPalette::ButtonText));
      const TabDrawing::TRect& Caption = Parts.Caption;
      Painter.drawText(QRect(Caption.Left, Caption.Top, Caption.Right - Caption.Left, Caption.Bottom - Caption.Top),
                       Qt::AlignCenter | Qt::TextSingleLine, tabText(i));
    }
  }

private:
  TPageControlEx* MOwner;
};

TPageControlEx::TPageControlEx(QWidget* Parent)
    : QTabWidget(Parent), MTabBar(new TTabBar(this)), MTabsVisible(true), MBorderVisible(false), MOwnerDraw(false),
      MPressedTab(-1)
{
  setTabBar(MTabBar);
  Arrange();
}

bool TPageControlEx::GetTabsVisible() const
{
  return MTabsVisible;
}

void TPageControlEx::SetTabsVisible(bool Value)
{
  if (Value == MTabsVisible)
    return;
  MTabsVisible = Value;
  // Arrange shows the tab bar while the border is on, so the border must go too; showing the tabs
  // later does not bring it back.
  if (!Value)
    MBorderVisible = false;
  Arrange();
}

bool TPageControlEx::GetBorderVisible() const
{
  return MBorderVisible;
}

void TPageControlEx::SetBorderVisible(bool Value)
{
  if (Value == MBorderVisible)
    return;
  MBorderVisible = Value;
  Arrange();
}

bool TPageControlEx::GetOwnerDraw() const
{
  return MOwnerDraw;
}

void TPageControlEx::SetOwnerDraw(bool Value)
{
  MOwnerDraw = Value;
  MTabBar->update();
}

// The owner-drawn tab bar asks this for each tab at every paint, so a changed answer shows only
// after a repaint.
bool TPageControlEx::HasIndicator(int TabIndex)
{
  bool Answer = false;
  if (OnHasIndicator)
    OnHasIndicator(this, TabIndex, Answer);
  return Answer;
}

int TPageControlEx::GetPressedTab() const
{
  return MPressedTab;
}

void TPageControlEx::Arrange()
{
  // Document mode draws no frame around the pages, so a page fills the control; the hidden tab
  // bar then takes no room either.
  setDocumentMode(!MBorderVisible);
  MTabBar->setVisible(MTabsVisible || MBorderVisible);
}
