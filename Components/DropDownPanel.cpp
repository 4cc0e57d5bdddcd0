/*
 * Keeps a header strip of length H and an inner content panel of remembered length U in step with
 * the widget's own size. Setters that affect the length go through Resize, which sets the widget
 * to GetAxisLength, tells the layout and calls Realign to place the content; a resize from outside
 * arrives in resizeEvent, which works the other way and derives U from the new length. MResizing
 * separates the two paths. Painting, the cursor and the hints all follow from MHidden, MDirection
 * and the rectangle that GetDrawRect returns.
 */
#include "Components/DropDownPanel.h"

#include <climits>

#include <QBitmap>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include "Components/MouseUtils.h"

namespace
{
  // A cursor with an arrow head pointing the given way.
  QCursor DirectionCursor(TDirection Direction)
  {
    QPixmap Image(16, 16);
    Image.fill(Qt::transparent);
    QPainter Painter(&Image);
    Painter.setPen(Qt::white);
    Painter.setBrush(Qt::black);
    QPolygon Head;
    switch (Direction)
    {
      case drLeft:
        Head << QPoint(1, 8) << QPoint(12, 1) << QPoint(12, 15);
        break;
      case drRight:
        Head << QPoint(14, 8) << QPoint(3, 1) << QPoint(3, 15);
        break;
      case drUp:
        Head << QPoint(8, 1) << QPoint(1, 12) << QPoint(15, 12);
        break;
      case drDown:
        Head << QPoint(8, 14) << QPoint(1, 3) << QPoint(15, 3);
        break;
    }
    Painter.drawPolygon(Head);
    // The hot spot is the middle of the 16 by 16 image, so it stays put when the arrow changes
    // direction.
    return QCursor(Image, 8, 8);
  }

  TDirection Opposite(TDirection Direction)
  {
    switch (Direction)
    {
      case drLeft:
        return drRight;
      case drRight:
        return drLeft;
      case drUp:
        return drDown;
      case drDown:
        break;
    }
    return drUp;
  }
}

TDropDownPanel::TDropDownPanel(QWidget* Parent)
    : QWidget(Parent), MContent(new QWidget(this)), MBevel(false), MDirection(drDown), MHidden(false), MMargin(3),
      MShowArrow(true), MArrowPosition(apRight), MHeaderPosition(hpStationary), MAutoSize(false), MUnHiddenSize(0),
      MResizing(false), MHintState(GetHint().GetDefaultState()), MHintArmed(true)
{
  MHintState.ShowDelay = 200;
  MHintState.HideDelay = 2000;
  // MHintArmed limits the hint to one showing per visit: it is cleared once the hint has been
  // shown, or cancelled with a mouse button down, and set again when the mouse leaves the strip.
  MHintState.OnShown = [this](QObject*) { MHintArmed = false; };
  MHintState.OnCancelled = [this](QObject*) {
    if (IsAnyMouseButtonDown())
      MHintArmed = false;
  };
  MHintState.OnMouseLeftArea = [this](QObject*) { MHintArmed = true; };
  // Without tracking, Qt sends move events only while a button is down, and mouseMoveEvent could
  // not ask for the hint.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The starting direction is drDown, so the height is the length along the axis, and what the
  // strip leaves of it becomes U.
  MUnHiddenSize = std::max(0, height() - GetHiddenSize());
  UpdateCursor();
  Realign();
}

bool TDropDownPanel::IsHorizontalAxis() const
{
  return MDirection == drLeft || MDirection == drRight;
}

// A stationary strip stays at the docked edge, a moving one travels with the edge that opens. For
// drDown the docked edge is the top, so the strip is leading when stationary and at the bottom
// when moving; for drLeft it is the reverse.
bool TDropDownPanel::StripAtLeadingEdge() const
{
  if (MHeaderPosition == hpStationary)
    return MDirection == drRight || MDirection == drDown;
  return MDirection == drLeft || MDirection == drUp;
}

int TDropDownPanel::AlongAxis(const QSize& Size) const
{
  return IsHorizontalAxis() ? Size.width() : Size.height();
}

int TDropDownPanel::GetHiddenSize() const
{
  return fontMetrics().height() + 2 * MMargin + (MBevel ? 2 : 0);
}

int TDropDownPanel::GetAxisLength() const
{
  return GetHiddenSize() + (MHidden ? 0 : MUnHiddenSize);
}

