/*
 * Tests the colour strip on its own and then the widget that paints it. The strip is 256 colours
 * computed from two end colours; TGradient stretches it across its width or height, and the widget
 * tests read single pixels from a grabbed image. The last test shows when the strip is rebuilt.
 */
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "Components/Gradient.h"
#include "Components/GradientStrip.h"

using GradientStrip::TRgb;

TEST(GradientStrip, RunsFromTheFirstColourToTheSecondInRoundedSteps)
{
  const std::array<TRgb, 256> Grey = GradientStrip::MakeStrip(TRgb{0, 0, 0}, TRgb{255, 255, 255});
  for (int i = 0; i < 256; ++i)
    ASSERT_TRUE(Grey[i] == (TRgb{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)})) << i;

  const std::array<TRgb, 256> Red = GradientStrip::MakeStrip(TRgb{0, 10, 200}, TRgb{100, 10, 0});
  // Red climbs from 0 to 100 over 255 steps: step 128 gives 50.2 and step 129 gives 50.6, so
  // truncating instead of rounding would make both 50.
  EXPECT_EQ(50, Red[128].Red);
  EXPECT_EQ(51, Red[129].Red);
  EXPECT_TRUE(Red[0] == (TRgb{0, 10, 200}));
  EXPECT_TRUE(Red[255] == (TRgb{100, 10, 0}));
  EXPECT_EQ(10, Red[77].Green);

  const std::array<TRgb, 256> Plain = GradientStrip::MakeStrip(TRgb{12, 34, 56}, TRgb{12, 34, 56});
  for (const TRgb& Step : Plain)
    ASSERT_TRUE(Step == (TRgb{12, 34, 56}));
}

namespace
{
  QColor PixelAt(QWidget& Widget, int x, int y)
  {
    return Widget.grab().toImage().pixelColor(x, y);
  }
}

TEST(Gradient, StretchesTheStripOverTheWidgetInItsDirection)
{
  TGradient Gradient;
  Gradient.SetFromColor(QColor(0, 0, 0));
  Gradient.SetToColor(QColor(255, 0, 0));
  EXPECT_EQ(QColor(0, 0, 0), PixelAt(Gradient, 0, 10));
  EXPECT_EQ(QColor(128, 0, 0), PixelAt(Gradient, 128, 19));
  EXPECT_EQ(QColor(255, 0, 0), PixelAt(Gradient, 255, 0));

  Gradient.SetDirection(gdVertical);
  Gradient.resize(10, 512);
  EXPECT_EQ(QColor(0, 0, 0), PixelAt(Gradient, 9, 0));
  // Row 128 of 512 is a quarter of the way down, which is step 128 * 256 / 512 = 64.
  EXPECT_EQ(QColor(64, 0, 0), PixelAt(Gradient, 0, 128));
  EXPECT_EQ(QColor(255, 0, 0), PixelAt(Gradient, 5, 511));
}

TEST(Gradient, SystemColoursAreResolvedWhenTheStripIsBuiltAndAnUnchangedValueBuildsNothing)
{
  TGradient Gradient;
  EXPECT_TRUE(Gradient.GetFromColor() == clBtnShadow);
  EXPECT_TRUE(Gradient.GetToColor() == clBtnFace);
  EXPECT_EQ(gdHorizontal, Gradient.GetDirection());
  QPalette Palette = Gradient.palette();
  Palette.setColor(QPalette::Dark, QColor(10, 20, 30));
  Palette.setColor(QPalette::Button, QColor(200, 210, 220));
  Gradient.setPalette(Palette);
  // A new palette alone does not recolour the strip, so it is built by hand here.
  Gradient.CreateGradientBitmap();
  EXPECT_EQ(QColor(10, 20, 30), PixelAt(Gradient, 0, 0));

  Palette.setColor(QPalette::Dark, QColor(90, 90, 90));
  Gradient.setPalette(Palette);
  // Both setters receive the value already held, so the strip keeps the old shadow colour despite
  // the new palette.
  Gradient.SetFromColor(clBtnShadow);
  Gradient.SetDirection(gdHorizontal);
  EXPECT_EQ(QColor(10, 20, 30), PixelAt(Gradient, 0, 0));

  // A real change rebuilds the whole strip, and the other end picks up the changed palette too.
  Gradient.SetToColor(QColor(200, 210, 220));
  EXPECT_EQ(QColor(90, 90, 90), PixelAt(Gradient, 0, 0));
  EXPECT_EQ(QColor(200, 210, 220), PixelAt(Gradient, 255, 0));
}
