#ifndef VORLAIN_TOOL_PROJECTSHELL_H
#define VORLAIN_TOOL_PROJECTSHELL_H

#include "CommandTable.h"
#include "FileUtils/FileName.h"

class QTreeWidgetItem;
class TMainForm;

// The main window's road for translator's files and its project tree: opening (the Open
// command, the command line, dropped files, the reopen list), saving, Save As, the "Save
// changes?" question, closing, building the tree with its status styles, and moving about it.
// The file logic itself is ProjectFiles.h; the tree's shape is ProjectTree.h.

// Opens the user's file Name in the window; false only when opening failed (after a box).
// Opening the file that is open already does nothing; Cancel on "Save changes?" opens nothing.
bool OpenProject(TMainForm& Form, const FileUtils::TFileName& Name);
// The Open command: the dialog comes back while opening the chosen file fails.
void OpenActionExecute(TMainForm& Form);

// The open project has never been saved under a name of the user's.
bool IsUnsaved(TMainForm& Form);
// Asks "Save changes?" when the open project is modified; false when the caller must stop.
bool SaveChanges(TMainForm& Form);
bool SaveProject(TMainForm& Form);
bool SaveProjectAs(TMainForm& Form);
// Closes the open project without asking: its pending changes go to the working copy when
// they can, the working copy is deleted and the user's file is unlocked.
void CloseProject(TMainForm& Form);

// Rebuilds the tree, and the document's node map and status sets, from the open project, and
// empties the search result; selects the root and shows it expanded one level.
void BuildProjectView(TMainForm& Form);

// Makes the tree a view of the window's document: each node answers its font and colour by the
// document's style of its node, and a node the document announces is repainted. Once, when the
// window is made.
void ConnectProjectView(TMainForm& Form);
// A new tree node of the document's node NodeID, not yet in the tree, found again by
// ProjectViewNodeOf until the tree is rebuilt.
QTreeWidgetItem* NewProjectViewNode(TMainForm& Form, int NodeID);
// The tree node of NodeID; null when it has none.
QTreeWidgetItem* ProjectViewNodeOf(const TMainForm& Form, int NodeID);

void ExpandAllNodes(TMainForm& Form);
// Collapses every node; a selection that this hides moves to the root.
void CollapseAllNodes(TMainForm& Form);
void GoToNextNode(TMainForm& Form);
void GoToPreviousNode(TMainForm& Form);
// Makes Node the selected node: its ancestors open and it scrolls into view.
void SelectNode(TMainForm& Form, QTreeWidgetItem* Node);

// Registers Open, Save, Save As, expanding and collapsing the tree and the next and previous
// node, acting on Form.
void RegisterProjectShellCommands(TMainForm& Form, TCommandTable& Table);

#endif