// The span from the nearest edge to the farthest edge of the children that are not hidden, without
// the gap before the first. Children at 5 to 25 and 30 to 50 give 45; no such child gives 0.
int TDropDownPanel::ContentExtent() const
{
  QRect Union(INT_MAX, INT_MAX, 0, 0);
  int Low = INT_MAX;
  int High = 0;
  for (const QObject* Child : MContent->children())
  {
    if (!Child->isWidgetType() || static_cast<const QWidget*>(Child)->isHidden())
      continue;
    const QRect Bounds = static_cast<const QWidget*>(Child)->geometry();
    Low = std::min(Low, IsHorizontalAxis() ? Bounds.left() : Bounds.top());
    High = std::max(High, IsHorizontalAxis() ? Bounds.left() + Bounds.width() : Bounds.top() + Bounds.height());
  }
  return Low == INT_MAX ? 0 : std::max(0, High - Low);
}

QSize TDropDownPanel::sizeHint() const
{
  int Along = GetAxisLength();
  // Only the hint uses the measured extent. Once a layout grants that length, resizeEvent stores
  // the extent as U.
  if (MAutoSize && !MHidden)
    Along = GetHiddenSize() + ContentExtent();
  const QSize Own = size();
  return IsHorizontalAxis() ? QSize(Along, Own.height()) : QSize(Own.width(), Along);
}

void TDropDownPanel::Resize()
{
  // While the flag is set, resizeEvent returns early and does not derive U from this length. So an
  // open panel with U = 0 may be exactly H long here, where resizeEvent would insist on H + 1.
  MResizing = true;
  const int Along = GetAxisLength();
  if (IsHorizontalAxis())
    resize(Along, height());
  else
    resize(width(), Along);
  MResizing = false;
  // The size policy along the axis is Fixed, so the layout has to be told that the hint has
  // changed.
  updateGeometry();
  Realign();
}

// The content keeps its full length U even while the panel is collapsed, so its children are not
// squeezed to nothing and laid out again at each toggle.
void TDropDownPanel::Realign()
{
  const int H = GetHiddenSize();
  const bool Horizontal = IsHorizontalAxis();
  const int Offset = StripAtLeadingEdge() ? H : 0;
  if (Horizontal)
    MContent->setGeometry(Offset, 0, MUnHiddenSize, height());
  else
    MContent->setGeometry(0, Offset, width(), MUnHiddenSize);
  update();
}

void TDropDownPanel::resizeEvent(QResizeEvent* Event)
{
  QWidget::resizeEvent(Event);
  if (MResizing)
    return;
  const int H = GetHiddenSize();
  const int Along = AlongAxis(size());
  int Wanted = Along;
  // A collapsed panel goes back to H whatever size it is given, and U is left alone so that Open
  // can restore it.
  if (MHidden)
    Wanted = H;
  else
  {
    // An open panel keeps at least one pixel of content. With H = 22, a resize to 122 makes U 100,
    // while a resize to 10 is raised to 23 and makes U 1.
    Wanted = std::max(Along, H + 1);
    MUnHiddenSize = Wanted - H;
  }
  if (Wanted != Along)
  {
    // The correction would otherwise enter this method again; Realign below runs once for the
    // final size.
    MResizing = true;
    if (IsHorizontalAxis())
      resize(Wanted, height());
    else
      resize(width(), Wanted);
    MResizing = false;
  }
  Realign();
}

void TDropDownPanel::Collapse()
{
  if (MHidden)
    return;
  // Must be set before Resize, since GetAxisLength reads it. U is not touched, which is how Open
  // finds the old length again.
  MHidden = true;
  MContent->hide();
  Resize();
  UpdateCursor();
  // Called last, so the handler sees the panel in its new state. The early return above means that
  // no event is raised when nothing changes.
  if (OnHide)
    OnHide(this);
}

void TDropDownPanel::Open()
{
  if (!MHidden)
    return;
  MHidden = false;
  Resize();
  // Shown only after the panel has grown, so the content has its room when it appears.
  MContent->show();
  UpdateCursor();
  if (OnDropDown)
    OnDropDown(this);
}

void TDropDownPanel::UpdateCursor()
{
  setCursor(DirectionCursor(MHidden ? MDirection : Opposite(MDirection)));
}

// The strip without its margins and bevel, one line of text thick. The bevel lies at the edge
// towards which the panel opens, so only drLeft and drUp have to shift the start by its 2 pixels.
// A strip at the far edge is moved past the content while the panel is open.
QRect TDropDownPanel::GetDrawRect() const
{
  const int H = GetHiddenSize();
  const int b = MBevel ? 2 : 0;
  const int T = H - 2 * MMargin - b;
  const bool StripAtFarEdge = !StripAtLeadingEdge();
  int Left;
  int Top;
  int Right;
  int Bottom;
  if (IsHorizontalAxis())
  {
    Top = MMargin;
    Bottom = height() - MMargin;
    Left = MMargin + (MDirection == drLeft ? b : 0);
    if (!MHidden && StripAtFarEdge)
      Left += MUnHiddenSize;
    Right = Left + T;
  }
  else
  {
    Left = MMargin;
    Right = width() - MMargin;
    Top = MMargin + (MDirection == drUp ? b : 0);
    if (!MHidden && StripAtFarEdge)
      Top += MUnHiddenSize;
    Bottom = Top + T;
  }
  // The corners of a QRect are inclusive, hence the 1 taken off the far ones.
  return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1));
}

