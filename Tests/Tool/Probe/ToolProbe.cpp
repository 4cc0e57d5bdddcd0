// The translation tool with a way to end it from inside, for the process tests: the program's
// own start, hooks and fatal-error road, and one scenario taken from $VORLAIN_PROBE that runs
// once the message loop has started.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include "Components/Desktop/UiRecorder.h"
#include "Errors/Hooks.h"
#include "FileUtils/FileName.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "ProjectShell.h"
#include "SearchGUI.h"
#include "ToolMain.h"
#include "Translation/Form.h"
#include "TreeNodes.h"

namespace
{
  std::string Scenario()
  {
    const char* Value = std::getenv("VORLAIN_PROBE");
    return Value != nullptr ? Value : "";
  }

  std::string Setting(const char* Name)
  {
    const char* Value = std::getenv(Name);
    return Value != nullptr ? Value : "";
  }

  // Writes Text to Path in one step, through a file beside it that is renamed over it, so a
  // test that sees Path while this program runs reads all of it.
  void WriteWhole(const std::string& Path, const std::string& Text)
  {
    const std::string Part = Path + ".part";
    std::ofstream(Part) << Text;
    std::rename(Part.c_str(), Path.c_str());
  }

  std::string ReopenMenuText()
  {
    std::string Text;
    for (const QAction* Item : MainForm->Ui().ReopenMItem->actions())
      Text += Item->text().toStdString() + "\t" + Item->shortcut().toString().toStdString() + "\n";
    return Text;
  }

  // Waits until the reopen menu differs from Before, writes its items (caption and shortcut,
  // one line each) to $VORLAIN_PROBE_OUT and closes the window.
  void WriteReopenMenuOnceChanged(const std::string& Before)
  {
    const std::string Now = ReopenMenuText();
    if (Now == Before)
    {
      QTimer::singleShot(20, [Before]() { WriteReopenMenuOnceChanged(Before); });
      return;
    }
    std::ofstream(Setting("VORLAIN_PROBE_OUT")) << Now;
    MainForm->close();
  }

  // Writes whether a project is open to $VORLAIN_PROBE_OUT, keeps it open until the file
  // $VORLAIN_PROBE_RELEASE exists, and closes the window.
  void HoldProjectUntilReleased(bool Reported)
  {
    if (!Reported)
      std::ofstream(Setting("VORLAIN_PROBE_OUT")) << (!MainForm->GetDocument().IsOpen() ? "none" : "open");
    if (!std::ifstream(Setting("VORLAIN_PROBE_RELEASE")))
    {
      QTimer::singleShot(20, []() { HoldProjectUntilReleased(true); });
      return;
    }
    MainForm->close();
  }

  // Writes the selected node's place in the tree's full order (-1 for none) and whether the
  // open project is modified to $VORLAIN_PROBE_OUT, then holds the project.
  void WriteStateAndHold()
  {
    const QTreeWidgetItem* Selected = MainForm->Ui().ProjectView->currentItem();
    const bool Modified = MainForm->GetDocument().IsOpen() && MainForm->GetDocument().GetProject().IsModified();
    const int Index = Selected != nullptr ? AbsoluteIndex(Selected) : -1;
    WriteWhole(Setting("VORLAIN_PROBE_OUT"),
               "selected " + std::to_string(Index) + "\nmodified " + (Modified ? "yes" : "no") + "\n");
    HoldProjectUntilReleased(true);
  }

  // Holds the work that the window starts once it is up (the opening of the file named on the
  // command line) until the file $VORLAIN_PROBE_INPUT_MADE exists, so that the test's input
  // meets the work however fast the machine; the file $VORLAIN_PROBE_OUT.held tells that the
  // hold has begun. The windows stay painted meanwhile, and the user's input is left queued for
  // the work itself, which takes it as it takes all input while it runs.
  void HoldWorkUntilInputMade()
  {
    if (MainForm == nullptr || IsMainFormInitializing())
    {
      QTimer::singleShot(10, &HoldWorkUntilInputMade);
      return;
    }
    if (!MainForm->IsWorking())
      return;
    WriteWhole(Setting("VORLAIN_PROBE_OUT") + ".held", "");
    while (!std::ifstream(Setting("VORLAIN_PROBE_INPUT_MADE")))
    {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
      QThread::msleep(10);
    }
  }

