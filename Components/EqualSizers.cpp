/*
 * Stacks the child widgets of a frame along one axis and stretches them across the other. Resizes
 * of the sizer, child events and changes seen by the event filter all lead to AlignControls, which
 * checks the room and calls MakeLayout of the derived class; that picks the axis for
 * MakeLayoutAlong. There the widgets are turned into plain numbers for EqualSizerLayout and the
 * places are applied back. The derived classes also decide, through CanChangeSize, which children
 * keep their size.
 */
#include "Components/EqualSizers.h"

#include <vector>

#include <QChildEvent>
#include <QEvent>

#include "Components/EqualSizerLayout.h"

TFixedHeightPanel::TFixedHeightPanel(QWidget* Parent) : QFrame(Parent)
{
}

TFixedWidthPanel::TFixedWidthPanel(QWidget* Parent) : QFrame(Parent)
{
}

TRelativeSizePanel::TRelativeSizePanel(QWidget* Parent) : QFrame(Parent), MRelativeSize(1)
{
}

int TRelativeSizePanel::GetRelativeSize() const
{
  return MRelativeSize;
}

void TRelativeSizePanel::SetRelativeSize(int Value)
{
  MRelativeSize = EqualSizerLayout::ClampRelativeSize(Value);
  // Only a direct parent is told; inside any other widget the value is just stored.
  if (TEqualSizer* Sizer = qobject_cast<TEqualSizer*>(parentWidget()))
    Sizer->AlignControls();
}

namespace
{
  // Any widget that is not a TRelativeSizePanel counts as one unit, so a panel of relative size 3
  // gets about three times the length of a plain child.
  int UnitsOf(const QWidget* Child)
  {
    const TRelativeSizePanel* Relative = qobject_cast<const TRelativeSizePanel*>(Child);
    return Relative != nullptr ? Relative->GetRelativeSize() : 1;
  }
}

TEqualSizer::TEqualSizer(QWidget* Parent) : QFrame(Parent), MAligning(false)
{
}

QList<QWidget*> TEqualSizer::Children() const
{
  QList<QWidget*> Found;
  // A dialog can have the sizer as its parent and still be a window of its own; it must not be
  // placed.
  for (QObject* Child : children())
    if (Child->isWidgetType() && !static_cast<QWidget*>(Child)->isWindow())
      Found.append(static_cast<QWidget*>(Child));
  return Found;
}

int TEqualSizer::GetUnitCount()
{
  int Units = 0;
  for (QWidget* Child : Children())
    if (!Child->isHidden() && CanChangeSize(Child))
      Units += UnitsOf(Child);
  return Units;
}

void TEqualSizer::AlignControls()
{
  // Setting a child's geometry sends it a Resize event, which comes back here through eventFilter.
  if (MAligning)
    return;
  const QRect Rect = contentsRect();
  if (!EqualSizerLayout::CanMakeLayout(Children().size(), Rect.width(), Rect.height()))
    return;
  // Placing the children resizes them, which must not start another layout.
  MAligning = true;
  MakeLayout(Rect);
  MAligning = false;
}

void TEqualSizer::MakeLayoutAlong(const QRect& Rect, bool Vertical)
{
  const QList<QWidget*> Widgets = Children();
  std::vector<EqualSizerLayout::TChild> Laid;
  for (QWidget* Child : Widgets)
  {
    // isHidden looks at the child's own state, where isVisible would be false for all children
    // until the sizer itself is shown.
    const bool Visible = !Child->isHidden();
    const bool Resizable = Visible && CanChangeSize(Child);
    // The present position decides the order, so a child moved past its neighbour changes places
    // with it at the next layout.
    Laid.push_back(EqualSizerLayout::TChild{Visible, Resizable, UnitsOf(Child), Vertical ? Child->y() : Child->x(),
                                            Vertical ? Child->height() : Child->width()});
  }
  const int Start = Vertical ? Rect.top() : Rect.left();
  const int End = Start + (Vertical ? Rect.height() : Rect.width());
  const std::vector<std::optional<EqualSizerLayout::TPlace>> Places = EqualSizerLayout::MakeLayout(Start, End, Laid);
  for (int i = 0; i < Widgets.size(); ++i)
  {
    // A hidden child has no place and keeps its old geometry.
    if (!Places[i])
      continue;
    // Qt has no negative sizes: children that do not fit get none.
    const int Size = std::max(0, Places[i]->Size);
    if (Vertical)
      Widgets[i]->setGeometry(Rect.left(), Places[i]->Position, Rect.width(), Size);
    else
      Widgets[i]->setGeometry(Places[i]->Position, Rect.top(), Size, Rect.height());
  }
}

void TEqualSizer::resizeEvent(QResizeEvent* Event)
{
  QFrame::resizeEvent(Event);
  AlignControls();
}

void TEqualSizer::childEvent(QChildEvent* Event)
{
  QFrame::childEvent(Event);
  if (!Event->child()->isWidgetType())
    return;
  // A child is announced while it is still being constructed; it is laid out once it is
  // polished, before it is first shown.
  if (Event->added())
    Event->child()->installEventFilter(this);
  else if (Event->polished() || Event->removed())
    AlignControls();
}

bool TEqualSizer::eventFilter(QObject* Watched, QEvent* Event)
{
  switch (Event->type())
  {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Resize:
      // The filter stays installed on a child that moves to another parent, and its events no
      // longer matter here.
      if (Watched->parent() == this)
        AlignControls();
      break;
    default:
      break;
  }
  // The events are only observed and go on to the child as usual.
  return QFrame::eventFilter(Watched, Event);
}

TVerticalEqualSizer::TVerticalEqualSizer(QWidget* Parent) : TEqualSizer(Parent)
{
}

bool TVerticalEqualSizer::CanChangeSize(QWidget* Control)
{
  // A fixed height panel is settled before the handler is asked. Other children can change size
  // unless the handler says otherwise.
  if (qobject_cast<TFixedHeightPanel*>(Control) != nullptr)
    return false;
  bool Answer = true;
  if (OnCanChangeHeight)
    OnCanChangeHeight(this, Control, Answer);
  return Answer;
}

void TVerticalEqualSizer::MakeLayout(const QRect& Rect)
{
  MakeLayoutAlong(Rect, true);
}

THorizontalEqualSizer::THorizontalEqualSizer(QWidget* Parent) : TEqualSizer(Parent)
{
}

bool THorizontalEqualSizer::CanChangeSize(QWidget* Control)
{
  // Only the width matters on this axis, so a TFixedHeightPanel is treated here like any other
  // child.
  if (qobject_cast<TFixedWidthPanel*>(Control) != nullptr)
    return false;
  bool Answer = true;
  if (OnCanChangeWidth)
    OnCanChangeWidth(this, Control, Answer);
  return Answer;
}

void THorizontalEqualSizer::MakeLayout(const QRect& Rect)
{
  MakeLayoutAlong(Rect, false);
}
