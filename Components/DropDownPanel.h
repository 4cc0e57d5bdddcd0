#ifndef VORLAIN_COMPONENTS_DROPDOWNPANEL_H
#define VORLAIN_COMPONENTS_DROPDOWNPANEL_H

#include <functional>
#include <string>

#include <QWidget>

#include "Components/Hints.h"

// A container that can be collapsed to a header strip and opened again by a click on that
// strip. The strip shows the caption (turned on its side for the left and right directions),
// an arrow pointing the way the next click moves the panel, an optional etched bevel, and hints
// of its own through GetHint(). The content goes on the inner panel (GetContent), which is
// hidden while the panel is collapsed.
//
// The panel opens in its Direction, away from the edge it is docked at (drDown: docked at the
// top, opening downward). Its length along that axis is the header size H while collapsed and
// H + U while open, where U is the remembered open size of the content ("UnHiddenSize"); the
// panel asks a layout for exactly that length (its size hint), and resizing an open panel
// from outside changes U.

enum TDirection
{
  drLeft,
  drRight,
  drUp,
  drDown
};

enum TArrowPosition
{
  apLeft,
  apRight
};

enum THeaderPosition
{
  hpStationary,
  hpMoving
};

class TDropDownPanel : public QWidget
{
  Q_OBJECT

public:
  // Open, drDown, margin 3, no bevel, arrow on the right, strip at the docked edge.
  explicit TDropDownPanel(QWidget* Parent = nullptr);

  bool GetBevel() const;
  void SetBevel(bool Value);
  TDirection GetDirection() const;
  void SetDirection(TDirection Value);
  bool GetHidden() const;
  void SetHidden(bool Value);
  int GetMargin() const;
  // 0 to 255.
  void SetMargin(int Value);
  bool GetShowArrow() const;
  void SetShowArrow(bool Value);
  TArrowPosition GetArrowPosition() const;
  void SetArrowPosition(TArrowPosition Value);
  THeaderPosition GetHeaderPosition() const;
  void SetHeaderPosition(THeaderPosition Value);
  const std::string& GetCaption() const;
  void SetCaption(const std::string& Value);
  // While set, the open panel is as long as its content reaches.
  bool GetAutoSize() const;
  void SetAutoSize(bool Value);
  int GetUnHiddenSize() const;
  void SetUnHiddenSize(int Value);

  // The hint over the strip while open, and while collapsed.
  std::string HideHintText;
  std::string ShowHintText;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnHide;

  QWidget* GetContent() const;
  // H: a line of the caption's font, twice the margin, and 2 more with the bevel.
  int GetHiddenSize() const;
  // Where the caption and the arrow are drawn.
  QRect GetDrawRect() const;
  // The length along the axis now asked for: H, or H + U while open.
  int GetAxisLength() const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  bool IsHorizontalAxis() const;
  // The strip lies at the left or top edge.
  bool StripAtLeadingEdge() const;
  int AlongAxis(const QSize& Size) const;
  int ContentExtent() const;
  void Resize();
  void Realign();
  void Collapse();
  void Open();
  void UpdateCursor();
  void DrawArrow(class QPainter& Painter, QRect& Room) const;

  QWidget* MContent;
  bool MBevel;
  TDirection MDirection;
  bool MHidden;
  int MMargin;
  bool MShowArrow;
  TArrowPosition MArrowPosition;
  THeaderPosition MHeaderPosition;
  std::string MCaption;
  bool MAutoSize;
  int MUnHiddenSize;
  bool MResizing;
  THintState MHintState;
  bool MHintArmed;
};

#endif
