#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "Components/Desktop/SettingsStore.h"
#include "Components/Desktop/UiRecorder.h"
#include "MainGUI.h"
#include "ProgramIdentity.h"
#include "ProgressGUI.h"
#include "ProjectShell.h"
#include "RecordingFrame.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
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

  // Forms with many components, each with a screenshot of random bytes: a file whose opening
  // takes seconds in the tests' build.
  void WriteLargeProject(const std::string& Path)
  {
    const int FORMS = 300;
    const int COMPONENTS = 50;
    Testing::TProjectFileBuilder Builder;
    Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de"}, "Large project"));
    std::string Images = "<Images>";
    std::uint32_t Random = 1;
    for (int f = 1; f <= FORMS; ++f)
    {
      std::string Picture(100000, '\0');
      for (char& Byte : Picture)
      {
        Random = Random * 1103515245u + 12345u;
        Byte = char(Random >> 16);
      }
      Images += "<Image ID=\"" + std::to_string(f) + "\" DataID=\"" + std::to_string(Builder.AddPicture(Picture)) +
                "\"/>";
    }
    Builder.SetImages(Images + "</Images>");
    int IDRef = 0;
    const auto Ref = [&IDRef]() { return " IDRef=\"" + std::to_string(++IDRef) + "\""; };
    for (int f = 1; f <= FORMS; ++f)
    {
      const std::string Image = " Image=\"" + std::to_string(f) + "\"";
      std::string Form = "<Form" + Ref() + " ID=\"Form" + std::to_string(f) + "\"" + Image + "><Caption>Form</Caption>";
      for (int c = 0; c < COMPONENTS; ++c)
        Form += "<Component" + Ref() + " ID=\"C" + std::to_string(c) + "\" Type=\"TButton\"" + Image +
                "><Caption>Open the file</Caption><Caption Lang=\"de\">Datei öffnen</Caption>"
                "<Hint>Opens a file of the project</Hint><Comment>A button</Comment>"
                "<ImageRect Left=\"1\" Top=\"2\" Right=\"30\" Bottom=\"40\"/></Component>";
      Builder.AddForm(Form + "<ImageList" + Ref() + "><Image ID=\"" + std::to_string(f) + "\"/></ImageList></Form>");
    }
    Builder.Write(Path);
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
  WriteLargeProject(Path);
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
