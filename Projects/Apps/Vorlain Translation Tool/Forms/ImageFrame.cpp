#include "ImageFrame.h"

#include <algorithm>

#include <QPainter>

namespace
{
  void FreePixels(void* Pixels)
  {
    delete[] static_cast<std::uint8_t*>(Pixels);
  }

  const int FRAME_WIDTH = 2;
}

QImage ToQImage(TDecodedImage&& Picture)
{
  std::uint8_t* Pixels = Picture.Pixels.release();
  return QImage(Pixels, Picture.Width, Picture.Height, static_cast<qsizetype>(Picture.Stride), QImage::Format_RGB32,
                FreePixels, Pixels);
}

void DrawImageRect(QPainter& Canvas, int Left, int Top, int Right, int Bottom)
{
  // The rectangle comes from the file; beyond any picture's size every value draws the same,
  // and the differences below cannot overflow.
  const int Limit = 1 << 24;
  Left = std::clamp(Left, -Limit, Limit);
  Top = std::clamp(Top, -Limit, Limit);
  Right = std::clamp(Right, -Limit, Limit);
  Bottom = std::clamp(Bottom, -Limit, Limit);
  if (Right < Left)
    std::swap(Left, Right);
  if (Bottom < Top)
    std::swap(Top, Bottom);
  const int Width = Right - Left;
  const int Height = Bottom - Top;
  if (Width == 0 || Height == 0)
    return;
  // Four filled strips rather than a pen's outline: a pen is centred on the edge, so half of it
  // would fall outside a rectangle at the picture's edge, and its corners depend on the engine.
  const QColor Red(255, 0, 0);
  const int Strip = std::min(FRAME_WIDTH, std::min(Width, Height));
  Canvas.fillRect(Left, Top, Width, Strip, Red);
  Canvas.fillRect(Left, Bottom - Strip, Width, Strip, Red);
  Canvas.fillRect(Left, Top, Strip, Height, Red);
  Canvas.fillRect(Right - Strip, Top, Strip, Height, Red);
}
