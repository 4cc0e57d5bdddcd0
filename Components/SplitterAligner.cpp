/*
 * On a resize, walks the child widgets and has each splitter it meets correct its pane, then calls
 * OnResize.
 */
#include "Components/SplitterAligner.h"

#include <set>

#include "Components/Splitter.h"

namespace
{
  // The widgets being visited, over every aligner of the process.
  std::set<const QWidget*>& Visiting()
  {
    static std::set<const QWidget*> Widgets;
    return Widgets;
  }

  void Visit(QWidget* Widget)
  {
    // insert reports false for a widget already in the set, which ends a nested visit to it.
    if (!Visiting().insert(Widget).second)
      return;
    for (QObject* Child : Widget->children())
    {
      if (TSplitter* Splitter = qobject_cast<TSplitter*>(Child))
        Splitter->UpdateControlSize();
      else if (Child->isWidgetType() && !static_cast<QWidget*>(Child)->isWindow())
        Visit(static_cast<QWidget*>(Child));
    }
    // Taken out again so that the next resize can visit the widget anew.
    Visiting().erase(Widget);
  }
}

TSplitterAligner::TSplitterAligner(QWidget* Parent) : QFrame(Parent)
{
}

void TSplitterAligner::resizeEvent(QResizeEvent* Event)
{
  Visit(this);
  QFrame::resizeEvent(Event);
  if (OnResize)
    OnResize(this);
}
