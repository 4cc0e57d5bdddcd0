/*
 * Draws a two-colour gradient from a cached strip one pixel thick. The setters rebuild the strip
 * at once and ask for a repaint, while a widget whose properties were never changed gets its strip
 * at the first paint. Painting only stretches the strip, so resizing needs no new colours.
 */
#include "Components/Gradient.h"

#include <QPainter>

#include "Components/GradientStrip.h"

// Only roles are stored, so no palette is needed while these constants are initialised.
const TGradientColor clBtnShadow(QPalette::Dark);
const TGradientColor clBtnFace(QPalette::Button);

TGradientColor::TGradientColor(const QColor& Color) : MIsRole(false), MColor(Color), MRole(QPalette::NoRole)
{
}

TGradientColor::TGradientColor(QPalette::ColorRole Role) : MIsRole(true), MRole(Role)
{
}

QColor TGradientColor::Resolve(const QPalette& Palette) const
{
  return MIsRole ? Palette.color(MRole) : MColor;
}

// Compares just the part in use. A fixed colour never equals a role, even one that resolves to the
// same colour, so switching between them rebuilds the strip.
bool TGradientColor::operator==(const TGradientColor& Other) const
{
  return MIsRole == Other.MIsRole && (MIsRole ? MRole == Other.MRole : MColor == Other.MColor);
}

bool TGradientColor::operator!=(const TGradientColor& Other) const
{
  return !(*this == Other);
}

TGradient::TGradient(QWidget* Parent)
    : QWidget(Parent), MFromColor(clBtnShadow), MToColor(clBtnFace), MDirection(gdHorizontal)
{
  resize(256, 20);
}

TGradientColor TGradient::GetFromColor() const
{
  return MFromColor;
}

TGradientColor TGradient::GetToColor() const
{
  return MToColor;
}

TGradientDirection TGradient::GetDirection() const
{
  return MDirection;
}

void TGradient::SetFromColor(const TGradientColor& Value)
{
  if (Value == MFromColor)
    return;
  MFromColor = Value;
  CreateGradientBitmap();
  update();
}

void TGradient::SetToColor(const TGradientColor& Value)
{
  if (Value == MToColor)
    return;
  MToColor = Value;
  CreateGradientBitmap();
  update();
}

void TGradient::SetDirection(TGradientDirection Value)
{
  if (Value == MDirection)
    return;
  MDirection = Value;
  CreateGradientBitmap();
  update();
}

void TGradient::CreateGradientBitmap()
{
  // Roles turn into real colours here, from the widget's palette at this moment; alpha is dropped
  // below.
  const QColor From = MFromColor.Resolve(palette());
  const QColor To = MToColor.Resolve(palette());
  const auto Rgb = [](const QColor& Color) {
    return GradientStrip::TRgb{static_cast<std::uint8_t>(Color.red()), static_cast<std::uint8_t>(Color.green()),
                               static_cast<std::uint8_t>(Color.blue())};
  };
  const std::array<GradientStrip::TRgb, 256> Strip = GradientStrip::MakeStrip(Rgb(From), Rgb(To));
  const bool Horizontal = MDirection == gdHorizontal;
  // The long side follows the direction: 256 by 1 for horizontal, 1 by 256 for vertical, with
  // index 0 at the left or top.
  MStrip = QImage(Horizontal ? 256 : 1, Horizontal ? 1 : 256, QImage::Format_RGB32);
  for (int i = 0; i < 256; ++i)
    MStrip.setPixel(Horizontal ? i : 0, Horizontal ? 0 : i, qRgb(Strip[i].Red, Strip[i].Green, Strip[i].Blue));
}

void TGradient::paintEvent(QPaintEvent*)
{
  if (MStrip.isNull())
    CreateGradientBitmap();
  QPainter Painter(this);
  // Without smoothing, each column (or row) takes the colour of the strip pixel it maps to.
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // At a width of 512, each strip pixel covers two columns.
  Painter.drawImage(rect(), MStrip);
}
