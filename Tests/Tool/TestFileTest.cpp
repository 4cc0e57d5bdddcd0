#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>

#include "Components/Desktop/SettingsStore.h"
#include "Components/Desktop/UiRecorder.h"
#include "FileUtils/FileName.h"
#include "FileUtils/FileUtils.h"
#include "MainGUI.h"
#include "SearchProject.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "TestFile.h"
#include "Translation/LanguageDBFile.h"

using Desktop::TIcon;
using Testing::TLanguageDBPairs;

namespace
{
  const char* const SUCCESS = "The test file was created successfully, you must restart the application using the "
                              "test file for the changes to take effect.";

  // Counts the progress window's appearances and checks the hourglass is up while it shows.
  class TRecordingProgress : public ATestFileProgress
  {
  public:
    // Keeps only a reference, so the recorder has to outlive this object.
    explicit TRecordingProgress(Desktop::TUiRecorder& Ui) : MUi(Ui)
    {
    }

    // Fails on a second Show without a Hide between them. A depth of 1 means the wait cursor was
    // set before the window appears, and set once.
    void Show() override
    {
      EXPECT_FALSE(Showing);
      EXPECT_EQ(MUi.GetWaitCursorDepth(), 1);
      Showing = true;
      ++Shows;
    }

    void Hide() override
    {
      EXPECT_TRUE(Showing);
      Showing = false;
    }

    bool Showing = false;
    int Shows = 0;

  private:
    Desktop::TUiRecorder& MUi;
  };

  // lstat looks at the name itself and does not follow a symbolic link, so even a link to nothing
  // counts as a file left behind.
  bool Exists(const std::string& Path)
  {
    struct stat Status;
    return lstat(Path.c_str(), &Status) == 0;
  }

  // Replaces what the file held. It does not make folders, which is why tests call CreateDirectory
  // first.
  void WriteFile(const std::string& Path, const std::string& Bytes)
  {
    std::ofstream(Path, std::ios::binary) << Bytes;
  }

  class TestFileTest : public ::testing::Test
  {
  protected:
    // The value goes into an XML attribute as it stands, so a caller writes special characters as
    // references. The parameter hides the member TestFile, which holds the full path on disk. A
    // second project in one test takes another name so that it does not overwrite the first.
    std::unique_ptr<Translation::TTranslationProject> Open(const std::string& TestFile,
                                                          const std::string& Name = "search.vtrf")
    {
      return Testing::OpenSearchProject(Folder, TestFile, Name);
    }

    // The assertion guards the index, but it leaves only this function and not the calling test.
    // Tests check the number of boxes themselves first.
    void ExpectBox(std::size_t Index, const std::string& Text, const std::string& Caption, TIcon Icon)
    {
      ASSERT_LT(Index, Ui->GetBoxes().size());
      EXPECT_EQ(Ui->GetBoxes()[Index].Text, Text);
      EXPECT_EQ(Ui->GetBoxes()[Index].Caption, Caption);
      EXPECT_EQ(Ui->GetBoxes()[Index].Icon, Icon);
    }

    // The order matters: the folder exists before the paths built from it, the variable is set
    // from AppData, and Progress refers to the recorder declared just before it.
    Desktop::TScopedSettings Settings;
    Testing::TScratchFolder Folder;
    const std::string AppData = Folder.PathOf("data");
    Testing::TScopedEnvironment DataHome{"XDG_DATA_HOME", AppData.c_str()};
    // Where the value Vendor\App\test.vldb ends up: below the data folder, with the backslashes
    // turned into slashes.
    const std::string TestFile = AppData + "/Vendor/App/test.vldb";
    Desktop::TScopedUiRecorder Ui;
    TRecordingProgress Progress{*Ui};
  };
}

