#include <QException>

#include "Application.h"
#include "BugwispParams/MessageBoxes.h"
#include "BugwispParams/ParamsIO.h"
#include "FileUtils/FileUtils.h"
#include "InternalErrors.h"
#include "LanguageTexts.h"
#include "Main.h"

// The error reporter. The translation tool starts it without arguments after it has written
// the error-parameter file. Exit codes: 0 after the window closed, 1 when there is no
// error-parameter file (nothing is shown), 3 after an internal error (shown in a box first).

namespace
{
  int RunReporter()
  {
    try
    {
      if (!FileUtils::FileExists(Bugwisp::GetParamsFileName()))
        return 1;
      Bugwisp::TBugwispApplication& Application = Bugwisp::InitializeApplication();
      Bugwisp::TMainForm MainForm(Bugwisp::GetProgramFolder());
      QObject::connect(&MainForm, &QDialog::finished, &Application, &QCoreApplication::quit);
      MainForm.show();
      Bugwisp::PostScriptedKeys(&MainForm);
      Application.exec();
      return 0;
    }
    catch (const QException& E)
    {
      Bugwisp::ShowClassLibraryExceptionError(E);
    }
    catch (const Exceptions::EException& E)
    {
      Bugwisp::ShowExceptionInfoError(E.GetExceptionInfo());
    }
    catch (const std::exception& E)
    {
      Bugwisp::ShowInternalError(E.what());
    }
    catch (...)
    {
      Bugwisp::ShowInternalError("Unknown error.");
    }
    return Bugwisp::INTERNAL_ERROR_EXIT_CODE;
  }
}

int main(int argc, char* argv[])
{
  Bugwisp::SetApplicationArguments(argc, argv);
  Bugwisp::RouteMessageBoxesToDesktop();
  const int ExitCode = RunReporter();
  Bugwisp::FinalizeApplication();
  SetMessageBoxHandler(TMessageBoxHandler());
  return ExitCode;
}
