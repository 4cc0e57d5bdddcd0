#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QAction>
#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <QUrl>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "Components/Desktop/SettingsStore.h"
#include "Components/Desktop/UiRecorder.h"
#include "FileUtils/File.h"
#include "FileUtils/FileUtils.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "Platform/FaultInjection.h"
#include "ProjectFiles.h"
#include "ProjectShell.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/Text.h"
#include "Support/ToolCore/SavedCaption.h"
#include "Translation/Form.h"
#include "Translation/ProjectFile.h"
#include "Translation/TranslationProject.h"

using Desktop::TAnswer;
using Testing::FilesIn;
using Testing::TScratchFolder;

// The window's road for translator's files: the real units behind the main window, with a
// recorder in place of boxes and dialogs.
namespace
{
  // Two forms, a project text list and a project message list; "Main" and "Cancel" need
  // translation, "Second" and "Close" need review.
  void WriteDemo(const std::string& Path)
  {
    Testing::TProjectFileBuilder Builder;
    Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de"}, "Demo project"));
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\" Label=\"Main window\"><Caption>Main</Caption>"
                    "<Component ID=\"C1\" IDRef=\"2\" Type=\"T\"><Caption>OK</Caption><Caption Lang=\"de\">OK</Caption>"
                    "</Component><Component ID=\"C2\" IDRef=\"3\" Type=\"T\"><Caption>Cancel</Caption></Component>"
                    "<ImageList IDRef=\"4\"/></Form>");
    Builder.AddForm("<Form ID=\"Second\" IDRef=\"5\"><Caption>Second</Caption><Caption Lang=\"de\">Zweite</Caption>"
                    "<Version Value=\"2\"/><Version Value=\"1\" Lang=\"de\"/>"
                    "<Component ID=\"C3\" IDRef=\"6\" Type=\"T\"><Caption>Close</Caption><Caption Lang=\"de\">Zu</Caption>"
                    "<Version Value=\"1\"/></Component><ImageList IDRef=\"7\"/></Form>");
    Builder.AddTextList("<TextList IDRef=\"8\" Label=\"Texts\"><Text ID=\"T1\" IDRef=\"9\"><Txt>Open</Txt>"
                        "<Txt Lang=\"de\">Offen</Txt></Text><ImageList IDRef=\"10\"/></TextList>");
    Builder.AddMessageList("<MessageList IDRef=\"11\"><Message ID=\"M1\" IDRef=\"12\"><Title>Error</Title>"
                           "<Title Lang=\"de\">Fehler</Title><Msg>Bad</Msg><Msg Lang=\"de\">Schlecht</Msg></Message>"
                           "</MessageList>");
    Builder.Write(Path);
  }

  std::string Text(QTreeWidgetItem* Node)
  {
    return Node == nullptr ? "(none)" : Node->text(0).toStdString();
  }

  class ProjectShellTest : public testing::Test
  {
  protected:
    ProjectShellTest()
      : Temp("TMP", Work.GetPath()), Runtime("XDG_RUNTIME_DIR", Sockets.GetPath()), User(Folder.PathOf("Demo.vtrf"))
    {
      SetCommandLineArguments({});
      WriteDemo(User);
      Form = std::make_unique<TMainForm>();
    }

    ~ProjectShellTest() override
    {
      Form.reset();
    }

    bool Enabled(TMainAction Action)
    {
      Form->UpdateActions();
      return Form->GetAction(Action)->isEnabled();
    }

    void Run(TMainAction Action)
    {
      Form->UpdateActions();
      Form->GetAction(Action)->trigger();
    }

    QTreeWidgetItem* Selected()
    {
      return Form->Ui().ProjectView->currentItem();
    }

    QTreeWidgetItem* Root()
    {
      return Form->Ui().ProjectView->topLevelItem(0);
    }

    // The node whose text is Name, anywhere in the tree.
    QTreeWidgetItem* Node(const std::string& Name)
    {
      for (QTreeWidgetItem* Node = Root(); Node != nullptr; Node = NextNode(Node))
        if (Text(Node) == Name)
          return Node;
      return nullptr;
    }

    // The style the tree draws Node in, as its item answers the tree; the document's style of
    // the node.
    TNodeStyle Style(QTreeWidgetItem* Node)
    {
      TNodeStyle Drawn;
      Drawn.Bold = Node->data(0, Qt::FontRole).value<QFont>().bold();
      const QVariant Colour = Node->data(0, Qt::ForegroundRole);
      if (Colour.isValid())
      {
        const QColor Value = Colour.value<QBrush>().color();
        Drawn.HasColour = true;
        Drawn.Red = Value.red();
        Drawn.Green = Value.green();
        Drawn.Blue = Value.blue();
      }
      EXPECT_EQ(Drawn, Form->GetDocument().GetNodeStyle(GetNodeData(Node))) << Text(Node);
      return Drawn;
    }

    // Makes the nodes Names the search result.
    void SetSearchResult(std::initializer_list<const char*> Names)
    {
      std::vector<TProjectDocument::TSearchResListItem> Hits;
      for (const char* Name : Names)
        Hits.push_back({AbsoluteIndex(Node(Name)), GetNodeData(Node(Name))});
      Form->GetDocument().SetSearchResult(Hits);
    }

    void Edit()
    {
      Form->GetDocument().GetProject().GetForm(0)->SetCaption("de", TUnicode("Haupt"));
    }

    bool UserFileLocked()
    {
      return Translation::IsTranslationProjectOpen(User);
    }

    TScratchFolder Folder;
    TScratchFolder Work;
    TScratchFolder Sockets;
    Testing::TScopedEnvironment Temp;
    // The instance bus keeps its sockets in the runtime folder, out of the folders whose files
    // these tests count.
    Testing::TScopedEnvironment Runtime;
    Desktop::TScopedSettings Settings;
    Desktop::TScopedUiRecorder Ui;
    std::string User;
    std::unique_ptr<TMainForm> Form;
  };
}

TEST_F(ProjectShellTest, NothingToMoveAboutWithoutAProject)
{
  EXPECT_FALSE(Enabled(TMainAction::EXPAND_ALL_NODES));
  EXPECT_FALSE(Enabled(TMainAction::COLLAPSE_ALL_NODES));
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_NEXT_NODE));
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_PREVIOUS_NODE));
  EXPECT_FALSE(Enabled(TMainAction::SAVE_AS));
}

