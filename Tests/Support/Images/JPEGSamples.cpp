/*
 * Encodes test pictures as JPEG bytes with libjpeg, from a function that gives the colour of a
 * pixel. The public functions end in Encode, which drives the compressor and takes two callbacks:
 * one adjusts the settings before compression starts, the other fills the pixels row by row. The
 * plain and screenshot pictures go through EncodeJPEG.
 */
#include "JPEGSamples.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace Testing
{
  namespace
  {
    // Encodes Height rows of Components bytes per pixel, each filled by Fill(X, Y, Pixel).
    std::string Encode(int Width, int Height, int Components, J_COLOR_SPACE InSpace, int Quality,
                       const std::function<void(jpeg_compress_struct&)>& Configure,
                       const std::function<void(int X, int Y, JSAMPLE* Pixel)>& Fill)
    {
      jpeg_compress_struct Info;
      jpeg_error_mgr Errors;
      Info.err = jpeg_std_error(&Errors);
      jpeg_create_compress(&Info);
      unsigned char* Output = nullptr;
      unsigned long OutputSize = 0;
      // With a null Output, libjpeg allocates the buffer with malloc and grows it as needed; the
      // caller must free it.
      jpeg_mem_dest(&Info, &Output, &OutputSize);
      Info.image_width = static_cast<JDIMENSION>(Width);
      Info.image_height = static_cast<JDIMENSION>(Height);
      Info.input_components = Components;
      Info.in_color_space = InSpace;
      // The defaults depend on the input colour space set above and would overwrite what Configure
      // sets, so Configure runs after them.
      jpeg_set_defaults(&Info);
      jpeg_set_quality(&Info, Quality, TRUE);
      Configure(Info);
      jpeg_start_compress(&Info, TRUE);
      std::vector<JSAMPLE> Row(static_cast<std::size_t>(Width) * static_cast<std::size_t>(Components));
      while (Info.next_scanline < Info.image_height)
      {
        const int Y = static_cast<int>(Info.next_scanline);
        for (int X = 0; X < Width; ++X)
          Fill(X, Y, &Row[static_cast<std::size_t>(X * Components)]);
        JSAMPROW Rows[] = {Row.data()};
        jpeg_write_scanlines(&Info, Rows, 1);
      }
      jpeg_finish_compress(&Info);
      jpeg_destroy_compress(&Info);
      // Output and OutputSize are final only after jpeg_finish_compress.
      std::string Bytes(reinterpret_cast<const char*>(Output), OutputSize);
      std::free(Output);
      return Bytes;
    }
  }

  std::string EncodeJPEG(int Width, int Height, const std::function<TRgb(int X, int Y)>& Pixel, int Quality,
                         bool Progressive)
  {
    return Encode(
      Width, Height, 3, JCS_RGB, Quality,
      [Progressive](jpeg_compress_struct& Info) {
        if (Progressive)
          jpeg_simple_progression(&Info);
      },
      [&Pixel](int X, int Y, JSAMPLE* Out) {
        const TRgb Colour = Pixel(X, Y);
        Out[0] = Colour.Red;
        Out[1] = Colour.Green;
        Out[2] = Colour.Blue;
      });
  }

  std::string EncodeCMYKJPEG(int Width, int Height, const std::function<TRgb(int X, int Y)>& Pixel, bool YCCK,
                             int Quality)
  {
    return Encode(
      Width, Height, 4, JCS_CMYK, Quality,
      [YCCK](jpeg_compress_struct& Info) {
        // Either space makes libjpeg write the Adobe marker that names it.
        jpeg_set_colorspace(&Info, YCCK ? JCS_YCCK : JCS_CMYK);
      },
      [&Pixel](int X, int Y, JSAMPLE* Out) {
        // Black ink takes the darkness all colours share (inverted: the brightest channel);
        // each colour is what is left of its channel, inverted too.
        const TRgb Colour = Pixel(X, Y);
        // Bright goes out as the inverted black. For the colour 200, 100, 50 it is 200, and the
        // inks become 255, 128 and 64; 128 * 200 / 255 gives back about 100. Pure black has Bright
        // 0, which Ink must not divide by.
        const int Bright = std::max({Colour.Red, Colour.Green, Colour.Blue});
        const auto Ink = [Bright](int Channel) {
          return static_cast<JSAMPLE>(Bright == 0 ? 255 : (Channel * 255 + Bright / 2) / Bright);
        };
        Out[0] = Ink(Colour.Red);
        Out[1] = Ink(Colour.Green);
        Out[2] = Ink(Colour.Blue);
        Out[3] = static_cast<JSAMPLE>(Bright);
      });
  }

  std::string EncodePlainJPEG(int Width, int Height, TRgb Colour)
  {
    return EncodeJPEG(Width, Height, [Colour](int, int) { return Colour; });
  }

  std::string EncodeScreenshotJPEG(int Width, int Height)
  {
    return EncodeJPEG(Width, Height, [](int X, int Y) -> TRgb {
      // Blue runs from 106 to 205, so it fits a byte.
      if (Y < 24)
        return {10, 36, static_cast<std::uint8_t>(106 + X % 100)};
      // Fields lie in the odd columns of 240 pixels, in two of three 30-pixel bands: X 240 to 479
      // with Y 30 to 89, for example.
      const bool Field = (X / 240) % 2 == 1 && (Y / 30) % 3 != 0;
      // Lines of glyph-sized dark blocks, set by a cheap hash of the cell.
      const int Cell = (X / 7) * 7919 + (Y / 15) * 104729;
      // A cell is 7 by 15 pixels with a block of 5 by 8, drawn when the hash modulo 5 is below 3;
      // the unsigned factor makes the product wrap.
      const bool Ink = Y % 15 > 3 && Y % 15 < 12 && X % 7 < 5 && (Cell * 2654435761u) % 5 < 3;
      if (Ink)
        return {0, 0, 0};
      return Field ? TRgb{255, 255, 255} : TRgb{212, 208, 200};
    });
  }
}
