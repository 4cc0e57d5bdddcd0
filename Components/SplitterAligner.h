#ifndef VORLAIN_COMPONENTS_SPLITTERALIGNER_H
#define VORLAIN_COMPONENTS_SPLITTERALIGNER_H

#include <functional>

#include <QFrame>

// A panel which, whenever it is resized, makes every splitter (Components/Splitter.h) anywhere
// inside it bring the pane it resizes back within its limits, so that a shrinking window never
// leaves that pane larger than the splitter allows. Splitters are visited depth first in child
// order, after the panel's layout has placed its children; a widget already being visited is
// not visited again.
class TSplitterAligner : public QFrame
{
  Q_OBJECT

public:
  typedef std::function<void(QObject* Sender)> TNotifyEvent;

  explicit TSplitterAligner(QWidget* Parent = nullptr);

  // After the splitters have been visited.
  TNotifyEvent OnResize;

protected:
  void resizeEvent(QResizeEvent* Event) override;
};

#endif