TEST_F(ProjectShellTest, OpeningBuildsTheTreeLocksTheFileAndNamesIt)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  EXPECT_TRUE(Ui->GetBoxes().empty());
  EXPECT_EQ(Form->Ui().ProjectView->topLevelItemCount(), 1);
  EXPECT_EQ(Text(Selected()), "Demo project");
  EXPECT_EQ(GetNodeData(Root()), 1);
  EXPECT_EQ(GetNodeData(Root()->child(0)), 2);
  EXPECT_TRUE(Root()->isExpanded());
  EXPECT_FALSE(Node("Main window")->isExpanded());
  EXPECT_TRUE(UserFileLocked());
  EXPECT_NE(Form->windowTitle().toStdString().find("[Demo]"), std::string::npos);
  EXPECT_EQ(Form->GetDocument().GetProject().GetOpenFileName().GetFullPath(), Work.PathOf("Temp#1.~TRPRJ"));
  EXPECT_EQ(Form->Ui().TransLangFormCaptionLabel->text().toStdString(), "Caption in German:");

  // The status sets, and how the nodes are drawn.
  TNodeStyle Bold;
  Bold.Bold = true;
  TNodeStyle BoldBlue = Bold;
  BoldBlue.HasColour = true;
  BoldBlue.Blue = 255;
  EXPECT_EQ(Style(Node("Main window")), Bold);
  EXPECT_EQ(Style(Node("C2")), Bold);
  EXPECT_EQ(Style(Node("C1")), TNodeStyle());
  EXPECT_EQ(Style(Node("Second")), BoldBlue);
  EXPECT_EQ(Style(Node("C3")), BoldBlue);
  SetSearchResult({"C3"});
  EXPECT_TRUE(Style(Node("C3")).Bold);
  EXPECT_EQ(Style(Node("C3")).Green, 128);

  // A second instance cannot open it, and the file that is open opens again as nothing.
  EXPECT_FALSE(CanOpenTranslatorsFile(User));
  Edit();
  const std::size_t Boxes = Ui->GetBoxes().size();
  EXPECT_TRUE(OpenProject(*Form, User));
  EXPECT_EQ(Ui->GetBoxes().size(), Boxes);
  EXPECT_TRUE(Form->GetDocument().GetProject().IsModified());
}

TEST_F(ProjectShellTest, TheFileThatIsOpenInAnotherSpellingIsTheSameFile)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  Edit();
  EXPECT_TRUE(OpenProject(*Form, Folder.PathOf("DEMO.vtrf")));
  EXPECT_TRUE(Ui->GetBoxes().empty());
  EXPECT_TRUE(Form->GetDocument().GetProject().IsModified());
}

TEST_F(ProjectShellTest, ACorruptFileLeavesTheOpenProjectAsItWas)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  const std::string Corrupt = Folder.PathOf("Corrupt.vtrf");
  Testing::TProjectFileBuilder().AddForm("<Form ID=\"F\" IDRef=\"1\"/>").Write(Corrupt);
  EXPECT_FALSE(OpenProject(*Form, Corrupt));
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Caption, "Corrupt file");
  EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), User);
  EXPECT_EQ(Text(Root()), "Demo project");
  EXPECT_TRUE(UserFileLocked());
  EXPECT_EQ(FilesIn(Work.GetPath()), std::set<std::string>{"Temp#1.~TRPRJ"});
}

TEST_F(ProjectShellTest, TheOpenDialogComesBackWhileOpeningFails)
{
  const std::string Missing = Folder.PathOf("Missing.vtrf");
  Ui->ChooseNextFile(Missing);
  Ui->ChooseNextFile(User);
  Run(TMainAction::OPEN);
  ASSERT_EQ(Ui->GetDialogs().size(), 2u);
  EXPECT_EQ(Ui->GetDialogs()[0].Request.Title, "Select file to open");
  EXPECT_EQ(Ui->GetDialogs()[0].Request.Filter, "Vorlain Translator's File (*.vtrf)|*.vtrf");
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "Cannot find the file '" + Missing + "'.");
  EXPECT_TRUE(Form->GetDocument().IsOpen());
}

TEST_F(ProjectShellTest, NextAndPreviousFollowTheFullOrderWithoutWrapping)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_PREVIOUS_NODE));
  Run(TMainAction::GO_TO_NEXT_NODE);
  EXPECT_EQ(Text(Selected()), "Statistics");
  Run(TMainAction::GO_TO_NEXT_NODE);
  EXPECT_EQ(Text(Selected()), "Main window");
  // Next on a collapsed form opens it at its first child.
  Run(TMainAction::GO_TO_NEXT_NODE);
  EXPECT_EQ(Text(Selected()), "C1");
  EXPECT_TRUE(Node("Main window")->isExpanded());

  // Previous on the first project text list: the last node of the last form, collapsed or not.
  SelectNode(*Form, Node("Texts"));
  EXPECT_FALSE(Node("Second")->isExpanded());
  Run(TMainAction::GO_TO_PREVIOUS_NODE);
  EXPECT_EQ(Text(Selected()), "C3");

  SelectNode(*Form, Node("M1"));
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_NEXT_NODE));
  EXPECT_TRUE(Enabled(TMainAction::GO_TO_PREVIOUS_NODE));
}

TEST_F(ProjectShellTest, ExpandAndCollapseAll)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  SelectNode(*Form, Node("C2"));
  Run(TMainAction::EXPAND_ALL_NODES);
  EXPECT_TRUE(Node("Second")->isExpanded());
  EXPECT_EQ(Text(Selected()), "C2");
  Run(TMainAction::COLLAPSE_ALL_NODES);
  EXPECT_FALSE(Root()->isExpanded());
  EXPECT_EQ(Selected(), Root());
}

TEST_F(ProjectShellTest, SaveChangesIsAskedOnlyForAModifiedProject)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  EXPECT_TRUE(SaveChanges(*Form));
  EXPECT_TRUE(Ui->GetBoxes().empty());

  Edit();
  Ui->AnswerNextBox(TAnswer::Cancel);
  EXPECT_FALSE(SaveChanges(*Form));
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Caption, "Save changes?");
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "Do you want to save the changes you made to '" + User + "'?");
  EXPECT_EQ(Ui->GetBoxes()[0].Buttons, Desktop::TButtons::YesNoCancel);
  EXPECT_EQ(Ui->GetBoxes()[0].Icon, Desktop::TIcon::Question);

  // No drops the changes: closing deletes the working copy and frees the user's file.
  const std::string OldBytes = Testing::ReadWholeFile(User);
  Ui->AnswerNextBox(TAnswer::No);
  EXPECT_TRUE(SaveChanges(*Form));
  CloseProject(*Form);
  EXPECT_FALSE(Form->GetDocument().IsOpen());
  EXPECT_TRUE(FilesIn(Work.GetPath()).empty());
  EXPECT_FALSE(UserFileLocked());
  EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);
}

