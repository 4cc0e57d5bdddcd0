#include "ToolMain.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <QThread>

#include "CommandLine.h"
#include "Components/Desktop/Application.h"
#include "Components/Desktop/Ui.h"
#include "Components/ComponentSavers.h"
#include "Components/Desktop/WorkArea.h"
#include "Conversion/Conversion.h"
#include "FatalErrors.h"
#include "GlobalsGUI.h"
#include "MainGUI.h"
#include "Platform/RunningFlags.h"
#include "ProgramIdentity.h"
#include "SearchGUI.h"
#include "SplashGUI.h"
#include "Utils/Tracker.h"

namespace
{
  // Other programs can tell that the tool runs; nothing here tests whether another instance
  // raised the flags first, so instances run side by side.
  void CreateRunningFlagMutexes()
  {
    Platform::RaiseRunningFlag("VorlainTranslationToolRunningFlagMutex");
    Platform::RaiseRunningFlag("Global\\VorlainTranslationToolRunningFlagMutex");
  }

  // The program's arguments as the application object leaves them, without the program, byte
  // for byte: a file name need not be UTF-8, and a QString would lose its other bytes.
  std::vector<std::string> ProgramArguments(int argc, char* argv[])
  {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  }

  // The catch clauses around the start and the message loop end here. Qt raises no
  // exceptions of its own, so a library exception comes first, then any standard one.
  template <class TReported> [[noreturn]] void EndWith(const TReported& Reported)
  {
    BeginFatalError();
    Tracker::TTracker Tracker("WinMain", __FILE__, __LINE__);
    ReportAndExit(Reported);
  }

  int RunTool(int argc, char* argv[])
  {
    Desktop::TApplication Application(argc, argv);
    Application.SetTitle(GetProgramTitle());
    SetCommandLineArguments(ProgramArguments(argc, argv));

    const QRect WorkArea = Desktop::GetWorkArea();
    if (!IsWorkAreaLargeEnough(WorkArea.width(), WorkArea.height()))
    {
      Desktop::Ui().MessageBox(WorkAreaTooSmallText(), WorkAreaTooSmallCaption(), Desktop::TIcon::Error,
                               Desktop::TButtons::Ok);
      return 1;
    }

    RegisterComponentSavers();
    // The main window ends the message loop itself, after its close question.
    QApplication::setQuitOnLastWindowClosed(false);
    GlobalsModule = new TGlobalsModule();
    SearchForm = new TSearchForm();
    std::unique_ptr<TSplashForm> Splash;
    if (UseSplashScreen())
    {
      Splash = std::make_unique<TSplashForm>();
      Splash->show();
      Splash->repaint();
      QCoreApplication::processEvents();
    }
    MainForm = new TMainForm();
    {
      Tracker::TTracker Tracker("WinMain", __FILE__, __LINE__);
      if (UseSplashScreen())
      {
        // The splash enables the main window when it closes.
        MainForm->setEnabled(false);
        QThread::msleep(1000);
      }
      MainForm->Initialize();
      // The splash stays in front of the main window that has just come up.
      if (Splash)
        Splash->raise();
      QApplication::exec();
    }
    {
      Tracker::TTracker Tracker("WinMain", __FILE__, __LINE__);
      delete MainForm;
      MainForm = nullptr;
    }
    {
      Tracker::TTracker Tracker("WinMain", __FILE__, __LINE__);
      // Its saver writes the check boxes below the globals module's key.
      delete SearchForm;
      SearchForm = nullptr;
      delete GlobalsModule;
      GlobalsModule = nullptr;
    }
    return 0;
  }
}

void RegisterComponentSavers()
{
  Tracker::TTracker Tracker("RegisterComponentSavers", __FILE__, __LINE__);
  TFormStateSaver::RegisterComponentSavers<TFormSaver, TButtonControlSaver, TSplitterSaver, TPageControlSaver>();
}

bool IsWorkAreaLargeEnough(int Width, int Height)
{
  return Width >= MINIMUM_WORK_AREA_WIDTH && Height >= MINIMUM_WORK_AREA_HEIGHT;
}

std::string WorkAreaTooSmallCaption()
{
  return "Could not start " + GetProgramName();
}

std::string WorkAreaTooSmallText()
{
  return "The minimum desktop area is to small for running " + GetProgramName() + ".\nMinimum size is " +
         ToString<int>(MINIMUM_WORK_AREA_WIDTH) + " by " + ToString<int>(MINIMUM_WORK_AREA_HEIGHT) +
         " pixels.\nTry increasing your screen resolution.";
}

int TranslationToolMain(int argc, char* argv[])
{
  CreateRunningFlagMutexes();
  std::set_terminate(ExceptionViolation);
  Tracker::TTracker Tracker("WinMain", __FILE__, __LINE__);
  try
  {
    return RunTool(argc, argv);
  }
  catch (const Exceptions::EException& E)
  {
    EndWith(E.GetExceptionInfo());
  }
  catch (const std::exception& E)
  {
    EndWith(std::string(E.what()));
  }
  catch (...)
  {
    EndWith(std::string("Unknown error."));
  }
}
