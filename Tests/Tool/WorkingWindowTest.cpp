#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "LargeProjectFile.h"
#include "Components/Desktop/SettingsStore.h"
#include "Components/Desktop/UiRecorder.h"
#include "MainFormUi.h"
#include "MainGUI.h"
#include "ProgramIdentity.h"
#include "ProgressGUI.h"
#include "ProjectShell.h"
#include "RecordingFrame.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Utils/Progress.h"

// The progress window while work holds the program's only thread: it is on the screen before
// the work starts, its clip runs on the work's pulses, and the main window takes no command
// meanwhile.
namespace
{
  // The frame of the clip at each paint of the progress window's picture.
  class TFramesShown : public QObject
  {
  public:
    explicit TFramesShown(TProgressForm& Progress) : MProgress(Progress)
    {
      Progress.Animate->installEventFilter(this);
    }

    // How often the picture changed from one paint to the next.
    int Changes() const
    {
      int Count = 0;
      for (std::size_t i = 1; i < Frames.size(); ++i)
        Count += Frames[i] != Frames[i - 1] ? 1 : 0;
      return Count;
    }

    std::vector<int> Frames;

  protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
      if (Event->type() == QEvent::Paint)
        Frames.push_back(MProgress.CurrentFrame());
      return false;
    }

  private:
    TProgressForm& MProgress;
  };

  // Busy for Milliseconds without a message loop, pulsing as the library's long work does.
  void BusyWork(int Milliseconds)
  {
    QElapsedTimer Busy;
    Busy.start();
    while (Busy.elapsed() < Milliseconds)
    {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Progress::Pulse();
    }
  }

  // Counts the paints of the main window and its children, and notes how many there were and
  // the window's caption when a project began to open.
  class TPaintsAtOpen : public QObject, public Testing::TRecordingFrame
  {
  public:
    explicit TPaintsAtOpen(std::vector<std::string>& Log) : TRecordingFrame(Log)
    {
      qApp->installEventFilter(this);
    }

    TMainFormStandIns StandIns()
    {
      TMainFormStandIns Result = TRecordingFrame::StandIns();
      Result.OpenProject = [this, Open = Result.OpenProject](TMainForm& Form, const FileUtils::TFileName& FileName) {
        PaintsAtOpen = Paints;
        CaptionAtOpen = Form.windowTitle().toStdString();
        return Open(Form, FileName);
      };
      return Result;
    }

    int Paints = 0;
    int PaintsAtOpen = -1;
    std::string CaptionAtOpen;

  protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
      const QWidget* Widget = qobject_cast<const QWidget*>(Watched);
      if (Event->type() == QEvent::Paint && Widget != nullptr && Widget->window() == MainForm)
        ++Paints;
      return false;
    }
  };

  class WorkingWindowTest : public ::testing::Test
  {
  protected:
    WorkingWindowTest() : Temp("TMP", Work.GetPath()), Runtime("XDG_RUNTIME_DIR", Sockets.GetPath())
    {
      SetCommandLineArguments({});
    }

    Testing::TScratchFolder Folder;
    Testing::TScratchFolder Work;
    Testing::TScratchFolder Sockets;
    Testing::TScopedEnvironment Temp;
    Testing::TScopedEnvironment Runtime;
    Desktop::TScopedSettings Settings;
    Desktop::TScopedUiRecorder Ui;
  };
}

TEST_F(WorkingWindowTest, ProgressWindowIsPaintedBeforeTheWorkAndItsClipRunsOnThePulses)
{
  TProgressForm Progress;
  TFramesShown Shown(Progress);
  Progress.BeginWork();
  EXPECT_TRUE(Progress.isVisible());
  EXPECT_FALSE(Shown.Frames.empty());
  BusyWork(1000);
  // Twelve frames a second; a loaded machine shows fewer, a frozen window none.
  EXPECT_GE(Shown.Changes(), 4);

  // Nested work keeps the window up; the outermost end hides it and stops its clip.
  Progress.BeginWork();
  Progress.EndWork();
  EXPECT_TRUE(Progress.isVisible());
  Progress.EndWork();
  EXPECT_FALSE(Progress.isVisible());
  const int Frame = Progress.CurrentFrame();
  QTest::qWait(300);
  EXPECT_EQ(Frame, Progress.CurrentFrame());
}

TEST_F(WorkingWindowTest, OpeningALargeProjectShowsTheClipRunning)
{
  const std::string Path = Folder.PathOf("Large.vtrf");
  Testing::WriteLargeProject(Path, 300);
  TMainForm Form;
  Form.show();
  TFramesShown Shown(*Form.GetProgressForm());
  QElapsedTimer Opening;
  Opening.start();
  ASSERT_TRUE(OpenProject(Form, Path));
  const qint64 Elapsed = Opening.elapsed();
  EXPECT_TRUE(Ui->GetBoxes().empty());
  EXPECT_FALSE(Form.GetProgressForm()->isVisible());
  // A frame every 83 ms while the work pulses (the opening takes about a second here); a
  // window that is not painted shows none. Only a few changes are asked, since a loaded
  // machine stretches the stretches between pulses, and none of an opening too short for them.
  EXPECT_GE(Shown.Changes(), std::min<qint64>(2, Elapsed / 250)) << Elapsed << " ms";
}