// Rules 1 and 2.
TEST_F(TestFileTest, StateFollowsTheTrimmedValueAndTheFile)
{
  // The flags give three outcomes: a usable path is Named, a path that leaves the folder or is
  // malformed is Refused, and a blank value is neither. No row has both.
  struct TCase
  {
    const char* TestFile;
    bool Named;
    bool Refused;
  };
  // Both kinds of slash separate folders. Vendor\..\..\outside.vldb goes down one level and up
  // two, so it ends outside and is refused, as are absolute paths, a drive letter and an empty
  // part between two backslashes.
  const TCase Cases[] = {
    {"", false, false},
    {"   ", false, false},
    {"Vendor\\App\\test.vldb", true, false},
    {"Vendor/test.vldb", true, false},
    {"..\\outside.vldb", false, true},
    {"Vendor\\..\\..\\outside.vldb", false, true},
    {"/tmp/outside.vldb", false, true},
    {"\\outside.vldb", false, true},
    {"C:\\outside.vldb", false, true},
    {"Vendor\\\\test.vldb", false, true},
    // Names Linux allows, though Windows does not; the value is an XML attribute, so "<" and ">"
    // are written as references.
    {"Vendor\\te*st.vldb", true, false},
    {"Vendor\\te?st &lt;1&gt;.vldb", true, false},
    {"Vendor\\te|st.vldb", true, false},
  };
  // No file name holds a part this long: the value counts as none, and no idle update raises.
  const std::string TooLong = "Vendor\\" + std::string(300, 't') + ".vldb";
  // TCase holds a bare pointer, so TooLong must stay alive as long as this list. Its last part has
  // 300 + 5 = 305 characters, over the 255 bytes Linux allows for a name.
  const std::vector<TCase> All = [&] {
    std::vector<TCase> List(std::begin(Cases), std::end(Cases));
    List.push_back({TooLong.c_str(), false, false});
    return List;
  }();
  for (const TCase& Case : All)
  {
    const TTestFileState State = GetTestFileState(*Open(Case.TestFile));
    EXPECT_EQ(State.Named, Case.Named) << Case.TestFile;
    EXPECT_EQ(State.Refused, Case.Refused) << Case.TestFile;
    EXPECT_FALSE(State.Exists) << Case.TestFile;
  }
  // Asking for the state stays silent even for a refused path; the warning is a separate call.
  EXPECT_TRUE(Ui->GetBoxes().empty());
}

// Blanks are trimmed only to tell whether a value is there at all. The path itself keeps its
// leading blank, so creating the file and asking for its state must agree on the name "
// test.vldb".
TEST_F(TestFileTest, ALeadingBlankStaysPartOfThePath)
{
  const auto Project = Open(" test.vldb");
  EXPECT_TRUE(GetTestFileState(*Project).Named);
  CreateTestFile(*Project, Progress);
  EXPECT_TRUE(Exists(AppData + "/ test.vldb"));
  EXPECT_TRUE(GetTestFileState(*Project).Exists);
}

TEST_F(TestFileTest, CreateMakesTheFoldersAndWritesEveryEntry)
{
  const auto Project = Open("Vendor\\App\\test.vldb");
  CreateTestFile(*Project, Progress);

  // Shown once and hidden again, with the wait cursor back at 0, so neither is left standing after
  // the success box.
  EXPECT_EQ(Progress.Shows, 1);
  EXPECT_FALSE(Progress.Showing);
  EXPECT_EQ(Ui->GetWaitCursorDepth(), 0);
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  ExpectBox(0, SUCCESS, "Create Test File", TIcon::Information);

  const Testing::TLanguageDBFile File = Testing::ParseLanguageDB(Testing::ReadWholeFile(TestFile));
  ASSERT_EQ(File.Languages.size(), 2u);
  EXPECT_EQ(File.Languages[0].Code, "en");
  EXPECT_EQ(File.Languages[0].Pairs, (TLanguageDBPairs{{"#Main", "Main window"},
                                                       {"#Main:Open$C", "&Open"},
                                                       {"#Main:Open$H", "Open a file"},
                                                       {"Hello", "Hello world"},
                                                       {"!Quit$T", "Quit"},
                                                       {"!Quit$M", "Really quit?"},
                                                       {"#Spare", "Spare"}}));
  EXPECT_EQ(File.Languages[1].Code, "de");
  // Open$H, Hello and Spare hold the same text here as in English. An entry is written for both
  // languages even where the texts do not differ, so the two lists have the same keys in the same
  // order.
  EXPECT_EQ(File.Languages[1].Pairs, (TLanguageDBPairs{{"#Main", "Hauptfenster"},
                                                       {"#Main:Open$C", "Ö&ffnen"},
                                                       {"#Main:Open$H", "Open a file"},
                                                       {"Hello", "Hello world"},
                                                       {"!Quit$T", "Beenden"},
                                                       {"!Quit$M", "Wirklich beenden?"},
                                                       {"#Spare", "Spare"}}));
  EXPECT_TRUE(GetTestFileState(*Project).Exists);
}

TEST_F(TestFileTest, CreateReplacesAnExistingFileWithoutAsking)
{
  const auto Project = Open("Vendor\\App\\test.vldb");
  // The folder part runs up to the last slash, so this makes Vendor/App and not test.vldb. A path
  // ending in a slash, as in other tests, makes the last name a folder too.
  FileUtils::CreateDirectory(FileUtils::TFileName(TestFile));
  WriteFile(TestFile, "old contents");
  // Removing a file depends on the rights of its folder and not on its own, so a read-only file
  // can still be replaced by deleting it first. The second call then replaces a file the command
  // wrote itself.
  chmod(TestFile.c_str(), 0444);
  CreateTestFile(*Project, Progress);
  CreateTestFile(*Project, Progress);
  ASSERT_EQ(Ui->GetBoxes().size(), 2u);
  ExpectBox(1, SUCCESS, "Create Test File", TIcon::Information);
  EXPECT_EQ(Testing::ParseLanguageDB(Testing::ReadWholeFile(TestFile)).Languages.size(), 2u);
}

