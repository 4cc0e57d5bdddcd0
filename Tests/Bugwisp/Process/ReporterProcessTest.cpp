/*
 * Runs the reporter and the failing tool as child processes and judges them by what they leave
 * behind: exit code, log records and page file. A test first sets MEnvironment and, where needed,
 * writes a parameter file, then calls Run, which waits for the program to end. Log and the page
 * are read after that, when nothing writes to them any more. The reporter started by the tool
 * outlives it and has to be collected with a separate WaitForChild.
 */
#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "BugwispParams/ParamsIO.h"
#include "BugwispParams/ParamsReader.h"
#include "LanguageTexts.h"
#include "ReportPage.h"
#include "Support/ScratchFolder.h"

// POSIX leaves this declaration to the program. Run takes it as the base of each child's
// environment.
extern char** environ;

// The built programs run as whole processes: the reporter alone, and the road from a fatal
// error of a program that reports it (FailingTool) to the reporter's page. Boxes and opened
// addresses go to a log; the keys a user would press are scripted.
namespace
{
  // An upper bound for one wait, not a delay: a program that ends is noticed within about 20
  // milliseconds.
  const std::chrono::seconds DEADLINE(60);

  typedef std::vector<std::string> TRecord;

  struct TEnded
  {
    pid_t Process;
    // 128 plus the signal number when a signal ended the process, such as 139 for signal 11; -1
    // when no program ended in time.
    int ExitCode;
  };

  std::string Unescape(const std::string& Field)
  {
    std::string Result;
    for (std::string::size_type i = 0; i < Field.size(); ++i)
    {
      // A backslash at the very end has nothing to escape and is kept. An escaped character other
      // than n, r or t stands for itself, so two backslashes give one.
      if (Field[i] != '\\' || i + 1 == Field.size())
      {
        Result += Field[i];
        continue;
      }
      const char Next = Field[++i];
      Result += Next == 'n' ? '\n' : Next == 'r' ? '\r' : Next == 't' ? '\t' : Next;
    }
    return Result;
  }

