#include "BugwispParams/ErrorReport.h"
#include "FileUtils/FileUtils.h"
#include "Utils/Tracker.h"

// Plays the translation tool on its fatal-error road: raises a library error, reports it
// (which writes the error-parameter file and starts the reporter from this program's folder
// without waiting) and ends with exit code 3. The one argument, when given, is the report
// address.
int main(int argc, char* argv[])
{
  Bugwisp::TProgramInfo Info;
  Info.SetCompanyName(TUnicode("Vorlain"));
  Info.SetProgramName(TUnicode("Vorlain Translation Tool v1.04 <test> & \"road\""));
  Info.SetBuildDate(TUnicode("2007-10-19"));
  Info.SetEmail(TUnicode("bugs@example.org"));
  Info.SetReportURL(TUnicode(argc > 1 ? argv[1] : "https://bugs.example.org/BugReporting/SendEMail.cfm"));
  try
  {
    VORLAIN_TRACK("main");
    FileUtils::InvalidOp("The file \"\xC3\x9C" "bersetzung.vtrf\" <could not> be read & so on.");
  }
  catch (const Exceptions::EException& E)
  {
    Bugwisp::ReportException(E.GetExceptionInfo(), Info);
  }
  return 3;
}
