/*
 * Narrows one content rectangle step by step, placing each part in what the earlier steps left.
 */
#include "Components/TabDrawing.h"

namespace TabDrawing
{
  TTabParts LayOutTab(const TRect& Tab, bool Active, bool Pressed, bool HasIndicator)
  {
    TTabParts Parts;
    Parts.Checkered = Active;
    Parts.HasIndicator = HasIndicator;
    Parts.Indicator = TRect{0, 0, 0, 0};
    TRect Content = Tab;
    if (Active || Pressed)
    {
      Content.Left += 2;
      Content.Top += 2;
    }
    if (HasIndicator)
    {
      // With content from 0 to 20 the middle is 10, so the box runs from 4 to 11.
      const int Middle = Content.Top + (Content.Bottom - Content.Top) / 2;
      Parts.Indicator = TRect{Content.Left + 2, Middle - 6, Content.Left + 9, Middle + 1};
      Content.Left += 11;
    }
    Content.Top -= 1;
    Parts.Caption = Content;
    return Parts;
  }
}