  // Waits for any child (the reporter is one too once its starter has ended, as this process
  // is their subreaper) until the deadline; a child still running then is killed.
  TEnded WaitForChild(pid_t Process)
  {
    const auto End = std::chrono::steady_clock::now() + DEADLINE;
    for (;;)
    {
      // With WNOHANG, waitpid returns 0 while the child still runs, a process id once it has
      // ended, and -1 when there is no such child, which is reported at once without waiting for
      // the deadline.
      int Status = 0;
      const pid_t Ended = waitpid(Process, &Status, WNOHANG);
      if (Ended > 0)
        return TEnded{Ended, WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status)};
      if (Ended < 0 || std::chrono::steady_clock::now() > End)
      {
        // The check matters: Process is -1 when waiting for any child, and kill with -1 would
        // signal every process this user may signal.
        if (Process > 0)
          kill(Process, SIGKILL);
        ADD_FAILURE() << "no program ended in time";
        return TEnded{-1, -1};
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  class ReporterProcess : public ::testing::Test
  {
  protected:
    ReporterProcess()
    {
      // Has to come before any Run, since an orphan gets its new parent at the moment the old one
      // ends.
      prctl(PR_SET_CHILD_SUBREAPER, 1);
      // The programs keep their data below this folder, so each test sees its own parameter file
      // and page and not the user's. ParamsPath and PagePath rely on it.
      MEnvironment["XDG_DATA_HOME"] = MFolder.PathOf("data");
      MEnvironment["VORLAIN_TEST_UI_LOG"] = MFolder.PathOf("ui.log");
      // Qt's offscreen platform needs no display.
      MEnvironment["QT_QPA_PLATFORM"] = "offscreen";
    }

    // Starts Program with the given arguments and this test's environment; returns its exit
    // code.
    int Run(const std::string& Program, const std::vector<std::string>& Arguments = {})
    {
      std::vector<std::string> Strings;
      for (char** Variable = environ; *Variable != nullptr; ++Variable)
      {
        const std::string Entry = *Variable;
        // Inherited variables that the test sets itself are left out. With the same name twice, it
        // would be open which value the child sees.
        if (MEnvironment.count(Entry.substr(0, Entry.find('='))) == 0)
          Strings.push_back(Entry);
      }
      for (const auto& Variable : MEnvironment)
        Strings.push_back(Variable.first + "=" + Variable.second);
      std::vector<char*> Environment;
      // The pointers lead into Strings, which must not grow from here on, as that could move the
      // characters. The same holds for ArgumentStrings below.
      for (std::string& Entry : Strings)
        Environment.push_back(&Entry[0]);
      // The null pointer marks the end of the list for posix_spawn, which is given no length.
      Environment.push_back(nullptr);
      std::vector<std::string> ArgumentStrings = {Program};
      ArgumentStrings.insert(ArgumentStrings.end(), Arguments.begin(), Arguments.end());
      std::vector<char*> Argv;
      for (std::string& Argument : ArgumentStrings)
        Argv.push_back(&Argument[0]);
      Argv.push_back(nullptr);
      pid_t Process = 0;
      // The path is used as given, without a search through PATH. A result other than 0 means that
      // no child exists to wait for.
      if (posix_spawn(&Process, Program.c_str(), nullptr, nullptr, Argv.data(), Environment.data()) != 0)
      {
        ADD_FAILURE() << "cannot start " << Program;
        return -1;
      }
      return WaitForChild(Process).ExitCode;
    }

    std::vector<TRecord> Log() const
    {
      std::vector<TRecord> Records;
      // No log file means that no box was shown and no address opened, which tests check as an
      // empty list.
      if (!std::filesystem::exists(MFolder.PathOf("ui.log")))
        return Records;
      const std::string Text = Testing::ReadWholeFile(MFolder.PathOf("ui.log"));
      std::string::size_type Start = 0;
      // A record is a line and its fields are split at tabs. Unescaping comes after the split, or
      // a line break or tab inside a text would be taken for a separator.
      for (std::string::size_type End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
      {
        TRecord Record;
        const std::string Line = Text.substr(Start, End - Start);
        std::string::size_type FieldStart = 0;
        for (std::string::size_type Tab; (Tab = Line.find('\t', FieldStart)) != std::string::npos; FieldStart = Tab + 1)
          Record.push_back(Unescape(Line.substr(FieldStart, Tab - FieldStart)));
        // What follows the last tab is a field too, even when empty, so two tabs give three
        // fields.
        Record.push_back(Unescape(Line.substr(FieldStart)));
        Records.push_back(Record);
      }
      // Start stands after the last line break, so it equals the size only if the last record was
      // written to its end.
      EXPECT_EQ(Start, Text.size()) << "the log ends inside a record";
      return Records;
    }

    std::string ParamsPath() const
    {
      return MFolder.PathOf("data/Vorlain/Bugwisp/Bugwisp.msg");
    }

    std::string PagePath() const
    {
      return MFolder.PathOf("data/Vorlain/Bugwisp/Bugwisp.html");
    }

    // The default is the version the reader accepts; another one leads to its error message.
    void WriteParams(const std::string& Version = "1.03")
    {
      std::filesystem::create_directories(MFolder.PathOf("data/Vorlain/Bugwisp"));
      Testing::WriteWholeFile(ParamsPath(), "<?xml version='1.0' encoding='UTF-8'?>\r\n<Bugwisp Version=\"" + Version +
                                              "\">\r\n  <ErrInfo ProgramName=\"Tool\">\r\n    <Message>\r\n      "
                                              "<![CDATA[Error: x\r\n]]>\r\n    </Message>\r\n  </ErrInfo>\r\n"
                                              "</Bugwisp>\r\n");
    }

    // The box records of the log, and the error text expected in the internal-error box.
    static TRecord InternalErrorBox(const std::string& Lines)
    {
      // Field 4 holds the box's text: the fixed opening, then Lines. Tests that know only the
      // start of the text compare this field as a prefix.
      return TRecord{"box", "error", "ok", "Internal program error in Bugwisp.exe!",
                     "There was an internal error in the program and the program has to be shut down.\n"
                     "Please report this error to the software vendor.\n\n" +
                       Lines,
                     "ok"};
    }

    Testing::TScratchFolder MFolder;
    std::map<std::string, std::string> MEnvironment;
  };

  std::string Between(const std::string& Text, const std::string& Before, const std::string& After)
  {
    const std::string::size_type Start = Text.find(Before);
    // A marker text is returned and not an empty string, so that a check for an empty value cannot
    // pass just because the field is absent.
    if (Start == std::string::npos)
      return "<" + Before + " not found>";
    const std::string::size_type End = Text.find(After, Start + Before.size());
    // If After is missing, the count is larger than what is left and substr gives the rest of the
    // text.
    return Text.substr(Start + Before.size(), End - Start - Before.size());
  }

  std::string ProgramFolder()
  {
    return std::filesystem::path(BUGWISP_PROGRAM).parent_path().string() + "/";
  }
}

TEST_F(ReporterProcess, WithoutAParameterFileEndsAtOnceWithExitCodeOne)
{
  EXPECT_EQ(1, Run(BUGWISP_PROGRAM));
  EXPECT_TRUE(Log().empty());
  // This test made no such folder, so the program created it before it found the parameter file
  // missing.
  EXPECT_TRUE(std::filesystem::is_directory(MFolder.PathOf("data/Vorlain/Bugwisp")));
  EXPECT_FALSE(std::filesystem::exists(PagePath()));
}

TEST_F(ReporterProcess, AWrongVersionEndsInTheBoxWithTheReadersMessage)
{
  WriteParams("1.04");
  EXPECT_EQ(3, Run(BUGWISP_PROGRAM));
  const std::vector<TRecord> Records = Log();
  ASSERT_EQ(1u, Records.size());
  const TRecord Expected = InternalErrorBox("Error: Wrong version (1.04), \"1.03\" expected.\n"
                                            "Exception name: Bugwisp::EParseError\n"
                                            "Thrown from function: ParseError\n"
                                            "Thrown from file: Include/Cpp/BugwispParams/ParamsReader.cpp\n");
  // Must hold before the fields are indexed below.
  ASSERT_EQ(6u, Records[0].size());
  EXPECT_EQ(TRecord(Expected.begin(), Expected.begin() + 4), TRecord(Records[0].begin(), Records[0].begin() + 4));
  // Compared as a prefix, because the line number and compile time that follow change with the
  // build.
  EXPECT_EQ(0u, Records[0][4].find(Expected[4])) << Records[0][4];
  EXPECT_EQ(Expected[5], Records[0][5]);
  EXPECT_FALSE(std::filesystem::exists(PagePath()));
}

// A fatal error of the tool, reported through the library, ends in the reporter's window;
// Enter writes the page from what the reporter read and hands it to the browser.
TEST_F(ReporterProcess, TheToolsFatalErrorEndsInTheReportPage)
{
  MEnvironment["VORLAIN_TEST_UI_KEYS"] = "Return";
  // The 3 is the tool's own exit code. Run waits for that one process id, so the reporter is left
  // for the next call to collect.
  EXPECT_EQ(3, Run(FAILING_TOOL_PROGRAM));
  const TEnded Reporter = WaitForChild(-1);
  EXPECT_EQ(0, Reporter.ExitCode);

  EXPECT_EQ(std::vector<TRecord>{TRecord({"url", "file://" + PagePath()})}, Log());
  ASSERT_TRUE(std::filesystem::exists(PagePath()));
  const std::string Page = Testing::ReadWholeFile(PagePath());

  // What the tool wrote, read back by the test's own reader, with the reporter's memory status
  // and the program's English texts, gives the page byte for byte.
  Bugwisp::TParams Read = Bugwisp::ReadParams(FileUtils::TFileName(ParamsPath()));
  // The memory status is measured while the reporter runs and is not in the parameter file, so it
  // is taken from the page. Its start is checked separately below.
  Read.SetMemStatusAfter(TUnicode(Between(Page, "name=\"MemStatusAfter\" value=\"", "\"")));
  Bugwisp::TEXTS English;
  English.Open((ProgramFolder() + "Bugwispeng.btx").c_str());
  const auto Text = [&English](int Index) { return Bugwisp::ExpandNewLines(English.Get(Index, 0)); };
  EXPECT_EQ(Bugwisp::MakeReportPage(Read, Text), Page);

  // And what it says, checked on its own.
  EXPECT_EQ(0u, Between(Page, "name=\"MemStatusAfter\" value=\"", "\"").find("Total Physical="));
  EXPECT_EQ("Error report for Vorlain Translation Tool v1.04 &lt;test&gt; &amp; &quot;road&quot;",
            Between(Page, "<title>", "</title>"));
  EXPECT_EQ("https://bugs.example.org/BugReporting/SendEMail.cfm", Between(Page, "<form action=\"", "\""));
  // The string is split after 9C because the "b" and "e" that follow are hex digits and would be
  // read as part of the escape. The expected text stops before the line number, which is not
  // fixed.
  EXPECT_EQ("Error: The file &quot;\xC3\x9C" "bersetzung.vtrf&quot; &lt;could not&gt; be read &amp; so on.\r\n"
            "Exception name: FileUtils::EFileUtilsError\r\n"
            "Thrown from function: InvalidOp\r\n"
            "Thrown from file: Include/Cpp/FileUtils/FileUtils.cpp\r\n",
            Between(Page, "name=\"Message\" value=\"", "Thrown from line: "));
  EXPECT_NE(std::string::npos, Between(Page, "name=\"Trace\" value=\"", "\" />").find("main(Tests/Bugwisp/Process/"));
  EXPECT_EQ("", Between(Page, "name=\"Language\" value=\"", "\""));
  EXPECT_EQ("Thank you for sending the error report.", Between(Page, "name=\"SubmitFinishedMsg\" value=\"", "\""));
}

TEST_F(ReporterProcess, EscapeClosesWithoutAPage)
{
  WriteParams();
  MEnvironment["VORLAIN_TEST_UI_KEYS"] = "Esc";
  EXPECT_EQ(0, Run(BUGWISP_PROGRAM));
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(std::filesystem::exists(PagePath()));
}

TEST_F(ReporterProcess, APageThatCannotBeWrittenIsNeitherWrittenNorOpened)
{
  WriteParams();
  // The page's path is taken by a directory with an entry in it, which plain removal refuses,
  // while it would take an empty one.
  std::filesystem::create_directories(PagePath() + "/old");
  MEnvironment["VORLAIN_TEST_UI_KEYS"] = "Return";
  EXPECT_EQ(3, Run(BUGWISP_PROGRAM));
  const std::vector<TRecord> Records = Log();
  // The box is the one record, so no address was opened.
  ASSERT_EQ(1u, Records.size());
  ASSERT_EQ(6u, Records[0].size());
  EXPECT_EQ(0u, Records[0][4].find(InternalErrorBox("Error: The report page \"" + PagePath() +
                                                    "\" of an earlier report could not be removed.\n"
                                                    "Exception name: Bugwisp::EReportPageError\n")[4]))
    << Records[0][4];
  EXPECT_TRUE(std::filesystem::is_directory(PagePath() + "/old"));
}

// A copy of the program in a folder without language files; found by its own path.
TEST_F(ReporterProcess, WithoutLanguageFilesEndsInTheBoxNamingTheEnglishFile)
{
  // With a good parameter file in place, the missing language files are all that can stop the
  // program.
  WriteParams();
  const std::string Copy = MFolder.PathOf("program/Bugwisp");
  std::filesystem::create_directory(MFolder.PathOf("program"));
  // Just the executable is copied, so the program finds no language file beside it.
  std::filesystem::copy_file(BUGWISP_PROGRAM, Copy);
  EXPECT_EQ(3, Run(Copy));
  EXPECT_EQ(std::vector<TRecord>{InternalErrorBox("Error: Could not find the language file \"" +
                                                  MFolder.PathOf("program/Bugwispeng.btx") + "\".\n")},
            Log());
}
