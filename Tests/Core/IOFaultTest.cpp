// A disk that fails, a folder that goes away, a file that another program deletes: the tool's
// document and saves as the window drives them. Every failure ends in a box; the project stays
// sound (or is refused for a reason), the user's file is the old or the complete new one, and
// once the fault is gone the edits save.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "DocumentTest.h"
#include "FileUtils/FileUtils.h"
#include "Platform/FaultInjection.h"
#include "ProjectDocument.h"
#include "ProjectFiles.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/Text.h"
#include "Support/ToolCore/UserFileAt.h"
#include "ToolProjects.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"

using Testing::Contains;

namespace
{
  // One item of each kind, with a screenshot, in English and German.
  void WriteProject(const std::string& Path)
  {
    Testing::TProjectFileBuilder Builder;
    Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de"}, "Faults"));
    const int Picture = Builder.AddPicture(std::string(5000, 'p'));
    Builder.SetImages("<Images><Image ID=\"1\" DataID=\"" + std::to_string(Picture) + "\"/></Images>");
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>Main</Caption>"
                    "<Component ID=\"Ok\" IDRef=\"2\" Type=\"T\"><Caption>OK</Caption><Hint>Accept</Hint></Component>"
                    "<ImageList IDRef=\"3\"/></Form>");
    Builder.AddTextList("<TextList IDRef=\"4\"><Text ID=\"Greeting\" IDRef=\"5\"><Txt>Hello</Txt></Text>"
                        "<ImageList IDRef=\"6\"/></TextList>");
    Builder.AddMessageList("<MessageList IDRef=\"7\"><Message ID=\"Gone\" IDRef=\"8\"><Title>Error</Title>"
                           "<Msg>It is gone.</Msg></Message></MessageList>");
    Builder.Write(Path);
  }

  // The German values of every item of the file at Path as the tool opens it, or why it does
  // not open. A copy is opened: the open project keeps its user's file locked.
  std::string ValuesOf(const std::string& Path)
  {
    Testing::TScratchFolder Elsewhere;
    const std::string Copy = Elsewhere.PathOf("Copy.vtrf");
    Testing::WriteWholeFile(Copy, Testing::ReadWholeFile(Path));
    Testing::TScopedEnvironment Temp("TMP", Elsewhere.GetPath());
    Desktop::TScopedUiRecorder Quiet;
    std::unique_ptr<Translation::TTranslationProject> Project = OpenTranslationProject(Copy);
    if (!Project)
      return "(does not open: " + (Quiet->GetBoxes().empty() ? std::string() : Quiet->GetBoxes()[0].Text) + ")";
    const auto Form = Project->GetForm(0);
    const auto Component = Form->GetComponent(0);
    const auto Text = Project->GetTextList(0)->Get(0);
    const auto Message = Project->GetMessageList(0)->Get(0);
    return std::string(Form->GetCaption("de")) + "|" + std::string(Form->GetNote("de")) + "|" +
           std::string(Component->GetCaption("de")) + "|" + std::string(Component->GetHint("de")) + "|" +
           std::string(Text->GetText("de")) + "|" + std::string(Message->GetTitle("de")) + "|" +
           std::string(Message->GetMessage("de"));
  }

  const char* const UNEDITED = "||||||";
  const char* const EDITED = "Haupt|Later|Gut|Annehmen|Hallo|Fehler|Weg.";

  class IOFaultTest : public Testing::TDocumentTest
  {
  protected:
    IOFaultTest() : TDocumentTest(WriteProject)
    {
    }

    void OpenAndBuild()
    {
      ASSERT_TRUE(Document.Open(FileUtils::TFileName(User)));
      ASSERT_NE(Document.BuildTree(Tree), nullptr);
    }

    // An edit of every item kind and a status choice, as the pages' editors make them.
    void EditEveryKind()
    {
      Document.SetTranslation(Tree.IDs.at("Main"), TProjectDocument::CAPTION_FIELD, "Haupt");
      Document.SetNote(Tree.IDs.at("Main"), "Later");
      Document.SetTranslation(Tree.IDs.at("Ok"), TProjectDocument::CAPTION_FIELD, "Gut");
      Document.SetTranslation(Tree.IDs.at("Ok"), TProjectDocument::HINT_FIELD, "Annehmen");
      Document.SetTranslation(Tree.IDs.at("Greeting"), TProjectDocument::TEXT_FIELD, "Hallo");
      Document.SetTranslation(Tree.IDs.at("Gone"), TProjectDocument::TITLE_FIELD, "Fehler");
      Document.SetTranslation(Tree.IDs.at("Gone"), TProjectDocument::MESSAGE_FIELD, "Weg.");
      EXPECT_TRUE(Document.ChooseStatus(Tree.IDs.at("Gone"), NEEDS_REVIEW));
    }

    Testing::TRecordSink Tree;
  };

  // The box of an edit that the working copy's header did not take.
  void ExpectEditFaultBox(const Desktop::TUiRecorder::TBox& Box)
  {
    EXPECT_TRUE(Contains(Box.Text, "Input/output error")) << Box.Text;
    EXPECT_TRUE(Contains(Box.Text, "Save will try again")) << Box.Text;
    EXPECT_EQ(Box.Caption, "Operation failed");
  }
}

