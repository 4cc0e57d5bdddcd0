/*
 * Maps each main action to an enabled flag and a handler, both held in one array indexed by the
 * action's value.
 */
#include "CommandTable.h"

#include <cstddef>
#include <utility>

TCommandTable::TCommandTable()
{
  // The flags have no initial value of their own, so GetMainActions must list every action.
  for (const TActionDescription& Description : GetMainActions())
    EntryOf(Description.Action).Enabled = Description.DesignEnabled;
}

void TCommandTable::Register(TMainAction Action, THandler Handler)
{
  EntryOf(Action).Handler = std::move(Handler);
}

void TCommandTable::Update(const TActionFacts& Facts)
{
  for (const TActionDescription& Description : GetMainActions())
    EntryOf(Description.Action).Enabled = IsActionEnabled(Description.Action, Facts);
}

bool TCommandTable::IsEnabled(TMainAction Action) const
{
  return EntryOf(Action).Enabled;
}

bool TCommandTable::Execute(TMainAction Action)
{
  const TEntry& Entry = EntryOf(Action);
  // An enabled action without a handler also returns false, as calling an empty std::function
  // would throw.
  if (!Entry.Enabled || !Entry.Handler)
    return false;
  Entry.Handler();
  return true;
}

TCommandTable::TEntry& TCommandTable::EntryOf(TMainAction Action)
{
  return MEntries[static_cast<std::size_t>(Action)];
}

const TCommandTable::TEntry& TCommandTable::EntryOf(TMainAction Action) const
{
  return MEntries[static_cast<std::size_t>(Action)];
}
