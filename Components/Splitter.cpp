/*
 * Keeps one pane of a QSplitter within limits. UpdateControlSize, run by each drag and open to
 * callers, gets the pane from FindControl, works out the room it shares with the pane after it,
 * and applies a clamped length through SetControlSize. The geometry rules themselves come from
 * SplitterGeometry.
 */
#include "Components/Splitter.h"

#include <algorithm>
#include <vector>

TSplitter::TSplitter(Qt::Orientation Orientation, QWidget* Parent) : QSplitter(Orientation, Parent), MMinSize(30)
{
  // A drag keeps the limits too.
  connect(this, &QSplitter::splitterMoved, this, [this]() { UpdateControlSize(); });
}

int TSplitter::GetMinSize() const
{
  return MMinSize;
}

// The new minimum moves nothing by itself; it counts from the next UpdateControlSize.
void TSplitter::SetMinSize(int Value)
{
  MMinSize = Value;
}

SplitterGeometry::TAlign TSplitter::GetAlign() const
{
  return orientation() == Qt::Horizontal ? SplitterGeometry::alLeft : SplitterGeometry::alTop;
}

QWidget* TSplitter::FindControl() const
{
  if (count() < 2)
    return nullptr;
  const bool Horizontal = orientation() == Qt::Horizontal;
  // The places of the panes and of the bar along the axis follow from the sizes, so the pane is
  // found also before the splitter has been laid out; across the axis all share one line.
  const int Across = std::max(1, Horizontal ? height() : width());
  const QList<int> Sizes = sizes();
  std::vector<SplitterGeometry::TControl> Panes;
  int Position = 0;
  int BarPosition = 0;
  for (int i = 0; i < count(); ++i)
  {
    // The bar starts where the first pane ends: with sizes 200 and 300 and a handle of 5, the bar
    // is at 200 and the second pane at 205.
    if (i == 1)
      BarPosition = Position;
    if (i > 0)
      Position += handleWidth();
    const QWidget* Pane = widget(i);
    const int Length = Sizes.value(i);
    const SplitterGeometry::TBounds Bounds =
      Horizontal ? SplitterGeometry::TBounds{Position, 0, Length, Across} : SplitterGeometry::TBounds{0, Position, Across, Length};
    Panes.push_back(SplitterGeometry::TControl{Bounds, !Pane->isHidden(), Pane->isEnabled()});
    Position += Length;
  }
  const SplitterGeometry::TBounds Bar = Horizontal ? SplitterGeometry::TBounds{BarPosition, 0, handleWidth(), Across}
                                                   : SplitterGeometry::TBounds{0, BarPosition, Across, handleWidth()};
  const int Found = SplitterGeometry::FindControl(Bar, GetAlign(), Panes);
  return Found < 0 ? nullptr : widget(Found);
}

int TSplitter::GetControlSize(const QWidget* Control) const
{
  const int Index = indexOf(const_cast<QWidget*>(Control));
  return Index < 0 ? -1 : sizes().value(Index);
}

void TSplitter::SetControlSize(QWidget* Control, int Size)
{
  const int Index = indexOf(Control);
  if (Index < 0)
    return;
  QList<int> Sizes = sizes();
  // With sizes 200 and 300, asking 250 for the first gives 250 and 250; the neighbour stops at 0.
  const int Change = Size - Sizes[Index];
  Sizes[Index] = Size;
  if (Index + 1 < Sizes.size())
    Sizes[Index + 1] = std::max(0, Sizes[Index + 1] - Change);
  // setSizes emits no splitterMoved, so a correction made during a drag does not start another.
  setSizes(Sizes);
}

void TSplitter::UpdateControlSize()
{
  QWidget* Control = FindControl();
  if (Control == nullptr)
    return;
  const int Index = indexOf(Control);
  const QList<int> Sizes = sizes();
  // Room becomes what the pane and its neighbour share. At 505 wide with two panes and a handle of
  // 5 it is 500, so a minimum of 30 allows 30 to 470.
  int Room = (orientation() == Qt::Horizontal ? contentsRect().width() : contentsRect().height()) -
             handleWidth() * (count() - 1);
  for (int i = 0; i < Sizes.size(); ++i)
    if (i != Index && i != Index + 1)
      Room -= Sizes[i];
  const int Size = SplitterGeometry::ClampControlSize(Sizes[Index], MMinSize, Room - MMinSize);
  if (Size != Sizes[Index])
    SetControlSize(Control, Size);
}