TEST_F(IOFaultTest, EditsOnAFailingDiskAreToldOnceKeptAndSavedOnceTheDiskIsBack)
{
  OpenAndBuild();
  {
    Platform::TFaultInjection Faults;
    Faults.SetErrorCode(Platform::FAULT_WRITE, EIO);
    Faults.FailFromNth(Platform::FAULT_WRITE, 1);
    EditEveryKind();
    ASSERT_EQ(Ui->GetBoxes().size(), 1u) << "one box for the failure, not one per keystroke";
    ExpectEditFaultBox(Ui->GetBoxes()[0]);
    EXPECT_FALSE(Document.GetProject().IsDamaged());

    // Save while the disk still fails: its own box, with the reason, and nothing replaced.
    EXPECT_FALSE(Save());
    ASSERT_EQ(Ui->GetBoxes().size(), 2u);
    EXPECT_TRUE(Contains(Ui->GetBoxes()[1].Text, "Input/output error")) << Ui->GetBoxes()[1].Text;
    EXPECT_FALSE(Contains(Ui->GetBoxes()[1].Text, "damaged")) << Ui->GetBoxes()[1].Text;
    EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);
    EXPECT_TRUE(Document.GetProject().IsModified());
  }
  EXPECT_TRUE(Save());
  EXPECT_EQ(Ui->GetBoxes().size(), 2u);
  EXPECT_FALSE(Document.GetProject().IsModified());
  EXPECT_EQ(ValuesOf(User), EDITED);
}

