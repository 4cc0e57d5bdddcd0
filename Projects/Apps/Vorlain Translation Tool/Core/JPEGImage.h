#ifndef VORLAIN_TOOL_JPEGIMAGE_H
#define VORLAIN_TOOL_JPEGIMAGE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "Translation/ImageData.h"

// Decoding of the JPEG screenshots of a translator's file. The bytes come from the file, so
// they are untrusted:
//  1. A decoding error never ends the program: the library's error exit jumps back here and
//     the picture counts as undecodable.
//  2. Width times height is checked against MAX_JPEG_PIXELS before the picture's pixels are
//     allocated, and the library's own working memory is capped as well.
//  3. A picture whose data ends early is undecodable, as is one with more scans than any real
//     picture has, which would only cost time.
//  4. The library writes no message of its own.

// A decoded picture: Width by Height pixels of four bytes each, rows Stride bytes apart. The
// bytes of a pixel hold a 32-bit value 0xFFRRGGBB in the host's byte order, the layout of a
// 32-bit RGB image of the toolkit, which can show it without converting it.
struct TDecodedImage
{
  int Width = 0;
  int Height = 0;
  std::size_t Stride = 0;
  std::unique_ptr<std::uint8_t[]> Pixels;
};

// 64 Mi pixels: larger than any screen's shot, and 256 MiB of decoded pixels.
constexpr std::int64_t MAX_JPEG_PIXELS = std::int64_t(1) << 26;

// The picture of the JPEG bytes, or nothing when they are not a decodable JPEG within the
// limits above.
[[nodiscard]] std::optional<TDecodedImage> DecodeJPEG(const std::uint8_t* Data, std::size_t Size);
// The same for the bytes of a screenshot of the project.
[[nodiscard]] std::optional<TDecodedImage> DecodeJPEG(const Translation::TImageData& Data);

#endif
