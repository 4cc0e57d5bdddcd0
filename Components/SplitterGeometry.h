#ifndef VORLAIN_COMPONENTS_SPLITTERGEOMETRY_H
#define VORLAIN_COMPONENTS_SPLITTERGEOMETRY_H

#include <vector>

// The arithmetic of a splitter, free of any toolkit: which control a splitter resizes, and the
// limits it keeps that control in.
namespace SplitterGeometry
{
  // The edge of its parent that a splitter sticks to; the control it resizes lies beyond that
  // side of it.
  enum TAlign
  {
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient
  };

  struct TBounds
  {
    int Left;
    int Top;
    int Width;
    int Height;
  };

  struct TControl
  {
    TBounds Bounds;
    bool Visible;
    bool Enabled;
  };

  // The index of the control that a splitter with these bounds and this alignment resizes,
  // among the controls of its parent in their order; -1 when there is none. The probe point
  // lies one pixel beyond the splitter on its aligned side; the first visible, enabled control
  // whose bounds hold it (left and top edges inside, right and bottom outside) is the answer.
  // A control without width or height is widened by one pixel toward the splitter's side, so
  // that a neighbour squeezed to nothing is still found.
  int FindControl(const TBounds& Splitter, TAlign Align, const std::vector<TControl>& Controls);

  // Size kept between MinSize and MaxSize: raised to MinSize when below it, else lowered to
  // MaxSize when above that. When the two limits cross, the result may lie below MinSize.
  int ClampControlSize(int Size, int MinSize, int MaxSize);
}

#endif