// Every read and write that an edit of each kind, a status choice and a save make fails in
// turn (as a failing disk, not a full one); then the fault is gone and the window saves again.
TEST_F(IOFaultTest, EveryFailingReadOrWriteOfEditsAndSaveEndsInABoxAndTheEditsSaveLater)
{
  for (const Platform::TFaultPoint Point : {Platform::FAULT_WRITE, Platform::FAULT_READ})
  {
    int N = 1;
    for (bool Injected = true; Injected; ++N)
    {
      SCOPED_TRACE(std::string(Point == Platform::FAULT_READ ? "read " : "write ") + std::to_string(N));
      Desktop::TScopedUiRecorder CaseUi;
      Testing::WriteWholeFile(User, OldBytes);
      OpenAndBuild();
      bool Saved = false;
      {
        Platform::TFaultInjection Faults;
        Faults.SetErrorCode(Point, EIO);
        Faults.FailNth(Point, N);
        EditEveryKind();
        Saved = Save();
        Injected = Faults.GetFailureCount() > 0;
      }
      for (const Desktop::TUiRecorder::TBox& Box : CaseUi->GetBoxes())
      {
        EXPECT_TRUE(Contains(Box.Text, "Input/output error")) << Box.Text;
        EXPECT_FALSE(Contains(Box.Text, "past end of file")) << Box.Text;
      }
      EXPECT_EQ(Testing::FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
      const std::string First = ValuesOf(User);
      EXPECT_EQ(First, Saved ? EDITED : UNEDITED);
      const bool Damaged = Document.GetProject().IsDamaged();
      EXPECT_EQ(Save(), !Damaged);
      EXPECT_EQ(ValuesOf(User), Damaged ? First : EDITED);
      EXPECT_NO_THROW(Document.Close());
      EXPECT_TRUE(Testing::FilesIn(Work.GetPath()).empty());
    }
    EXPECT_GT(N, 2);
  }
}

TEST_F(IOFaultTest, OpeningOnAFailingDiskEndsInOneBoxAndLeavesNoWorkingCopy)
{
  // The current format, and an older one that the opening upgrades in the working copy.
  const std::string Current = OldBytes;
  Testing::TProjectFileBuilder Older = Testing::ItemsBuilder();
  Older.AddForm("<Form ID=\"Main\"><Caption>Main</Caption></Form>");
  Older.Write(User);
  const std::string Old = Testing::ReadWholeFile(User);
  for (const std::string* Bytes : {&Current, &Old})
    for (const Platform::TFaultPoint Point :
         {Platform::FAULT_READ, Platform::FAULT_WRITE, Platform::FAULT_GROWTH, Platform::FAULT_CREATE})
    {
      int N = 1;
      for (bool Injected = true; Injected; ++N)
      {
        SCOPED_TRACE((Bytes == &Old ? "older, fault point " : "fault point ") + std::to_string(Point) + ", call " +
                     std::to_string(N));
        Desktop::TScopedUiRecorder CaseUi;
        Testing::WriteWholeFile(User, *Bytes);
        bool Opened = false;
        {
          Platform::TFaultInjection Faults;
          Faults.SetErrorCode(Platform::FAULT_WRITE, EIO);
          Faults.FailNth(Point, N);
          Opened = Document.Open(FileUtils::TFileName(User));
          Injected = Faults.GetFailureCount() > 0;
        }
        if (!Opened)
        {
          ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
          if (Point == Platform::FAULT_READ || Point == Platform::FAULT_WRITE)
          {
            EXPECT_TRUE(Contains(CaseUi->GetBoxes()[0].Text, "Input/output error")) << CaseUi->GetBoxes()[0].Text;
            // A disk that fails is no damage of the file.
            EXPECT_NE(CaseUi->GetBoxes()[0].Caption, "Corrupt file") << CaseUi->GetBoxes()[0].Text;
          }
          EXPECT_TRUE(Testing::FilesIn(Work.GetPath()).empty());
        }
        EXPECT_EQ(Testing::ReadWholeFile(User), *Bytes);
        EXPECT_NO_THROW(Document.Close());
        EXPECT_TRUE(Testing::FilesIn(Work.GetPath()).empty());
      }
    }
}

TEST_F(IOFaultTest, ClosingOnAFailingDiskDeletesTheWorkingCopyAndLeavesTheUsersFile)
{
  for (const Platform::TFaultPoint Point : {Platform::FAULT_WRITE, Platform::FAULT_READ})
  {
    SCOPED_TRACE(Point);
    OpenAndBuild();
    EditEveryKind();
    {
      Platform::TFaultInjection Faults;
      Faults.SetErrorCode(Point, EIO);
      Faults.FailFromNth(Point, 1);
      EXPECT_NO_THROW(Document.Close());
    }
    EXPECT_FALSE(Document.IsOpen());
    EXPECT_TRUE(Testing::FilesIn(Work.GetPath()).empty());
    EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);
  }
}

