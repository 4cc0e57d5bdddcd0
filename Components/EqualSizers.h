#ifndef VORLAIN_COMPONENTS_EQUALSIZERS_H
#define VORLAIN_COMPONENTS_EQUALSIZERS_H

#include <functional>

#include <QFrame>

// Panels that stack their children in one direction and share the free length among them by
// units (the arithmetic is in Components/EqualSizerLayout.h). A fixed panel of the sizer's
// direction, or a child that OnCanChangeHeight / OnCanChangeWidth declares fixed, keeps its
// size; every other child takes one unit, or as many as the relative size of a
// TRelativeSizePanel. Hidden children are left where they are. The sizer lays its children out
// whenever it is resized and whenever a child is added, removed, shown, hidden or resized from
// outside; the children's own layout wishes play no part.

// Keeps its height in a vertical sizer.
class TFixedHeightPanel : public QFrame
{
  Q_OBJECT

public:
  explicit TFixedHeightPanel(QWidget* Parent = nullptr);
};

// Keeps its width in a horizontal sizer.
class TFixedWidthPanel : public QFrame
{
  Q_OBJECT

public:
  explicit TFixedWidthPanel(QWidget* Parent = nullptr);
};

// Takes RelativeSize units of the free length.
class TRelativeSizePanel : public QFrame
{
  Q_OBJECT

public:
  // A relative size of 1.
  explicit TRelativeSizePanel(QWidget* Parent = nullptr);

  int GetRelativeSize() const;
  // Kept between 1 and 1000.
  void SetRelativeSize(int Value);

private:
  int MRelativeSize;
};

class TEqualSizer : public QFrame
{
  Q_OBJECT

public:
  typedef std::function<void(TEqualSizer* Sender, QWidget* Control, bool& CanChangeSize)> TCanChangeSizeEvent;

  explicit TEqualSizer(QWidget* Parent = nullptr);

  virtual bool CanChangeSize(QWidget* Control) = 0;
  // The units of the visible children that can change size.
  int GetUnitCount();
  // Lays the children out in the sizer's contents rectangle, when that has more pixels across
  // and along than the sizer has children (hidden ones included).
  void AlignControls();

protected:
  // Lays out the children in Rect.
  virtual void MakeLayout(const QRect& Rect) = 0;
  // Lays out along the vertical axis, or else the horizontal one.
  void MakeLayoutAlong(const QRect& Rect, bool Vertical);
  QList<QWidget*> Children() const;

  void resizeEvent(QResizeEvent* Event) override;
  void childEvent(QChildEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  bool MAligning;
};

class TVerticalEqualSizer : public TEqualSizer
{
  Q_OBJECT

public:
  explicit TVerticalEqualSizer(QWidget* Parent = nullptr);

  TCanChangeSizeEvent OnCanChangeHeight;
  // False for a TFixedHeightPanel; else OnCanChangeHeight's answer, which starts true.
  bool CanChangeSize(QWidget* Control) override;

protected:
  void MakeLayout(const QRect& Rect) override;
};

class THorizontalEqualSizer : public TEqualSizer
{
  Q_OBJECT

public:
  explicit THorizontalEqualSizer(QWidget* Parent = nullptr);

  TCanChangeSizeEvent OnCanChangeWidth;
  // False for a TFixedWidthPanel; else OnCanChangeWidth's answer, which starts true.
  bool CanChangeSize(QWidget* Control) override;

protected:
  void MakeLayout(const QRect& Rect) override;
};

#endif
