// The translation tool with a way to end it from inside, for the process tests: the program's
// own start, hooks and fatal-error road, and one scenario taken from $VORLAIN_PROBE that runs
// once the message loop has started.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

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
    std::ofstream(Setting("VORLAIN_PROBE_OUT")) << "selected " << (Selected != nullptr ? AbsoluteIndex(Selected) : -1)
                                                << "\nmodified " << (Modified ? "yes" : "no") << "\n";
    HoldProjectUntilReleased(true);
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