  // Tells that the window is up by the file $VORLAIN_PROBE_OUT.ready, waits for the file
  // $VORLAIN_PROBE_GO, so that several instances open at the same moment, and opens the file
  // $VORLAIN_PROBE_FILE as every road of opening does; then holds it.
  void OpenOnceGiven()
  {
    static bool Ready = false;
    if (!Ready)
    {
      std::ofstream(Setting("VORLAIN_PROBE_OUT") + ".ready");
      Ready = true;
    }
    if (!std::ifstream(Setting("VORLAIN_PROBE_GO")))
    {
      QTimer::singleShot(1, &OpenOnceGiven);
      return;
    }
    MainForm->OpenProject(FileUtils::TFileName(Setting("VORLAIN_PROBE_FILE")));
    HoldProjectUntilReleased(false);
  }

  // One edit and Save; tells whether the project is still open and modified afterwards, and
  // closes the project without a question.
  std::string EditSaveAndClose()
  {
    if (!MainForm->GetDocument().IsOpen())
      return "none";
    MainForm->GetDocument().GetProject().GetForm(0)->SetCaption("de", TUnicode("Haupt"));
    MainForm->UpdateActions();
    MainForm->GetAction(TMainAction::SAVE)->trigger();
    const std::string State = MainForm->GetDocument().GetProject().IsModified() ? "modified" : "saved";
    CloseProject(*MainForm);
    return State;
  }

  // With a UI log, which every process test sets, the desktop is the recorder.
  Desktop::TUiRecorder& Recorder()
  {
    return dynamic_cast<Desktop::TUiRecorder&>(Desktop::Ui());
  }

  // The translator enters Caption as the German caption of the project's first form on its
  // page, which stores the editor's text as typing does.
  void EditFormCaption(const std::string& Caption)
  {
    QTreeWidgetItem* Node = MainForm->Ui().ProjectView->topLevelItem(0);
    while (Node != nullptr &&
           MainForm->GetDocument().GetNodeMap().GetMappedNode(GetNodeData(Node)).GetType() != FORM_NODE)
      Node = NextNode(Node);
    if (Node == nullptr)
      return;
    SelectNode(*MainForm, Node);
    MainForm->Ui().TransLangFormCaptionEdit->setText(QString::fromStdString(Caption));
  }

  void Execute(TMainAction Action)
  {
    MainForm->UpdateActions();
    MainForm->GetAction(Action)->trigger();
  }

  // The open project as the test reads it after each step: modified or not, the German
  // caption of its first form and the name of its file.
  std::string ProjectState()
  {
    if (!MainForm->GetDocument().IsOpen())
      return "no project";
    Translation::TTranslationProject& Project = MainForm->GetDocument().GetProject();
    const std::string Path = Project.GetFileName().GetFullPath();
    return std::string("modified ") + (Project.IsModified() ? "yes" : "no") +
           ", caption " + std::string(Project.GetForm(0)->GetCaption("de")) + ", file " +
           Path.substr(Path.rfind('/') + 1);
  }

