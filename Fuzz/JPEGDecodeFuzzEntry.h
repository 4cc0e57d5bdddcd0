#ifndef VORLAIN_FUZZ_JPEGDECODEFUZZENTRY_H
#define VORLAIN_FUZZ_JPEGDECODEFUZZENTRY_H

#include <cstddef>
#include <cstdint>
#include <optional>

#include "JPEGImage.h"

// Shared by the fuzzer and the corpus replay test: any bytes go through the screenshot
// decoder. Returns false when a promise breaks: a picture comes back with a size outside the
// limits, a stride that is not four bytes a pixel, or a pixel whose unused byte is not 0xFF
// (reading every row also lets the sanitizers see each byte of it).
inline bool JPEGDecodeFuzzEntry(const std::uint8_t* Data, std::size_t Size)
{
  const std::optional<TDecodedImage> Image = DecodeJPEG(Data, Size);
  if (!Image)
    return true;
  if (Image->Width < 1 || Image->Height < 1 ||
      std::int64_t(Image->Width) * std::int64_t(Image->Height) > MAX_JPEG_PIXELS ||
      Image->Stride != std::size_t(Image->Width) * 4)
    return false;
  const int Unused = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 0 : 3;
  for (int Y = 0; Y < Image->Height; ++Y)
  {
    const std::uint8_t* Row = Image->Pixels.get() + Image->Stride * std::size_t(Y);
    for (int X = 0; X < Image->Width; ++X)
      if (Row[X * 4 + Unused] != 0xFF)
        return false;
  }
  return true;
}

#endif
