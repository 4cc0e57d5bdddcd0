#ifndef VORLAIN_TOOL_MAINACTIONS_H
#define VORLAIN_TOOL_MAINACTIONS_H

#include <cstddef>
#include <string>
#include <vector>

// The commands of the main window as data, and the rules that enable them, free of any window
// so that tests reach them directly.

enum class TMainAction
{
  OPEN,
  SAVE,
  SAVE_AS,
  CREATE_TEST_FILE,
  DELETE_TEST_FILE,
  EXIT,
  SEARCH,
  CLEAR_SEARCH_RESULT,
  SELECT_ALL_NEEDS_TRANSLATION,
  SELECT_ALL_NEEDS_REVIEW,
  EDIT_CUT,
  EDIT_COPY,
  EDIT_PASTE,
  EDIT_SELECT_ALL,
  GO_TO_NEXT_NODE,
  GO_TO_PREVIOUS_NODE,
  GO_TO_NEXT_SEARCH_RESULT,
  GO_TO_PREVIOUS_SEARCH_RESULT,
  EXPAND_ALL_NODES,
  COLLAPSE_ALL_NODES,
  ABOUT
};

// How many actions there are: ABOUT is the last.
constexpr std::size_t MAIN_ACTION_COUNT = static_cast<std::size_t>(TMainAction::ABOUT) + 1;

// One command as the window's action list holds it.
struct TActionDescription
{
  TMainAction Action;
  const char* Name;
  const char* Caption;
  const char* Category;
  // In the key-sequence notation of the toolkit; empty for none.
  const char* Shortcut;
  // The enabled state before the first update.
  bool DesignEnabled;
  // "Short|Long": the short part is the tool tip, the long part the status text; a hint
  // without "|" serves as both.
  const char* Hint;
  // The command's picture in the action images; -1 for none.
  int ImageIndex;
};

// The window's commands in the order of its action list.
const std::vector<TActionDescription>& GetMainActions();
const TActionDescription& GetMainAction(TMainAction Action);

std::string ShortHint(const std::string& Hint);
std::string LongHint(const std::string& Hint);

// What the enabling rules look at; the window gathers it before each update.
struct TActionFacts
{
  bool ProjectOpen = false;
  bool ProjectModified = false;
  // The project names a test file: its name, trimmed, is not empty.
  bool TestFileNamed = false;
  bool TestFileExists = false;
  bool HasSearchResults = false;
  bool NodeSelected = false;
  // Another node follows, or precedes, the selected one in the tree's full order.
  bool HasNextNode = false;
  bool HasPreviousNode = false;
  // A search hit lies after, or before, the selected node in that order.
  bool HasLaterSearchResult = false;
  bool HasEarlierSearchResult = false;
  // What the focused text field allows.
  bool CanCut = false;
  bool CanCopy = false;
  bool CanPaste = false;
  bool CanSelectAll = false;
};

bool IsActionEnabled(TMainAction Action, const TActionFacts& Facts);

#endif