  // One step of the scenario "steps": its verb and its arguments, tab-separated.
  //   edit [<caption>]     EditFormCaption, with "Haupt" when no caption is given
  //   save                 the Save command
  //   save-as <file>       the Save As command, <file> chosen in its dialog
  //   fail-disk            creates the failing disk's trigger file (Tests/Support/FailingDisk),
  //   heal-disk            and removes it
  //   rename <from> <to>   renames a file or folder, as another program would
  //   copy <from> <to>     copies a file's bytes, as another program would read them
  //   delete <file>        deletes a file, as another program would
  //   open <file>          opens a translator's file as every road of opening does
  //   link <content> <name>  puts a symbolic link holding <content> at <name>, in the place of
  //                        what is there, as another program would
  void RunStep(const std::vector<std::string>& Step)
  {
    const std::string& Verb = Step[0];
    if (Verb == "edit")
      EditFormCaption(Step.size() == 2 ? Step[1] : "Haupt");
    else if (Verb == "save")
      Execute(TMainAction::SAVE);
    else if (Verb == "save-as" && Step.size() == 2)
    {
      Recorder().ChooseNextFile(Step[1]);
      Execute(TMainAction::SAVE_AS);
    }
    else if (Verb == "fail-disk")
      std::ofstream{Setting("VORLAIN_FAILING_DISK_TRIGGER")};
    else if (Verb == "heal-disk")
      std::remove(Setting("VORLAIN_FAILING_DISK_TRIGGER").c_str());
    else if (Verb == "rename" && Step.size() == 3)
      std::rename(Step[1].c_str(), Step[2].c_str());
    else if (Verb == "copy" && Step.size() == 3)
      std::ofstream(Step[2], std::ios::binary) << std::ifstream(Step[1], std::ios::binary).rdbuf();
    else if (Verb == "delete" && Step.size() == 2)
      std::remove(Step[1].c_str());
    else if (Verb == "open" && Step.size() == 2)
      MainForm->OpenProject(FileUtils::TFileName(Step[1]));
    else if (Verb == "link" && Step.size() == 3)
    {
      std::remove(Step[2].c_str());
      if (symlink(Step[1].c_str(), Step[2].c_str()) != 0)
        throw std::runtime_error("The probe cannot make the link " + Step[2]);
    }
    else
      throw std::runtime_error("Unknown probe step: " + Verb);
  }

  // The steps of $VORLAIN_PROBE_STEPS, one a line.
  std::vector<std::vector<std::string>> ReadSteps()
  {
    std::vector<std::vector<std::string>> Steps;
    std::istringstream Lines(Setting("VORLAIN_PROBE_STEPS"));
    for (std::string Line; std::getline(Lines, Line);)
    {
      std::vector<std::string> Fields;
      std::istringstream Parts(Line);
      for (std::string Field; std::getline(Parts, Field, '\t');)
        Fields.push_back(Field);
      if (!Fields.empty())
        Steps.push_back(Fields);
    }
    return Steps;
  }

  // Runs the steps from Next on, one per turn of the message loop as a user's commands come.
  // Each step that ends adds a line to $VORLAIN_PROBE_OUT: its verb, the boxes it showed and
  // ProjectState, so a program that ended during a step leaves the lines of the steps before.
  // After the last step the project is closed without a question, and the window.
  void RunSteps(std::size_t Next)
  {
    static const std::vector<std::vector<std::string>> Steps = ReadSteps();
    if (Next == Steps.size())
    {
      CloseProject(*MainForm);
      MainForm->close();
      return;
    }
    const std::size_t Boxes = Recorder().GetBoxes().size();
    RunStep(Steps[Next]);
    std::ofstream(Setting("VORLAIN_PROBE_OUT"), std::ios::app)
      << Steps[Next][0] << ": boxes " << Recorder().GetBoxes().size() - Boxes << ", " << ProjectState() << "\n";
    QTimer::singleShot(0, [Next]() { RunSteps(Next + 1); });
  }