// A disk whose every read fails while a save moves the edits' blocks into place: the move
// breaks off before it wrote anything, so the working copy is as it was and the edits stay
// pending. (A read that fails after the move's first write damages it.)
TEST_F(IOFaultTest, ASaveWhoseReadsAllFailIsToldAndTheEditsSaveOnceTheDiskIsBack)
{
  OpenAndBuild();
  EditEveryKind();
  {
    Platform::TFaultInjection Faults;
    Faults.FailFromNth(Platform::FAULT_READ, 1);
    EXPECT_FALSE(Save());
    EXPECT_GT(Faults.GetFailureCount(), 0);
  }
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  const std::string Text = Ui->GetBoxes()[0].Text;
  EXPECT_TRUE(Contains(Text, "Input/output error")) << Text;
  EXPECT_FALSE(Contains(Text, "damaged")) << Text;
  EXPECT_FALSE(Document.GetProject().IsDamaged());
  EXPECT_TRUE(Document.GetProject().IsModified());
  EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);

  EXPECT_TRUE(Save());
  EXPECT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(ValuesOf(User), EDITED);
  EXPECT_FALSE(Document.GetProject().IsModified());
}

// The reads of the check sum, of the copy and of its read-back only compute: a failure there
// is told with its reason and the next save goes through.
TEST_F(IOFaultTest, AFailedReadOfTheCheckSumOrTheCopyDoesNotDamageTheProject)
{
  OpenAndBuild();
  EditEveryKind();
  ASSERT_TRUE(Save());
  const std::string Saved = Testing::ReadWholeFile(User);
  for (int N = 1;; ++N)
  {
    SCOPED_TRACE(N);
    Desktop::TScopedUiRecorder CaseUi;
    bool Injected = false;
    {
      Platform::TFaultInjection Faults;
      Faults.FailFromNth(Platform::FAULT_READ, N);
      const bool Saved = Save();
      Injected = Faults.GetFailureCount() > 0;
      EXPECT_EQ(Saved, !Injected);
    }
    if (!Injected)
      break;
    ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
    const std::string Text = CaseUi->GetBoxes()[0].Text;
    EXPECT_TRUE(Contains(Text, "Input/output error")) << Text;
    EXPECT_FALSE(Contains(Text, "damaged")) << Text;
    EXPECT_FALSE(Contains(Text, "past end of file")) << Text;
    EXPECT_EQ(Testing::ReadWholeFile(User), Saved);
    EXPECT_FALSE(Document.GetProject().IsDamaged());
  }
  Document.SetTranslation(Tree.IDs.at("Main"), TProjectDocument::CAPTION_FIELD, "Hauptfenster");
  EXPECT_TRUE(Save());
  EXPECT_EQ(ValuesOf(User), "Hauptfenster|Later|Gut|Annehmen|Hallo|Fehler|Weg.");
}

