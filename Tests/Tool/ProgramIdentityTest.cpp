/*
 * Pins the exact texts that identify the program and describe its fatal errors. One test compares
 * the name, the title and the report data with literals or with the constants and functions they
 * must agree with. The others run tables of inputs through the build date formatter and the
 * assertion and invariant text composers. The tests share no state, so their order is free.
 */
#include <string>

#include <gtest/gtest.h>

#include "FatalErrors.h"
#include "ProgramIdentity.h"

namespace
{
  TEST(ProgramIdentity, TitleAndReportIdentity)
  {
    EXPECT_EQ("Vorlain Translation Tool", GetProgramName());
    EXPECT_EQ("Vorlain Translation Tool v1.04", GetProgramTitle());

    const Bugwisp::TProgramInfo Info = GetProgramInfo();
    EXPECT_EQ("Vorlain", static_cast<std::string>(Info.GetCompanyName()));
    EXPECT_EQ("Vorlain Translation Tool v1.04", static_cast<std::string>(Info.GetProgramName()));
    EXPECT_EQ(GetBuildDate(), static_cast<std::string>(Info.GetBuildDate()));
    EXPECT_EQ(SUPPORT_EMAIL, static_cast<std::string>(Info.GetEmail()));
    EXPECT_EQ(REPORT_URL, static_cast<std::string>(Info.GetReportURL()));
    EXPECT_TRUE(static_cast<std::string>(Info.GetLanguage()).empty());

    const std::string Url = REPORT_URL;
    const std::string Path = "/BugReporting/SendEMail.cfm";
    // A shorter address would make the unsigned subtraction below wrap round, and substr would
    // throw instead of failing the check.
    ASSERT_GT(Url.size(), Path.size());
    EXPECT_EQ(Path, Url.substr(Url.size() - Path.size()));
  }

  TEST(ProgramIdentity, BuildDateFromTheCompilersDate)
  {
    struct TCase
    {
      const char* CompileDate;
      const char* Expected;
    };
    // An unknown month gives 00 while day and year are still read, even with a single blank before
    // a one-digit day.
    const TCase Cases[] = {
      {"Oct 19 2007", "2007-10-19"},
      {"Mar  5 2007", "2007-03-05"}, // the compiler pads a day below 10 with a blank
      {"Jan  1 2030", "2030-01-01"},
      {"Dec 31 1999", "1999-12-31"},
      {"Foo 1 2007", "2007-00-01"},
      {"oct 19 2007", "2007-00-19"}, // the month is compared case-sensitively
    };
    for (const TCase& Case : Cases)
      EXPECT_EQ(Case.Expected, FormatBuildDate(Case.CompileDate)) << Case.CompileDate;

    // This build's own date has a known month.
    const std::string Date = GetBuildDate();
    // The length must hold before the fixed positions are read: in 2007-10-19 the month starts at
    // 5 and the dashes are at 4 and 7.
    ASSERT_EQ(10u, Date.size()) << Date;
    EXPECT_NE("00", Date.substr(5, 2)) << Date;
    EXPECT_EQ('-', Date[4]);
    EXPECT_EQ('-', Date[7]);
  }

  TEST(FatalErrors, HookTextsCutTheSourceFileAtItsLastBackslashOnly)
  {
    struct TCase
    {
      const char* File;
      const char* Expected;
    };
    const TCase Cases[] = {
      {"C:\\Include\\Cpp\\Compression\\Huffman.cpp", "Assertion failed: file Huffman.cpp, line 136, Node!=NULL"},
      {"Huffman.cpp", "Assertion failed: file Huffman.cpp, line 136, Node!=NULL"},
      {"Include/Cpp/Compression/Huffman.cpp",
       "Assertion failed: file Include/Cpp/Compression/Huffman.cpp, line 136, Node!=NULL"},
    };
    for (const TCase& Case : Cases)
      EXPECT_EQ(Case.Expected, ComposeAssertionText("Node!=NULL", Case.File, 136)) << Case.File;

    // The last backslash stands before Utils, so the forward slash after it survives the cut.
    EXPECT_EQ("Invariant test failed: MValue->Value!=NULL\nTrying to access an deallocated object.\n"
              "Function=TSafePointer<T>::operator -> in file Utils/SafePointer.h at line 88",
              ComposeInvariantText("MValue->Value!=NULL", "Trying to access an deallocated object.",
                                   "TSafePointer<T>::operator ->", "..\\..\\Include\\Cpp\\Utils/SafePointer.h", 88));
    // An empty message still keeps its line, hence the two line breaks in a row.
    EXPECT_EQ("Invariant test failed: x\n\nFunction=F in file a.cpp at line 1", ComposeInvariantText("x", "", "F", "a.cpp", 1));
  }
}
