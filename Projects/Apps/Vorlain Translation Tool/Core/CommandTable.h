#ifndef VORLAIN_TOOL_COMMANDTABLE_H
#define VORLAIN_TOOL_COMMANDTABLE_H

#include <array>
#include <functional>

#include "MainActions.h"

// The main window's commands: the units register the handler of each of their actions, and
// this table alone decides, by IsActionEnabled, which actions are enabled. The window sets its
// actions' enabled state from Update, and every way of running a command (menu, tool bar,
// shortcut or a direct call) goes through Execute, so a disabled command never runs.
class TCommandTable
{
public:
  using THandler = std::function<void()>;

  // Every action starts with its enabled state of the design and no handler.
  TCommandTable();

  // Action runs Handler from now on; a handler registered before is replaced.
  void Register(TMainAction Action, THandler Handler);

  // Decides the enabled state of every action from Facts.
  void Update(const TActionFacts& Facts);
  bool IsEnabled(TMainAction Action) const;

  // Runs the handler of Action when Action is enabled; false when nothing ran.
  bool Execute(TMainAction Action);

private:
  struct TEntry
  {
    bool Enabled;
    THandler Handler;
  };

  TEntry& EntryOf(TMainAction Action);
  const TEntry& EntryOf(TMainAction Action) const;

  std::array<TEntry, MAIN_ACTION_COUNT> MEntries;
};

#endif
