#ifndef VORLAIN_COMPONENTS_GRADIENT_H
#define VORLAIN_COMPONENTS_GRADIENT_H

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QWidget>

// A colour of a gradient: a fixed colour, or a role of the widget's palette standing for a
// system colour, which is looked up when the gradient's strip is built.
class TGradientColor
{
public:
  TGradientColor(const QColor& Color);
  TGradientColor(QPalette::ColorRole Role);

  QColor Resolve(const QPalette& Palette) const;
  bool operator==(const TGradientColor& Other) const;
  bool operator!=(const TGradientColor& Other) const;

private:
  bool MIsRole;
  QColor MColor;
  QPalette::ColorRole MRole;
};

// The system colours the program's gradient uses: the shadow and the face of buttons.
extern const TGradientColor clBtnShadow;
extern const TGradientColor clBtnFace;

enum TGradientDirection
{
  gdHorizontal,
  gdVertical
};

// Paints a linear gradient from FromColor (left, or top) to ToColor by stretching a strip of
// 256 colours (Components/GradientStrip.h) over the whole widget. A system colour is resolved
// when the strip is built, so a later change of the palette shows only after one of the three
// properties changes.
class TGradient : public QWidget
{
  Q_OBJECT

public:
  // From the buttons' shadow to their face, horizontal, 256 by 20 pixels.
  explicit TGradient(QWidget* Parent = nullptr);

  TGradientColor GetFromColor() const;
  TGradientColor GetToColor() const;
  TGradientDirection GetDirection() const;
  // A new value rebuilds the strip and repaints; the current value again does nothing.
  void SetFromColor(const TGradientColor& Value);
  void SetToColor(const TGradientColor& Value);
  void SetDirection(TGradientDirection Value);

  void CreateGradientBitmap();

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  TGradientColor MFromColor;
  TGradientColor MToColor;
  TGradientDirection MDirection;
  QImage MStrip;
};

#endif
