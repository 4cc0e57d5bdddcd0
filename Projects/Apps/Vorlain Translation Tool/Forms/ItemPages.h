#ifndef VORLAIN_TOOL_ITEMPAGES_H
#define VORLAIN_TOOL_ITEMPAGES_H

#include "TreeNodes.h"

class TMainForm;

// The pages of the selected node. Each reads the selection itself; the page dispatch calls
// only the one of the selected node's kind, after it has set the title and the page.

// Fills the page of a selected node of Kind.
void ShowNodePage(TMainForm& Form, TNodeKind Kind);

// The HTML pages of the project, the statistics, a text list and a message list.
void ShowProjectInformation(TMainForm& Form);
void ShowStatistics(TMainForm& Form);
void ShowTextListInformation(TMainForm& Form);
void ShowMessageListInformation(TMainForm& Form);
// Sets the document's statistics from the nodes of the tree, in the tree's order.
void CalculateStatistics(TMainForm& Form);

// The editor pages. They fill the controls with the window's updating flag raised, so nothing
// they set is stored; they put the flag back as it was.
void ShowForm(TMainForm& Form);
void ShowComponent(TMainForm& Form);
void ShowText(TMainForm& Form);
void ShowMessage(TMainForm& Form);

#endif
