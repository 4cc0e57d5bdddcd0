#ifndef VORLAIN_COMPONENTS_WINDOWPLACEMENT_H
#define VORLAIN_COMPONENTS_WINDOWPLACEMENT_H

#include <vector>

// The arithmetic that keeps a window where the user can see and reach it, free of any toolkit.
// Settings are data: a stored size or place may be absurd (edited by hand, or left from a
// larger screen), and obeying it can make a window of gigabytes or one that lies off every
// screen.
namespace WindowPlacement
{
  struct TBounds
  {
    int Left;
    int Top;
    int Width;
    int Height;

    bool operator==(const TBounds& Other) const
    {
      return Left == Other.Left && Top == Other.Top && Width == Other.Width && Height == Other.Height;
    }
  };

  // Window brought inside one of the work areas (the usable parts of the screens, the primary
  // screen's first): the one it overlaps most, the first when it overlaps none. Its width and
  // height are made no larger than that area's and no smaller than MinWidth and MinHeight (at
  // least 1; the minimum wins where the two cross), then it is moved just far enough to lie
  // wholly inside the area, or to start at the area's left or top edge when it is wider or
  // higher. Without work areas the window stays as it is.
  TBounds FitIntoWorkArea(const TBounds& Window, int MinWidth, int MinHeight, const std::vector<TBounds>& WorkAreas);

  // A window of that size centred over Owner, then fitted as above.
  TBounds CentreOver(const TBounds& Owner, int Width, int Height, const std::vector<TBounds>& WorkAreas);
}

#endif
