#ifndef VORLAIN_COMPONENTS_SPLITTER_H
#define VORLAIN_COMPONENTS_SPLITTER_H

#include <QSplitter>

#include "Components/SplitterGeometry.h"

// The splitter of the original class library on top of QSplitter. It acts as one splitter bar,
// the handle after the first pane, stuck to the pane before it: a horizontal splitter is
// left-aligned and resizes the pane on its left, a vertical one is top-aligned and resizes the
// pane above. The other panes take what is left as the client-aligned neighbour did. The pane
// it resizes is kept at least MinSize long, and the panes after it at least MinSize together.
class TSplitter : public QSplitter
{
  Q_OBJECT

public:
  explicit TSplitter(Qt::Orientation Orientation, QWidget* Parent = nullptr);

  // 30 pixels at construction.
  int GetMinSize() const;
  void SetMinSize(int Value);
  // alLeft for a horizontal splitter, alTop for a vertical one.
  SplitterGeometry::TAlign GetAlign() const;

  // The pane that the splitter resizes: the first visible, enabled pane under the point one
  // pixel before the bar, in the panes' places as the splitter's sizes give them (a pane
  // squeezed to nothing is still found). None when there is no such pane.
  QWidget* FindControl() const;
  // The pane's length along the splitter; -1 for a widget that is no pane.
  int GetControlSize(const QWidget* Control) const;
  // Gives the pane this length; the pane after it takes up the difference.
  void SetControlSize(QWidget* Control, int Size);
  // Brings the length of the pane it resizes back within MinSize and the room that leaves
  // MinSize to the panes after it; a length within the limits is left alone.
  void UpdateControlSize();

private:
  int MMinSize;
};

#endif
