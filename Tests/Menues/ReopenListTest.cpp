/*
 * Checks the list of recently opened files: its order, its limit of ten, its storage as numbered
 * values and the menu built from it. Constructing a TReopenList loads it from the store, and Add
 * and Remove write it back, so a test can seed the store first and read it afterwards. A memory
 * store and a recording menu take the place of real settings and a real menu.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Components/Desktop/SettingsStore.h"
#include "Menues/ReopenList.h"
#include "Support/TestHooks.h"

namespace
{
  const std::string KEY = "Software\\Vorlain\\Translation Tool\\File History";

  // Records what BuildMenu makes of the menu.
  class TRecordingMenu : public AReopenMenu
  {
  public:
    struct TItem
    {
      std::string Caption;
      int Tag;
      std::string ShortCut;
    };

    void ClearItems() override
    {
      ++Clears;
      Items.clear();
    }

    void AddItem(const std::string& Caption, int Tag, const std::string& ShortCut) override
    {
      Items.push_back({Caption, Tag, ShortCut});
    }

    void SetEnabled(bool Value) override
    {
      Enabled = Value;
    }

    std::vector<TItem> Items;
    int Clears = 0;
    bool Enabled = true;
  };

  class ReopenListTest : public ::testing::Test
  {
  protected:
    std::vector<std::string> Entries(const TReopenList& List)
    {
      std::vector<std::string> Result;
      for (int i = 0; i < List.Count(); ++i)
        Result.push_back(List.Get(i));
      return Result;
    }

    // The values stored under the key, by name.
    std::vector<std::string> Stored()
    {
      std::vector<std::string> Result;
      // Looks two names past the limit of ten so that leftovers show up. A gap in the middle stays
      // visible as a dash, while dashes at the end are cut.
      for (int i = 0; i < 12; ++i)
      {
        const std::optional<std::string> Value = Store.ReadText(KEY, "H" + std::to_string(i));
        Result.push_back(Value ? *Value : "-");
      }
      while (!Result.empty() && Result.back() == "-")
        Result.pop_back();
      return Result;
    }

    Desktop::TMemorySettingsStore Store;
  };
}

TEST_F(ReopenListTest, AddPutsTheFileFirstOnceAndKeepsTen)
{
  TReopenList List(KEY, "H", Store);
  int Changes = 0;
  List.OnChange = [&](TReopenList& Changed) {
    EXPECT_EQ(&Changed, &List);
    // The settings are written before the others are told.
    EXPECT_EQ(Stored().size(), static_cast<std::size_t>(Changed.Count()));
    ++Changes;
  };
  // Eleven additions push out the oldest, /f/1.vtrf.
  for (int i = 1; i <= 11; ++i)
    List.Add("/f/" + std::to_string(i) + ".vtrf");
  EXPECT_EQ(Changes, 11);
  EXPECT_EQ(List.Count(), 10);
  EXPECT_EQ(List.Get(0), "/f/11.vtrf");
  EXPECT_EQ(List.Get(9), "/f/2.vtrf");

  // A known file moves from its place to the front, so the count stays at ten and nothing falls
  // out.
  List.Add("/f/5.vtrf");
  EXPECT_EQ(Entries(List), (std::vector<std::string>{"/f/5.vtrf", "/f/11.vtrf", "/f/10.vtrf", "/f/9.vtrf",
                                                       "/f/8.vtrf", "/f/7.vtrf", "/f/6.vtrf", "/f/4.vtrf",
                                                       "/f/3.vtrf", "/f/2.vtrf"}));
  EXPECT_EQ(Stored(), Entries(List));
}

TEST_F(ReopenListTest, PathsDifferingInCaseAreTwoEntries)
{
  TReopenList List(KEY, "H", Store);
  List.Add("/home/a/Project.vtrf");
  List.Add("/home/a/project.vtrf");
  EXPECT_EQ(Entries(List), (std::vector<std::string>{"/home/a/project.vtrf", "/home/a/Project.vtrf"}));
}

TEST_F(ReopenListTest, LoadStopsAtTheFirstGapAndKeepsADuplicateAtItsOldestPlace)
{
  Store.WriteText(KEY, "H0", "/a");
  Store.WriteText(KEY, "H1", "/b");
  Store.WriteText(KEY, "H3", "/d");
  EXPECT_EQ(Entries(TReopenList(KEY, "H", Store)), (std::vector<std::string>{"/a", "/b"}));

  // With the gap filled, /a stands at both H0 and H2. The later place wins and the entry at H0
  // goes, which leaves /b, /a, /d.
  Store.WriteText(KEY, "H2", "/a");
  EXPECT_EQ(Entries(TReopenList(KEY, "H", Store)), (std::vector<std::string>{"/b", "/a", "/d"}));
}

TEST_F(ReopenListTest, LoadReadsAtMostMaxCountValues)
{
  for (int i = 0; i < 12; ++i)
    Store.WriteText(KEY, "H" + std::to_string(i), "/" + std::to_string(i));
  EXPECT_EQ(TReopenList(KEY, "H", Store).Count(), 10);
}

TEST_F(ReopenListTest, SaveLeavesExactlyTheListInTheSettings)
{
  for (int i = 0; i < 12; ++i)
    Store.WriteText(KEY, "H" + std::to_string(i), "/" + std::to_string(i));
  Store.WriteText(KEY, "H123", "/far");
  Store.WriteText(KEY, "H01", "/not ours");
  Store.WriteText(KEY, "Other", "/kept");
  TReopenList List(KEY, "H", Store);
  // Ten of the twelve values were loaded, so nine are left after the removal. Saving clears the
  // old numbered names, even H123, but H01 with its leading zero is not a name the list writes and
  // stays, as does Other.
  List.Remove(0);
  EXPECT_EQ(Stored(), (std::vector<std::string>{"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}));
  EXPECT_FALSE(Store.ValueExists(KEY, "H123"));
  EXPECT_EQ(Store.ReadText(KEY, "H01"), std::optional<std::string>("/not ours"));
  EXPECT_EQ(Store.ReadText(KEY, "Other"), std::optional<std::string>("/kept"));
}

TEST_F(ReopenListTest, ARemovedEntryStaysGoneAfterAReload)
{
  TReopenList List(KEY, "H", Store);
  List.Add("/old");
  List.Add("/new");
  List.Remove(1);
  EXPECT_EQ(Entries(TReopenList(KEY, "H", Store)), std::vector<std::string>{"/new"});

  // Another instance that still holds the old list reloads it when told.
  TReopenList Other(KEY, "H", Store);
  List.Add("/newest");
  // Until this call Other holds just /new. Load must replace its entries, not add to them.
  Other.Load();
  EXPECT_EQ(Entries(Other), (std::vector<std::string>{"/newest", "/new"}));
}

TEST_F(ReopenListTest, GetOutsideTheListIsAProgrammingError)
{
  TReopenList List(KEY, "H", Store);
  List.Add("/a");
  // Valid indexes run from 0 to Count() - 1; with one entry, 1 is already outside.
  EXPECT_ASSERTION(List.Get(-1), "Index>=0");
  EXPECT_ASSERTION(List.Get(1), "Index<Count()");
  EXPECT_ASSERTION(List.Remove(1), "Index<Count()");
}

TEST_F(ReopenListTest, MenuHasOneNumberedItemPerEntryAndTheShortcutOnTheFirst)
{
  TReopenList List(KEY, "H", Store);
  TRecordingMenu Menu;
  // BuildMenu has to clear this item even when the list is empty, and then disable the menu.
  Menu.AddItem("stale", 7, "");
  List.BuildMenu(Menu, "Ctrl+L");
  EXPECT_TRUE(Menu.Items.empty());
  EXPECT_FALSE(Menu.Enabled);

  List.Add("/home/me/a.vtrf");
  List.Add("/home/me/Tom & Jerry.vtrf");
  List.BuildMenu(Menu, "Ctrl+L");
  ASSERT_EQ(Menu.Items.size(), 2u);
  // An ampersand marks the access key in a menu caption, so the one in the file name is doubled.
  // The tag is the entry's index in the list, with the newest file at 0.
  EXPECT_EQ(Menu.Items[0].Caption, "&0 /home/me/Tom && Jerry.vtrf");
  EXPECT_EQ(Menu.Items[0].Tag, 0);
  EXPECT_EQ(Menu.Items[0].ShortCut, "Ctrl+L");
  EXPECT_EQ(Menu.Items[1].Caption, "&1 /home/me/a.vtrf");
  EXPECT_EQ(Menu.Items[1].Tag, 1);
  EXPECT_EQ(Menu.Items[1].ShortCut, "");
  EXPECT_TRUE(Menu.Enabled);
  // One clearing for each BuildMenu call.
  EXPECT_EQ(Menu.Clears, 2);
}
