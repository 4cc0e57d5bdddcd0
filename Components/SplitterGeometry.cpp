/*
 * Finds the control beside a splitter bar by probing one point just outside the bar, and clamps a
 * length between two limits. It works on plain rectangles, without widgets.
 */
#include "Components/SplitterGeometry.h"

namespace SplitterGeometry
{
  int FindControl(const TBounds& Splitter, TAlign Align, const std::vector<TControl>& Controls)
  {
    int x = Splitter.Left;
    int y = Splitter.Top;
    switch (Align)
    {
      case alTop:
        --y;
        break;
      case alBottom:
        // Bottom and right edges are exclusive, so top plus height is already the first pixel past
        // the bar.
        y += Splitter.Height;
        break;
      case alLeft:
        --x;
        break;
      case alRight:
        x += Splitter.Width;
        break;
      default:
        return -1;
    }
    const bool TowardLeadingEdge = Align == alTop || Align == alLeft;
    for (std::vector<TControl>::size_type i = 0; i < Controls.size(); ++i)
    {
      const TControl& Control = Controls[i];
      if (!Control.Visible || !Control.Enabled)
        continue;
      int Left = Control.Bounds.Left;
      int Top = Control.Bounds.Top;
      int Right = Left + Control.Bounds.Width;
      int Bottom = Top + Control.Bounds.Height;
      // A control of no width gets one pixel on the side being probed: with alLeft, one at 0
      // covers -1, where the probe for a bar at 0 lies.
      if (Right == Left)
      {
        if (TowardLeadingEdge)
          --Left;
        else
          ++Right;
      }
      if (Bottom == Top)
      {
        if (TowardLeadingEdge)
          --Top;
        else
          ++Bottom;
      }
      // The first match in list order wins.
      if (x >= Left && x < Right && y >= Top && y < Bottom)
        return static_cast<int>(i);
    }
    return -1;
  }

  int ClampControlSize(int Size, int MinSize, int MaxSize)
  {
    if (Size < MinSize)
      return MinSize;
    if (Size > MaxSize)
      return MaxSize;
    return Size;
  }
}
