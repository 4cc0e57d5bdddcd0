// The failing disk of the process tests (Tests/Support/FailingDisk) behind a program built like
// the tool: the chosen calls fail with the chosen error on a matching file while the trigger
// exists, counted afresh for each new trigger, or let another program act at the chosen call;
// nothing else fails.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "Support/ScratchFolder.h"

namespace
{
  typedef std::vector<std::pair<std::string, std::string>> TSettings;

  const std::string MATCHING_FILE = "tmp/Temp#1.~TRPRJ";
  const std::string OTHER_FILE = "files/Demo.vtrf";
  const std::string IO_ERROR = std::strerror(EIO);

  struct TCheckRun
  {
    std::string Told;
    std::string Errors;
  };

  // Runs the check program with the failing disk on the file File of Scratch, the trigger made
  // first when Triggered, the disk's settings VORLAIN_FAILING_DISK_<name> (the trigger and the
  // match aside) and the check's steps: what it told on its standard output and its error
  // output. A run that does not end with exit code 0 fails the test.
  TCheckRun RunCheck(const Testing::TScratchFolder& Scratch, const TSettings& Settings, bool Triggered,
                     const std::string& File, const std::vector<std::string>& Steps)
  {
    EXPECT_EQ(0, mkdir(Scratch.PathOf("tmp").c_str(), 0755));
    EXPECT_EQ(0, mkdir(Scratch.PathOf("files").c_str(), 0755));
    if (Triggered)
      Testing::WriteWholeFile(Scratch.PathOf("trigger"), "");
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("LD_PRELOAD", VORLAIN_FAILING_DISK_PRELOAD);
    Environment.insert("VORLAIN_FAILING_DISK_TRIGGER", QString::fromStdString(Scratch.PathOf("trigger")));
    Environment.insert("VORLAIN_FAILING_DISK_MATCH", QString::fromStdString(Scratch.PathOf("tmp/Temp#")));
    for (const auto& Setting : Settings)
      Environment.insert(QString::fromStdString("VORLAIN_FAILING_DISK_" + Setting.first),
                         QString::fromStdString(Setting.second));
    QStringList Arguments = {QString::fromStdString(Scratch.PathOf(File))};
    for (const std::string& Step : Steps)
      Arguments << QString::fromStdString(Step);
    QProcess Process;
    Process.setProcessEnvironment(Environment);
    Process.start(VORLAIN_FAILING_DISK_CHECK, Arguments);
    EXPECT_TRUE(Process.waitForFinished(60000));
    const TCheckRun Run = {Process.readAllStandardOutput().toStdString(),
                           Process.readAllStandardError().toStdString()};
    EXPECT_EQ(0, Process.exitCode()) << Run.Errors;
    return Run;
  }

  std::string Lines(const std::vector<std::string>& Lines)
  {
    std::string Text;
    for (const std::string& Line : Lines)
      Text += Line + "\n";
    return Text;
  }

  struct TDiskCase
  {
    const char* Name;
    const char* Calls;
    // The error number chosen; null for the default.
    const char* ErrorCode;
    bool Triggered;
    const std::string& File;
    // What the reads and the writes of the check program tell.
    const char* Reads;
    const char* Writes;
  };

  const TDiskCase DISK_CASES[] = {
    {"writes of a matching file", "write", nullptr, true, MATCHING_FILE, "ok", "Input/output error"},
    {"reads of a matching file", "read", nullptr, true, MATCHING_FILE, "Input/output error", "ok"},
    {"both with the error chosen", "both", "28", true, MATCHING_FILE, "No space left on device",
     "No space left on device"},
    {"both as a list", "write,read", nullptr, true, MATCHING_FILE, "Input/output error", "Input/output error"},
    {"the status of files only", "status", nullptr, true, MATCHING_FILE, "ok", "ok"},
    {"no trigger", "both", nullptr, false, MATCHING_FILE, "ok", "ok"},
    {"a file that does not match", "both", nullptr, true, OTHER_FILE, "ok", "ok"},
  };

