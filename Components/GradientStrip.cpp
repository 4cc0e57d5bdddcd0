/*
 * Computes the colour strip channel by channel, each independently of the others.
 */
#include "Components/GradientStrip.h"

#include <algorithm>
#include <cmath>

namespace GradientStrip
{
  namespace
  {
    std::uint8_t Step(int From, int To, int i)
    {
      const double Delta = (To - From) / 255.0;
      // Rounding the offset works for falling channels too: from 200 to 0, step 128 gives -100.39,
      // so 200 - 100 = 100.
      const int Value = From + static_cast<int>(std::lround(i * Delta));
      return static_cast<std::uint8_t>(std::clamp(Value, 0, 255));
    }
  }

  std::array<TRgb, 256> MakeStrip(const TRgb& From, const TRgb& To)
  {
    std::array<TRgb, 256> Strip;
    for (int i = 0; i < 256; ++i)
      Strip[i] = TRgb{Step(From.Red, To.Red, i), Step(From.Green, To.Green, i), Step(From.Blue, To.Blue, i)};
    return Strip;
  }
}
