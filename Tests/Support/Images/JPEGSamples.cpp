#include "JPEGSamples.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace Testing
{
  std::string EncodeJPEG(int Width, int Height, const std::function<TRgb(int X, int Y)>& Pixel, int Quality,
                         bool Progressive)
  {
    jpeg_compress_struct Info;
    jpeg_error_mgr Errors;
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);
    unsigned char* Output = nullptr;
    unsigned long OutputSize = 0;
    jpeg_mem_dest(&Info, &Output, &OutputSize);
    Info.image_width = static_cast<JDIMENSION>(Width);
    Info.image_height = static_cast<JDIMENSION>(Height);
    Info.input_components = 3;
    Info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, Quality, TRUE);
    if (Progressive)
      jpeg_simple_progression(&Info);
    jpeg_start_compress(&Info, TRUE);
    std::vector<JSAMPLE> Row(static_cast<std::size_t>(Width) * 3);
    while (Info.next_scanline < Info.image_height)
    {
      const int Y = static_cast<int>(Info.next_scanline);
      for (int X = 0; X < Width; ++X)
      {
        const TRgb Colour = Pixel(X, Y);
        Row[X * 3] = Colour.Red;
        Row[X * 3 + 1] = Colour.Green;
        Row[X * 3 + 2] = Colour.Blue;
      }
      JSAMPROW Rows[] = {Row.data()};
      jpeg_write_scanlines(&Info, Rows, 1);
    }
    jpeg_finish_compress(&Info);
    jpeg_destroy_compress(&Info);
    std::string Bytes(reinterpret_cast<const char*>(Output), OutputSize);
    std::free(Output);
    return Bytes;
  }

  std::string EncodePlainJPEG(int Width, int Height, TRgb Colour)
  {
    return EncodeJPEG(Width, Height, [Colour](int, int) { return Colour; });
  }

  std::string EncodeScreenshotJPEG(int Width, int Height)
  {
    return EncodeJPEG(Width, Height, [](int X, int Y) -> TRgb {
      if (Y < 24)
        return {10, 36, static_cast<std::uint8_t>(106 + X % 100)};
      const bool Field = (X / 240) % 2 == 1 && (Y / 30) % 3 != 0;
      // Lines of glyph-sized dark blocks, set by a cheap hash of the cell.
      const int Cell = (X / 7) * 7919 + (Y / 15) * 104729;
      const bool Ink = Y % 15 > 3 && Y % 15 < 12 && X % 7 < 5 && (Cell * 2654435761u) % 5 < 3;
      if (Ink)
        return {0, 0, 0};
      return Field ? TRgb{255, 255, 255} : TRgb{212, 208, 200};
    });
  }
}