TEST_F(TestFileTest, AFolderThatCannotBeMadeIsReported)
{
  const auto Project = Open("Vendor\\App\\test.vldb");
  FileUtils::CreateDirectory(FileUtils::TFileName(AppData + "/"));
  // A plain file named Vendor blocks the path, so Vendor/App cannot be made. The error comes
  // before the export starts, hence no progress window.
  WriteFile(AppData + "/Vendor", "a file in the way");
  CreateTestFile(*Project, Progress);
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  ExpectBox(0, "Was unable to create the directory '" + AppData + "/Vendor/App/'.", "Operation failed",
            TIcon::Warning);
  EXPECT_EQ(Progress.Shows, 0);
}

TEST_F(TestFileTest, AFileThatCannotBeDeletedIsNotOverwritten)
{
  const auto Project = Open("Vendor\\App\\test.vldb");
  // Puts a folder with content where the test file should be. It cannot be removed like a file, so
  // both creating and deleting have to stop with a box of their own and leave the content alone.
  FileUtils::CreateDirectory(FileUtils::TFileName(TestFile + "/"));
  WriteFile(TestFile + "/inside", "kept");
  CreateTestFile(*Project, Progress);
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  ExpectBox(0, "Was unable to overwrite the file '" + TestFile + "'.", "Operation failed", TIcon::Warning);
  EXPECT_EQ(Progress.Shows, 0);
  EXPECT_EQ(Testing::ReadWholeFile(TestFile + "/inside"), "kept");

  DeleteTestFile(*Project);
  ASSERT_EQ(Ui->GetBoxes().size(), 2u);
  ExpectBox(1, "Was unable to delete the test file '" + TestFile + "'.", "Operation failed", TIcon::Warning);
}

// Rule 3.
TEST_F(TestFileTest, AFailedExportLeavesNoFileAndNoSuccessBox)
{
  // A project without a single field gives a database the format cannot hold.
  const std::string Path = Folder.PathOf("empty.vtrf");
  Testing::TProjectFileBuilder Builder;
  Builder.SetProjectInfo(
    "<ProjectInfo TestFile=\"test.vldb\"><Languages Default=\"en\"><Lang Code=\"de\"/></Languages></ProjectInfo>");
  Builder.Write(Path);
  Translation::TTranslationProject Project{FileUtils::TFileName(Path)};
  FileUtils::CreateDirectory(FileUtils::TFileName(AppData + "/"));
  // An older file is there from the start, so the last check covers it too: it is deleted before
  // the export, and the failed export leaves nothing in its place.
  WriteFile(AppData + "/test.vldb", "the old test file");

  CreateTestFile(Project, Progress);
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Caption, "Create Test File");
  EXPECT_EQ(Ui->GetBoxes()[0].Icon, TIcon::Error);
  // rfind with position 0 matches only at the start of the text. The reason for the failure
  // follows after the line break and is not fixed here, but it is printed if the check fails.
  EXPECT_EQ(Ui->GetBoxes()[0].Text.rfind("Was unable to create the test file '" + AppData + "/test.vldb'.\n", 0), 0u)
    << Ui->GetBoxes()[0].Text;
  EXPECT_FALSE(Progress.Showing);
  EXPECT_EQ(Ui->GetWaitCursorDepth(), 0);
  EXPECT_FALSE(Exists(AppData + "/test.vldb"));
}

// Rule 3.
TEST_F(TestFileTest, AFullDiskIsReportedAndThePartialFileDeleted)
{
  Testing::TSmallDisk Disk(64 * 1024);
  if (!Disk.IsMounted())
    GTEST_SKIP() << "a small disk needs root and mount";
  // Overrides the fixture's variable for this test alone. The project file still lies in the
  // scratch folder, so filling the small disk does not affect opening it.
  Testing::TScopedEnvironment SmallDataHome{"XDG_DATA_HOME", Disk.GetPath().c_str()};
  const auto Project = Open("test.vldb");
  // Fill the disk to its last byte.
  {
    // Writes whole blocks until one no longer fits; at 64 KB that is 16 blocks at the very most.
    // Each is flushed, as a full disk would otherwise go unnoticed while the data sits in the
    // stream's buffer.
    std::ofstream Filler(Disk.PathOf("filler"), std::ios::binary);
    const std::string Block(4096, 'x');
    while (Filler.write(Block.data(), static_cast<std::streamsize>(Block.size())))
      Filler.flush();
  }
  {
    // Appends single bytes to use up what was too small for a block. Without this a short test
    // file might still fit.
    std::ofstream Filler(Disk.PathOf("filler"), std::ios::binary | std::ios::app);
    while (Filler.put('x'))
      Filler.flush();
  }

  CreateTestFile(*Project, Progress);
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  ExpectBox(0, "Not enough disk space to perform the operation, free some space and try again.", "Operation failed",
            TIcon::Warning);
  // Unlike a folder that cannot be made, this failure comes during the export, so the progress
  // window was shown once and must be hidden again.
  EXPECT_EQ(Progress.Shows, 1);
  EXPECT_FALSE(Progress.Showing);
  EXPECT_FALSE(Exists(Disk.PathOf("test.vldb")));
}