// A working copy cut short by another program: Save and Save As refuse with the reason each
// time, the question on closing offers no save that would only be refused, and the project
// closes with the user's file as it was.
TEST_F(ProjectShellTest, ADamagedWorkingCopyIsNeverSavedAndStillCloses)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  const std::string OldBytes = Testing::ReadWholeFile(User);
  const std::string WorkFile = Form->GetDocument().GetProject().GetOpenFileName().GetFullPath();
  Edit();
  ASSERT_EQ(truncate(WorkFile.c_str(), 3000), 0);
  const std::string Damaged = "The working copy of the file '" + User +
                              "' is damaged, so it cannot be saved any more:\nAnother program has changed the file \"" +
                              WorkFile + "\".\nThe file '" + User + "' keeps the content of its last save.";
  const std::string Reopen = "\nClose it (open another file or exit) and open it again to go on from there.";

  Run(TMainAction::SAVE);
  // Known damage refuses before any question (here whether to overwrite a file that another
  // program replaced) or dialog, and keeps the lock.
  Testing::WriteWholeFile(User + ".new", OldBytes + "x");
  ASSERT_EQ(rename((User + ".new").c_str(), User.c_str()), 0);
  Run(TMainAction::SAVE);
  EXPECT_TRUE(Form->GetDocument().GetFileLock()->IsHeld());
  Ui->ChooseNextFile(Folder.PathOf("Other.vtrf"));
  Run(TMainAction::SAVE_AS);
  EXPECT_TRUE(Ui->GetDialogs().empty());
  ASSERT_EQ(Ui->GetBoxes().size(), 3u);
  for (const Desktop::TUiRecorder::TBox& Box : Ui->GetBoxes())
  {
    EXPECT_EQ(Box.Text, Damaged + Reopen);
    EXPECT_EQ(Box.Caption, "Save Translator's File");
  }
  EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes + "x");
  EXPECT_EQ(FilesIn(Folder.GetPath()), std::set<std::string>{"Demo.vtrf"});
  Testing::WriteWholeFile(User, OldBytes);

  // The default answer keeps the changes: a stray Enter loses nothing.
  EXPECT_FALSE(SaveChanges(*Form));
  Ui->AnswerNextBox(TAnswer::Yes);
  EXPECT_TRUE(SaveChanges(*Form));
  ASSERT_EQ(Ui->GetBoxes().size(), 5u);
  EXPECT_EQ(Ui->GetBoxes()[4].Text, Damaged + "\nDo you want to close it and lose the changes made since?");
  EXPECT_EQ(Ui->GetBoxes()[4].Caption, "Save changes?");
  EXPECT_EQ(Ui->GetBoxes()[4].Buttons, Desktop::TButtons::NoYes);
  CloseProject(*Form);
  EXPECT_FALSE(Form->GetDocument().IsOpen());
  EXPECT_TRUE(FilesIn(Work.GetPath()).empty());
  EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);
  EXPECT_TRUE(CanOpenTranslatorsFile(User));
}

TEST_F(ProjectShellTest, YesSavesAndSaveIsDisabledUntilTheNextChange)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  EXPECT_FALSE(Enabled(TMainAction::SAVE));
  Edit();
  EXPECT_TRUE(Enabled(TMainAction::SAVE));
  Ui->AnswerNextBox(TAnswer::Yes);
  EXPECT_TRUE(SaveChanges(*Form));
  EXPECT_FALSE(Enabled(TMainAction::SAVE));
  EXPECT_TRUE(UserFileLocked());
  EXPECT_EQ(FilesIn(Folder.GetPath()), std::set<std::string>{"Demo.vtrf"});
  Form->GetDocument().GetProject().GetForm(0)->SetCaption("de", TUnicode("Haupt 2"));
  EXPECT_TRUE(Enabled(TMainAction::SAVE));
  Run(TMainAction::SAVE);
  CloseProject(*Form);
  {
    std::unique_ptr<Translation::TTranslationProject> Reopened = OpenTranslationProject(User);
    ASSERT_NE(Reopened, nullptr);
    EXPECT_EQ(std::string(Reopened->GetForm(0)->GetCaption("de")), "Haupt 2");
  }
}

TEST_F(ProjectShellTest, SaveAsMovesTheLockAndTheName)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  const std::string Copy = Folder.PathOf("Copy.vtrf");
  Ui->ChooseNextFile(Copy);
  Run(TMainAction::SAVE_AS);
  ASSERT_EQ(Ui->GetDialogs().size(), 1u);
  EXPECT_EQ(Ui->GetDialogs()[0].Request.Title, "Save Translator's File");
  EXPECT_EQ(Ui->GetDialogs()[0].Request.FileName, User);
  EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), Copy);
  EXPECT_NE(Form->windowTitle().toStdString().find("[Copy]"), std::string::npos);
  EXPECT_FALSE(UserFileLocked());
  EXPECT_TRUE(Translation::IsTranslationProjectOpen(Copy));

  // Save As onto the file that is open lets go of its own lock for the save.
  Edit();
  Ui->ChooseNextFile(Copy);
  Run(TMainAction::SAVE_AS);
  EXPECT_TRUE(Ui->GetBoxes().empty());
  EXPECT_FALSE(Form->GetDocument().GetProject().IsModified());
  EXPECT_TRUE(Translation::IsTranslationProjectOpen(Copy));
}

TEST_F(ProjectShellTest, AFailedSaveAsShowsTheDialogAgain)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  Ui->ChooseNextFile(Folder.PathOf("missing/Copy.vtrf"));
  Ui->CancelNextDialog();
  Run(TMainAction::SAVE_AS);
  EXPECT_EQ(Ui->GetDialogs().size(), 2u);
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "The path '" + Folder.PathOf("missing/") + "' does not exist.");
  EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), User);
  EXPECT_TRUE(UserFileLocked());
}

