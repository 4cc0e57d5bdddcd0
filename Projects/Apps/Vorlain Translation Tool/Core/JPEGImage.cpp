#include "JPEGImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "FileUtils/DataBuffer.h"

// libjpeg reports errors through longjmp here. The functions that call setjmp hold only plain
// data, so the jump never skips a destructor; the pixels are owned by DecodeJPEG, above them.
namespace
{
  // No real picture has this many scans; a hostile one could make each of them cost a pass
  // (rule 3).
  const int MAX_SCANS = 500;
  // The library's working memory: enough for the coefficients of a progressive picture of
  // MAX_JPEG_PIXELS pixels in three components (rule 2).
  const long MAX_LIBRARY_MEMORY = 512L * 1024 * 1024;

  struct TErrorManager
  {
    jpeg_error_mgr Public;
    std::jmp_buf Jump;
  };

  struct TProgress
  {
    jpeg_progress_mgr Public;
    j_decompress_ptr Info;
  };

  // Rule 1: every error of the library ends here and jumps back to the decoder.
  [[noreturn]] void ErrorExit(j_common_ptr Info)
  {
    std::longjmp(reinterpret_cast<TErrorManager*>(Info->err)->Jump, 1);
  }

  void EmitMessage(j_common_ptr Info, int Level)
  {
    // A picture cut short would show as partly grey; it is treated as damaged (rule 3).
    if (Level < 0 && Info->err->msg_code == JWRN_JPEG_EOF)
      ErrorExit(Info);
  }

  // Rule 4.
  void OutputMessage(j_common_ptr)
  {
  }

  void MonitorProgress(j_common_ptr Info)
  {
    const TProgress* Progress = reinterpret_cast<const TProgress*>(Info->progress);
    if (Progress->Info->input_scan_number > MAX_SCANS)
      ErrorExit(Info);
  }

  struct TDecoder
  {
    jpeg_decompress_struct Info;
    TErrorManager Errors;
    TProgress Progress;
  };

  void Initialise(TDecoder& Decoder)
  {
    Decoder.Info.err = jpeg_std_error(&Decoder.Errors.Public);
    Decoder.Errors.Public.error_exit = ErrorExit;
    Decoder.Errors.Public.emit_message = EmitMessage;
    Decoder.Errors.Public.output_message = OutputMessage;
    Decoder.Progress.Public.progress_monitor = MonitorProgress;
    Decoder.Progress.Info = &Decoder.Info;
  }

  bool IsCMYK(const jpeg_decompress_struct& Info)
  {
    return Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK;
  }

  // Turns a row of Width CMYK pixels into the pixel layout of TDecodedImage, in place. The
  // values are taken as Adobe's inverted CMYK, which Photoshop, ImageMagick and the other
  // common writers store: 255 is no ink, so each colour is its value scaled by that of K.
  void CMYKToRGB(std::uint8_t* Row, JDIMENSION Width)
  {
    for (JDIMENSION x = 0; x < Width; ++x, Row += 4)
    {
      const unsigned K = Row[3];
      const std::uint32_t Red = (Row[0] * K + 127) / 255;
      const std::uint32_t Green = (Row[1] * K + 127) / 255;
      const std::uint32_t Blue = (Row[2] * K + 127) / 255;
      const std::uint32_t Pixel = 0xFF000000u | Red << 16 | Green << 8 | Blue;
      std::memcpy(Row, &Pixel, 4);
    }
  }

  // Reads the header and sets the output; false on any error. The decoder is created first,
  // so it can always be destroyed.
  bool ReadHeader(TDecoder& Decoder, const std::uint8_t* Data, std::size_t Size)
  {
    if (setjmp(Decoder.Errors.Jump))
      return false;
    jpeg_create_decompress(&Decoder.Info);
    Decoder.Info.progress = &Decoder.Progress.Public;
    Decoder.Info.mem->max_memory_to_use = MAX_LIBRARY_MEMORY;
    jpeg_mem_src(&Decoder.Info, Data, static_cast<unsigned long>(Size));
    if (jpeg_read_header(&Decoder.Info, TRUE) != JPEG_HEADER_OK)
      return false;
    // The library turns YCCK into CMYK but neither into RGB: those rows are converted here.
    if (IsCMYK(Decoder.Info))
      Decoder.Info.out_color_space = JCS_CMYK;
    else
    {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
      Decoder.Info.out_color_space = JCS_EXT_XRGB;
#else
      Decoder.Info.out_color_space = JCS_EXT_BGRX;
#endif
    }
    jpeg_calc_output_dimensions(&Decoder.Info);
    return true;
  }

  bool ReadPixels(TDecoder& Decoder, std::uint8_t* Pixels, std::size_t Stride)
  {
    if (setjmp(Decoder.Errors.Jump))
      return false;
    jpeg_start_decompress(&Decoder.Info);
    if (Decoder.Info.output_components != 4)
      return false;
    while (Decoder.Info.output_scanline < Decoder.Info.output_height)
    {
      JSAMPROW Row = Pixels + Stride * Decoder.Info.output_scanline;
      if (jpeg_read_scanlines(&Decoder.Info, &Row, 1) == 1 && Decoder.Info.out_color_space == JCS_CMYK)
        CMYKToRGB(Row, Decoder.Info.output_width);
    }
    jpeg_finish_decompress(&Decoder.Info);
    return true;
  }

  class TDecoderGuard
  {
  public:
    explicit TDecoderGuard(TDecoder& Decoder) : MDecoder(Decoder)
    {
    }
    ~TDecoderGuard()
    {
      jpeg_destroy_decompress(&MDecoder.Info);
    }
    TDecoderGuard(const TDecoderGuard&) = delete;
    TDecoderGuard& operator=(const TDecoderGuard&) = delete;

  private:
    TDecoder& MDecoder;
  };
}

std::optional<TDecodedImage> DecodeJPEG(const std::uint8_t* Data, std::size_t Size)
{
  if (Data == nullptr || Size == 0)
    return std::nullopt;
  TDecoder Decoder{};
  Initialise(Decoder);
  TDecoderGuard Guard(Decoder);
  if (!ReadHeader(Decoder, Data, Size))
    return std::nullopt;

  const std::int64_t Width = Decoder.Info.output_width;
  const std::int64_t Height = Decoder.Info.output_height;
  // Rule 2: the size is checked before the pixels are allocated.
  if (Width < 1 || Height < 1 || Width * Height > MAX_JPEG_PIXELS)
    return std::nullopt;
  TDecodedImage Image;
  Image.Width = static_cast<int>(Width);
  Image.Height = static_cast<int>(Height);
  Image.Stride = static_cast<std::size_t>(Width) * 4;
  Image.Pixels.reset(new std::uint8_t[Image.Stride * static_cast<std::size_t>(Height)]);
  if (!ReadPixels(Decoder, Image.Pixels.get(), Image.Stride))
    return std::nullopt;
  return Image;
}

std::optional<TDecodedImage> DecodeJPEG(const Translation::TImageData& Data)
{
  const int Size = Data->GetSize();
  std::vector<std::uint8_t> Bytes(static_cast<std::size_t>(Size));
  Data->Read(Bytes.data(), 0, Size);
  return DecodeJPEG(Bytes.data(), Bytes.size());
}
