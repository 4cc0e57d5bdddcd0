/*
 * Checks that JPEG bytes come out of DecodeJPEG as 32-bit pixels of the right colours, and that
 * damaged or oversized input yields an empty optional. Pictures are encoded in memory by the
 * Testing helpers, decoded through Decode or as a data buffer, and sampled with PixelAt and Near,
 * since JPEG is lossy and exact values can't be expected. WithSize forges the size in a valid
 * header. The last test runs the fuzz target's entry function over its stored corpus.
 */
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "FileUtils/DataBuffer.h"
#include "JPEGDecodeFuzzEntry.h"
#include "JPEGImage.h"
#include "Support/FuzzCorpus.h"
#include "Support/Images/JPEGSamples.h"

namespace
{
  std::optional<TDecodedImage> Decode(const std::string& Bytes)
  {
    return DecodeJPEG(reinterpret_cast<const std::uint8_t*>(Bytes.data()), Bytes.size());
  }

  // The pixel as 0xRRGGBB, without its unused byte.
  std::uint32_t PixelAt(const TDecodedImage& Image, int X, int Y)
  {
    // The pixel is copied with memcpy because Pixels is addressed by byte offsets. Stride is the
    // byte length of a row, and X counts four bytes per pixel.
    std::uint32_t Value;
    std::memcpy(&Value, Image.Pixels.get() + Image.Stride * std::size_t(Y) + std::size_t(X) * 4, 4);
    return Value;
  }

  bool Near(std::uint32_t Pixel, std::uint32_t Expected)
  {
    // The top byte is compared too, so expected values carry 0xFF there, as in 0xFFFF0000 for red.
    // A byte may differ by up to 6: against 0x80, 0x7A to 0x86 pass.
    for (int Shift : {0, 8, 16, 24})
      if (std::abs(int((Pixel >> Shift) & 0xFF) - int((Expected >> Shift) & 0xFF)) > 6)
        return false;
    return true;
  }

  // The JPEG bytes with the frame header's height and width replaced.
  std::string WithSize(std::string Bytes, int Width, int Height)
  {
    // FF C0 starts a baseline frame header; a progressive file has FF C2 instead, so the bytes
    // given here must be baseline.
    const std::size_t Frame = Bytes.find("\xFF\xC0");
    EXPECT_NE(std::string::npos, Frame);
    // After the two marker bytes come a two-byte length and one byte of precision, which puts the
    // height at offset 5 and the width at 7, high byte first. A height of 8193 (0x2001) is written
    // as 0x20, 0x01.
    Bytes[Frame + 5] = char(Height >> 8);
    Bytes[Frame + 6] = char(Height & 0xFF);
    Bytes[Frame + 7] = char(Width >> 8);
    Bytes[Frame + 8] = char(Width & 0xFF);
    return Bytes;
  }

  Translation::TImageData BufferOf(const std::string& Bytes)
  {
    Translation::TImageData Data(new FileUtils::TDataBuffer(int(Bytes.size())));
    for (std::size_t i = 0; i < Bytes.size(); ++i)
      Data->Write_uint8(int(i), std::uint8_t(Bytes[i]));
    return Data;
  }
}

TEST(JPEGImageTest, APictureDecodesToThirtyTwoBitPixelsOfItsColours)
{
  const std::string Bytes = Testing::EncodeJPEG(40, 24, [](int X, int Y) -> Testing::TRgb {
    if (X < 20)
      return {255, 0, 0};
    // The colour edges at X 20 and Y 12 fall inside 8x8 blocks, where compression blurs them. The
    // points sampled below lie in blocks of a single colour.
    return Y < 12 ? Testing::TRgb{0, 0, 255} : Testing::TRgb{255, 255, 255};
  }, 100);
  for (bool Progressive : {false, true})
  {
    const std::optional<TDecodedImage> Image =
      Progressive ? Decode(Testing::EncodeJPEG(40, 24, [](int X, int Y) -> Testing::TRgb {
        if (X < 20)
          return {255, 0, 0};
        return Y < 12 ? Testing::TRgb{0, 0, 255} : Testing::TRgb{255, 255, 255};
      }, 100, true))
                  : Decode(Bytes);
    ASSERT_TRUE(Image.has_value());
    EXPECT_EQ(40, Image->Width);
    EXPECT_EQ(24, Image->Height);
    // 40 pixels of 4 bytes, with no padding at the end of a row.
    EXPECT_EQ(160u, Image->Stride);
    EXPECT_TRUE(Near(PixelAt(*Image, 2, 2), 0xFFFF0000)) << std::hex << PixelAt(*Image, 2, 2);
    EXPECT_TRUE(Near(PixelAt(*Image, 37, 2), 0xFF0000FF)) << std::hex << PixelAt(*Image, 37, 2);
    EXPECT_TRUE(Near(PixelAt(*Image, 37, 21), 0xFFFFFFFF)) << std::hex << PixelAt(*Image, 37, 21);
  }
}

