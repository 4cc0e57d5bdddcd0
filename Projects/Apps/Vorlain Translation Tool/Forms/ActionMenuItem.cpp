/*
 * Mirrors one QAction in another: a change of the command runs Follow, which copies its look, and
 * choosing the item triggers the command.
 */
#include "ActionMenuItem.h"

TActionMenuItem::TActionMenuItem(const char* Name, QAction* Action, QObject* Parent) : QAction(Parent), MAction(Action)
{
  setObjectName(Name);
  connect(Action, &QAction::changed, this, &TActionMenuItem::Follow);
  connect(this, &QAction::triggered, Action, [Action] { Action->trigger(); });
  // The first copy is made by hand, as the signal comes only with later changes.
  Follow();
}

QAction* TActionMenuItem::GetAction() const
{
  return MAction;
}

void TActionMenuItem::Follow()
{
  // The pointer turns null when the command is destroyed; the item then keeps its last look.
  if (!MAction)
    return;
  // A tab in a menu item's text starts the column in which menus show shortcuts.
  const QKeySequence Shortcut = MAction->shortcut();
  setText(Shortcut.isEmpty() ? MAction->text() : MAction->text() + "\t" + Shortcut.toString(QKeySequence::NativeText));
  setIcon(MAction->icon());
  setEnabled(MAction->isEnabled());
  setVisible(MAction->isVisible());
  setStatusTip(MAction->statusTip());
  setToolTip(MAction->toolTip());
}