  TEST(FailingDiskTest, FailsTheChosenCallsOnMatchingFilesWhileTheTriggerExists)
  {
    for (const TDiskCase& Case : DISK_CASES)
    {
      SCOPED_TRACE(Case.Name);
      Testing::TScratchFolder Scratch;
      TSettings Settings = {{"CALLS", Case.Calls}};
      if (Case.ErrorCode != nullptr)
        Settings.emplace_back("ERRNO", Case.ErrorCode);
      std::vector<std::string> Expected;
      for (const char* Write : {"write", "pwrite", "pwrite64", "fsync", "fdatasync"})
        Expected.push_back(std::string(Write) + " " + Case.Writes);
      for (const char* Read : {"read", "pread", "pread64"})
        Expected.push_back(std::string(Read) + " " + Case.Reads);
      EXPECT_EQ(Lines(Expected), RunCheck(Scratch, Settings, Case.Triggered, Case.File, {}).Told);
    }
  }

  const std::vector<std::string> STATUS_CALLS = {"stat",  "stat64",  "lstat",   "lstat64",
                                                 "fstat", "fstat64", "fstatat", "fstatat64"};

  // Each status call followed by Outcome.
  std::vector<std::string> StatusLines(const std::string& Outcome)
  {
    std::vector<std::string> Told;
    for (const std::string& Call : STATUS_CALLS)
      Told.push_back(Call + " " + Outcome);
    return Told;
  }

  std::vector<std::string> Joined(std::vector<std::string> First, const std::vector<std::string>& Second)
  {
    First.insert(First.end(), Second.begin(), Second.end());
    return First;
  }

  struct TStepCase
  {
    const char* Name;
    TSettings Settings;
    const std::string& File;
    // The steps of the check program, which starts with the trigger made.
    std::vector<std::string> Steps;
    std::vector<std::string> Told;
  };

  const TStepCase STEP_CASES[] = {
    {"a trigger made again counts afresh",
     {{"CALLS", "write"}, {"FROM", "2"}},
     MATCHING_FILE,
     {"write", "write", "trigger-off", "trigger-on", "write", "write"},
     {"write ok", "write " + IO_ERROR, "write ok", "write " + IO_ERROR}},
    {"a trigger made again after a call without it counts afresh",
     {{"CALLS", "write"}, {"FROM", "2"}},
     MATCHING_FILE,
     {"write", "write", "trigger-off", "write", "trigger-on", "write", "write"},
     {"write ok", "write " + IO_ERROR, "write ok", "write ok", "write " + IO_ERROR}},
    // The name alone does not hold the match: fstatat matches the path of its folder and the name.
    {"status calls of a matching file",
     {{"CALLS", "status"}},
     MATCHING_FILE,
     Joined(STATUS_CALLS, {"read", "write", "fsync"}),
     Joined(StatusLines(IO_ERROR), {"read ok", "write ok", "fsync ok"})},
    {"status calls of a file that does not match", {{"CALLS", "status"}}, OTHER_FILE, STATUS_CALLS, StatusLines("ok")},
    {"status with the error chosen and reads",
     {{"CALLS", "read,status"}, {"ERRNO", "13"}},
     MATCHING_FILE,
     {"lstat", "read", "write", "fstatat"},
     {"lstat Permission denied", "read Permission denied", "write ok", "fstatat Permission denied"}},
    {"reads and writes leave the status alone",
     {{"CALLS", "read,write"}},
     MATCHING_FILE,
     Joined(STATUS_CALLS, {"read", "write"}),
     Joined(StatusLines("ok"), {"read " + IO_ERROR, "write " + IO_ERROR})},
    {"access tests of a matching file",
     {{"CALLS", "access"}},
     MATCHING_FILE,
     {"access", "faccessat", "euidaccess", "eaccess", "stat", "read"},
     {"access " + IO_ERROR, "faccessat " + IO_ERROR, "euidaccess " + IO_ERROR, "eaccess " + IO_ERROR, "stat ok",
      "read ok"}},
    {"access tests of a file that does not match",
     {{"CALLS", "access"}},
     OTHER_FILE,
     {"access", "faccessat"},
     {"access ok", "faccessat ok"}},
    {"status calls leave the access tests alone",
     {{"CALLS", "status"}},
     MATCHING_FILE,
     {"access", "faccessat", "lstat"},
     {"access ok", "faccessat ok", "lstat " + IO_ERROR}},
    {"lstat fails twice from the second call",
     {{"CALLS", "status"}, {"FROM", "2"}, {"COUNT", "2"}},
     MATCHING_FILE,
     {"lstat", "lstat", "lstat", "lstat", "lstat"},
     {"lstat ok", "lstat " + IO_ERROR, "lstat " + IO_ERROR, "lstat ok", "lstat ok"}},
    {"a count for each trigger",
     {{"CALLS", "write"}, {"COUNT", "1"}},
     MATCHING_FILE,
     {"write", "write", "trigger-off", "trigger-on", "write", "write"},
     {"write " + IO_ERROR, "write ok", "write " + IO_ERROR, "write ok"}},
  };

