// Showing a screenshot against libjpeg-turbo alone on the same bytes of a 1920 by 1080 picture.
// Showing takes the bytes out of the project's buffer, decodes them under the screenshot
// decoder's limits into 32-bit pixels, makes the toolkit's image of them and draws the red
// frame on it; the bare decode reads the same bytes into a preallocated RGB buffer.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <QImage>
#include <QPainter>

#include "FileUtils/DataBuffer.h"
#include "ImageFrame.h"
#include "JPEGImage.h"
#include "Support/Images/JPEGSamples.h"

namespace
{
  const std::string& Screenshot()
  {
    static const std::string Bytes = Testing::EncodeScreenshotJPEG(1920, 1080);
    return Bytes;
  }

  Translation::TImageData ProjectBuffer()
  {
    const std::string& Bytes = Screenshot();
    Translation::TImageData Data(new FileUtils::TDataBuffer(int(Bytes.size())));
    for (std::size_t i = 0; i < Bytes.size(); ++i)
      Data->Write_uint8(int(i), std::uint8_t(Bytes[i]));
    return Data;
  }

  void BM_ShowScreenshot(benchmark::State& State)
  {
    const Translation::TImageData Data = ProjectBuffer();
    for (auto _ : State)
    {
      std::optional<TDecodedImage> Picture = DecodeJPEG(Data);
      if (!Picture)
      {
        State.SkipWithError("the screenshot did not decode");
        break;
      }
      QImage Image = ToQImage(std::move(*Picture));
      QPainter Canvas(&Image);
      DrawImageRect(Canvas, 600, 400, 1320, 680);
      Canvas.end();
      benchmark::DoNotOptimize(Image.constBits());
    }
    State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(Screenshot().size()));
  }

  void BM_DecodeJpegBare(benchmark::State& State)
  {
    const std::string& Bytes = Screenshot();
    std::vector<JSAMPLE> Pixels(std::size_t(1920) * 1080 * 3);
    for (auto _ : State)
    {
      jpeg_decompress_struct Info;
      jpeg_error_mgr Errors;
      Info.err = jpeg_std_error(&Errors);
      jpeg_create_decompress(&Info);
      jpeg_mem_src(&Info, reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size());
      jpeg_read_header(&Info, TRUE);
      jpeg_start_decompress(&Info);
      const std::size_t Stride = std::size_t(Info.output_width) * std::size_t(Info.output_components);
      while (Info.output_scanline < Info.output_height)
      {
        JSAMPROW Row = Pixels.data() + Stride * Info.output_scanline;
        jpeg_read_scanlines(&Info, &Row, 1);
      }
      jpeg_finish_decompress(&Info);
      jpeg_destroy_decompress(&Info);
      benchmark::DoNotOptimize(Pixels.data());
    }
    State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(Bytes.size()));
  }
}

BENCHMARK(BM_ShowScreenshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpegBare)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
