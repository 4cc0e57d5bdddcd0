#ifndef VORLAIN_TESTS_SUPPORT_IMAGES_JPEGSAMPLES_H
#define VORLAIN_TESTS_SUPPORT_IMAGES_JPEGSAMPLES_H

#include <cstdint>
#include <functional>
#include <string>

namespace Testing
{
  struct TRgb
  {
    std::uint8_t Red;
    std::uint8_t Green;
    std::uint8_t Blue;
  };

  // JPEG bytes of a Width by Height picture whose pixel (X, Y) has the colour Pixel gives,
  // encoded with libjpeg; the tests' own encoder, independent of the decoder under test.
  std::string EncodeJPEG(int Width, int Height, const std::function<TRgb(int X, int Y)>& Pixel, int Quality = 90,
                         bool Progressive = false);
  // The same as a four-component JPEG in Adobe's inverted CMYK (each byte 255 for no ink), as
  // Photoshop and ImageMagick write it; with YCCK, libjpeg stores it in that colour space.
  std::string EncodeCMYKJPEG(int Width, int Height, const std::function<TRgb(int X, int Y)>& Pixel, bool YCCK,
                             int Quality = 100);
  // A picture of one colour.
  std::string EncodePlainJPEG(int Width, int Height, TRgb Colour);
  // Something like a screenshot of a dialog: grey panels, white fields, lines of dark "text"
  // with sharp edges, a blue title bar.
  std::string EncodeScreenshotJPEG(int Width, int Height);
}

#endif
