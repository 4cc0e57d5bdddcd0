/*
 * Checks the registry-like settings interface over stores kept in memory or in a file. A TRegistry
 * is a session: it refreshes its store when constructed, resolves key paths against the key that
 * is open, converts numbers and booleans to text, and flushes its writes when destroyed. The tests
 * therefore use inner scopes to end a session at a known point, and a store whose flush fails to
 * count the calls and bring up the warning box.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Components/Desktop/IniSettingsStore.h"
#include "Components/Desktop/Registry.h"
#include "Components/Desktop/SettingsStore.h"
#include "Components/Desktop/UiRecorder.h"
#include "Support/ScratchFolder.h"

TEST(DwordFromText, ReadsDecimalDwordsAndRefusesEverythingElse)
{
  struct TCase
  {
    const char* Text;
    std::optional<std::int32_t> Value;
  };
  // Text from -2147483648 to 4294967295 is accepted. Values above 2147483647 are taken as unsigned
  // and keep their 32 bits, so 4294967295 gives -1 and 2147483648 gives INT32_MIN. One step past
  // either end is refused, and so are blanks, a plus sign and hexadecimal.
  const TCase Cases[] = {
    {"0", 0},
    {"1", 1},
    {"-7", -7},
    {"2147483647", 2147483647},
    {"-2147483648", INT32_MIN},
    {"4294967295", -1},
    {"2147483648", INT32_MIN},
    {"007", 7},
    {"4294967296", std::nullopt},
    {"-2147483649", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {" 1", std::nullopt},
    {"1 ", std::nullopt},
    {"+1", std::nullopt},
    {"0x10", std::nullopt},
    {"abc", std::nullopt},
    {"99999999999999999999999", std::nullopt},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Value, Desktop::DwordFromText(Case.Text)) << "[" << Case.Text << "]";
}

TEST(Registry, OpensKeysRelativeToTheOpenKeyOrFromTheRootWithALeadingBackslash)
{
  Desktop::TMemorySettingsStore Store;
  Desktop::TRegistry Registry(Store);
  // Without permission to create, opening a missing key fails and leaves no key open.
  EXPECT_FALSE(Registry.OpenKey("Software\\Vorlain\\Translation Tool\\MainForm\\", false));
  EXPECT_EQ("", Registry.GetCurrentPath());
  ASSERT_TRUE(Registry.OpenKey("Software\\Vorlain\\Translation Tool\\MainForm\\", true));
  EXPECT_EQ("Software\\Vorlain\\Translation Tool\\MainForm", Registry.GetCurrentPath());
  EXPECT_FALSE(Registry.KeyExists("MainForm at 800x800"));
  // No leading backslash, so the path is added to that of the open key.
  ASSERT_TRUE(Registry.OpenKey("MainForm at 800x800", true));
  EXPECT_EQ("Software\\Vorlain\\Translation Tool\\MainForm\\MainForm at 800x800", Registry.GetCurrentPath());
  // The leading backslash starts again from the root, and the doubled one inside the path counts
  // as a single separator.
  ASSERT_TRUE(Registry.OpenKey("\\Software\\\\Vorlain", false));
  EXPECT_EQ("Software\\Vorlain", Registry.GetCurrentPath());
  EXPECT_TRUE(Registry.KeyExists("Translation Tool\\MainForm\\MainForm at 800x800"));
  Registry.CloseKey();
  EXPECT_EQ("", Registry.GetCurrentPath());
  // Closing only resets the current path; the keys created stay in the store.
  EXPECT_TRUE(Store.KeyExists("Software\\Vorlain\\Translation Tool\\MainForm\\MainForm at 800x800"));
}

TEST(Registry, NumbersAndBooleansAreDecimalTextAndAWrongTypeReadsAsAbsent)
{
  Desktop::TMemorySettingsStore Store;
  Desktop::TRegistry Registry(Store);
  ASSERT_TRUE(Registry.OpenKey("SearchForm", true));
  Registry.WriteInteger("Left", -20);
  Registry.WriteBool("NeedsReviewChk", true);
  Registry.WriteBool("OKBtn", false);
  Registry.WriteString("EditPages", "FormTab");

  EXPECT_EQ("-20", Store.ReadText("SearchForm", "Left").value_or("absent"));
  EXPECT_EQ("1", Store.ReadText("SearchForm", "NeedsReviewChk").value_or("absent"));
  EXPECT_EQ("0", Store.ReadText("SearchForm", "OKBtn").value_or("absent"));
  // The fallback 0 differs from the value written, so an absent value cannot pass for it.
  EXPECT_EQ(-20, Registry.ReadInteger("Left").value_or(0));
  EXPECT_EQ(true, Registry.ReadBool("NeedsReviewChk"));
  EXPECT_EQ(false, Registry.ReadBool("OKBtn"));
  EXPECT_EQ("FormTab", Registry.ReadString("EditPages").value_or("absent"));

  EXPECT_TRUE(Registry.ValueExists("EditPages"));
  // The value exists, but FormTab is no number, so both typed reads come back empty instead of
  // giving 0 or false.
  EXPECT_FALSE(Registry.ReadInteger("EditPages"));
  EXPECT_FALSE(Registry.ReadBool("EditPages"));
  EXPECT_FALSE(Registry.ReadInteger("Top"));
  // A number other than 0 and 1 is still a boolean: 7 reads as true.
  Store.WriteText("SearchForm", "Top", "7");
  EXPECT_EQ(true, Registry.ReadBool("Top"));

  EXPECT_TRUE(Registry.DeleteValue("Top"));
  EXPECT_FALSE(Registry.ValueExists("Top"));
}

namespace
{
  // A store that refuses to keep anything, to meet a full disk.
  class TRefusingStore : public Desktop::TMemorySettingsStore
  {
  public:
    int Flushes = 0;
    int Refreshes = 0;
    void Refresh() override
    {
      ++Refreshes;
    }
    bool Flush() override
    {
      ++Flushes;
      // Reports the failure that makes the session's end show its warning.
      return false;
    }
  };
}

TEST(Registry, ASessionTakesInOtherWritesAtItsStartAndStoresItsOwnWhenItEnds)
{
  // The writer's flush is refused below, and the recorder takes in the box this brings up.
  Desktop::TScopedUiRecorder Ui;
  TRefusingStore Store;
  {
    Desktop::TRegistry Reader(Store);
    EXPECT_EQ(1, Store.Refreshes);
    ASSERT_TRUE(Reader.OpenKey("File History", true));
    EXPECT_TRUE(Reader.GetValueNames().empty());
  }
  // Creating a key without writing a value gives the session nothing to flush.
  EXPECT_EQ(0, Store.Flushes);
  {
    Desktop::TRegistry Writer(Store);
    ASSERT_TRUE(Writer.OpenKey("File History", true));
    Writer.WriteString("H0", "/a.vtrf");
    // Closing the key does not flush. Both values wait for the end of the session and go out in
    // one flush.
    Writer.CloseKey();
    ASSERT_TRUE(Writer.OpenKey("File History", true));
    Writer.WriteString("H1", "/b.vtrf");
    EXPECT_EQ(0, Store.Flushes);
  }
  EXPECT_EQ(1, Store.Flushes);
}

// Settings that cannot be stored are told once per store, that is once per run, in a box.
TEST(Registry, SettingsThatCannotBeStoredAreToldOnceInABox)
{
  Desktop::TScopedUiRecorder Ui;
  TRefusingStore Refusing;
  Testing::TScratchFolder Scratch;
  // A file in the way of the settings file's folder: nothing can be made there.
  Testing::WriteWholeFile(Scratch.PathOf("blocker"), "");
  Desktop::TIniSettingsStore Missing(Scratch.PathOf("blocker/config/settings.ini"));
  std::size_t Boxes = 0;
  // The file's store says why after the sentence; the refusing one knows no reason.
  const std::vector<std::pair<Desktop::TSettingsStore*, std::string>> Stores = {
    {&Refusing, Desktop::SETTINGS_NOT_STORED}, {&Missing, Desktop::SETTINGS_NOT_STORED + std::string("\nNot a directory")}};
  for (const auto& [Store, Text] : Stores)
  {
    // All three sessions on a store fail to flush, yet only the first may show a box.
    for (int Session = 0; Session < 3; ++Session)
    {
      Desktop::TRegistry Writer(*Store);
      ASSERT_TRUE(Writer.OpenKey("MainForm", true));
      Writer.WriteInteger("Left", Session);
    }
    // Boxes goes up by one for each store, so the expected total is 1 after the first and 2 after
    // the second.
    ASSERT_EQ(++Boxes, Ui->GetBoxes().size());
    EXPECT_EQ(Desktop::TIcon::Warning, Ui->GetBoxes().back().Icon);
    EXPECT_EQ("Settings not stored", Ui->GetBoxes().back().Caption);
    EXPECT_EQ(Text, Ui->GetBoxes().back().Text);
  }
  // The notice is given once, but each session still tries to flush.
  EXPECT_EQ(3, Refusing.Flushes);

  Desktop::TMemorySettingsStore Working;
  {
    Desktop::TRegistry Writer(Working);
    ASSERT_TRUE(Writer.OpenKey("MainForm", true));
    Writer.WriteInteger("Left", 1);
  }
  // A store that flushes properly adds no box to the earlier two.
  EXPECT_EQ(Boxes, Ui->GetBoxes().size());
}
