#include "BugwispParams/ErrorReport.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "BugwispParams/MessageBoxes.h"
#include "BugwispParams/ReportText.h"
#include "BugwispParams/RunProgram.h"
#include "Conversion/Conversion.h"
#include "Platform/Process.h"
#include "Utils/Tracker.h"

namespace Bugwisp
{
  namespace
  {
    std::atomic<bool> Reporting(false);

    void WriteToStandardError(const std::string& Text)
    {
      std::fwrite(Text.data(), 1, Text.size(), stderr);
      std::fflush(stderr);
    }

    void StartReporter()
    {
      const FileUtils::TFileName Reporter = GetReporterFileName();
      if (Reporter.IsEmpty())
      {
        WriteToStandardError("The error reporter was not started: the program's own folder is unknown.\n");
        return;
      }
      RunProgram("\"" + Reporter.GetFullPath() + "\"", false, false);
    }

    // Without the file the reporter has nothing to show, so the error and the reason go into a
    // plain box: the user learns why the program ends, not only standard error.
    void TellNoReport(const std::string& Reason, const std::string& Text)
    {
      const std::string Message = "The program must end because of an error. No error report could be written: " +
                                  Reason + "\n\nThe error was:\n" + Text;
      WriteToStandardError(Message + "\n");
      // Nothing may leave the report; a box that fails leaves the text on standard error.
      try
      {
        ShowErrorMessage(Message, "Fatal error");
      }
      catch (...)
      {
      }
    }

    // True when the file holds this error's report; otherwise the box has told the error.
    bool WriteReport(const std::string& Text, const TProgramInfo& ProgramInfo)
    {
      const TParams Params = MakeReportParams(Text, ProgramInfo);
      if (SaveParams(Params))
        return true;
      TellNoReport(GetLastErrorText(), Text);
      return false;
    }
  }

  TParams MakeReportParams(const std::string& Text, const TProgramInfo& ProgramInfo)
  {
    // The run time keeps no record of the latest throw, so the message is the text alone.
    const std::string Message = Text + "\n";
    TParams Params;
    SetSysInfo(Params);
    Params.SetMemStatusBefore(CleanReportText(GetMemoryStatus()));
    Params.SetTrace(CleanReportText(Tracker::GetTrace()));
    Params.SetMessage(CleanReportText(Message));
    Params.SetCompanyName(ProgramInfo.GetCompanyName());
    Params.SetProgramName(ProgramInfo.GetProgramName());
    Params.SetBuildDate(ProgramInfo.GetBuildDate());
    Params.SetEmail(ProgramInfo.GetEmail());
    Params.SetLanguage(ProgramInfo.GetLanguage());
    Params.SetReportURL(ProgramInfo.GetReportURL());
    return Params;
  }

  FileUtils::TFileName GetReporterFileName()
  {
    FileUtils::TFileName FileName(Platform::GetOwnExecutablePath());
    // A bare name would make the start search PATH for some other "Bugwisp".
    if (FileName.GetDirectory().empty())
      return FileUtils::TFileName();
    FileName.SetName("Bugwisp");
    FileName.SetExtension("");
    return FileName;
  }

  void ReportError(const std::string& Text, const TProgramInfo& ProgramInfo) noexcept
  {
    if (Reporting.exchange(true))
    {
      WriteToStandardError("A fatal error occurred while an error was reported:\n" + Text + "\n");
      std::_Exit(3);
    }
    bool Written = false;
    try
    {
      Written = WriteReport(Text, ProgramInfo);
    }
    catch (const std::exception& E)
    {
      TellNoReport(E.what(), Text);
    }
    catch (...)
    {
      TellNoReport("unknown error", Text);
    }
    // The reporter shows whatever file it finds: without this error's report it would show an
    // earlier one, or tell a second error of its own.
    if (!Written)
      return;
    try
    {
      StartReporter();
    }
    catch (const std::exception& E)
    {
      WriteToStandardError(std::string("The error reporter could not be started: ") + E.what() + "\n");
    }
    catch (...)
    {
      WriteToStandardError("The error reporter could not be started.\n");
    }
  }

  std::string ExceptionText(const Exceptions::TExceptionInfo& Info)
  {
    return "Error: " + Info.GetMessage() + "\n" +
           "Exception name: " + Info.GetExceptionName() + "\n" +
           "Thrown from function: " + Info.GetFunction() + "\n" +
           "Thrown from file: " + Info.GetFile() + "\n" +
           "Thrown from line: " + ToString<int>(Info.GetLine()) + "\n" +
           "File complied at: " + Info.GetCompileDate() + " " + Info.GetCompileTime() + "\n";
  }

  std::string ExceptionText(const std::exception& E)
  {
    return std::string("Error: ") + E.what() + "\n" + "Exception name: " + Exceptions::QualifiedTypeName(typeid(E)) +
           "\n";
  }

  void ReportException(const Exceptions::TExceptionInfo& Info, const TProgramInfo& ProgramInfo) noexcept
  {
    std::string Text;
    try
    {
      Text = ExceptionText(Info);
    }
    catch (const std::exception& E)
    {
      Text = E.what();
    }
    ReportError(Text, ProgramInfo);
  }

  void ReportException(const std::exception& E, const TProgramInfo& ProgramInfo) noexcept
  {
    std::string Text;
    try
    {
      Text = ExceptionText(E);
    }
    catch (const std::exception& Failure)
    {
      Text = Failure.what();
    }
    ReportError(Text, ProgramInfo);
  }
}
