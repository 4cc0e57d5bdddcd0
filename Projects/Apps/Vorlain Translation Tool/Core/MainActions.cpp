/*
 * Holds the main window's commands as one fixed table and decides from a set of facts which of
 * them are enabled. The enumerator's value is the row index, so the enum and the table must keep
 * the same order. The enabling rules keep no state: their answer is as current as the facts passed
 * in, and the caller must gather these anew before asking again.
 */
#include "MainActions.h"

#include <cstddef>

// The table is built on the first call and lives until the program ends, so references to it or to
// its rows can be kept.
const std::vector<TActionDescription>& GetMainActions()
{
  // A new command needs its row at the position of its enumerator: SEARCH has the value 6 and
  // stands in the seventh row. A row out of place would give GetMainAction another command's
  // shortcut, hint and picture.
  static const std::vector<TActionDescription> Actions = {
    {TMainAction::OPEN, "OpenAction", "Open...", "File", "Ctrl+O", true, "Open Study...", 0},
    {TMainAction::SAVE, "SaveAction", "Save", "File", "Ctrl+S", false, "Save", 1},
    {TMainAction::SAVE_AS, "SaveAsAction", "Save As...", "File", "Shift+Ctrl+S", false, "Save As...", 8},
    {TMainAction::CREATE_TEST_FILE, "CreateTestFileAction", "Create Test File", "File", "Ctrl+T", false,
     "Create Test File", 5},
    {TMainAction::DELETE_TEST_FILE, "DeleteTestFileAction", "Delete Test File", "File", "", false,
     "Delete Test File", 6},
    {TMainAction::EXIT, "ExitAction", "Exit", "File", "", true, "Close the program", 7},
    {TMainAction::SEARCH, "SearchAction", "Search...", "Edit", "Ctrl+F", false, "Search...", 10},
    {TMainAction::CLEAR_SEARCH_RESULT, "ClearSearchResultAction", "Clear Search Result", "Edit", "Ctrl+Alt+C", false,
     "Clear Search Result", -1},
    {TMainAction::SELECT_ALL_NEEDS_TRANSLATION, "SelectAllNeedsTranslationAction",
     "Select all fields that needs translation", "Edit", "", true, "Select all fields that needs translation", -1},
    {TMainAction::SELECT_ALL_NEEDS_REVIEW, "SelectAllNeedsReviewAction", "Select all fields that needs review",
     "Edit", "", true, "Select all fields that needs review", -1},
    {TMainAction::EDIT_CUT, "EditCutAction", "Cu&t", "Edit", "Ctrl+X", true,
     "Cut|Cuts the selection and puts it on the Clipboard", 2},
    {TMainAction::EDIT_COPY, "EditCopyAction", "&Copy", "Edit", "Ctrl+C", true,
     "Copy|Copies the selection and puts it on the Clipboard", 3},
    {TMainAction::EDIT_PASTE, "EditPasteAction", "&Paste", "Edit", "Ctrl+V", true, "Paste|Inserts Clipboard contents",
     4},
    {TMainAction::EDIT_SELECT_ALL, "EditSelectAllAction", "Select &All", "Edit", "Ctrl+A", true,
     "Select All|Selects the entire document", -1},
    {TMainAction::GO_TO_NEXT_NODE, "GoToNextNodeAction", "Go To Next Node", "Navigation", "PgDown", false,
     "Go To Next Node", 13},
    {TMainAction::GO_TO_PREVIOUS_NODE, "GoToPreviousNodeAction", "Go To Previous Node", "Navigation", "PgUp", false,
     "Go To Previous Node", 12},
    {TMainAction::GO_TO_NEXT_SEARCH_RESULT, "GoToNextSearchResultAction", "Go To Next Search Result", "Navigation",
     "Ctrl+PgDown", false, "Go To Next Search Result", 15},
    {TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT, "GoToPreviousSearchResultAction", "Go To Previous Search Result",
     "Navigation", "Ctrl+PgUp", false, "Go To Previous Search Result", 14},
    {TMainAction::EXPAND_ALL_NODES, "ExpandAllNodesAction", "Expand All Nodes", "View", "Shift+Ctrl+E", true,
     "Expand All Nodes", 11},
    {TMainAction::COLLAPSE_ALL_NODES, "CollapseAllNodesAction", "Collapse All Nodes", "View", "Shift+Ctrl+C", true,
     "Collapse All Nodes", -1},
    {TMainAction::ABOUT, "AboutAction", "About", "Help", "", true, "About", 9},
  };
  return Actions;
}