TEST_F(TestFileTest, DeleteRemovesTheFileSilently)
{
  const auto Project = Open("Vendor\\App\\test.vldb");
  CreateTestFile(*Project, Progress);
  // Being read-only does not protect the file from the command.
  chmod(TestFile.c_str(), 0444);
  DeleteTestFile(*Project);
  EXPECT_FALSE(Exists(TestFile));
  EXPECT_FALSE(GetTestFileState(*Project).Exists);
  // A file that has gone already counts as deleted.
  DeleteTestFile(*Project);
  // The one box is the success message of CreateTestFile; neither deletion added any.
  EXPECT_EQ(Ui->GetBoxes().size(), 1u);
}

// Rule 1.
TEST_F(TestFileTest, APathOutsideTheFolderIsNeverTouched)
{
  // Lies beside the data folder, so ..\victim.vldb leads exactly to it. The values try it with
  // either slash and as an absolute path.
  const std::string Victim = Folder.PathOf("victim.vldb");
  WriteFile(Victim, "precious");
  FileUtils::CreateDirectory(FileUtils::TFileName(AppData + "/"));
  for (const std::string& Value : {std::string("..\\victim.vldb"), std::string("../victim.vldb"), Victim})
  {
    const auto Project = Open(Value);
    // Stops here if the path were not refused, since the two commands below would then work on the
    // victim.
    ASSERT_TRUE(GetTestFileState(*Project).Refused) << Value;
    CreateTestFile(*Project, Progress);
    DeleteTestFile(*Project);
    EXPECT_EQ(Testing::ReadWholeFile(Victim), "precious") << Value;
  }
  EXPECT_EQ(Progress.Shows, 0);
  EXPECT_TRUE(Ui->GetBoxes().empty());

  // The commands stay silent on a refused path, so the user learns of it through this call. The
  // box quotes the value as the project spells it, backslashes included.
  WarnOfRefusedTestFile(*Open("..\\victim.vldb"));
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  ExpectBox(0,
            "The test file '..\\victim.vldb' named by this translator's file is not a path below the local "
            "application-data folder.\nThe test file cannot be created or deleted.",
            "Create Test File", TIcon::Warning);
}

TEST_F(TestFileTest, TheWindowsCommandsFollowTheFileAndWarnOnceOfAPathOutside)
{
  TMainForm Form;
  QAction* Create = Form.GetAction(TMainAction::CREATE_TEST_FILE);
  QAction* Delete = Form.GetAction(TMainAction::DELETE_TEST_FILE);
  Form.GetDocument().Adopt(Open("Vendor\\App\\test.vldb"));
  Form.UpdateActions();
  EXPECT_TRUE(Create->isEnabled());
  // The file does not exist yet, so only creating is offered.
  EXPECT_FALSE(Delete->isEnabled());
  Create->trigger();
  EXPECT_TRUE(Exists(TestFile));
  EXPECT_FALSE(Form.GetProgressForm()->isVisible());
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  ExpectBox(0, SUCCESS, "Create Test File", TIcon::Information);
  // The test does not call UpdateActions after the trigger, so the command has to refresh the
  // actions itself.
  EXPECT_TRUE(Delete->isEnabled());
  Delete->trigger();
  EXPECT_FALSE(Exists(TestFile));
  EXPECT_FALSE(Delete->isEnabled());
  EXPECT_EQ(Ui->GetBoxes().size(), 1u);

  // Adopting the second project replaces the first, and the actions now follow its refused path.
  Form.GetDocument().Adopt(Open("..\\victim.vldb", "outside.vtrf"));
  // Updates run again and again while the program is idle. Two calls but just one new box, the
  // second in all, show that the warning is given once per project and not at every update.
  Form.UpdateActions();
  Form.UpdateActions();
  EXPECT_FALSE(Create->isEnabled());
  EXPECT_FALSE(Delete->isEnabled());
  ASSERT_EQ(Ui->GetBoxes().size(), 2u);
  EXPECT_EQ(Ui->GetBoxes()[1].Icon, TIcon::Warning);
  EXPECT_EQ(Ui->GetBoxes()[1].Caption, "Create Test File");
}