TEST_F(IOFaultTest, SavingThroughALinkIntoAFolderThatWentAwayIsToldAndWorksOnceItIsBack)
{
  ASSERT_EQ(mkdir(Folder.PathOf("files").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(Folder.PathOf("real").c_str(), 0755), 0);
  const std::string Real = Folder.PathOf("real/Real.vtrf");
  ASSERT_EQ(std::rename(User.c_str(), Real.c_str()), 0);
  const std::string Link = Folder.PathOf("files/Link.vtrf");
  ASSERT_EQ(symlink("../real/Real.vtrf", Link.c_str()), 0);
  ASSERT_TRUE(Document.Open(FileUtils::TFileName(Link)));
  ASSERT_NE(Document.BuildTree(Tree), nullptr);
  EditEveryKind();
  ASSERT_EQ(std::rename(Folder.PathOf("real").c_str(), Folder.PathOf("gone").c_str()), 0);

  EXPECT_FALSE(Document.Save(FileUtils::TFileName(Link)));
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "The path '" + Folder.PathOf("files/../real/") + "' does not exist.");
  EXPECT_TRUE(Document.GetProject().IsModified());
  // Save As onto another link into a missing folder.
  const std::string Dangling = Folder.PathOf("files/Dangling.vtrf");
  ASSERT_EQ(symlink("../missing/New.vtrf", Dangling.c_str()), 0);
  EXPECT_FALSE(Document.Save(FileUtils::TFileName(Dangling)));
  ASSERT_EQ(Ui->GetBoxes().size(), 2u);
  EXPECT_EQ(Ui->GetBoxes()[1].Text, "The path '" + Folder.PathOf("files/../missing/") + "' does not exist.");

  ASSERT_EQ(std::rename(Folder.PathOf("gone").c_str(), Folder.PathOf("real").c_str()), 0);
  EXPECT_TRUE(Document.Save(FileUtils::TFileName(Link)));
  EXPECT_EQ(Ui->GetBoxes().size(), 2u);
  EXPECT_EQ(ValuesOf(Real), EDITED);
  char Content[64];
  const ssize_t Length = readlink(Link.c_str(), Content, sizeof Content);
  ASSERT_GT(Length, 0);
  EXPECT_EQ(std::string(Content, std::size_t(Length)), "../real/Real.vtrf");
}

TEST_F(IOFaultTest, AFileThatAnotherProgramDeletedComesBackWithItsMode)
{
  ASSERT_EQ(chmod(User.c_str(), 0600), 0);
  OpenAndBuild();
  EditEveryKind();
  ASSERT_EQ(unlink(User.c_str()), 0);
  EXPECT_TRUE(Save());
  struct stat Status;
  ASSERT_EQ(stat(User.c_str(), &Status), 0);
  EXPECT_EQ(Status.st_mode & 07777, 0600u);
  EXPECT_EQ(ValuesOf(User), EDITED);
}

// A status of the user's file that the disk could not tell by its name during one save is
// asked again, not taken for another program's change: once the disk is back, the next save
// asks nothing, and nor does the close.
TEST_F(IOFaultTest, AStatusTheDiskCouldNotTellDuringASaveIsNoReplacement)
{
  OpenAndBuild();
  const int Main = Tree.IDs.at("Main");
  int Calls = 0;
  {
    Platform::TFaultInjection Counting;
    Document.SetTranslation(Main, TProjectDocument::CAPTION_FIELD, "Counted");
    static_cast<void>(Save());
    Calls = Counting.GetCallCount(Platform::FAULT_STATUS);
  }
  ASSERT_GT(Calls, 0);
  for (int N = 1; N <= Calls; ++N)
  {
    SCOPED_TRACE("status query " + std::to_string(N) + " of " + std::to_string(Calls) + " failing");
    Document.SetTranslation(Main, TProjectDocument::CAPTION_FIELD, "Haupt" + std::to_string(N));
    {
      Platform::TFaultInjection Faults;
      Faults.FailNth(Platform::FAULT_STATUS, N);
      static_cast<void>(Save());
    }
    const std::size_t Boxes = Ui->GetBoxes().size();
    EXPECT_TRUE(Testing::MayOverwriteAt(*Document.GetFileLock(), User));
    EXPECT_EQ(Ui->GetBoxes().size(), Boxes) << Ui->GetBoxes().back().Text;
    EXPECT_TRUE(Save());
    EXPECT_EQ(Ui->GetBoxes().size(), Boxes) << Ui->GetBoxes().back().Text;
  }
}

TEST_F(IOFaultTest, OverwritingAFileThatAnotherProgramReplacedIsNotTheDefault)
{
  OpenAndBuild();
  EditEveryKind();
  const std::string Other = Testing::ReadWholeFile(User) + "changed";
  Testing::WriteWholeFile(User, Other);
  // The recorder answers with the default button.
  EXPECT_FALSE(Save());
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Buttons, Desktop::TButtons::NoYes);
  EXPECT_EQ(Testing::ReadWholeFile(User), Other);
}