const TActionDescription& GetMainAction(TMainAction Action)
{
  // The index is not checked, so Action must be an enumerator that has a row.
  return GetMainActions()[static_cast<std::size_t>(Action)];
}

std::string ShortHint(const std::string& Hint)
{
  // Without a bar find returns npos and substr takes the whole text, so "Save" stays "Save";
  // "Paste|Inserts Clipboard contents" gives "Paste".
  return Hint.substr(0, Hint.find('|'));
}

std::string LongHint(const std::string& Hint)
{
  // The split is at the first bar, so a further bar would stay in the long part. "Paste|Inserts
  // Clipboard contents" gives "Inserts Clipboard contents", and a hint that ends in its bar gives
  // an empty text.
  const std::string::size_type Bar = Hint.find('|');
  return Bar == std::string::npos ? Hint : Hint.substr(Bar + 1);
}

// DesignEnabled plays no part here: the row of EXPAND_ALL_NODES starts enabled, yet the answer is
// false until a project is open.
bool IsActionEnabled(TMainAction Action, const TActionFacts& Facts)
{
  switch (Action)
  {
  case TMainAction::OPEN:
  case TMainAction::EXIT:
  case TMainAction::ABOUT:
    return true;
  // Saving needs a change to save; SAVE_AS below does not, so an unmodified project can still be
  // written under another name.
  case TMainAction::SAVE:
    return Facts.ProjectOpen && Facts.ProjectModified;
  case TMainAction::SAVE_AS:
  case TMainAction::SEARCH:
  case TMainAction::SELECT_ALL_NEEDS_TRANSLATION:
  case TMainAction::SELECT_ALL_NEEDS_REVIEW:
  case TMainAction::EXPAND_ALL_NODES:
  case TMainAction::COLLAPSE_ALL_NODES:
    return Facts.ProjectOpen;
  case TMainAction::CREATE_TEST_FILE:
    return Facts.ProjectOpen && Facts.TestFileNamed;
  case TMainAction::DELETE_TEST_FILE:
    return Facts.ProjectOpen && Facts.TestFileNamed && Facts.TestFileExists;
  case TMainAction::CLEAR_SEARCH_RESULT:
    return Facts.ProjectOpen && Facts.HasSearchResults;
  // The four edit commands follow the focused text field alone and do not ask whether a project is
  // open.
  case TMainAction::EDIT_CUT:
    return Facts.CanCut;
  case TMainAction::EDIT_COPY:
    return Facts.CanCopy;
  case TMainAction::EDIT_PASTE:
    return Facts.CanPaste;
  case TMainAction::EDIT_SELECT_ALL:
    return Facts.CanSelectAll;
  // The neighbour facts are relative to the selected node, so they count only while there is one.
  case TMainAction::GO_TO_NEXT_NODE:
    return Facts.NodeSelected && Facts.HasNextNode;
  case TMainAction::GO_TO_PREVIOUS_NODE:
    return Facts.NodeSelected && Facts.HasPreviousNode;
  case TMainAction::GO_TO_NEXT_SEARCH_RESULT:
    return Facts.NodeSelected && Facts.HasLaterSearchResult;
  case TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT:
    return Facts.NodeSelected && Facts.HasEarlierSearchResult;
  }
  // The switch has no default label, so a compiler that checks enum switches can report an
  // enumerator without a rule. Such a value ends here and counts as disabled.
  return false;
}
