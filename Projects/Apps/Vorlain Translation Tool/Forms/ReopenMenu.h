#ifndef VORLAIN_TOOL_REOPENMENU_H
#define VORLAIN_TOOL_REOPENMENU_H

#include <memory>
#include <string>

#include "Components/Desktop/InstanceBus.h"
#include "Menues/ReopenList.h"

class TMainForm;

// The main window's reopen list: its "Reopen" menu, its clicks, and the message that keeps it
// in step across the running instances of the tool.

// The message every instance gets when one changes the list; its number is the sender's
// process id.
extern const char* const REOPEN_LIST_CHANGED;

// The list below the settings key of the globals module ("File History"), telling every
// instance of its changes through Bus.
std::unique_ptr<TReopenList> MakeReopenList(Desktop::TInstanceBus& Bus);
// This instance's end of the bus in the user's runtime folder; it hands REOPEN_LIST_CHANGED
// to Form.ReopenListChanged.
std::unique_ptr<Desktop::TInstanceBus> MakeInstanceBus(TMainForm& Form);

// Refills Form.Ui().ReopenMItem from the list, "Ctrl+L" on the newest file.
void BuildReopenMenu(TMainForm& Form);
// Opens the file of entry Tag; a file that is gone is reported and taken off the list.
void HistoryItemClick(TMainForm& Form, int Tag);

#endif