TEST_F(ProjectShellTest, ClosingWithAFullDiskStillDeletesTheWorkingCopy)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  Edit();
  {
    Platform::TFaultInjection Full;
    Full.FailFromNth(Platform::FAULT_GROWTH, 1);
    Full.FailFromNth(Platform::FAULT_WRITE, 1);
    CloseProject(*Form);
  }
  EXPECT_FALSE(Form->GetDocument().IsOpen());
  EXPECT_TRUE(FilesIn(Work.GetPath()).empty());
  EXPECT_FALSE(UserFileLocked());
}

// A user's file that another program replaced is asked about before the save shows that it
// works: no hourglass over the question, by Save and by Save As onto the open file. No keeps
// the other file; Yes saves over it, and the lock moves to the file saved.
TEST_F(ProjectShellTest, TheQuestionAboutAReplacedFileComesBeforeTheSaveWorks)
{
  for (const TMainAction Action : {TMainAction::SAVE, TMainAction::SAVE_AS})
  {
    SCOPED_TRACE(Action == TMainAction::SAVE ? "Save" : "Save As");
    Desktop::TScopedUiRecorder CaseUi;
    WriteDemo(User);
    ASSERT_TRUE(OpenProject(*Form, User));
    Edit();
    const std::string Other = Testing::ReadWholeFile(User) + "other";
    Testing::WriteWholeFile(User + ".new", Other);
    ASSERT_EQ(rename((User + ".new").c_str(), User.c_str()), 0);

    const int Waits = CaseUi->GetWaitCursorCount();
    if (Action == TMainAction::SAVE_AS)
      CaseUi->ChooseNextFile(User);
    CaseUi->AnswerNextBox(Desktop::TAnswer::No);
    EXPECT_FALSE(Action == TMainAction::SAVE ? SaveProject(*Form) : SaveProjectAs(*Form));
    ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
    EXPECT_TRUE(Testing::Contains(CaseUi->GetBoxes()[0].Text, "has been changed or replaced by another program"));
    EXPECT_FALSE(CaseUi->GetBoxes()[0].UnderWaitCursor);
    EXPECT_EQ(CaseUi->GetWaitCursorCount(), Waits);
    EXPECT_EQ(Testing::ReadWholeFile(User), Other);
    EXPECT_TRUE(Form->GetDocument().GetFileLock()->IsHeld());

    if (Action == TMainAction::SAVE_AS)
      CaseUi->ChooseNextFile(User);
    CaseUi->AnswerNextBox(Desktop::TAnswer::Yes);
    EXPECT_TRUE(Action == TMainAction::SAVE ? SaveProject(*Form) : SaveProjectAs(*Form));
    ASSERT_EQ(CaseUi->GetBoxes().size(), 2u);
    EXPECT_FALSE(CaseUi->GetBoxes()[1].UnderWaitCursor);
    EXPECT_EQ(CaseUi->GetWaitCursorCount(), Waits + 1);
    EXPECT_EQ(CaseUi->GetWaitCursorDepth(), 0);
    EXPECT_EQ(Testing::SavedCaption(User), "Haupt");
    EXPECT_TRUE(UserFileLocked());
    Form->GetDocument().Close();
  }
}

// Another program that holds the user's file through the save keeps the tool from locking it
// again: the save's box, then the warning.
TEST_F(ProjectShellTest, AUserFileThatCannotBeLockedAgainIsToldNotFatal)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  Edit();
  Form->GetDocument().Unlock();
  {
    FileUtils::TFile Holder(User, FileUtils::TFile::READ, FileUtils::TFile::SHARE_NONE);
    EXPECT_FALSE(SaveProject(*Form));
  }
  ASSERT_EQ(Ui->GetBoxes().size(), 2u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text.find("Was not able to overwrite the file '" + User + "'."), 0u);
  EXPECT_EQ(Ui->GetBoxes()[1].Text, "The file '" + User +
                                      "' could not be locked, so another program may change it while it is open "
                                      "here.\nThe file is in use by another program.");
  EXPECT_EQ(Ui->GetBoxes()[1].Icon, Desktop::TIcon::Warning);
  EXPECT_FALSE(Form->GetDocument().GetFileLock()->IsHeld());
  EXPECT_TRUE(Form->GetDocument().GetProject().IsModified());
}

// A disk that refuses the status of every opened file fails the save and the lock after it:
// both boxes give the system's reason.
TEST_F(ProjectShellTest, AFailingStatusOfTheUsersFileIsToldWithItsReason)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  Edit();
  {
    Platform::TFaultInjection Faults;
    Faults.FailFromNth(Platform::FAULT_HANDLE_STATUS, 1);
    EXPECT_FALSE(SaveProject(*Form));
  }
  ASSERT_EQ(Ui->GetBoxes().size(), 2u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "Was not able to overwrite the file '" + User +
                                      "'.\nCheck that it is not in use by another program, or that it is not located "
                                      "in a network folder you don't have write access to.\nInput/output error");
  EXPECT_EQ(Ui->GetBoxes()[1].Text, "The file '" + User +
                                      "' could not be locked, so another program may change it while it is open "
                                      "here.\nInput/output error");
  EXPECT_TRUE(Form->GetDocument().GetProject().IsModified());
  EXPECT_TRUE(SaveProject(*Form));
  EXPECT_TRUE(UserFileLocked());
}