// Draws the arrow at one end of Room and cuts that end off, so the caption drawn afterwards cannot
// run into it. The sizes come from the text height T: with T = 16, q is 4 and the gap g is 6, so
// the head is 8 by 4 and gap, head and gap fill the 16 pixels across the strip.
void TDropDownPanel::DrawArrow(QPainter& Painter, QRect& Room) const
{
  const int T = GetHiddenSize() - 2 * MMargin - (MBevel ? 2 : 0);
  const int q = T / 4;
  const int g = (T - q) / 2;
  QRect Box;
  if (IsHorizontalAxis())
  {
    // Left and right are meant along the turned caption. It reads downward for drLeft, so its left
    // end is at the top; for drRight it reads upward and its right end is at the top.
    const bool AtTop = (MDirection == drLeft && MArrowPosition == apLeft) || (MDirection == drRight && MArrowPosition == apRight);
    if (AtTop)
    {
      Box = QRect(Room.left() + g, Room.top() + g, q, 2 * q);
      Room.setTop(Box.top() + Box.height() + g);
    }
    else
    {
      Box = QRect(Room.left() + g, Room.top() + Room.height() - g - 2 * q, q, 2 * q);
      Room.setBottom(Box.top() - g - 1);
    }
  }
  else if (MArrowPosition == apLeft)
  {
    Box = QRect(Room.left() + g, Room.top() + g, 2 * q, q);
    Room.setLeft(Box.left() + Box.width() + g);
  }
  else
  {
    Box = QRect(Room.left() + Room.width() - g - 2 * q, Room.top() + g, 2 * q, q);
    Room.setRight(Box.left() - g - 1);
  }
  // The same choice as in UpdateCursor, so the drawn arrow and the cursor agree.
  const TDirection Points = MHidden ? MDirection : Opposite(MDirection);
  const int MidX = Box.left() + Box.width() / 2;
  const int MidY = Box.top() + Box.height() / 2;
  const int Right = Box.left() + Box.width();
  const int Bottom = Box.top() + Box.height();
  QPolygon Head;
  switch (Points)
  {
    case drLeft:
      Head << QPoint(Right, Box.top()) << QPoint(Right, Bottom) << QPoint(Box.left(), MidY);
      break;
    case drRight:
      Head << QPoint(Box.left(), Box.top()) << QPoint(Box.left(), Bottom) << QPoint(Right, MidY);
      break;
    case drUp:
      Head << QPoint(Box.left(), Bottom) << QPoint(Right, Bottom) << QPoint(MidX, Box.top());
      break;
    case drDown:
      Head << QPoint(Box.left(), Box.top()) << QPoint(Right, Box.top()) << QPoint(MidX, Bottom);
      break;
  }
  Painter.setPen(palette().color(QPalette::WindowText));
  Painter.setBrush(palette().color(QPalette::WindowText));
  Painter.drawPolygon(Head);
}

