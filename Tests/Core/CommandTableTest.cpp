/*
 * Checks that a command table runs an action exactly when the action is enabled and has a handler.
 * The fixture registers a recording handler for each main action; the tests then change the facts
 * through Update and compare the actions that ran with those the table calls enabled. Both lists
 * follow the order of GetMainActions, so they can be compared directly.
 */
#include <vector>

#include <gtest/gtest.h>

#include "CommandTable.h"

namespace
{
  // A table whose every action notes its runs in Ran.
  class CommandTableTest : public ::testing::Test
  {
  protected:
    CommandTableTest()
    {
      for (const TActionDescription& Description : GetMainActions())
      {
        // Captured by value, since the handler runs long after this loop has ended.
        const TMainAction Action = Description.Action;
        Table.Register(Action, [this, Action] { Ran.push_back(Action); });
      }
    }

    // Executes every action; those that ran.
    std::vector<TMainAction> ExecuteAll()
    {
      // Clearing first limits the result to this round. Execute must return what IsEnabled says,
      // which holds here only because every action has a handler.
      Ran.clear();
      for (const TActionDescription& Description : GetMainActions())
        EXPECT_EQ(Table.IsEnabled(Description.Action), Table.Execute(Description.Action)) << Description.Name;
      return Ran;
    }

    // The actions that the table holds enabled now.
    std::vector<TMainAction> Enabled() const
    {
      std::vector<TMainAction> Actions;
      for (const TActionDescription& Description : GetMainActions())
        if (Table.IsEnabled(Description.Action))
          Actions.push_back(Description.Action);
      return Actions;
    }

    TCommandTable Table;
    std::vector<TMainAction> Ran;
  };

  TEST_F(CommandTableTest, BeforeTheFirstUpdateTheDesignDecides)
  {
    for (const TActionDescription& Description : GetMainActions())
      EXPECT_EQ(Description.DesignEnabled, Table.IsEnabled(Description.Action)) << Description.Name;
    EXPECT_EQ(Enabled(), ExecuteAll());
  }

  // Whatever the facts, a command runs exactly when its rule enables it.
  TEST_F(CommandTableTest, OnlyEnabledCommandsRunAndTheRulesDecide)
  {
    // The two sets of facts are passed one after the other to the same table, so the second Update
    // must fully replace the state left by the first.
    TActionFacts None;
    TActionFacts Open;
    Open.ProjectOpen = true;
    Open.ProjectModified = true;
    Open.TestFileNamed = true;
    Open.NodeSelected = true;
    Open.HasNextNode = true;
    Open.HasLaterSearchResult = true;
    Open.CanCopy = true;
    for (const TActionFacts& Facts : {None, Open})
    {
      Table.Update(Facts);
      for (const TActionDescription& Description : GetMainActions())
        EXPECT_EQ(IsActionEnabled(Description.Action, Facts), Table.IsEnabled(Description.Action)) << Description.Name;
      EXPECT_EQ(Enabled(), ExecuteAll());
    }

    // The loop left the table with the facts of an open project; going back must disable those
    // commands again, leaving three.
    Table.Update(None);
    EXPECT_EQ((std::vector<TMainAction>{TMainAction::OPEN, TMainAction::EXIT, TMainAction::ABOUT}), ExecuteAll());
    EXPECT_FALSE(Table.Execute(TMainAction::SAVE));
    EXPECT_FALSE(Table.Execute(TMainAction::SELECT_ALL_NEEDS_TRANSLATION));
    EXPECT_FALSE(Table.Execute(TMainAction::EDIT_PASTE));
  }

  TEST_F(CommandTableTest, ALaterRegistrationReplacesTheHandler)
  {
    int Replaced = 0;
    // The constructor already registered a handler for OPEN; Ran staying empty proves that it no
    // longer runs.
    Table.Register(TMainAction::OPEN, [&Replaced] { ++Replaced; });
    EXPECT_TRUE(Table.Execute(TMainAction::OPEN));
    EXPECT_EQ(1, Replaced);
    EXPECT_TRUE(Ran.empty());
  }

  TEST(CommandTable, AnEnabledActionWithoutHandlerRunsNothing)
  {
    // A fresh table without the fixture's handlers. False from Execute can therefore mean a
    // missing handler as well as a disabled action.
    TCommandTable Table;
    ASSERT_TRUE(Table.IsEnabled(TMainAction::OPEN));
    EXPECT_FALSE(Table.Execute(TMainAction::OPEN));
  }
}