// A failed save that leaves no file at the user's name is told by its own box alone: with
// nothing to lock, no warning about the lock follows. A save that cannot reach the folder lets
// nothing go: the user's file, moved away with its folder, stays locked.
TEST_F(ProjectShellTest, AFailedSaveWithoutAFileToLockIsToldOnce)
{
  const std::string Place = Folder.GetPath().substr(0, Folder.GetPath().size() - 1);
  const std::string Moved = Place + ".moved";
  enum TCase
  {
    FOLDER_RENAMED,
    OLD_FILE_NOT_PUT_BACK
  };
  for (const TCase Case : {FOLDER_RENAMED, OLD_FILE_NOT_PUT_BACK})
  {
    SCOPED_TRACE(Case);
    Desktop::TScopedUiRecorder CaseUi;
    WriteDemo(User);
    ASSERT_TRUE(OpenProject(*Form, User));
    Edit();
    if (Case == FOLDER_RENAMED)
    {
      ASSERT_EQ(rename(Place.c_str(), Moved.c_str()), 0);
      EXPECT_FALSE(SaveProject(*Form));
      ASSERT_EQ(rename(Moved.c_str(), Place.c_str()), 0);
      ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
      EXPECT_EQ(CaseUi->GetBoxes()[0].Text, "The path '" + Folder.GetPath() + "' does not exist.");
      EXPECT_TRUE(Form->GetDocument().GetFileLock()->IsHeld());
    }
    else
    {
      // No links, the copy cannot take the name and the old file cannot be put back: the
      // user's file is gone and its old content is in the backup, which the box names.
      Platform::TFaultInjection Faults;
      Faults.FailFromNth(Platform::FAULT_LINK, 1);
      Faults.FailFromNth(Platform::FAULT_RENAME, 2);
      EXPECT_FALSE(SaveProject(*Form));
      ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
      EXPECT_NE(CaseUi->GetBoxes()[0].Text.find("Its old content is kept in the file '" + Folder.PathOf("Temp#2.~TRPRJ")),
                std::string::npos);
      EXPECT_FALSE(Form->GetDocument().GetFileLock()->IsHeld());
    }
    EXPECT_TRUE(Form->GetDocument().GetProject().IsModified());
    Form->GetDocument().Close();
    std::remove(Folder.PathOf("Temp#2.~TRPRJ").c_str());
  }
}

// Saving into a folder where the user may not write, by each road of a save: a box names the
// file and the system's reason, and the project stays open with its edits, its working copy and
// its lock; the old file is untouched, Save stays enabled and Save As offers another place.
TEST_F(ProjectShellTest, SavingWhereTheUserMayNotWriteKeepsTheWork)
{
  enum TRoad
  {
    SAVE,
    YES_TO_SAVE_CHANGES,
    SAVE_AS
  };
  for (const TRoad Road : {SAVE, YES_TO_SAVE_CHANGES, SAVE_AS})
  {
    SCOPED_TRACE("road " + std::to_string(Road));
    Desktop::TScopedUiRecorder RoadUi;
    WriteDemo(User);
    const std::string OldBytes = Testing::ReadWholeFile(User);
    Form = std::make_unique<TMainForm>();
    ASSERT_TRUE(OpenProject(*Form, User));
    Edit();
    const std::string Copy = Folder.PathOf("Copy.vtrf");
    bool Saved = true;
    {
      Platform::TFaultInjection Faults;
      Faults.FailFromNth(Platform::FAULT_CREATE, 1);
      switch (Road)
      {
      case SAVE:
        Saved = SaveProject(*Form);
        break;
      case YES_TO_SAVE_CHANGES:
        RoadUi->AnswerNextBox(TAnswer::Yes);
        Saved = SaveChanges(*Form);
        break;
      case SAVE_AS:
        RoadUi->ChooseNextFile(Copy);
        RoadUi->CancelNextDialog();
        Saved = SaveProjectAs(*Form);
        break;
      }
    }
    EXPECT_FALSE(Saved);
    const std::string Target = Road == SAVE_AS ? Copy : User;
    const std::string FirstLine = std::string(Road == SAVE_AS ? "Was not able to create the file '"
                                                              : "Was not able to overwrite the file '") +
                                  Target + "'.\n";
    ASSERT_FALSE(RoadUi->GetBoxes().empty());
    const Desktop::TUiRecorder::TBox& Box = RoadUi->GetBoxes().back();
    EXPECT_EQ(Box.Text.substr(0, FirstLine.size()), FirstLine) << Box.Text;
    EXPECT_NE(Box.Text.find("Permission denied"), std::string::npos) << Box.Text;
    EXPECT_EQ(Box.Caption, "Save Translator's File");
    if (Road == SAVE_AS)
    {
      EXPECT_EQ(RoadUi->GetDialogs().size(), 2u);
    }
    EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);
    EXPECT_EQ(FilesIn(Folder.GetPath()), std::set<std::string>{"Demo.vtrf"});
    EXPECT_EQ(FilesIn(Work.GetPath()), std::set<std::string>{"Temp#1.~TRPRJ"});
    ASSERT_TRUE(Form->GetDocument().IsOpen());
    EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), User);
    EXPECT_TRUE(Form->GetDocument().GetProject().IsModified());
    EXPECT_TRUE(UserFileLocked());
    EXPECT_TRUE(Enabled(TMainAction::SAVE));
    EXPECT_TRUE(Enabled(TMainAction::SAVE_AS));

    // Another place takes the work.
    RoadUi->ChooseNextFile(Copy);
    ASSERT_TRUE(SaveProjectAs(*Form));
    EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), Copy);
    Form.reset();
    std::unique_ptr<Translation::TTranslationProject> Reopened = OpenTranslationProject(Copy);
    ASSERT_NE(Reopened, nullptr);
    EXPECT_EQ(std::string(Reopened->GetForm(0)->GetCaption("de")), "Haupt");
    const std::string ReopenedWork = Reopened->GetOpenFileName().GetFullPath();
    Reopened.reset();
    std::remove(ReopenedWork.c_str());
    std::remove(Copy.c_str());
  }
}

// A temporary folder that is missing abandons an open with its box; the open project stays.
TEST_F(ProjectShellTest, AMissingTemporaryFolderLeavesTheOpenProject)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  Edit();
  const std::string Other = Folder.PathOf("Other.vtrf");
  WriteDemo(Other);
  Testing::TScopedEnvironment Missing("TMP", Work.PathOf("missing/folder"));
  Ui->AnswerNextBox(TAnswer::No);
  EXPECT_FALSE(OpenProject(*Form, Other));
  ASSERT_EQ(Ui->GetBoxes().size(), 2u);
  EXPECT_EQ(Ui->GetBoxes()[1].Caption, "Open Translator's File");
  EXPECT_EQ(Ui->GetBoxes()[1].Text.find("A working copy of the file '" + Other + "' cannot be made in the folder '" +
                                        Work.PathOf("missing/folder/") + "'.\n"),
            0u);
  EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), User);
  EXPECT_TRUE(UserFileLocked());
  EXPECT_FALSE(Translation::IsTranslationProjectOpen(Other));
  EXPECT_EQ(FilesIn(Work.GetPath()), std::set<std::string>{"Temp#1.~TRPRJ"});
}