TEST_F(WorkingWindowTest, WhileWorkingTheMainWindowNeitherClosesNorOpensDropsNorUpdatesItsCommands)
{
  std::vector<std::string> Calls;
  Testing::TRecordingFrame Frame(Calls);
  Frame.SaveChangesAnswer = false;
  TMainForm Form(Frame.StandIns());
  QAction* Open = Form.GetAction(TMainAction::OPEN);
  Open->setEnabled(false);

  Form.GetProgressForm()->BeginWork();
  EXPECT_TRUE(Form.IsWorking());
  Form.close();
  Form.OpenDroppedFiles({Folder.PathOf("Other.vtrf")});
  Form.UpdateActions();
  EXPECT_TRUE(Calls.empty());
  EXPECT_TRUE(Frame.Opened.empty());
  EXPECT_FALSE(Open->isEnabled());
  Form.GetProgressForm()->EndWork();

  EXPECT_FALSE(Form.IsWorking());
  Form.close();
  Form.OpenDroppedFiles({Folder.PathOf("Other.vtrf")});
  Form.UpdateActions();
  EXPECT_EQ(Calls, std::vector<std::string>{"SaveChanges"});
  EXPECT_EQ(Frame.Opened, std::vector<std::string>{Folder.PathOf("Other.vtrf")});
  EXPECT_TRUE(Open->isEnabled());
}

TEST_F(WorkingWindowTest, InputWhileTheProgressWindowShowsIsDiscardedNotCarriedOutAfterTheWork)
{
  std::vector<std::string> Calls;
  Testing::TRecordingFrame Frame(Calls);
  TMainForm Form(Frame.StandIns());
  Frame.RecordCommands(Form);
  QTreeWidget* Tree = Form.Ui().ProjectView;
  QTreeWidgetItem* Root = Testing::AddProjectViewNode(Form, nullptr, PROJECT_NODE);
  QTreeWidgetItem* Node = Testing::AddProjectViewNode(Form, Root, FORM_NODE, 1);
  Root->setExpanded(true);
  Tree->setCurrentItem(Root);
  Form.show();
  QApplication::setActiveWindow(&Form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
  Tree->setFocus();
  Form.UpdateActions();
  ASSERT_TRUE(Form.GetAction(TMainAction::GO_TO_NEXT_NODE)->isEnabled());
  const QPoint OnNode = Tree->visualItemRect(Node).center();

  Form.GetProgressForm()->BeginWork();
  // A click on a node, a key and a command's shortcut, each as the window system hands them
  // on, and the window manager's close, with pulses of the work between them.
  QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, OnNode);
  BusyWork(100);
  QTest::keyClick(Tree, Qt::Key_Down);
  QTest::keyClick(Tree, Qt::Key_PageDown);
  BusyWork(100);
  QCloseEvent Close;
  QSpontaneKeyEvent::setSpontaneous(&Close);
  QApplication::instance()->notify(Form.windowHandle(), &Close);
  BusyWork(100);
  Form.GetProgressForm()->EndWork();
  QTest::qWait(200);
  EXPECT_EQ(Root, Tree->currentItem());
  EXPECT_TRUE(Frame.Executed.empty());
  EXPECT_TRUE(Calls.empty());
  EXPECT_TRUE(Form.isVisible());

  // Once the work is done, the same click acts.
  QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, OnNode);
  EXPECT_EQ(Node, Tree->currentItem());
}

// A box that the work shows, such as the error of a file that cannot be opened, takes the
// user's answer while the progress window shows.
TEST_F(WorkingWindowTest, ABoxShownDuringTheWorkTakesTheUsersAnswer)
{
  TMainForm Form;
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  Form.GetProgressForm()->BeginWork();
  QMessageBox Box(QMessageBox::Question, "Save changes?", "Save?", QMessageBox::Yes | QMessageBox::No, &Form);
  QTimer::singleShot(0, &Box, [&Box] {
    Box.activateWindow();
    QTest::mouseClick(Box.button(QMessageBox::No), Qt::LeftButton);
  });
  // A box that takes no answer is taken away, so that the test ends.
  QTimer::singleShot(10000, &Box, [&Box] { Box.hide(); });
  EXPECT_EQ(QMessageBox::No, Box.exec());
  Form.GetProgressForm()->EndWork();
}

TEST_F(WorkingWindowTest, TheProgressWindowIsOwnedByTheMainWindowSoThatItStaysInFront)
{
  TMainForm Form;
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  TProgressForm& Progress = *Form.GetProgressForm();
  Progress.BeginWork();
  EXPECT_TRUE(Progress.isWindow());
  ASSERT_NE(nullptr, Progress.windowHandle());
  EXPECT_EQ(Form.windowHandle(), Progress.windowHandle()->transientParent());
  Progress.EndWork();
}

TEST_F(WorkingWindowTest, TheMainWindowIsPaintedBeforeTheFileOfTheCommandLineOpens)
{
  Testing::WriteWholeFile(Folder.PathOf("a.vtrf"), "a");
  SetCommandLineArguments({Folder.PathOf("a.vtrf")});
  std::vector<std::string> Calls;
  TPaintsAtOpen Frame(Calls);
  TMainForm Form(Frame.StandIns());
  MainForm = &Form;
  Form.Initialize();
  MainForm = nullptr;
  SetCommandLineArguments({});
  RestartMainFormInitializing();
  EXPECT_EQ(Frame.Opened, std::vector<std::string>{Folder.PathOf("a.vtrf")});
  EXPECT_GT(Frame.PaintsAtOpen, 0);
  // The painted window already names the tool, not the executable.
  EXPECT_EQ(GetProgramTitle(), Frame.CaptionAtOpen);
}
