#ifndef VORLAIN_TOOL_SEARCHCOMMANDS_H
#define VORLAIN_TOOL_SEARCHCOMMANDS_H

#include <vector>

#include "CommandTable.h"
#include "Search.h"

class QTreeWidget;
class QTreeWidgetItem;
class TMainForm;
class TSearchForm;

// The main window's commands on the search result: search, clear, the next and previous
// result, and the two select-all commands. The result is the document's (TProjectDocument),
// emptied and filled together; the tree repaints the nodes that enter or leave it.
// The command table runs each command only while its action is enabled.

// Shows Dialog modally and searches when it is accepted.
void SearchActionExecute(TMainForm& Form, TSearchForm& Dialog);
// Replaces the result by the hits of Params, selects the first one and tells how many there
// are.
void SearchProject(TMainForm& Form, const TSearchParams& Params);
void ClearSearchResultActionExecute(TMainForm& Form);
void GoToNextSearchResultActionExecute(TMainForm& Form);
void GoToPreviousSearchResultActionExecute(TMainForm& Form);
// The result becomes every node that needs translation, or every node that needs review and
// not translation; the first is selected, and no box is shown.
void SelectAllNeedsTranslationActionExecute(TMainForm& Form);
void SelectAllNeedsReviewActionExecute(TMainForm& Form);

// Registers the search commands above, acting on Form.
void RegisterSearchCommands(TMainForm& Form, TCommandTable& Table);

#endif