// Another program replaced the open file: Save asks before overwriting it, No leaves it alone
// and keeps the project open, and the same holds for Save As onto it and for "Save changes?".
TEST_F(ProjectShellTest, AFileReplacedBehindTheToolIsOverwrittenOnlyWhenTheUserSaysSo)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  Edit();
  const std::string Replacement = Folder.PathOf("Replacement.vtrf");
  WriteDemo(Replacement);
  Testing::WriteWholeFile(Replacement, Testing::ReadWholeFile(Replacement) + "their own");
  const std::string TheirBytes = Testing::ReadWholeFile(Replacement);
  ASSERT_EQ(std::rename(Replacement.c_str(), User.c_str()), 0);
  const std::string Question = "The file '" + User +
                               "' has been changed or replaced by another program since it was opened or last saved "
                               "here.\nDo you want to overwrite it?";

  Ui->AnswerNextBox(TAnswer::No);
  EXPECT_FALSE(SaveProject(*Form));
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, Question);
  EXPECT_EQ(Ui->GetBoxes()[0].Buttons, Desktop::TButtons::NoYes);

  Ui->ChooseNextFile(User);
  Ui->AnswerNextBox(TAnswer::No);
  Ui->CancelNextDialog();
  EXPECT_FALSE(SaveProjectAs(*Form));
  EXPECT_EQ(Ui->GetBoxes().back().Text, Question);
  EXPECT_EQ(Ui->GetDialogs().size(), 2u);

  // Yes to "Save changes?", No to overwriting: the caller must stop.
  Ui->AnswerNextBox(TAnswer::Yes);
  Ui->AnswerNextBox(TAnswer::No);
  EXPECT_FALSE(SaveChanges(*Form));
  EXPECT_EQ(Ui->GetBoxes().back().Text, Question);

  EXPECT_EQ(Testing::ReadWholeFile(User), TheirBytes);
  EXPECT_TRUE(Form->GetDocument().GetProject().IsModified());
  EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), User);
  EXPECT_TRUE(Enabled(TMainAction::SAVE));

  // Yes overwrites; the saved file is then the one the next save expects.
  const std::size_t Boxes = Ui->GetBoxes().size();
  Ui->AnswerNextBox(TAnswer::Yes);
  EXPECT_TRUE(SaveProject(*Form));
  EXPECT_EQ(Ui->GetBoxes().size(), Boxes + 1);
  EXPECT_NE(Testing::ReadWholeFile(User), TheirBytes);
  EXPECT_TRUE(UserFileLocked());
  Form->GetDocument().GetProject().GetForm(0)->SetCaption("de", TUnicode("Haupt 2"));
  EXPECT_TRUE(SaveProject(*Form));
  EXPECT_EQ(Ui->GetBoxes().size(), Boxes + 1);

  // Changed in place since that save: asked again.
  Testing::WriteWholeFile(User, Testing::ReadWholeFile(User) + "x");
  Form->GetDocument().GetProject().GetForm(0)->SetCaption("de", TUnicode("Haupt 3"));
  Ui->AnswerNextBox(TAnswer::No);
  EXPECT_FALSE(SaveProject(*Form));
  EXPECT_EQ(Ui->GetBoxes().back().Text, Question);
}

// Save and Save As through the window with each write, growth, rename and link failing in
// turn: the target is the old or the new file, whole, and nothing is left beside it. A failure
// that the user can act on is told and the window holds its lock again; a write that breaks off
// inside the save ends in the fatal-error report (here an exception), with the files as well.
TEST_F(ProjectShellTest, SaveSweepThroughTheWindow)
{
  const std::string Other = Folder.PathOf("Other.vtrf");
  const Platform::TFaultPoint Points[] = {Platform::FAULT_WRITE, Platform::FAULT_GROWTH, Platform::FAULT_RENAME,
                                          Platform::FAULT_LINK};
  for (const bool As : {false, true})
    for (Platform::TFaultPoint Point : Points)
      for (int N = 1;; ++N)
      {
        SCOPED_TRACE(std::string(As ? "Save As" : "Save") + ", fault point " + std::to_string(Point) + ", call " +
                     std::to_string(N));
        Desktop::TScopedUiRecorder RoundUi;
        WriteDemo(Other);
        Form = std::make_unique<TMainForm>();
        ASSERT_TRUE(OpenProject(*Form, User));
        const std::string Target = As ? Other : User;
        const std::string Before = Testing::ReadWholeFile(Target);
        Edit();
        if (As)
        {
          // A failed Save As shows its dialog again, which is cancelled then.
          RoundUi->ChooseNextFile(Target);
          RoundUi->CancelNextDialog();
        }
        bool Saved = false;
        bool Raised = false;
        int Failures = 0;
        {
          Platform::TFaultInjection Faults;
          Faults.FailNth(Point, N);
          try
          {
            Saved = As ? SaveProjectAs(*Form) : SaveProject(*Form);
          }
          catch (const std::exception&)
          {
            Raised = true;
          }
          Failures = Faults.GetFailureCount();
        }
        EXPECT_EQ(FilesIn(Folder.GetPath()), (std::set<std::string>{"Demo.vtrf", "Other.vtrf"}));
        // The window holds the target locked, so its bytes are checked as they lie.
        const std::string After = Testing::ReadWholeFile(Target);
        if (After != Before)
        {
          EXPECT_TRUE(Saved || Raised);
          EXPECT_EQ(Testing::HeaderValue(After, Testing::Header::FILE_SIZE), After.size());
          EXPECT_EQ(Testing::HeaderValue(After, Testing::Header::CHECK_SUM), Testing::ProjectCheckSum(After));
        }
        else
          EXPECT_FALSE(Saved);
        if (!Raised)
        {
          EXPECT_TRUE(Form->GetDocument().GetFileLock()->IsHeld());
          EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), Saved ? Target : User);
        }
        Form.reset();
        if (After != Before)
        {
          Desktop::TScopedUiRecorder Quiet;
          std::unique_ptr<Translation::TTranslationProject> Reopened = OpenTranslationProject(Target);
          ASSERT_NE(Reopened, nullptr);
          EXPECT_EQ(std::string(Reopened->GetForm(0)->GetCaption("de")), "Haupt");
        }
        WriteDemo(User);
        if (Failures == 0)
        {
          EXPECT_TRUE(Saved);
          EXPECT_GT(N, 1);
          break;
        }
      }
}

