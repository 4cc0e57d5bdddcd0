/*
 * Checks the table of main commands: its order and names, the splitting of its hints, and the
 * rules that enable a command. The tests read the table through GetMainActions and GetMainAction.
 * IsActionEnabled is given a TActionFacts value that describes the state of the program, so the
 * rules are tested without any window. Adding a command means changing the count in the first
 * test, and its new rule belongs in the case table of the last.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "MainActions.h"

namespace
{
  TEST(MainActions, TableHoldsEveryCommandInItsOwnPlace)
  {
    const std::vector<TActionDescription>& Actions = GetMainActions();
    // An ASSERT, because the loop and the count of names below make sense just for a table of the
    // expected size.
    ASSERT_EQ(21u, Actions.size());
    std::set<std::string> Names;
    for (std::size_t i = 0; i < Actions.size(); ++i)
    {
      // The position in the table has to equal the enum value, so an entry inserted in one place
      // and not in the other fails here, with its name in the message.
      EXPECT_EQ(static_cast<int>(i), static_cast<int>(Actions[i].Action)) << Actions[i].Name;
      EXPECT_EQ(Actions[i].Name, GetMainAction(Actions[i].Action).Name);
      Names.insert(Actions[i].Name);
    }
    // The set drops duplicates, so 21 names left from 21 entries means that no two commands share
    // one.
    EXPECT_EQ(21u, Names.size());
  }

  TEST(MainActions, HintsSplitAtTheBar)
  {
    const std::string Cut = GetMainAction(TMainAction::EDIT_CUT).Hint;
    EXPECT_EQ("Cut", ShortHint(Cut));
    EXPECT_EQ("Cuts the selection and puts it on the Clipboard", LongHint(Cut));
    // For this command both functions give the same text, unlike Cut above, whose short and long
    // hints differ.
    EXPECT_EQ("Open Study...", ShortHint(GetMainAction(TMainAction::OPEN).Hint));
    EXPECT_EQ("Open Study...", LongHint(GetMainAction(TMainAction::OPEN).Hint));
    EXPECT_EQ("Close the program", LongHint(GetMainAction(TMainAction::EXIT).Hint));
  }

  TEST(MainActions, EnablingRules)
  {
    // The cases count on a fresh TActionFacts having no fact set; Open adds the open project.
    TActionFacts None;
    TActionFacts Open;
    Open.ProjectOpen = true;

    struct TCase
    {
      // Printed when the case fails, since all cases run in a single test.
      const char* What;
      TMainAction Action;
      TActionFacts Facts;
      bool Enabled;
    };
    // Facts is a copy, so the value passed in stays as it was and calls can build on each other:
    // With(Selected, &TActionFacts::HasNextNode) has the project open, a node selected and a next
    // node, while Selected itself still lacks the next node.
    auto With = [](TActionFacts Facts, bool TActionFacts::*Field) {
      Facts.*Field = true;
      return Facts;
    };
    TActionFacts Modified = With(Open, &TActionFacts::ProjectModified);
    TActionFacts Named = With(Open, &TActionFacts::TestFileNamed);
    TActionFacts Selected = With(Open, &TActionFacts::NodeSelected);

    // Most refused cases lack a single fact that the accepted case has. Going to the next node,
    // for instance, is refused with Open plus HasNextNode, refused with Selected alone, and
    // allowed with both. The edit commands start from None, which shows that they work without an
    // open project.
    const TCase Cases[] = {
      {"open always", TMainAction::OPEN, None, true},
      {"exit always", TMainAction::EXIT, None, true},
      {"about always", TMainAction::ABOUT, None, true},
      {"save needs a project", TMainAction::SAVE, With(None, &TActionFacts::ProjectModified), false},
      {"save needs changes", TMainAction::SAVE, Open, false},
      {"save", TMainAction::SAVE, Modified, true},
      {"save as", TMainAction::SAVE_AS, Open, true},
      {"save as without project", TMainAction::SAVE_AS, None, false},
      {"create test file without a name", TMainAction::CREATE_TEST_FILE, Open, false},
      {"create test file", TMainAction::CREATE_TEST_FILE, Named, true},
      {"delete test file that is missing", TMainAction::DELETE_TEST_FILE, Named, false},
      {"delete test file", TMainAction::DELETE_TEST_FILE, With(Named, &TActionFacts::TestFileExists), true},
      {"delete test file without a name", TMainAction::DELETE_TEST_FILE, With(Open, &TActionFacts::TestFileExists),
       false},
      {"search", TMainAction::SEARCH, Open, true},
      {"search without project", TMainAction::SEARCH, None, false},
      {"clear without results", TMainAction::CLEAR_SEARCH_RESULT, Open, false},
      {"clear", TMainAction::CLEAR_SEARCH_RESULT, With(Open, &TActionFacts::HasSearchResults), true},
      {"select needs translation", TMainAction::SELECT_ALL_NEEDS_TRANSLATION, Open, true},
      {"select needs review without project", TMainAction::SELECT_ALL_NEEDS_REVIEW, None, false},
      {"expand", TMainAction::EXPAND_ALL_NODES, Open, true},
      {"collapse without project", TMainAction::COLLAPSE_ALL_NODES, None, false},
      {"next node without selection", TMainAction::GO_TO_NEXT_NODE, With(Open, &TActionFacts::HasNextNode), false},
      {"next node at the end", TMainAction::GO_TO_NEXT_NODE, Selected, false},
      {"next node", TMainAction::GO_TO_NEXT_NODE, With(Selected, &TActionFacts::HasNextNode), true},
      {"previous node", TMainAction::GO_TO_PREVIOUS_NODE, With(Selected, &TActionFacts::HasPreviousNode), true},
      {"next result", TMainAction::GO_TO_NEXT_SEARCH_RESULT, With(Selected, &TActionFacts::HasLaterSearchResult), true},
      {"next result only behind", TMainAction::GO_TO_NEXT_SEARCH_RESULT,
       With(Selected, &TActionFacts::HasEarlierSearchResult), false},
      {"previous result", TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT,
       With(Selected, &TActionFacts::HasEarlierSearchResult), true},
      {"cut", TMainAction::EDIT_CUT, With(None, &TActionFacts::CanCut), true},
      {"copy without selection", TMainAction::EDIT_COPY, With(None, &TActionFacts::CanCut), false},
      {"paste", TMainAction::EDIT_PASTE, With(None, &TActionFacts::CanPaste), true},
      {"select all", TMainAction::EDIT_SELECT_ALL, With(None, &TActionFacts::CanSelectAll), true},
    };
    // EXPECT rather than ASSERT, so one wrong rule does not hide the cases after it.
    for (const TCase& Case : Cases)
      EXPECT_EQ(Case.Enabled, IsActionEnabled(Case.Action, Case.Facts)) << Case.What;
  }
}
