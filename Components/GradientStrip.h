#ifndef VORLAIN_COMPONENTS_GRADIENTSTRIP_H
#define VORLAIN_COMPONENTS_GRADIENTSTRIP_H

#include <array>
#include <cstdint>

// The 256 colours of a gradient (Components/Gradient.h), free of any toolkit.
namespace GradientStrip
{
  struct TRgb
  {
    std::uint8_t Red;
    std::uint8_t Green;
    std::uint8_t Blue;

    bool operator==(const TRgb& Other) const
    {
      return Red == Other.Red && Green == Other.Green && Blue == Other.Blue;
    }
  };

  // Step i of each channel is From + the integer nearest to i * (To - From) / 255, kept
  // within 0 to 255: step 0 is From, step 255 is To.
  std::array<TRgb, 256> MakeStrip(const TRgb& From, const TRgb& To);
}

#endif
