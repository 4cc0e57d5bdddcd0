/*
 * Picks the work area that shares the most pixels with a window, then fits each axis on its own,
 * length before start because the latest start depends on the length. Centring goes through the
 * same fitting with the wanted size as its minimum, so a small area moves the window but doesn't
 * shrink it.
 */
#include "Components/WindowPlacement.h"

#include <algorithm>

namespace
{
  using WindowPlacement::TBounds;

  // In 64 bits: stored values reach the limits of int, and their sums must not wrap.
  long long Overlap(long long Start, long long Length, long long OtherStart, long long OtherLength)
  {
    const long long From = std::max(Start, OtherStart);
    // A negative length counts as zero, so such a window overlaps nothing.
    const long long To = std::min(Start + std::max(Length, 0LL), OtherStart + std::max(OtherLength, 0LL));
    return std::max(To - From, 0LL);
  }

  long long OverlapArea(const TBounds& One, const TBounds& Other)
  {
    return Overlap(One.Left, One.Width, Other.Left, Other.Width) *
           Overlap(One.Top, One.Height, Other.Top, Other.Height);
  }

  // Length kept within the area's, never below the minimum; Start then moved inside.
  void Fit(int& Start, int& Length, int Minimum, int AreaStart, int AreaLength)
  {
    Length = std::max({std::min(Length, AreaLength), Minimum, 1});
    const long long Latest = static_cast<long long>(AreaStart) + AreaLength - Length;
    // The area's start is applied last and so wins: length 1000 in an area from 0 to 800 gives
    // Latest -200, and Start becomes 0.
    Start = static_cast<int>(std::max<long long>(std::min<long long>(Start, Latest), AreaStart));
  }
}

namespace WindowPlacement
{
  TBounds FitIntoWorkArea(const TBounds& Window, int MinWidth, int MinHeight, const std::vector<TBounds>& WorkAreas)
  {
    if (WorkAreas.empty())
      return Window;
    const TBounds* Area = &WorkAreas.front();
    long long Best = 0;
    for (const TBounds& Candidate : WorkAreas)
    {
      const long long Shared = OverlapArea(Window, Candidate);
      // Strictly greater, so the earlier area wins a tie.
      if (Shared > Best)
      {
        Best = Shared;
        Area = &Candidate;
      }
    }
    TBounds Result = Window;
    Fit(Result.Left, Result.Width, MinWidth, Area->Left, Area->Width);
    Fit(Result.Top, Result.Height, MinHeight, Area->Top, Area->Height);
    return Result;
  }

  TBounds CentreOver(const TBounds& Owner, int Width, int Height, const std::vector<TBounds>& WorkAreas)
  {
    const TBounds Centred = {
      static_cast<int>(Owner.Left + (static_cast<long long>(Owner.Width) - Width) / 2),
      static_cast<int>(Owner.Top + (static_cast<long long>(Owner.Height) - Height) / 2), Width, Height};
    return FitIntoWorkArea(Centred, Width, Height, WorkAreas);
  }
}