// The demo project of the run command opens cleanly and shows every kind of node and status.
TEST_F(ProjectShellTest, TheDemoProjectOpensWithItsTree)
{
  const std::string Demo = Folder.PathOf("Demo/Demo.vtrf");
  ASSERT_EQ(std::system(("mkdir -p '" + Folder.PathOf("Demo") + "' && '" VORLAIN_DEMO_WRITER "' '" + Demo + "'").c_str()), 0);
  ASSERT_TRUE(OpenProject(*Form, Demo));
  EXPECT_TRUE(Ui->GetBoxes().empty());
  std::string Top;
  for (int i = 0; i < Root()->childCount(); ++i)
    Top += (i > 0 ? ", " : "") + Text(Root()->child(i));
  EXPECT_EQ(Text(Root()), "Vorlain Notepad");
  EXPECT_EQ(Top, "Statistics, Main window, Options, About, Menu hints, Error messages");
  EXPECT_EQ(Form->GetDocument().GetProject().GetTranslationLanguage(), "de");
  EXPECT_GE(Form->GetDocument().GetNeedsTranslationNodes().size(), 5u);
  EXPECT_GE(Form->GetDocument().GetNeedsReviewNodes().size(), 4u);
  // Linked, disabled and caption-less components have no node.
  EXPECT_EQ(Node("Splitter"), nullptr);
  EXPECT_EQ(Node("OpenMenuItem"), nullptr);
  EXPECT_EQ(Node("CopyrightLabel"), nullptr);
  EXPECT_EQ(Node("SaveChangesAgain"), nullptr);
  EXPECT_EQ(Style(Node("Save button")).Blue, 255);
  EXPECT_TRUE(Style(Node("Edit menu")).Bold);
  // The screenshots are pictures of the tests' encoder: the main window's shows with its blue
  // title bar.
  Form->Ui().ProjectView->setCurrentItem(Node("Main window"));
  const QImage Shot = Form->Ui().FormImage->pixmap().toImage();
  ASSERT_EQ(Shot.size(), QSize(480, 320));
  const QColor TitleBar = Shot.pixelColor(240, 12);
  EXPECT_NEAR(TitleBar.red(), 10, 12);
  EXPECT_NEAR(TitleBar.green(), 36, 12);
  EXPECT_NEAR(TitleBar.blue(), 106, 12);

  // A second run keeps the translator's edits of the demo.
  Edit();
  ASSERT_TRUE(SaveProject(*Form));
  const std::string Saved = Testing::ReadWholeFile(Demo);
  ASSERT_EQ(std::system(("'" VORLAIN_DEMO_WRITER "' '" + Demo + "'").c_str()), 0);
  EXPECT_EQ(Testing::ReadWholeFile(Demo), Saved);
}

// The commands' keys reach them while the tree has the focus.
TEST_F(ProjectShellTest, NavigationKeysWorkInTheTree)
{
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  ASSERT_TRUE(OpenProject(*Form, User));
  // The progress window of the opening hands the keyboard back to the main window.
  ASSERT_TRUE(QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == Form->windowHandle(); }));
  Form->Ui().ProjectView->setFocus();
  Form->UpdateActions();
  QTest::keyClick(Form->Ui().ProjectView, Qt::Key_PageDown);
  EXPECT_EQ(Text(Selected()), "Statistics");
  QTest::keyClick(Form->Ui().ProjectView, Qt::Key_PageDown);
  Form->UpdateActions();
  QTest::keyClick(Form->Ui().ProjectView, Qt::Key_PageDown);
  EXPECT_EQ(Text(Selected()), "C1");
  Form->UpdateActions();
  QTest::keyClick(Form->Ui().ProjectView, Qt::Key_PageUp);
  EXPECT_EQ(Text(Selected()), "Main window");
  Form->UpdateActions();
  QTest::keyClick(Form->Ui().ProjectView, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Node("Second")->isExpanded());
}

// The command line, dropped files and closing the window take the same road.
TEST_F(ProjectShellTest, CommandLineDropsAndClosingTakeTheRoad)
{
  SetCommandLineArguments({User});
  EXPECT_TRUE(Form->OpenProjectFromParameters());
  EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), User);

  const std::string Other = Folder.PathOf("Other.vtrf");
  WriteDemo(Other);
  Edit();
  // Dropping another file asks about the changes first; Cancel keeps the project.
  Ui->AnswerNextBox(TAnswer::Cancel);
  Form->OpenDroppedFiles({Other});
  EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), User);
  Ui->AnswerNextBox(TAnswer::No);
  Form->OpenDroppedFiles({Other});
  EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), Other);
  EXPECT_FALSE(UserFileLocked());
  EXPECT_EQ(FilesIn(Work.GetPath()), std::set<std::string>{"Temp#2.~TRPRJ"});

  // Closing the window asks too; Cancel keeps it open.
  Form->show();
  Form->GetDocument().GetProject().GetForm(0)->SetCaption("de", TUnicode("Neu"));
  Ui->AnswerNextBox(TAnswer::Cancel);
  EXPECT_FALSE(Form->close());
  EXPECT_EQ(Ui->GetBoxes().back().Caption, "Save changes?");
  EXPECT_TRUE(Form->GetDocument().IsOpen());
}

// Names that Linux allows, though Windows refuses them, open and save on every road.
TEST_F(ProjectShellTest, NamesWindowsRefusesOpenAndSaveOnEveryRoad)
{
  const std::string Question = Folder.PathOf("What?.vtrf");
  const std::string Angles = Folder.PathOf("Demo<1>.vtrf");
  const std::string Others = Folder.PathOf("a*b|c \"x\".vtrf");
  WriteDemo(Question);
  auto OpenName = [this] { return Form->GetDocument().GetProject().GetFileName().GetFullPath(); };

  Ui->ChooseNextFile(Question);
  Run(TMainAction::OPEN);
  ASSERT_TRUE(Form->GetDocument().IsOpen());
  EXPECT_EQ(OpenName(), Question);
  EXPECT_TRUE(Translation::IsTranslationProjectOpen(Question));

  for (const std::string& Target : {Angles, Others})
  {
    Ui->ChooseNextFile(Target);
    Run(TMainAction::SAVE_AS);
    EXPECT_EQ(OpenName(), Target);
    EXPECT_TRUE(Translation::IsTranslationProjectOpen(Target));
  }

  SetCommandLineArguments({Question});
  EXPECT_TRUE(Form->OpenProjectFromParameters());
  SetCommandLineArguments({});
  EXPECT_EQ(OpenName(), Question);

  Form->OpenDroppedFiles({Angles});
  EXPECT_EQ(OpenName(), Angles);
  EXPECT_TRUE(Ui->GetBoxes().empty());
  EXPECT_EQ(Ui->GetDialogs().size(), 3u);
}

