/*
 * Holds the program's identity texts and assembles them into the record that error reports carry.
 * The title joins name and version, the build date is the compiler's date rewritten, and
 * GetProgramInfo converts each text to UTF-8 before it fills the record.
 */
#include "ProgramIdentity.h"

#include <sstream>

#include "StringUtils/Unicode.h"

const char* const PROGRAM_NAME = "Vorlain Translation Tool";
const char* const PROGRAM_VERSION = "1.04";
const char* const COMPANY_NAME = "Vorlain";
const char* const SUPPORT_EMAIL = VORLAIN_SUPPORT_EMAIL;
// Adjacent literals are joined at compile time, so the host macro must expand to a string literal.
const char* const REPORT_URL = "https://" VORLAIN_REPORT_HOST "/BugReporting/SendEMail.cfm";

std::string GetProgramName()
{
  return PROGRAM_NAME;
}

std::string GetProgramTitle()
{
  return std::string(PROGRAM_NAME) + " v" + PROGRAM_VERSION;
}

std::string GetBuildDate()
{
  // The macro expands when this unit is compiled, so the date is that of its latest compilation.
  return FormatBuildDate(__DATE__);
}

std::string FormatBuildDate(const std::string& CompileDate)
{
  static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Stream extraction skips the blank that pads a day below 10.
  std::istringstream Stream(CompileDate + " ");
  std::string MonthWord;
  int Day = 0;
  int Year = 0;
  Stream >> MonthWord >> Day >> Year;

  int Month = 0;
  // The search stops at the first match; an unknown word leaves Month at 0.
  for (int i = 0; i < 12 && Month == 0; ++i)
    if (MonthWord == Months[i])
      Month = i + 1;

  std::ostringstream Date;
  // "Mar  5 2007" is read as "Mar", 5 and 2007; the match at i = 2 gives month 3, and the padding
  // zeros make it "2007-03-05".
  Date << Year << "-" << (Month < 10 ? "0" : "") << Month << "-" << (Day < 10 ? "0" : "") << Day;
  return Date.str();
}

Bugwisp::TProgramInfo GetProgramInfo()
{
  Bugwisp::TProgramInfo Info;
  Info.SetCompanyName(TUnicode(Unicode::ANSIToUTF8(COMPANY_NAME)));
  Info.SetProgramName(TUnicode(Unicode::ANSIToUTF8(GetProgramTitle())));
  Info.SetBuildDate(TUnicode(Unicode::ANSIToUTF8(GetBuildDate())));
  Info.SetEmail(TUnicode(Unicode::ANSIToUTF8(SUPPORT_EMAIL)));
  Info.SetReportURL(TUnicode(Unicode::ANSIToUTF8(REPORT_URL)));
  return Info;
}
