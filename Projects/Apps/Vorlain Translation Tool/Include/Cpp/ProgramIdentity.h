#ifndef VORLAIN_TOOL_PROGRAMIDENTITY_H
#define VORLAIN_TOOL_PROGRAMIDENTITY_H

#include <string>

#include "BugwispParams/ParamsIO.h"

// Who the translation tool is: the texts of its title, its caption, its about box and every
// error report it makes.
extern const char* const PROGRAM_NAME;
extern const char* const PROGRAM_VERSION;
extern const char* const COMPANY_NAME;
// The help desk's address and the form that receives reports; both are settings of the build.
extern const char* const SUPPORT_EMAIL;
extern const char* const REPORT_URL;

std::string GetProgramName();
// "Vorlain Translation Tool v1.04"
std::string GetProgramTitle();
// The day this program was compiled, "YYYY-MM-DD".
std::string GetBuildDate();
// CompileDate in the compiler's form ("Oct 19 2007", "Mar  5 2007") as "YYYY-MM-DD"; a month
// word that is not one of the twelve English abbreviations gives the month "00".
std::string FormatBuildDate(const std::string& CompileDate);
// The identity for an error report. Language stays empty, so the reporter falls back to its
// default language.
Bugwisp::TProgramInfo GetProgramInfo();

#endif