  void RunScenario()
  {
    // Events are also processed while the splash window comes up, before the main window
    // exists, and while long work keeps the windows painted (the open of a file named on the
    // command line); the scenario waits for the main window's start and that work to end.
    if (MainForm == nullptr || IsMainFormInitializing() || MainForm->IsWorking())
    {
      QTimer::singleShot(10, &RunScenario);
      return;
    }
    const std::string Name = Scenario();
    // The working copy of the project opened from the command line, for the tests of what an
    // end leaves in the temporary folder.
    const std::string WorkingCopyNote = Setting("VORLAIN_PROBE_WORKING_COPY");
    if (!WorkingCopyNote.empty())
      WriteWhole(WorkingCopyNote, MainForm->GetDocument().IsOpen()
                                    ? MainForm->GetDocument().GetProject().GetOpenFileName().GetFullPath()
                                    : "none");
    if (Name == "close")
      MainForm->close();
    else if (Name == "close-if-enabled")
    {
      // Exit code 4 tells that the main window was still disabled after its start.
      if (!MainForm->isEnabled())
        std::_Exit(4);
      MainForm->close();
    }
    else if (Name == "exit")
      MainForm->GetAction(TMainAction::EXIT)->trigger();
    else if (Name == "assert" || Name == "nested")
      VORLAIN_ASSERT(Name.empty());
    else if (Name == "invariant")
      VORLAIN_INVARIANT(Name.empty(), "Probe message.", "Probe::RunScenario");
    else if (Name == "terminate")
    {
      // A library exception leaves its record behind, which the terminate handler reports.
      try
      {
        FileUtils::TFileName Refused(std::string("probe\0.vtrf", 11));
      }
      catch (const FileUtils::EInvalidFileName&)
      {
      }
      std::terminate();
    }
    else if (Name == "event")
      throw std::runtime_error("Probe event failure.");
    else if (Name == "reopen-listen")
    {
      // The window listens to the other instances from its construction on.
      const std::string Before = ReopenMenuText();
      WriteWhole(Setting("VORLAIN_PROBE_OUT") + ".ready", Before);
      WriteReopenMenuOnceChanged(Before);
    }
    else if (Name == "reopen-click-first")
    {
      MainForm->Ui().ReopenMItem->actions().value(0)->trigger();
      MainForm->close();
    }
    else if (Name == "titles")
    {
      // The captions of the main window and the search dialog, and whether the application
      // has a display name of its own, which the desktop would append to every caption.
      const bool DisplayName = QGuiApplication::applicationDisplayName() != QCoreApplication::applicationName();
      std::ofstream(Setting("VORLAIN_PROBE_OUT"))
        << MainForm->windowTitle().toStdString() << "\n"
        << SearchForm->windowTitle().toStdString() << "\n"
        << (DisplayName ? "display name " + QGuiApplication::applicationDisplayName().toStdString() : "no display name")
        << "\n";
      MainForm->close();
    }
    else if (Name == "open-together")
      OpenOnceGiven();
    else if (Name == "edit-save")
    {
      std::ofstream(Setting("VORLAIN_PROBE_OUT")) << EditSaveAndClose();
      MainForm->close();
    }
    else if (Name == "title-edit-save")
    {
      // The window's caption with the project open, then as edit-save.
      const std::string Title = MainForm->windowTitle().toStdString();
      std::ofstream(Setting("VORLAIN_PROBE_OUT")) << Title << "\n" << EditSaveAndClose();
      MainForm->close();
    }
    else if (Name == "state-after-work")
    {
      // Input that the work held back would be carried out now: the state is taken a second later.
      QTimer::singleShot(1000, &WriteStateAndHold);
    }
    else if (Name == "steps")
      RunSteps(0);
    else if (Name == "reopen-add")
    {
      // What opening a file does to the list.
      MainForm->GetReopenList().Add(Setting("VORLAIN_PROBE_FILE"));
      MainForm->close();
    }
  }

  void ScheduleScenario()
  {
    if (Scenario() == "start-failure")
      FileUtils::TFileName Refused(std::string("start\0.vtrf", 11));
    if (Scenario() == "state-after-work")
      QTimer::singleShot(0, &HoldWorkUntilInputMade);
    QTimer::singleShot(0, &RunScenario);
  }

  // A second fatal error while the process ends after the first one.
  void FireSecondHook()
  {
    VORLAIN_INVARIANT(false, "Second error.", "Probe::FireSecondHook");
  }
}

int main(int argc, char* argv[])
{
  qAddPreRoutine(&ScheduleScenario);
  if (Scenario() == "nested")
    std::atexit(&FireSecondHook);
  return TranslationToolMain(argc, argv);
}
