/*
 * Checks the settings stores: the rules that the memory and INI stores share, and what only the
 * file brings with it, such as its format, damage, write failures and other writers. Writes stay
 * within a store until Flush puts them into the file, and another store already open on that file
 * sees them after Refresh. The last tests cover the process-wide store, which Settings() makes on
 * demand from the environment and which tests can replace; they must leave that shared state fit
 * for the tests that follow.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include "Components/Desktop/IniSettingsStore.h"
#include "Components/Desktop/QtServices.h"
#include "Components/Desktop/SettingsStore.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"

namespace
{
  const std::string ROOT = "Software\\Vorlain\\Translation Tool";

  // Takes its argument by value, so it sorts a copy. Tests use it where the order of a store's
  // names is not part of the rule.
  std::vector<std::string> Sorted(std::vector<std::string> Names)
  {
    std::sort(Names.begin(), Names.end());
    return Names;
  }

  // Every store keeps the same rules; each kind of store is made by one of these.
  struct TMemoryMaker
  {
    std::unique_ptr<Desktop::TSettingsStore> Make()
    {
      return std::make_unique<Desktop::TMemorySettingsStore>();
    }
  };

  struct TIniMaker
  {
    // Belongs to the maker, so the folder lives as long as the fixture that holds the maker.
    Testing::TScratchFolder Scratch;
    std::unique_ptr<Desktop::TSettingsStore> Make()
    {
      return std::make_unique<Desktop::TIniSettingsStore>(Scratch.PathOf("settings.ini"));
    }
  };

  template <typename TMaker>
  class SettingsStore : public ::testing::Test
  {
  protected:
    // Must be declared before Store: members are built in this order and destroyed in reverse, so
    // the maker is ready when Make is called and its scratch folder outlasts the store.
    TMaker Maker;
    std::unique_ptr<Desktop::TSettingsStore> Store = Maker.Make();
  };

  // Each TYPED_TEST below runs once for each maker listed here, so another kind of store needs
  // only a maker and an entry.
  typedef ::testing::Types<TMemoryMaker, TIniMaker> TStoreKinds;
  TYPED_TEST_SUITE(SettingsStore, TStoreKinds);
}

TYPED_TEST(SettingsStore, ValuesAreReadBackUnderTheirKeyAndName)
{
  // The fixture is a template base here, so its members are found only through this->.
  Desktop::TSettingsStore& Store = *this->Store;
  const std::string Form = ROOT + "\\MainForm";
  const std::string Geometry = Form + "\\MainForm at 800x800";
  Store.WriteText(Geometry, "Left", "-12");
  Store.WriteText(Form, "EditPages", "FormTab");
  // The slash in the name and the comma, umlaut and percent sign in the value all have a meaning
  // or an escape in an INI file, and must come back unchanged.
  Store.WriteText(ROOT + "\\Last Dir", "Open/Save Project", "/home/ann/Projekte, alt/Grüße 100%");
  // QSettings marks typed values with a leading @, so plain text that begins with one has to be
  // escaped on the way to the file.
  Store.WriteText(ROOT + "\\File History", "H0", "@not a variant");
  Store.WriteText(Form, "EditPages", "TextTab");

  EXPECT_EQ("-12", Store.ReadText(Geometry, "Left").value_or("absent"));
  EXPECT_EQ("TextTab", Store.ReadText(Form, "EditPages").value_or("absent"));
  EXPECT_EQ("/home/ann/Projekte, alt/Grüße 100%", Store.ReadText(ROOT + "\\Last Dir", "Open/Save Project").value_or("absent"));
  EXPECT_EQ("@not a variant", Store.ReadText(ROOT + "\\File History", "H0").value_or("absent"));
  // Left was written to the subkey only; a key does not answer for the values of its subkeys.
  EXPECT_FALSE(Store.ReadText(Form, "Left"));
  EXPECT_FALSE(Store.ReadText(Geometry, "Top"));

  // EditPages was written twice but is listed once, and the subkey's Left is not listed.
  EXPECT_EQ(std::vector<std::string>{"EditPages"}, Store.GetValueNames(Form));
  EXPECT_EQ(std::vector<std::string>{"Open/Save Project"}, Store.GetValueNames(ROOT + "\\Last Dir"));

  EXPECT_TRUE(Store.DeleteValue(Form, "EditPages"));
  // The first call removed the value, so the second finds nothing and says so.
  EXPECT_FALSE(Store.DeleteValue(Form, "EditPages"));
  EXPECT_FALSE(Store.ValueExists(Form, "EditPages"));
  EXPECT_TRUE(Store.Flush());
}

TYPED_TEST(SettingsStore, KeysExistOnceCreatedOrHoldingValuesAndTheirParentsWithThem)
{
  Desktop::TSettingsStore& Store = *this->Store;
  // The empty path is the root, which exists even in an empty store.
  EXPECT_TRUE(Store.KeyExists(""));
  EXPECT_FALSE(Store.KeyExists(ROOT + "\\MainForm"));
  Store.CreateKey(ROOT + "\\MainForm");
  EXPECT_TRUE(Store.KeyExists(ROOT + "\\MainForm"));
  EXPECT_TRUE(Store.KeyExists(ROOT));
  EXPECT_TRUE(Store.GetValueNames(ROOT + "\\MainForm").empty());

  // Writing a value creates its key and the parents without a call to CreateKey.
  Store.WriteText(ROOT + "\\SearchForm\\SearchForm at 800x800", "Left", "3");
  EXPECT_TRUE(Store.KeyExists(ROOT + "\\SearchForm"));
  // Paths are matched by whole parts: Search is only the beginning of SearchForm, not a key.
  EXPECT_FALSE(Store.KeyExists(ROOT + "\\Search"));
  EXPECT_TRUE(Store.GetValueNames(ROOT + "\\SearchForm").empty());
}

TEST(IniSettingsStore, TheFileHoldsTheRegistrysPathsAndAnotherStoreReadsThemBack)
{
  Testing::TScratchFolder Scratch;
  const std::string FileName = Scratch.PathOf("Vorlain/Translation Tool.ini");
  {
    Desktop::TIniSettingsStore Store(FileName);
    Store.WriteText(ROOT + "\\MainForm\\MainForm at 1280x1024", "Width", "900");
    Store.WriteText(ROOT + "\\Last Dir", "Open/Save Project", "/data/a b");
    ASSERT_TRUE(Store.Flush());
  }
  // Any QSettings reader finds the values under the registry's names.
  QSettings Reader(QString::fromStdString(FileName), QSettings::IniFormat);
  EXPECT_EQ("900", Reader.value("Software/Vorlain/Translation Tool/MainForm/MainForm at 1280x1024/Width").toString());
  // QSettings separates groups with a slash, so the one inside the name is kept as %2F; otherwise
  // the name would split into a group Open and a value Save Project.
  EXPECT_EQ("/data/a b", Reader.value("Software/Vorlain/Translation Tool/Last Dir/Open%2FSave Project").toString());
  const std::string Text = Testing::ReadWholeFile(FileName);
  // In the raw file the first part of the path is the section, the remaining parts are joined by
  // backslashes, and spaces are written as %20.
  EXPECT_NE(std::string::npos, Text.find("Vorlain\\Translation%20Tool\\MainForm\\MainForm%20at%201280x1024\\Width=900"))
    << Text;

  Desktop::TIniSettingsStore Again(FileName);
  EXPECT_EQ("900", Again.ReadText(ROOT + "\\MainForm\\MainForm at 1280x1024", "Width").value_or("absent"));
  EXPECT_EQ(std::vector<std::string>{"Open/Save Project"}, Again.GetValueNames(ROOT + "\\Last Dir"));
}

TEST(IniSettingsStore, AValueOfAnotherTypeReadsAsAbsent)
{
  Testing::TScratchFolder Scratch;
  const std::string FileName = Scratch.PathOf("settings.ini");
  // An unquoted comma makes H0 a list, and the @ prefixes make H1 and H2 a byte array and a
  // variant. The quotes around H3 keep its comma within one string, so H3 alone is text.
  Testing::WriteWholeFile(FileName, "[Software]\n"
                                    "Vorlain\\Translation%20Tool\\File%20History\\H0=/a, /b\n"
                                    "Vorlain\\Translation%20Tool\\File%20History\\H1=@ByteArray(/c)\n"
                                    "Vorlain\\Translation%20Tool\\File%20History\\H2=@Variant(\\0\\0\\0\\x7f)\n"
                                    "Vorlain\\Translation%20Tool\\File%20History\\H3=\"/d, /e\"\n");
  Desktop::TIniSettingsStore Store(FileName);
  const std::string Key = ROOT + "\\File History";
  for (const char* Name : {"H0", "H1", "H2"})
  {
    // The value is there although its text is absent, so a caller can tell a wrong type from a
    // missing value.
    EXPECT_TRUE(Store.ValueExists(Key, Name)) << Name;
    EXPECT_FALSE(Store.ReadText(Key, Name)) << Name;
  }
  EXPECT_EQ("/d, /e", Store.ReadText(Key, "H3").value_or("absent"));
}

TEST(IniSettingsStore, ADamagedFileReadsAsEmptyAndTheFirstWriteStartsItAfresh)
{
  Testing::TScratchFolder Scratch;
  const std::string FileName = Scratch.PathOf("settings.ini");
  // The first section header lacks its closing bracket. The section Other is well formed, but
  // nothing of it may be read either, as the whole file counts as damaged.
  Testing::WriteWholeFile(FileName, "[Software\n"
                                    "Vorlain\\Translation%20Tool\\MainForm\\EditPages=FormTab\n"
                                    "[Other]\nx=1\n");
  {
    Desktop::TIniSettingsStore Store(FileName);
    EXPECT_TRUE(Store.IsDamaged());
    EXPECT_FALSE(Store.KeyExists(ROOT));
    EXPECT_FALSE(Store.KeyExists("Other"));
    EXPECT_FALSE(Store.ValueExists("Other", "x"));
    EXPECT_FALSE(Store.ReadText("Other", "x"));
    EXPECT_TRUE(Store.GetValueNames("Other").empty());
    EXPECT_FALSE(Store.DeleteValue("Other", "x"));

    Store.WriteText(ROOT + "\\MainForm", "EditPages", "TextTab");
    // The write itself ends the damaged state, before anything has reached the file.
    EXPECT_FALSE(Store.IsDamaged());
    ASSERT_TRUE(Store.Flush());
    // Reads the file again, which shows that the flush replaced the damaged text and did not add
    // to it.
    Store.Refresh();
    EXPECT_FALSE(Store.IsDamaged());
    EXPECT_EQ("TextTab", Store.ReadText(ROOT + "\\MainForm", "EditPages").value_or("absent"));
  }
  Desktop::TIniSettingsStore Again(FileName);
  EXPECT_FALSE(Again.IsDamaged());
  EXPECT_EQ("TextTab", Again.ReadText(ROOT + "\\MainForm", "EditPages").value_or("absent"));
  // The old contents are gone for good: starting afresh does not rescue the sections that were
  // readable.
  EXPECT_FALSE(Again.KeyExists("Other"));
}

TEST(IniSettingsStore, AFileThatCannotBeWrittenIsReportedByFlushOnly)
{
  Testing::TScratchFolder Scratch;
  // A folder in the way of the file's folder: neither can be made.
  Testing::WriteWholeFile(Scratch.PathOf("blocker"), "");
  Desktop::TIniSettingsStore Store(Scratch.PathOf("blocker/settings.ini"));
  EXPECT_FALSE(Store.ReadText(ROOT, "x"));
  // The write gives no sign of trouble; the failure comes out when Flush tries to reach the file.
  Store.WriteText(ROOT, "x", "1");
  EXPECT_FALSE(Store.Flush());
}

namespace
{
  struct TUnwritableSettingsCase
  {
    // Shown with a failed check, to tell which case it was.
    const char* Name;
    // Makes what stands in the way in the scratch folder; the settings file is File below it.
    void (*Make)(const Testing::TScratchFolder& Scratch);
    const char* File;
    // The system's own wording for the error, compared in full.
    const char* Reason;
  };

  // In the first case the path runs through blocker, which is a file, so the folder config cannot
  // be made below it. In the second the folder exists, but the file's own name is taken by a
  // folder.
  const TUnwritableSettingsCase UNWRITABLE_SETTINGS_CASES[] = {
    {"a file in the way of the folder",
     [](const Testing::TScratchFolder& Scratch) { Testing::WriteWholeFile(Scratch.PathOf("blocker"), ""); },
     "blocker/config/settings.ini", "Not a directory"},
    {"a folder at the file's name",
     [](const Testing::TScratchFolder& Scratch) { ASSERT_EQ(0, mkdir(Scratch.PathOf("settings.ini").c_str(), 0755)); },
     "settings.ini", "Is a directory"},
  };
}

// A file that cannot be written tells why, as the system says it.
TEST(IniSettingsStore, AFileThatCannotBeWrittenGivesTheSystemsReason)
{
  for (const TUnwritableSettingsCase& Case : UNWRITABLE_SETTINGS_CASES)
  {
    SCOPED_TRACE(Case.Name);
    Testing::TScratchFolder Scratch;
    // The obstacle has to be in place before the store is made on that path.
    Case.Make(Scratch);
    Desktop::TIniSettingsStore Store(Scratch.PathOf(Case.File));
    Store.WriteText(ROOT, "x", "1");
    EXPECT_FALSE(Store.Flush());
    EXPECT_EQ(Case.Reason, Store.GetFailureReason());
  }
}

TEST(IniSettingsStore, AFolderWithoutWritePermissionGivesTheSystemsReason)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "root writes into every folder";
  Testing::TScratchFolder Scratch;
  // Mode 0555 lets the folder be listed and entered, but no file can be created in it.
  ASSERT_EQ(0, mkdir(Scratch.PathOf("closed").c_str(), 0555));
  Desktop::TIniSettingsStore Store(Scratch.PathOf("closed/settings.ini"));
  Store.WriteText(ROOT, "x", "1");
  EXPECT_FALSE(Store.Flush());
  EXPECT_EQ("Permission denied", Store.GetFailureReason());
  // Gives write permission back before the scratch folder goes out of scope, since removing
  // entries from a folder needs it.
  ASSERT_EQ(0, chmod(Scratch.PathOf("closed").c_str(), 0755));
}

TEST(IniSettingsStore, TwoStoresOnOneFileSeeEachOthersWritesAfterARefresh)
{
  Testing::TScratchFolder Scratch;
  const std::string FileName = Scratch.PathOf("settings.ini");
  Desktop::TIniSettingsStore First(FileName);
  Desktop::TIniSettingsStore Second(FileName);
  const std::string Key = ROOT + "\\File History";
  First.WriteText(Key, "H0", "/one");
  ASSERT_TRUE(First.Flush());
  // Second was opened before the file held anything, so it needs the refresh to see H0.
  Second.Refresh();
  EXPECT_EQ("/one", Second.ReadText(Key, "H0").value_or("absent"));
  Second.WriteText(Key, "H1", "/two");
  // This flush must add H1 and keep the H0 that First stored; writing only its own values would
  // lose it.
  ASSERT_TRUE(Second.Flush());
  First.Refresh();
  EXPECT_EQ((std::vector<std::string>{"H0", "H1"}), Sorted(First.GetValueNames(Key)));
}

TEST(SettingsFileName, TheEnvironmentNamesTheFileElseTheUsersConfigurationFolderHoldsIt)
{
  {
    // VORLAIN_SETTINGS is used as the complete file name, with no folder or extension added. The
    // scope ends the setting before the next case.
    Testing::TScopedEnvironment Settings("VORLAIN_SETTINGS", "/tmp/elsewhere.ini");
    EXPECT_EQ("/tmp/elsewhere.ini", Desktop::GetSettingsFileName());
  }
  Testing::TScopedEnvironment NoSettings("VORLAIN_SETTINGS", nullptr);
  Testing::TScopedEnvironment Config("XDG_CONFIG_HOME", "/srv/config");
  // Without that variable the name is built below the configuration folder, here /srv/config.
  EXPECT_EQ("/srv/config/Vorlain/Translation Tool.ini", Desktop::GetSettingsFileName());
}

TEST(ProcessSettings, AScopedStoreStandsInForTheFileAndGivesItBackAfterwards)
{
  Testing::TScratchFolder Scratch;
  Testing::TScopedEnvironment Settings("VORLAIN_SETTINGS", Scratch.PathOf("process.ini"));
  // Drops the current store, so that the next call of Settings() without a replacement makes one
  // for the file named above.
  Desktop::ReplaceSettings(nullptr);
  {
    // While this object lives, Settings() returns its store, so the write below does not go to the
    // file.
    Desktop::TScopedSettings Scoped;
    Desktop::Settings().WriteText(ROOT, "Scoped", "1");
    EXPECT_TRUE(Scoped.GetStore().ValueExists(ROOT, "Scoped"));
  }
  Desktop::TSettingsStore& File = Desktop::Settings();
  ASSERT_NE(nullptr, dynamic_cast<Desktop::TIniSettingsStore*>(&File));
  EXPECT_EQ(Scratch.PathOf("process.ini"), dynamic_cast<Desktop::TIniSettingsStore&>(File).GetFileName());
  // The value written in the scope stayed with the scoped store.
  EXPECT_FALSE(File.ValueExists(ROOT, "Scoped"));
  // The store made here names a file in this test's scratch folder, so it must not be left for
  // later tests.
  Desktop::ReplaceSettings(nullptr);
}

TEST(ProcessSettings, WithoutAStoreOrASettingsFileTheProgramIsAtFault)
{
  // Kept so that it can go back at the end. With neither a store nor a maker, Settings() has
  // nothing to return and must fail its invariant.
  std::unique_ptr<Desktop::TSettingsStore> Old = Desktop::ReplaceSettings(nullptr);
  Desktop::SetSettingsFileMaker(nullptr);
  EXPECT_INVARIANT(Desktop::Settings(), "Maker!=nullptr", "The program has no settings file to keep its settings in.",
                   "Desktop::Settings");
  Desktop::InstallQtServices();
  Desktop::ReplaceSettings(std::move(Old));
}
