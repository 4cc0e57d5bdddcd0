#ifndef VORLAIN_TOOL_ACTIONMENUITEM_H
#define VORLAIN_TOOL_ACTIONMENUITEM_H

#include <QAction>
#include <QPointer>

// A menu item bound to a command of the window: it shows the command's caption, shortcut,
// picture and enabled state and runs the command when chosen. The item has a name of its own
// while the command keeps its shortcut, so one command appears in several places and its key
// still works once.
class TActionMenuItem : public QAction
{
  Q_OBJECT

public:
  TActionMenuItem(const char* Name, QAction* Action, QObject* Parent);

  QAction* GetAction() const;

private:
  void Follow();

  QPointer<QAction> MAction;
};

#endif