TEST(JPEGImageTest, CMYKAndYCCKPicturesDecodeToTheirRGBColours)
{
  // Quarters of red, blue, white and black, and a dark grey-green band below them.
  const auto Pixel = [](int X, int Y) -> Testing::TRgb {
    // The band's middling values can show a wrong mix of the inks that the extremes 0 and 255
    // would hide.
    if (Y >= 32)
      return {40, 90, 60};
    if (Y < 16)
      return X < 24 ? Testing::TRgb{255, 0, 0} : Testing::TRgb{0, 0, 255};
    return X < 24 ? Testing::TRgb{255, 255, 255} : Testing::TRgb{0, 0, 0};
  };
  for (bool YCCK : {false, true})
  {
    const std::optional<TDecodedImage> Image = Decode(Testing::EncodeCMYKJPEG(48, 40, Pixel, YCCK));
    ASSERT_TRUE(Image.has_value()) << YCCK;
    EXPECT_EQ(48, Image->Width);
    EXPECT_EQ(40, Image->Height);
    EXPECT_EQ(192u, Image->Stride);
    const struct
    {
      // One point from each area, away from its edges. The last expected value is the band's
      // colour in hex: 40, 90, 60 is 28, 5A, 3C.
      int X;
      int Y;
      std::uint32_t Expected;
    } Points[] = {{4, 4, 0xFFFF0000}, {44, 4, 0xFF0000FF}, {4, 27, 0xFFFFFFFF},
                  {44, 27, 0xFF000000}, {20, 36, 0xFF285A3C}};
    for (const auto& Point : Points)
      EXPECT_TRUE(Near(PixelAt(*Image, Point.X, Point.Y), Point.Expected))
        << "YCCK " << YCCK << " at " << Point.X << "," << Point.Y << ": " << std::hex << PixelAt(*Image, Point.X, Point.Y);
  }
}

// Rules 1 to 3.
TEST(JPEGImageTest, DamagedOrOversizedPicturesAreUndecodable)
{
  const std::string Valid = Testing::EncodeScreenshotJPEG(64, 48);
  // The unchanged picture has to decode first; otherwise the failures below would say nothing
  // about the damage.
  ASSERT_TRUE(Decode(Valid).has_value());
  const struct
  {
    const char* Name;
    std::string Bytes;
  } Cases[] = {
    {"empty", ""},
    {"garbage", "This is not a picture at all, just some text."},
    {"header only", Valid.substr(0, 200)},
    {"cut in the middle", Valid.substr(0, Valid.size() / 2)},
    {"wider and higher than the cap", WithSize(Valid, 65500, 65500)},
    {"one row above the cap", WithSize(Valid, 8193, 8193)},
    {"no pixels", WithSize(Valid, 0, 48)},
  };
  for (const auto& Case : Cases)
    EXPECT_FALSE(Decode(Case.Bytes).has_value()) << Case.Name;
}

TEST(JPEGImageTest, TheBytesOfAScreenshotOfTheProjectDecode)
{
  // 9x7 is no multiple of the 8x8 block, so the decoder has to drop the filler pixels of the last
  // blocks. This goes through the overload that takes a data buffer.
  const std::optional<TDecodedImage> Image = DecodeJPEG(BufferOf(Testing::EncodePlainJPEG(9, 7, {0, 128, 0})));
  ASSERT_TRUE(Image.has_value());
  EXPECT_EQ(9, Image->Width);
  EXPECT_TRUE(Near(PixelAt(*Image, 4, 3), 0xFF008000));

  EXPECT_FALSE(DecodeJPEG(BufferOf("\xFF")).has_value());
}

TEST(JPEGImageTest, TheSeedCorpusOfTheFuzzTargetKeepsItsPromises)
{
  Testing::RunFuzzCorpus(std::string(VORLAIN_SOURCE_DIR) + "/Fuzz/Corpus/FuzzJPEGDecode", JPEGDecodeFuzzEntry);
}
