// The translation tool with a way to end it from inside, for the process tests: the program's
// own start, hooks and fatal-error road, and one scenario taken from $VORLAIN_PROBE that runs
// once the message loop has started.
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTimer>

#include "Errors/Hooks.h"
#include "FileUtils/FileName.h"
#include "MainGUI.h"
#include "ToolMain.h"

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

  std::string ReopenMenuText()
  {
    std::string Text;
    for (const QAction* Item : MainForm->ReopenMItem->actions())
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

  void RunScenario()
  {
    // Events are also processed while the splash window comes up, before the main window
    // exists; the scenario waits for the main window's start to end.
    if (MainForm == nullptr || IsMainFormInitializing())
    {
      QTimer::singleShot(10, &RunScenario);
      return;
    }
    const std::string Name = Scenario();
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
      std::ofstream(Setting("VORLAIN_PROBE_OUT") + ".ready") << Before;
      WriteReopenMenuOnceChanged(Before);
    }
    else if (Name == "reopen-click-first")
    {
      MainForm->ReopenMItem->actions().value(0)->trigger();
      MainForm->close();
    }
    else if (Name == "reopen-add")
    {
      // What opening a file does to the list.
      MainForm->MReopenList->Add(Setting("VORLAIN_PROBE_FILE"));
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
