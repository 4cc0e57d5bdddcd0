/*
 * Shares a length among children with plain integers: fixed sizes are taken off first, the rest is
 * split by units, and the places are handed out in order of position but returned in child order.
 */
#include "Components/EqualSizerLayout.h"

#include <algorithm>

namespace EqualSizerLayout
{
  bool CanMakeLayout(int ChildCount, int Width, int Height)
  {
    return ChildCount < Width && ChildCount < Height;
  }

  int GetUnitCount(const std::vector<TChild>& Children)
  {
    int Units = 0;
    for (const TChild& Child : Children)
      if (Child.Visible && Child.Resizable)
        Units += Child.Units;
    return Units;
  }

  std::vector<std::optional<TPlace>> MakeLayout(int Start, int End, const std::vector<TChild>& Children)
  {
    std::vector<std::optional<TPlace>> Places(Children.size());
    int Free = End - Start;
    std::vector<std::size_t> Order;
    for (std::size_t i = 0; i < Children.size(); ++i)
    {
      if (!Children[i].Visible)
        continue;
      Order.push_back(i);
      if (!Children[i].Resizable)
        Free -= Children[i].Size;
    }
    if (Order.empty())
      return Places;
    std::stable_sort(Order.begin(), Order.end(),
                     [&](std::size_t a, std::size_t b) { return Children[a].Position < Children[b].Position; });

    // The child count is no valid index, so it means that no resizable child was found.
    std::size_t LastResizable = Children.size();
    for (std::size_t i : Order)
      if (Children[i].Resizable)
        LastResizable = i;
    const int Units = GetUnitCount(Children);
    const int UnitLength = Units < 1 ? 0 : Free / Units;

    int Position = Start;
    for (std::size_t i : Order)
    {
      const TChild& Child = Children[i];
      int Size = Child.Size;
      // The last one takes whatever the others leave, so the sizes add up to Free exactly. With
      // Free = 100 and units 1 and 2, UnitLength is 33: the first child gets 33 and the last 100 -
      // 33 * 1 = 67.
      if (Child.Resizable)
        Size = i == LastResizable ? Free - UnitLength * (Units - Child.Units) : Child.Units * UnitLength;
      Places[i] = TPlace{Position, Size};
      Position += Size;
    }
    return Places;
  }

  int ClampRelativeSize(int RelativeSize)
  {
    // The lower bound keeps a resizable child from having no share at all.
    return std::clamp(RelativeSize, 1, 1000);
  }
}
