#ifndef VORLAIN_COMPONENTS_TABDRAWING_H
#define VORLAIN_COMPONENTS_TABDRAWING_H

// Where the parts of an owner-drawn tab of the page control (Components/PageControlEx.h) go,
// free of any toolkit. Rectangles run from Left/Top (inside) to Right/Bottom (outside).
namespace TabDrawing
{
  struct TRect
  {
    int Left;
    int Top;
    int Right;
    int Bottom;

    bool operator==(const TRect& Other) const
    {
      return Left == Other.Left && Top == Other.Top && Right == Other.Right && Bottom == Other.Bottom;
    }
  };

  struct TTabParts
  {
    // The active tab is filled with the checkered pattern, any other with the button face.
    bool Checkered;
    bool HasIndicator;
    // The box of the indicator dot.
    TRect Indicator;
    // The caption is centred in this rectangle, on one line.
    TRect Caption;
  };

  // The parts of the tab in Tab: an active or pressed tab shows its content 2 pixels right and
  // down; the indicator dot sits 2 pixels from the content's left edge, 7 pixels across, its
  // box from 6 pixels above the content's middle to 1 pixel below, and the caption starts 11
  // pixels further right; the caption's room begins 1 pixel above the content's top.
  TTabParts LayOutTab(const TRect& Tab, bool Active, bool Pressed, bool HasIndicator);
}

#endif
