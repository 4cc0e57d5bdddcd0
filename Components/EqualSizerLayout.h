#ifndef VORLAIN_COMPONENTS_EQUALSIZERLAYOUT_H
#define VORLAIN_COMPONENTS_EQUALSIZERLAYOUT_H

#include <optional>
#include <vector>

// The arithmetic of the equal sizers (Components/EqualSizers.h), free of any toolkit, along one
// axis: positions and sizes are tops and heights for a vertical sizer, lefts and widths for a
// horizontal one.
namespace EqualSizerLayout
{
  struct TChild
  {
    bool Visible;
    // False for a child that keeps its size.
    bool Resizable;
    // The share of a resizable child: its relative size, else 1.
    int Units;
    int Position;
    int Size;
  };

  struct TPlace
  {
    int Position;
    int Size;

    bool operator==(const TPlace& Other) const
    {
      return Position == Other.Position && Size == Other.Size;
    }
  };

  // The sizer lays out only when it has fewer children (hidden ones included) than it has
  // pixels across and along.
  bool CanMakeLayout(int ChildCount, int Width, int Height);

  // The units of the visible resizable children.
  int GetUnitCount(const std::vector<TChild>& Children);

  // The places of the children between Start and End, one per child in the same order; a
  // hidden child gets none and keeps its place. The visible children are stacked from Start in
  // the order of their positions (equal positions keep the child order). Fixed children keep
  // their size; the free length (End - Start minus the fixed sizes) is shared by units, each
  // unit the free length divided by the unit count (truncated), and the last resizable child
  // takes what the truncation left over. Sizes come out negative when the fixed children do
  // not fit.
  std::vector<std::optional<TPlace>> MakeLayout(int Start, int End, const std::vector<TChild>& Children);

  // A relative size kept between 1 and 1000.
  int ClampRelativeSize(int RelativeSize);
}

#endif
