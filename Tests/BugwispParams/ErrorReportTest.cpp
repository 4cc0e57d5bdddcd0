/*
 * Checks how an exception becomes report text, how that text and the program's identity become
 * report parameters, and what ReportError does with them in a process of its own. For the last
 * part a parent test copies this test program into a scratch folder beside a small script that
 * plays the reporter, and runs one ReportErrorChild test in the copy. Environment variables tell
 * the child and the script where to write; the parent then reads the report file, the box log and
 * the reporter's marker. The children carry DISABLED_ names and check CHILD_MARKER, so an ordinary
 * run does no reporting.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "BugwispParams/ErrorReport.h"
#include "BugwispParams/MessageBoxes.h"
#include "BugwispParams/RunProgram.h"
#include "Platform/FaultInjection.h"
#include "Platform/Process.h"
#include "Support/Orphans.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/Text.h"
#include "Utils/Tracker.h"

using Testing::Text;

namespace ReportTests
{
  VORLAIN_DECLARE_EXCEPTION(ESampleError);

  // An exception with an empty message; ExceptionText must still write its "Error: " line for it.
  class ESilent : public std::exception
  {
  public:
    const char* what() const noexcept override
    {
      return "";
    }
  };
}

namespace
{
  Bugwisp::TProgramInfo SampleProgramInfo()
  {
    Bugwisp::TProgramInfo Info;
    Info.SetCompanyName(TUnicode("Vorlain"));
    Info.SetProgramName(TUnicode("Vorlain Translation Tool v1.0"));
    Info.SetBuildDate(TUnicode("2026-12-17"));
    Info.SetEmail(TUnicode("bugs@example.org"));
    Info.SetReportURL(TUnicode("https://example.org/report"));
    return Info;
  }

  // Takes the record back out of a caught exception, so the tests see what a handler would see.
  Exceptions::TExceptionInfo SampleExceptionInfo()
  {
    try
    {
      throw ReportTests::ESampleError(Exceptions::TExceptionInfo("M", "F", "P", 12, "D", "T"));
    }
    catch (const ReportTests::ESampleError& E)
    {
      return E.GetExceptionInfo();
    }
  }

  // Set by the parent test in the environment of the copied test program; the children
  // below do their work only when it is there.
  const char* const CHILD_MARKER = "VORLAIN_REPORT_CHILD";
  // Where the stand-in reporter writes the number of arguments it was started with.
  const char* const REPORTER_MARKER = "VORLAIN_REPORTER_MARKER";
  // Where the children write the boxes they show, one "caption|text" record each.
  const char* const BOX_LOG = "VORLAIN_REPORT_BOXES";

  // The child's boxes go to the file that BOX_LOG names.
  void RecordBoxes()
  {
    // Opened for appending, so several boxes of one child add up. The flags come first in a
    // record, as in "16|Fatal error|...", and IDOK answers the box as if the user had confirmed
    // it. BOX_LOG must be set, which RunChild does.
    SetMessageBoxHandler([](const std::string& Text, const std::string& Caption, int Flags) {
      const std::string Record = std::to_string(Flags) + "|" + Caption + "|" + Text + "\n";
      if (FILE* Log = std::fopen(std::getenv(BOX_LOG), "a"))
      {
        std::fwrite(Record.data(), 1, Record.size(), Log);
        std::fclose(Log);
      }
      return IDOK;
    });
  }

  // A copy of this test program in a scratch folder beside a script named Bugwisp, so that
  // the copy's own folder holds a reporter that only leaves a marker file.
  class TReportSandbox
  {
  public:
    TReportSandbox()
    {
      // The reporter is started by the copy, not by this process, so waiting for the copy alone
      // would not cover it. This call comes before any child exists and prepares the
      // WaitForOrphans in RunChild.
      Testing::AdoptOrphans();
      MProgram = MFolder.PathOf("BugwispParamsTests");
      std::filesystem::copy_file(Platform::GetOwnExecutablePath(), MProgram);
      // The script appends its argument count, so one start without arguments leaves "0\n" and two
      // such starts would leave "0\n0\n". Comparing the marker with "0\n" therefore checks the
      // number of starts as well as the arguments.
      Testing::WriteWholeFile(MFolder.PathOf("Bugwisp"), "#!/bin/sh\necho \"$#\" >> \"$" +
                                                             std::string(REPORTER_MARKER) + "\"\n");
      // Without the execute permission the script could not be started as a program.
      chmod(MFolder.PathOf("Bugwisp").c_str(), 0755);
    }

    // Runs the copy with one child test and waits until the reporter it started ended too;
    // returns the child's exit code.
    int RunChild(const std::string& Test, const std::string& DataHome)
    {
      // The four variables must stay set while the copy runs, because the copy and the reporter it
      // starts get them by inheritance.
      Testing::TScopedEnvironment Child(CHILD_MARKER, "1");
      Testing::TScopedEnvironment Boxes(BOX_LOG, BoxLogPath());
      Testing::TScopedEnvironment Data("XDG_DATA_HOME", DataHome);
      Testing::TScopedEnvironment Marker(REPORTER_MARKER, MarkerPath());
      // The child tests have DISABLED_ names, so the first switch is needed to run them at all.
      // Exit code 0 alone proves little, since a skipped test gives it too; the callers therefore
      // also look at the files.
      const int ExitCode =
        RunProgram("\"" + MProgram + "\" --gtest_also_run_disabled_tests --gtest_filter=ReportErrorChild." + Test,
                   true, false);
      EXPECT_TRUE(Testing::WaitForOrphans()) << "the reporter did not end";
      return ExitCode;
    }

    std::string BoxLogPath() const
    {
      return MFolder.PathOf("boxes.log");
    }

    // The first box creates the log, so a missing file means that no box was shown.
    std::string Boxes() const
    {
      return std::filesystem::exists(BoxLogPath()) ? Testing::ReadWholeFile(BoxLogPath()) : std::string();
    }

    std::string MarkerPath() const
    {
      return MFolder.PathOf("reporter-started");
    }

    // What the reporter noted; RunChild returns only after it ended, so an empty answer means
    // that it was never started.
    std::string Marker() const
    {
      return std::filesystem::exists(MarkerPath()) ? Testing::ReadWholeFile(MarkerPath()) : std::string();
    }

    const Testing::TScratchFolder& Folder() const
    {
      return MFolder;
    }

  private:
    Testing::TScratchFolder MFolder;
    std::string MProgram;
  };
}

TEST(ReportText, LibraryExceptionGivesSixLines)
{
  EXPECT_EQ("Error: M\n"
            "Exception name: ReportTests::ESampleError\n"
            "Thrown from function: F\n"
            "Thrown from file: P\n"
            "Thrown from line: 12\n"
            "File complied at: D T\n",
            Bugwisp::ExceptionText(SampleExceptionInfo()));
}

TEST(ReportText, OtherExceptionsGiveMessageAndDynamicClassName)
{
  struct TCase
  {
    const char* Name;
    // A reference, because a copy would cut the object down to std::exception and lose its dynamic
    // type.
    const std::exception& E;
    const char* Text;
  };
  const ReportTests::ESilent Silent;
  const std::runtime_error Runtime("disk on fire");
  const std::out_of_range Range("index 9");
  // The object's real class counts: Range is passed as a logic_error but must be reported as
  // std::out_of_range. These texts have no lines on function, file and line, which a library
  // exception adds.
  const TCase Cases[] = {
    {"without message", Silent, "Error: \nException name: ReportTests::ESilent\n"},
    {"runtime error", Runtime, "Error: disk on fire\nException name: std::runtime_error\n"},
    {"through a base reference", static_cast<const std::logic_error&>(Range),
     "Error: index 9\nException name: std::out_of_range\n"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Text, Bugwisp::ExceptionText(Case.E)) << Case.Name;
}

TEST(ReportParams, MessageTraceSystemAndIdentity)
{
  // Must be open while MakeReportParams runs, because the trace is expected to hold this scope's
  // name.
  VORLAIN_TRACK("ReportParamsTestScope");
  const Bugwisp::TParams Params =
    Bugwisp::MakeReportParams(Bugwisp::ExceptionText(SampleExceptionInfo()), SampleProgramInfo());
  // ExceptionText already ends in a line end and MakeReportParams adds another, so the message
  // closes with an empty line.
  EXPECT_EQ(Bugwisp::ExceptionText(SampleExceptionInfo()) + "\n", Text(Params.GetMessage()));
  EXPECT_NE(std::string::npos, Text(Params.GetTrace()).find("ReportParamsTestScope("));
  EXPECT_EQ("Vorlain", Text(Params.GetCompanyName()));
  EXPECT_EQ("Vorlain Translation Tool v1.0", Text(Params.GetProgramName()));
  EXPECT_EQ("2026-12-17", Text(Params.GetBuildDate()));
  EXPECT_EQ("bugs@example.org", Text(Params.GetEmail()));
  // SampleProgramInfo sets no language, so the field stays empty.
  EXPECT_EQ("", Text(Params.GetLanguage()));
  EXPECT_EQ("https://example.org/report", Text(Params.GetReportURL()));
  EXPECT_NE(std::string::npos, Text(Params.GetOSVer()).find(" build "));
  EXPECT_EQ(0u, Text(Params.GetMemStatusBefore()).find("Total Physical="));
  EXPECT_EQ("", Text(Params.GetMemStatusAfter()));
}

TEST(ReportParams, BadBytesCostOneCharacterEach)
{
  // The lone byte E9 is not valid UTF-8 here and becomes a question mark, the control character 01
  // vanishes, and the three bytes of the euro sign stay. The literal is split after \x01 because
  // the c of "crashed" is a hex digit and would be read as part of the escape.
  const Bugwisp::TParams Params = Bugwisp::MakeReportParams("Caf\xE9 \x01" "crashed \xE2\x82\xAC", Bugwisp::TProgramInfo());
  EXPECT_EQ("Caf? crashed \xE2\x82\xAC\n", Text(Params.GetMessage()));
}

TEST(ReporterFileName, IsBugwispInTheProgramsOwnFolder)
{
  // TReportSandbox builds on this rule: the copied program finds the script beside itself, not a
  // reporter beside the original program.
  const std::string Own = Platform::GetOwnExecutablePath();
  const FileUtils::TFileName Reporter = Bugwisp::GetReporterFileName();
  EXPECT_EQ(std::filesystem::path(Own).parent_path().string() + "/Bugwisp", Reporter.GetFullPath());
}

TEST(ReportError, WritesTheFileAndStartsTheReporterWithoutArguments)
{
  TReportSandbox Sandbox;
  const std::string Data = Sandbox.Folder().PathOf("data");
  EXPECT_EQ(0, Sandbox.RunChild("DISABLED_ReportsOnce", Data));
  EXPECT_EQ("0\n", Sandbox.Marker());
  const std::string Content = Testing::ReadWholeFile(Data + "/Vorlain/Bugwisp/Bugwisp.msg");
  // The child passes "Something broke\n", one more line end is added, and both are written as CR
  // LF, hence the empty line before the section closes.
  EXPECT_NE(std::string::npos, Content.find("      <![CDATA[Something broke\r\n\r\n]]>\r\n")) << Content;
  EXPECT_NE(std::string::npos, Content.find("ProgramName=\"Vorlain Translation Tool v1.0\"")) << Content;
  EXPECT_NE(std::string::npos, Content.find("ReportErrorChildScope(")) << Content;
  EXPECT_EQ("", Sandbox.Boxes());
}

// Without a report a box tells the error, and that no report could be written, and why. The
// reporter is not started: it would show a report of an earlier error, or a second box.
TEST(ReportError, FileThatCannotBeWrittenIsToldInABox)
{
  struct TCase
  {
    const char* Child;
    const char* Reason;
  };
  const TCase Cases[] = {
    {"DISABLED_ReportsOnce", "Not a directory"},
    {"DISABLED_ReportsOnceOnAFullDisk", "No space left on device"},
  };
  for (const TCase& Case : Cases)
  {
    TReportSandbox Sandbox;
    const std::string Blocker = Sandbox.Folder().PathOf("not-a-folder");
    Testing::WriteWholeFile(Blocker, "x");
    // The first case makes a plain file the data home, so no folder can be created below it. The
    // second uses an ordinary path and leaves the failure to the faults that the child switches
    // on.
    const std::string Data = Case.Child == std::string("DISABLED_ReportsOnce") ? Blocker : Sandbox.Folder().PathOf("data");
    EXPECT_EQ(0, Sandbox.RunChild(Case.Child, Data));
    EXPECT_EQ("", Sandbox.Marker()) << Case.Child;
    // 16 is MB_OK combined with MB_ICONERROR. The box text ends in one line end; the second one
    // belongs to the log record.
    EXPECT_EQ("16|Fatal error|The program must end because of an error. No error report could be written: " +
                std::string(Case.Reason) + "\n\nThe error was:\nSomething broke\n\n",
              Sandbox.Boxes());
    EXPECT_FALSE(std::filesystem::exists(Data + "/Vorlain/Bugwisp/Bugwisp.msg")) << Case.Child;
  }
}

TEST(ReportError, SecondEntryEndsTheProcessWithExitCodeThree)
{
  TReportSandbox Sandbox;
  const std::string Data = Sandbox.Folder().PathOf("data");
  EXPECT_EQ(3, Sandbox.RunChild("DISABLED_ReportsTwice", Data));
  // The second call must neither start another reporter nor replace the report, so the marker
  // shows one start and the file still holds the first message.
  EXPECT_EQ("0\n", Sandbox.Marker());
  const std::string Content = Testing::ReadWholeFile(Data + "/Vorlain/Bugwisp/Bugwisp.msg");
  EXPECT_NE(std::string::npos, Content.find("<![CDATA[first\r\n")) << Content;
}

TEST(ReportErrorChild, DISABLED_ReportsOnce)
{
  // Guards against a run with disabled tests switched on by hand, which would otherwise write a
  // report into the user's own data folder and try to start the reporter beside the original
  // program.
  if (std::getenv(CHILD_MARKER) == nullptr)
    GTEST_SKIP() << "runs only as the child of a ReportError test";
  // Registered before ReportError, so that a box goes to the log instead of standard error.
  RecordBoxes();
  // The parent searches the report's trace for this name.
  VORLAIN_TRACK("ReportErrorChildScope");
  Bugwisp::ReportError("Something broke\n", SampleProgramInfo());
}

TEST(ReportErrorChild, DISABLED_ReportsOnceOnAFullDisk)
{
  if (std::getenv(CHILD_MARKER) == nullptr)
    GTEST_SKIP() << "runs only as the child of a ReportError test";
  RecordBoxes();
  // Must stay alive during ReportError, so that both fault points fail from the first call on. The
  // box log is written through stdio, and the parent expects it to be complete all the same.
  Platform::TFaultInjection FullDisk;
  FullDisk.FailFromNth(Platform::FAULT_WRITE, 1);
  FullDisk.FailFromNth(Platform::FAULT_GROWTH, 1);
  Bugwisp::ReportError("Something broke\n", SampleProgramInfo());
}

TEST(ReportErrorChild, DISABLED_ReportsTwice)
{
  if (std::getenv(CHILD_MARKER) == nullptr)
    GTEST_SKIP() << "runs only as the child of a ReportError test";
  Bugwisp::ReportError("first", SampleProgramInfo());
  Bugwisp::ReportError("second", SampleProgramInfo());
  // Reached only when the second call comes back, in which case the child ends with a failed test
  // instead of exit code 3.
  ADD_FAILURE() << "the second report returned";
}