TEST_F(IOFaultTest, ACircleOfLinksIsToldWithTheSystemsReason)
{
  const std::string A = Folder.PathOf("A.vtrf");
  const std::string B = Folder.PathOf("B.vtrf");
  ASSERT_EQ(symlink(B.c_str(), A.c_str()), 0);
  ASSERT_EQ(symlink(A.c_str(), B.c_str()), 0);
  EXPECT_FALSE(Document.Open(FileUtils::TFileName(A)));
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "Cannot open the file '" + A + "'.\nToo many levels of symbolic links");
}

// A working copy that cannot grow for another reason than a full disk is told with the system's
// reason, not as a full disk; the edits stay and save once the disk is back.
TEST_F(IOFaultTest, AGrowthTheDiskRefusesIsToldWithItsReasonNotAsAFullDisk)
{
  OpenAndBuild();
  EditEveryKind();
  {
    Platform::TFaultInjection Faults;
    Faults.SetErrorCode(Platform::FAULT_GROWTH, EIO);
    Faults.FailFromNth(Platform::FAULT_GROWTH, 1);
    EXPECT_FALSE(Save());
    ASSERT_EQ(Faults.GetFailureCount() > 0, true);
  }
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_TRUE(Contains(Ui->GetBoxes()[0].Text, "Input/output error")) << Ui->GetBoxes()[0].Text;
  EXPECT_FALSE(Contains(Ui->GetBoxes()[0].Text, "disk space")) << Ui->GetBoxes()[0].Text;
  EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);
  EXPECT_TRUE(Save());
  EXPECT_EQ(ValuesOf(User), EDITED);
}

// Each write of a save failing in turn: a fault is told at most once, by the step that met it.
// A save that reached the user's file tells the fault of its working copy's last header write
// itself; the next edit, which writes without a fault, tells nothing.
TEST_F(IOFaultTest, AFaultIsToldByTheSaveThatMetItNotByTheNextEdit)
{
  int SavedWithFault = 0;
  int N = 1;
  for (bool Injected = true; Injected; ++N)
  {
    SCOPED_TRACE("write " + std::to_string(N));
    Desktop::TScopedUiRecorder CaseUi;
    Testing::WriteWholeFile(User, OldBytes);
    OpenAndBuild();
    EditEveryKind();
    bool Saved = false;
    {
      Platform::TFaultInjection Faults;
      Faults.SetErrorCode(Platform::FAULT_WRITE, EIO);
      Faults.FailNth(Platform::FAULT_WRITE, N);
      Saved = Save();
      Injected = Faults.GetFailureCount() > 0;
    }
    // A write that a later one of the same step made good leaves nothing to tell.
    const std::size_t Boxes = CaseUi->GetBoxes().size();
    EXPECT_LE(Boxes, Injected ? 1u : 0u);
    if (Saved && Boxes == 1)
    {
      // The user's file holds the save: the box says what is left, not that the save failed.
      ++SavedWithFault;
      const Desktop::TUiRecorder::TBox& Box = CaseUi->GetBoxes().back();
      const std::string WorkingCopy = Document.GetProject().GetOpenFileName().GetFullPath();
      EXPECT_EQ(Box.Text, "The file '" + User + "' is saved, but its working copy could not take the saved state:\n" +
                            "Error occured using the file \"" + WorkingCopy +
                            "\". Input/output error\nThe next change writes it again.");
      EXPECT_EQ(Box.Caption, "Save Translator's File");
      EXPECT_EQ(Box.Icon, Desktop::TIcon::Warning);
    }
    Document.SetTranslation(Tree.IDs.at("Main"), TProjectDocument::CAPTION_FIELD, "Wieder");
    EXPECT_EQ(CaseUi->GetBoxes().size(), Boxes) << "the edit wrote without a fault";
    EXPECT_TRUE(Save());
    Document.Close();
  }
  EXPECT_GT(SavedWithFault, 0);
}