// A project that has never had a name of the user's asks to be saved as a new file.
TEST_F(ProjectShellTest, AProjectWithoutAUsersNameIsSavedAs)
{
  const std::string Bare = Work.PathOf("Bare.~TRPRJ");
  WriteDemo(Bare);
  Form->GetDocument().Adopt(std::make_unique<Translation::TTranslationProject>(Bare));
  EXPECT_TRUE(IsUnsaved(*Form));
  Edit();
  const std::string Target = Folder.PathOf("Named.vtrf");
  Ui->ChooseNextFile(Target);
  EXPECT_TRUE(SaveChanges(*Form));
  ASSERT_GE(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "Do you want to save the translator's file?");
  ASSERT_EQ(Ui->GetDialogs().size(), 1u);
  EXPECT_EQ(Ui->GetDialogs()[0].Request.InitialDir, FileUtils::GetMyDocumentsFolder().GetDirectory());
  EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), Target);
  EXPECT_FALSE(IsUnsaved(*Form));
}

// The tree draws each node by the status sets at the moment it paints.
TEST_F(ProjectShellTest, NodesAreDrawnInTheirStatusColours)
{
  Form->show();
  ASSERT_TRUE(OpenProject(*Form, User));
  ExpandAllNodes(*Form);
  SelectNode(*Form, Node("Statistics"));
  // The pixels of one colour in the row of a node.
  auto Count = [this](const std::string& Name, QColor Colour) {
    const QImage Image = Form->Ui().ProjectView->viewport()->grab().toImage();
    const QRect Row = Form->Ui().ProjectView->visualItemRect(Node(Name));
    int Pixels = 0;
    for (int y = Row.top(); y <= Row.bottom() && y < Image.height(); ++y)
      for (int x = Row.left(); x <= Row.right() && x < Image.width(); ++x)
        Pixels += QColor(Image.pixel(x, y)) == Colour ? 1 : 0;
    return Pixels;
  };
  const QColor Blue(0, 0, 255);
  const QColor Green(0, 128, 0);
  EXPECT_GT(Count("C3", Blue), 0);
  EXPECT_EQ(Count("C2", Blue), 0);
  EXPECT_EQ(Count("C1", Blue), 0);
  SetSearchResult({"C3", "C1"});
  EXPECT_GT(Count("C3", Green), 0);
  EXPECT_EQ(Count("C3", Blue), 0);
  EXPECT_GT(Count("C1", Green), 0);
}

// A node whose status or search membership changes is repainted alone, in its new style.
TEST_F(ProjectShellTest, TheTreeRepaintsExactlyTheNodeTheDocumentAnnounces)
{
  ASSERT_TRUE(OpenProject(*Form, User));
  std::vector<std::string> Repainted;
  QObject::connect(Form->Ui().ProjectView->model(), &QAbstractItemModel::dataChanged, Form.get(),
                   [&Repainted](const QModelIndex& From, const QModelIndex& To) {
                     EXPECT_EQ(From, To);
                     Repainted.push_back(From.data().toString().toStdString());
                   });
  Form->GetDocument().SetTranslation(GetNodeData(Node("C2")), TProjectDocument::CAPTION_FIELD, "Abbrechen");
  EXPECT_EQ(Repainted, std::vector<std::string>{"C2"});
  EXPECT_EQ(Style(Node("C2")), TNodeStyle());
  EXPECT_TRUE(Style(Node("Main window")).Bold);

  Repainted.clear();
  SetSearchResult({"C1"});
  EXPECT_EQ(Repainted, std::vector<std::string>{"C1"});
  EXPECT_EQ(Style(Node("C1")).Green, 128);
  Repainted.clear();
  Form->GetDocument().ClearSearchResult();
  EXPECT_EQ(Repainted, std::vector<std::string>{"C1"});
  EXPECT_EQ(Style(Node("C1")), TNodeStyle());
}

// A name may hold a byte that is no UTF-8 (here a Latin-1 "é"): a drop with real events opens
// it, its lock, working copy and save keep the bytes, and the window shows U+FFFD for the byte,
// as does a box that names such a file.
TEST_F(ProjectShellTest, ANameThatIsNotUTF8OpensFromADropAndSavesUnderItsBytes)
{
  const std::string Latin = Folder.PathOf("lat\xE9in.vtrf");
  WriteDemo(Latin);
  const auto Drop = [this](const std::string& Path) {
    QMimeData Data;
    Data.setUrls({QUrl::fromEncoded("file://" + QByteArray::fromStdString(Path).toPercentEncoding("/"))});
    QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form.get(), &Enter);
    EXPECT_TRUE(Enter.isAccepted());
    QDropEvent Dropped(QPointF(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form.get(), &Dropped);
  };

  Drop(Latin);
  ASSERT_TRUE(Form->GetDocument().IsOpen()) << (Ui->GetBoxes().empty() ? "" : Ui->GetBoxes()[0].Text);
  EXPECT_EQ(Form->GetDocument().GetProject().GetFileName().GetFullPath(), Latin);
  EXPECT_TRUE(Translation::IsTranslationProjectOpen(Latin));
  EXPECT_EQ(Form->windowTitle().toStdString(), "Vorlain Translation Tool v1.04 - [lat\xEF\xBF\xBDin]");
  Edit();
  Run(TMainAction::SAVE);
  EXPECT_FALSE(Form->GetDocument().GetProject().IsModified());
  CloseProject(*Form);
  EXPECT_FALSE(Translation::IsTranslationProjectOpen(Latin));
  EXPECT_EQ(FilesIn(Folder.GetPath()), (std::set<std::string>{"Demo.vtrf", "lat\xE9in.vtrf"}));
  EXPECT_EQ(std::string(Translation::TTranslationProject(Latin).GetForm(0)->GetCaption("de")), "Haupt");
  EXPECT_TRUE(Ui->GetBoxes().empty());

  Drop(Folder.PathOf("gon\xE9.vtrf"));
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "Cannot find the file '" + Folder.PathOf("gon\xEF\xBF\xBD.vtrf") + "'.");
}