void TDropDownPanel::paintEvent(QPaintEvent*)
{
  QPainter Painter(this);
  const int H = GetHiddenSize();
  // The two lines lie side by side at the edge towards which the panel opens, and only while it is
  // collapsed.
  if (MBevel && MHidden)
  {
    const QColor Lines[] = {Qt::gray, Qt::white};
    for (int i = 0; i < 2; ++i)
    {
      Painter.setPen(Lines[i]);
      switch (MDirection)
      {
        case drLeft:
          Painter.drawLine(i, 0, i, height() - 1);
          break;
        case drRight:
          Painter.drawLine(H - 2 + i, 0, H - 2 + i, height() - 1);
          break;
        case drUp:
          Painter.drawLine(0, i, width() - 1, i);
          break;
        case drDown:
          Painter.drawLine(0, H - 2 + i, width() - 1, H - 2 + i);
          break;
      }
    }
  }
  QRect Room = GetDrawRect();
  if (MShowArrow)
    DrawArrow(Painter, Room);
  Painter.setPen(palette().color(QPalette::WindowText));
  // Set before the painter is turned, because Room is in the widget's unturned coordinates.
  Painter.setClipRect(Room);
  const QString Caption = QString::fromStdString(MCaption);
  if (MDirection == drLeft || MDirection == drRight)
  {
    // The caption reads downward for drLeft and upward for drRight.
    Painter.translate(MDirection == drLeft ? Room.right() + 1 : Room.left(), MDirection == drLeft ? Room.top() : Room.bottom() + 1);
    Painter.rotate(MDirection == drLeft ? 90 : -90);
    // After the turn the text runs along the strip, so width and height change places.
    Painter.drawText(QRect(0, 0, Room.height(), Room.width()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Caption);
  }
  else
    Painter.drawText(Room, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Caption);
}

void TDropDownPanel::mousePressEvent(QMouseEvent* Event)
{
  GetHint().HideHint();
  if (Event->button() == Qt::LeftButton)
    SetHidden(!MHidden);
  QWidget::mousePressEvent(Event);
}

void TDropDownPanel::mouseMoveEvent(QMouseEvent* Event)
{
  QWidget::mouseMoveEvent(Event);
  if (!MHintArmed)
    return;
  const QRect Strip = GetDrawRect();
  // The hint's area is in screen coordinates, as is the cursor position that leaveEvent compares.
  MHintState.CursorArea = QRect(mapToGlobal(Strip.topLeft()), Strip.size());
  THint& Hint = GetHint();
  Hint.HideHint();
  Hint.ShowHint(MHidden ? ShowHintText : HideHintText, MHintState);
}

void TDropDownPanel::leaveEvent(QEvent* Event)
{
  QWidget::leaveEvent(Event);
  const QRect Strip = GetDrawRect();
  // A leave event that comes while the pointer is still over the strip does not arm the hint
  // again.
  if (!QRect(mapToGlobal(Strip.topLeft()), Strip.size()).contains(QCursor::pos()))
    MHintArmed = true;
}

void TDropDownPanel::changeEvent(QEvent* Event)
{
  QWidget::changeEvent(Event);
  // H is measured from the font, so a new font changes the panel's length.
  if (Event->type() == QEvent::FontChange && parentWidget() != nullptr)
    Resize();
}

bool TDropDownPanel::GetBevel() const
{
  return MBevel;
}

void TDropDownPanel::SetBevel(bool Value)
{
  if (Value == MBevel)
    return;
  MBevel = Value;
  Resize();
}

TDirection TDropDownPanel::GetDirection() const
{
  return MDirection;
}

void TDropDownPanel::SetDirection(TDirection Value)
{
  if (Value == MDirection)
    return;
  MDirection = Value;
  // The fixed policy has to follow the axis, or the layout would stretch the panel along its
  // opening direction.
  setSizePolicy(IsHorizontalAxis() ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                IsHorizontalAxis() ? QSizePolicy::Preferred : QSizePolicy::Fixed);
  UpdateCursor();
  // Only the length along the new axis is set; the other side stays. With H = 22 and U = 100, a
  // panel 200 wide and 122 high turned to drLeft becomes 122 by 122.
  Resize();
}

bool TDropDownPanel::GetHidden() const
{
  return MHidden;
}

void TDropDownPanel::SetHidden(bool Value)
{
  if (Value)
    Collapse();
  else
    Open();
}

int TDropDownPanel::GetMargin() const
{
  return MMargin;
}

void TDropDownPanel::SetMargin(int Value)
{
  Value = std::clamp(Value, 0, 255);
  if (Value == MMargin)
    return;
  MMargin = Value;
  Resize();
}

bool TDropDownPanel::GetShowArrow() const
{
  return MShowArrow;
}

void TDropDownPanel::SetShowArrow(bool Value)
{
  if (Value == MShowArrow)
    return;
  MShowArrow = Value;
  update();
}

TArrowPosition TDropDownPanel::GetArrowPosition() const
{
  return MArrowPosition;
}

void TDropDownPanel::SetArrowPosition(TArrowPosition Value)
{
  if (Value == MArrowPosition)
    return;
  MArrowPosition = Value;
  update();
}

THeaderPosition TDropDownPanel::GetHeaderPosition() const
{
  return MHeaderPosition;
}

void TDropDownPanel::SetHeaderPosition(THeaderPosition Value)
{
  if (Value == MHeaderPosition)
    return;
  MHeaderPosition = Value;
  // The strip changes ends but no length changes, so placing the content again is enough.
  Realign();
}

const std::string& TDropDownPanel::GetCaption() const
{
  return MCaption;
}

void TDropDownPanel::SetCaption(const std::string& Value)
{
  MCaption = Value;
  // The caption does not affect H; Resize serves here to repaint, through Realign.
  Resize();
}

bool TDropDownPanel::GetAutoSize() const
{
  return MAutoSize;
}

void TDropDownPanel::SetAutoSize(bool Value)
{
  MAutoSize = Value;
  updateGeometry();
}

int TDropDownPanel::GetUnHiddenSize() const
{
  return MUnHiddenSize;
}

void TDropDownPanel::SetUnHiddenSize(int Value)
{
  MUnHiddenSize = std::max(0, Value);
  Resize();
}

QWidget* TDropDownPanel::GetContent() const
{
  return MContent;
}