  TEST(FailingDiskTest, CountsTheCallsOfEachTriggerAndFailsTheChosenOnes)
  {
    for (const TStepCase& Case : STEP_CASES)
    {
      SCOPED_TRACE(Case.Name);
      Testing::TScratchFolder Scratch;
      EXPECT_EQ(Lines(Case.Told), RunCheck(Scratch, Case.Settings, true, Case.File, Case.Steps).Told);
    }
  }

  struct TActionCase
  {
    const char* Name;
    const char* Calls;
    const char* From;
    // The shell command; "FILE" stands for the quoted path of the check's file.
    const char* Action;
    std::vector<std::string> Steps;
    std::vector<std::string> Told;
    // The check's file afterwards; null when it is moved away.
    const char* Content;
  };

  // The check program appends the digits 1, 2, 3 ... with its writes; the action appends "A".
  const TActionCase ACTION_CASES[] = {
    {"at the third write of each trigger",
     "write",
     "3",
     "printf A >> FILE",
     {"write", "write", "write", "write", "trigger-off", "trigger-on", "write", "write", "write"},
     {"write ok", "write ok", "write ok", "write ok", "write ok", "write ok", "write ok"},
     "12A3456A7"},
    // Its own writes to the matching file neither fail nor count nor act again.
    {"at the first call, writing the same file",
     "write",
     nullptr,
     "printf A >> FILE",
     {"write", "write"},
     {"write ok", "write ok"},
     "A12"},
    // The call that acts goes through to the system after the action: the file is gone by then.
    {"moving the file away before a status call",
     "status",
     "2",
     "mv FILE FILE.moved",
     {"lstat", "lstat", "fstat", "stat"},
     {"lstat ok", "lstat " + std::string(std::strerror(ENOENT)), "fstat ok", "stat " + std::string(std::strerror(ENOENT))},
     nullptr},
  };

  TEST(FailingDiskTest, AnActionRunsOnceAtTheChosenCallOfEachTriggerAndTheCallGoesThrough)
  {
    for (const TActionCase& Case : ACTION_CASES)
    {
      SCOPED_TRACE(Case.Name);
      Testing::TScratchFolder Scratch;
      const std::string File = Scratch.PathOf(MATCHING_FILE);
      std::string Action = Case.Action;
      const std::string Quoted = "'" + File + "'";
      for (std::size_t At = Action.find("FILE"); At != std::string::npos; At = Action.find("FILE", At + Quoted.size()))
        Action.replace(At, 4, Quoted);
      TSettings Settings = {{"CALLS", Case.Calls}, {"ACTION", Action}};
      if (Case.From != nullptr)
        Settings.emplace_back("FROM", Case.From);
      const TCheckRun Run = RunCheck(Scratch, Settings, true, MATCHING_FILE, Case.Steps);
      EXPECT_EQ(Lines(Case.Told), Run.Told);
      EXPECT_EQ("", Run.Errors);
      if (Case.Content != nullptr)
        EXPECT_EQ(Case.Content, Testing::ReadWholeFile(File));
      else
        EXPECT_EQ(Testing::FilesIn(Scratch.PathOf("tmp")), std::set<std::string>{"Temp#1.~TRPRJ.moved"});
    }
  }

  // The log names each call counted for the current trigger, with its number in that trigger's
  // count; calls that are not chosen, or made while no trigger exists, are not counted.
  TEST(FailingDiskTest, TheLogNamesEachCountedCall)
  {
    Testing::TScratchFolder Scratch;
    const std::string File = Scratch.PathOf(MATCHING_FILE);
    const std::string Log = Scratch.PathOf("log");
    const TCheckRun Run = RunCheck(Scratch, {{"CALLS", "status,write"}, {"LOG", Log}, {"FROM", "100"}}, true,
                                   MATCHING_FILE, {"lstat", "read", "write", "trigger-off", "write", "trigger-on", "fstat"});
    EXPECT_EQ(Lines({"lstat ok", "read ok", "write ok", "write ok", "fstat ok"}), Run.Told);
    EXPECT_EQ(Lines({"1 status " + File, "2 write " + File, "1 status " + File}), Testing::ReadWholeFile(Log));
  }
}
