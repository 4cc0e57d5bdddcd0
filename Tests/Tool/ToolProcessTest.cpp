// The built program as a user's desktop runs it: its exit codes, the box for a work area that
// is too small, and the error report that a fatal error leaves behind.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "Support/FileAccess.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/Orphans.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/ToolCore/SavedCaption.h"

using Testing::ModeOf;
using Testing::SavedCaption;

namespace
{
  struct TRun
  {
    int ExitCode;
    std::string Errors;
  };

  bool FileExists(const std::string& Path)
  {
    struct stat Status;
    return stat(Path.c_str(), &Status) == 0;
  }

  std::string ReadIfPresent(const std::string& Path)
  {
    return FileExists(Path) ? Testing::ReadWholeFile(Path) : std::string();
  }

  // The boxes among the records of a UI log.
  int BoxCount(const std::string& Log)
  {
    const std::string Lines = "\n" + Log;
    int Count = 0;
    for (std::string::size_type At = Lines.find("\nbox\t"); At != std::string::npos; At = Lines.find("\nbox\t", At + 1))
      ++Count;
    return Count;
  }

  class ToolProcessTest : public ::testing::Test
  {
  protected:
    ToolProcessTest()
    {
      mkdir(ProgramFolder.c_str(), 0755);
      mkdir(PathFolder.c_str(), 0755);
      // The runtime folder as a login session makes it: the user's alone.
      mkdir(Scratch.PathOf("runtime").c_str(), 0700);
      Testing::AdoptOrphans();
    }

    // The probe, copied into a folder of its own so that the reporter beside it is ours.
    std::string InstallProbe(bool WithReporter)
    {
      const std::string Probe = ProgramFolder + "/VorlainTranslationTool";
      EXPECT_TRUE(QFile::copy(VORLAIN_TOOL_PROBE, QString::fromStdString(Probe)));
      chmod(Probe.c_str(), 0755);
      if (WithReporter)
        WriteFakeReporter(ProgramFolder + "/Bugwisp", "beside");
      return Probe;
    }

    // A reporter that only notes that it was started, and by which way.
    void WriteFakeReporter(const std::string& Path, const std::string& Which)
    {
      Testing::WriteWholeFile(Path, "#!/bin/sh\necho " + Which + " >> \"" + ReporterLog + "\"\n");
      chmod(Path.c_str(), 0755);
    }

    // The offscreen platform with one screen of this size; no size keeps its default screen.
    std::string ScreenPlatform(int Width, int Height)
    {
      if (Width == 0)
        return "offscreen";
      const std::string Config = Scratch.PathOf("screen.json");
      Testing::WriteWholeFile(Config, "{\"screens\":[{\"name\":\"s0\",\"x\":0,\"y\":0,\"width\":" + std::to_string(Width) +
                                        ",\"height\":" + std::to_string(Height) +
                                        ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}");
      return "offscreen:configfile=" + Config;
    }

    // Returns once the program and the reporter it started have ended, so that what the
    // reporter notes is complete, and no note means that it was not started.
    TRun Run(const std::string& Program, const std::string& Scenario, const QStringList& Arguments,
             const std::string& Platform = "offscreen")
    {
      QProcess Process;
      Process.setProcessEnvironment(Environment(Scenario, Platform));
      Process.start(QString::fromStdString(Program), Arguments);
      EXPECT_TRUE(Process.waitForFinished(60000)) << Program << " " << Scenario;
      EXPECT_EQ(QProcess::NormalExit, Process.exitStatus()) << Scenario;
      EXPECT_TRUE(Testing::WaitForOrphans()) << "the reporter did not end: " << Scenario;
      return {Process.exitCode(), Process.readAllStandardError().toStdString()};
    }

    QProcessEnvironment Environment(const std::string& Scenario, const std::string& Platform = "offscreen")
    {
      QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
      Environment.insert("QT_QPA_PLATFORM", QString::fromStdString(Platform));
      Environment.insert("XDG_DATA_HOME", QString::fromStdString(Scratch.PathOf("data")));
      Environment.insert("XDG_CONFIG_HOME", QString::fromStdString(Scratch.PathOf("config")));
      Environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(Scratch.PathOf("runtime")));
      Environment.insert("VORLAIN_SETTINGS", QString::fromStdString(Scratch.PathOf("settings.ini")));
      Environment.insert("VORLAIN_TEST_UI_LOG", QString::fromStdString(UiLog));
      Environment.insert("VORLAIN_PROBE", QString::fromStdString(Scenario));
      Environment.insert("PATH", QString::fromStdString(PathFolder) + ":" + Environment.value("PATH"));
      // Qt's own allocations that live until the process ends are no finding of these tests.
      Environment.insert("ASAN_OPTIONS", "detect_leaks=0");
      return Environment;
    }

    // The error-parameter file, with its CR LF line ends read as LF.
    std::string Report()
    {
      std::string Text = ReadIfPresent(Scratch.PathOf("data/Vorlain/Bugwisp/Bugwisp.msg"));
      Text.erase(std::remove(Text.begin(), Text.end(), '\r'), Text.end());
      return Text;
    }

    // The program as the unprivileged user 65534, in a desktop session of that user's, with one
    // edit and Save of the file User (the scenario edit-save): what the scenario told, and the
    // box log. Group, when given, is a supplementary group of the user's.
    std::pair<std::string, std::string> EditAndSaveAsNobody(const std::string& Probe, const std::string& User,
                                                            std::optional<gid_t> Group = std::nullopt)
    {
      EXPECT_EQ(0, chmod(Scratch.GetPath().c_str(), 0755));
      // The user's own folders, as a desktop session has them; the fixture made the runtime folder.
      for (const char* Name : {"data", "config", "tmp"})
        mkdir(Scratch.PathOf(Name).c_str(), 0700);
      for (const char* Name : {"data", "config", "runtime", "tmp"})
        EXPECT_EQ(0, chown(Scratch.PathOf(Name).c_str(), 65534, 65534));
      const std::string Output = Scratch.PathOf("tmp/out");
      const std::string Log = Scratch.PathOf("tmp/ui.log");
      std::remove(Output.c_str());
      std::remove(Log.c_str());
      QProcessEnvironment Settings = Environment("edit-save");
      Settings.insert("VORLAIN_SETTINGS", QString::fromStdString(Scratch.PathOf("config/settings.ini")));
      Settings.insert("VORLAIN_TEST_UI_LOG", QString::fromStdString(Log));
      Settings.insert("VORLAIN_PROBE_OUT", QString::fromStdString(Output));
      Settings.insert("TMP", QString::fromStdString(Scratch.PathOf("tmp")));
      QProcess Process;
      Process.setProcessEnvironment(Settings);
      const QString Groups = Group ? "--groups=" + QString::number(*Group) : QString("--clear-groups");
      Process.start("setpriv", {"--reuid=65534", "--regid=65534", Groups, QString::fromStdString(Probe), "/NS",
                                QString::fromStdString(User)});
      EXPECT_TRUE(Process.waitForFinished(60000));
      EXPECT_EQ(0, Process.exitCode()) << Process.readAllStandardError().toStdString();
      return {ReadIfPresent(Output), ReadIfPresent(Log)};
    }

    Testing::TScratchFolder Scratch;
    const std::string ProgramFolder = Scratch.PathOf("Program");
    const std::string PathFolder = Scratch.PathOf("OnPath");
    const std::string ReporterLog = Scratch.PathOf("reporter.log");
    const std::string UiLog = Scratch.PathOf("ui.log");
  };

  // The bytes of a small project with one form, its German caption not yet translated.
  std::string DemoBytes()
  {
    Testing::TProjectFileBuilder Builder;
    Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de"}, "Demo project"));
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>Main</Caption><ImageList IDRef=\"2\"/></Form>");
    return Builder.WithCheckSum().Build().GetBytes();
  }

  struct TSaveCase
  {
    const char* Name;
    // Puts a file of Bytes in Folder as the case needs it and gives the path the program opens.
    std::string (*Make)(const std::string& Folder, const std::string& Bytes);
    // What else the case asks of the files after the save.
    void (*Check)(const std::string& Folder, const std::string& Opened);
  };

  const TSaveCase SAVE_CASES[] = {
    {"name of 255 bytes",
     [](const std::string& Folder, const std::string& Bytes) {
       const std::string Path = Folder + std::string(250, 'n') + ".vtrf";
       Testing::WriteWholeFile(Path, Bytes);
       return Path;
     },
     [](const std::string&, const std::string&) {}},
    {"file of mode 0640 in another group of the user's",
     [](const std::string& Folder, const std::string& Bytes) {
       const std::string Path = Folder + "Private.vtrf";
       Testing::WriteWholeFile(Path, Bytes);
       EXPECT_EQ(0, chmod(Path.c_str(), 0640));
       if (const std::optional<gid_t> Group = Testing::OtherGroupOfProcess())
       {
         EXPECT_EQ(0, chown(Path.c_str(), static_cast<uid_t>(-1), *Group));
       }
       return Path;
     },
     [](const std::string&, const std::string& Opened) {
       struct stat Status;
       ASSERT_EQ(0, stat(Opened.c_str(), &Status));
       EXPECT_EQ(0640u, Status.st_mode & 07777);
       EXPECT_EQ(Testing::OtherGroupOfProcess().value_or(getegid()), Status.st_gid);
     }},
    {"file reached through a symbolic link",
     [](const std::string& Folder, const std::string& Bytes) {
       EXPECT_EQ(0, mkdir((Folder + "files").c_str(), 0755));
       EXPECT_EQ(0, mkdir((Folder + "real").c_str(), 0755));
       Testing::WriteWholeFile(Folder + "real/Real.vtrf", Bytes);
       EXPECT_EQ(0, symlink("../real/Real.vtrf", (Folder + "files/Link.vtrf").c_str()));
       return Folder + "files/Link.vtrf";
     },
     [](const std::string& Folder, const std::string& Opened) {
       char Content[64];
       const ssize_t Length = readlink(Opened.c_str(), Content, sizeof Content);
       ASSERT_GE(Length, 0) << "the link is no link any more";
       EXPECT_EQ("../real/Real.vtrf", std::string(Content, static_cast<std::size_t>(Length)));
       EXPECT_EQ(std::set<std::string>{"Link.vtrf"}, Testing::FilesIn(Folder + "files"));
       EXPECT_EQ(std::set<std::string>{"Real.vtrf"}, Testing::FilesIn(Folder + "real"));
       EXPECT_EQ("Haupt", SavedCaption(Folder + "real/Real.vtrf"));
     }},
  };

  TEST_F(ToolProcessTest, ANormalCloseEndsWithExitCode0)
  {
    const std::string Probe = InstallProbe(true);
    struct TCase
    {
      const char* Scenario;
      QStringList Arguments;
      int Width;
      int Height;
    };
    const TCase Cases[] = {
      {"close", {"/NS"}, 0, 0},
      {"exit", {"/ns"}, 0, 0},
      {"close", {}, 0, 0}, // with the splash window
      {"close", {"/NS"}, 550, 333},
    };
    for (const TCase& Case : Cases)
    {
      const TRun Result = Run(Probe, Case.Scenario, Case.Arguments, ScreenPlatform(Case.Width, Case.Height));
      EXPECT_EQ(0, Result.ExitCode) << Case.Scenario << " " << Case.Width << "\n" << Result.Errors;
    }
    EXPECT_EQ("", Report());
    EXPECT_EQ("", ReadIfPresent(ReporterLog));
  }

  TEST_F(ToolProcessTest, EachWindowShowsItsOwnCaptionWithoutTheProgramsTitleAppended)
  {
    const std::string Out = Scratch.PathOf("titles.txt");
    Testing::TScopedEnvironment Output("VORLAIN_PROBE_OUT", Out);
    const TRun Result = Run(VORLAIN_TOOL_PROBE, "titles", {"/NS"});
    EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
    EXPECT_EQ("Vorlain Translation Tool v1.04\nSearch\nno display name\n", ReadIfPresent(Out));
  }

  TEST_F(ToolProcessTest, OnlyTheSplashKeepsTheMainWindowDisabled)
  {
    const std::string Probe = InstallProbe(true);
    EXPECT_EQ(0, Run(Probe, "close-if-enabled", {"/NS"}).ExitCode);
    EXPECT_EQ(4, Run(Probe, "close-if-enabled", {}).ExitCode);
  }

  TEST_F(ToolProcessTest, AWorkAreaBelow550By333EndsWithTheBoxAndExitCode1)
  {
    const std::string Box = "box\terror\tok\tCould not start Vorlain Translation Tool\tThe minimum desktop area is to "
                            "small for running Vorlain Translation Tool.\\nMinimum size is 550 by 333 pixels.\\nTry "
                            "increasing your screen resolution.\tok\n";
    for (const std::pair<int, int>& Size : {std::make_pair(549, 1000), std::make_pair(1000, 332)})
    {
      std::remove(UiLog.c_str());
      const TRun Result = Run(VORLAIN_TOOL_PROGRAM, "", {"/NS"}, ScreenPlatform(Size.first, Size.second));
      EXPECT_EQ(1, Result.ExitCode) << Size.first << "x" << Size.second << "\n" << Result.Errors;
      EXPECT_EQ(Box, ReadIfPresent(UiLog));
    }
  }

  TEST_F(ToolProcessTest, EveryFatalRoadReportsOnceAndEndsWithExitCode3)
  {
    const std::string Probe = InstallProbe(true);
    struct TCase
    {
      const char* Scenario;
      const char* Message;
      const char* TraceEntry;
    };
    const TCase Cases[] = {
      {"assert", "Assertion failed: file Tests/Tool/Probe/ToolProbe.cpp, line ", "_assert("},
      {"invariant",
       "Invariant test failed: Name.empty()\nProbe message.\nFunction=Probe::RunScenario in file "
       "Tests/Tool/Probe/ToolProbe.cpp at line ",
       "InvariantTest("},
      {"terminate", "Error: A filename cannot contain a NUL character.", "ExceptionViolation("},
      {"event", "Error: Probe event failure.\nException name: std::runtime_error\n",
       "TMainForm::ApplicationEventsException("},
      {"start-failure", "Exception name: FileUtils::EInvalidFileName\nThrown from function: TFileNameImpl::InvalidOp",
       "WinMain("},
      // A second hook while the process ends after the first report changes nothing.
      {"nested", "Assertion failed: file Tests/Tool/Probe/ToolProbe.cpp, line ", "_assert("},
    };
    for (const TCase& Case : Cases)
    {
      std::remove(ReporterLog.c_str());
      std::remove(Scratch.PathOf("data/Vorlain/Bugwisp/Bugwisp.msg").c_str());
      const TRun Result = Run(Probe, Case.Scenario, {"/NS"});
      EXPECT_EQ(3, Result.ExitCode) << Case.Scenario << "\n" << Result.Errors;
      const std::string Report_ = Report();
      EXPECT_NE(std::string::npos, Report_.find(Case.Message)) << Case.Scenario << "\n" << Report_;
      EXPECT_NE(std::string::npos, Report_.find(Case.TraceEntry)) << Case.Scenario << "\n" << Report_;
      EXPECT_NE(std::string::npos, Report_.find("ProgramName=\"Vorlain Translation Tool v1.04\"")) << Case.Scenario;
      EXPECT_EQ(std::string::npos, Report_.find("Second error.")) << Case.Scenario;
      EXPECT_EQ("beside\n", ReadIfPresent(ReporterLog)) << Case.Scenario;
    }
  }

  // With a project open, every fatal road still reports once and ends with exit code 3, and it
  // deletes the working copy, which would otherwise stay in the temporary folder for good; the
  // user's file stays as it was.
  TEST_F(ToolProcessTest, AFatalEndDeletesTheWorkingCopyOfTheOpenProject)
  {
    const std::string Probe = InstallProbe(true);
    const std::string Bytes = DemoBytes();
    ASSERT_EQ(0, mkdir(Scratch.PathOf("files").c_str(), 0755));
    const std::string User = Scratch.PathOf("files/Demo.vtrf");
    Testing::WriteWholeFile(User, Bytes);
    const std::string Temp = Scratch.PathOf("temp");
    ASSERT_EQ(0, mkdir(Temp.c_str(), 0700));
    const std::string Noted = Scratch.PathOf("working copy");
    Testing::TScopedEnvironment TempFolder("TMP", Temp);
    Testing::TScopedEnvironment Note("VORLAIN_PROBE_WORKING_COPY", Noted);
    // The terminate handler, both hooks, the application's exception handler, and a second
    // hook while the process ends after the first report.
    for (const char* Scenario : {"terminate", "assert", "invariant", "event", "nested"})
    {
      SCOPED_TRACE(Scenario);
      std::remove(ReporterLog.c_str());
      std::remove(Scratch.PathOf("data/Vorlain/Bugwisp/Bugwisp.msg").c_str());
      std::remove(Noted.c_str());
      const TRun Result = Run(Probe, Scenario, {"/NS", QString::fromStdString(User)});
      EXPECT_EQ(3, Result.ExitCode) << Result.Errors;
      EXPECT_EQ(Temp + "/Temp#1.~TRPRJ", ReadIfPresent(Noted));
      for (const std::string& Name : Testing::FilesIn(Temp))
        EXPECT_EQ(std::string::npos, Name.find(".~TRPRJ")) << Name;
      EXPECT_NE(std::string::npos, Report().find("ProgramName=\"Vorlain Translation Tool v1.04\"")) << Report();
      EXPECT_EQ("beside\n", ReadIfPresent(ReporterLog));
      EXPECT_EQ(Bytes, Testing::ReadWholeFile(User));
      EXPECT_EQ(std::set<std::string>{"Demo.vtrf"}, Testing::FilesIn(Scratch.PathOf("files")));
    }
  }

  // A settings file that cannot be written is told once per run, however often the tool writes.
  TEST_F(ToolProcessTest, SettingsThatCannotBeStoredAreToldOnce)
  {
    const std::string Probe = InstallProbe(true);
    ASSERT_EQ(0, mkdir(Scratch.PathOf("settings.ini").c_str(), 0755));
    const TRun Result = Run(Probe, "close", {"/NS"});
    EXPECT_EQ(0, Result.ExitCode) << Result.Errors;
    const std::string Log = ReadIfPresent(UiLog);
    const std::string Box = "box\twarning\tok\tSettings not stored\tYour settings could not be stored";
    const std::string::size_type First = Log.find(Box);
    EXPECT_NE(std::string::npos, First) << Log;
    EXPECT_EQ(std::string::npos, Log.find(Box, First + 1)) << Log;
  }

  // With no place for the report, the error still reaches the screen before the exit, in one
  // box: the reporter is not started, so a report that an earlier error left behind is not
  // shown as this one.
  TEST_F(ToolProcessTest, AFatalErrorWithoutAReportShowsTheErrorInOneBoxAndNoReporter)
  {
    const std::string Probe = InstallProbe(true);
    const std::string Box = "box\terror\tok\tFatal error\tThe program must end because of an error. No error report "
                            "could be written: Not a directory\\n\\nThe error was:\\nInvariant test failed: "
                            "Name.empty()\\nProbe message.\\nFunction=Probe::RunScenario";
    Testing::WriteWholeFile(Scratch.PathOf("data"), "no folder");
    const TRun Result = Run(Probe, "invariant", {"/NS"});
    EXPECT_EQ(3, Result.ExitCode) << Result.Errors;
    const std::string Log = ReadIfPresent(UiLog);
    EXPECT_NE(std::string::npos, Log.find(Box)) << Log;
    EXPECT_EQ(1, BoxCount(Log)) << Log;
    EXPECT_EQ("", ReadIfPresent(ReporterLog));
  }

  // The user may read the report folder but not write it, and an earlier error's report lies
  // there: it stays as it is and no reporter shows it.
  TEST_F(ToolProcessTest, AnEarlierReportIsNotShownWhenThisOneCannotBeWritten)
  {
    if (geteuid() != 0)
      GTEST_SKIP() << "only root can start the program as another user";
    const std::string Probe = InstallProbe(true);
    ASSERT_EQ(0, chmod(Scratch.GetPath().c_str(), 0755));
    ASSERT_EQ(0, mkdir(Scratch.PathOf("data").c_str(), 0755));
    ASSERT_EQ(0, mkdir(Scratch.PathOf("data/Vorlain").c_str(), 0755));
    ASSERT_EQ(0, mkdir(Scratch.PathOf("data/Vorlain/Bugwisp").c_str(), 0755));
    const std::string Earlier =
      "<Bugwisp Version=\"1.03\"><ErrInfo><Message>Earlier error</Message></ErrInfo></Bugwisp>";
    Testing::WriteWholeFile(Scratch.PathOf("data/Vorlain/Bugwisp/Bugwisp.msg"), Earlier);
    for (const char* Name : {"config", "tmp"})
    {
      ASSERT_EQ(0, mkdir(Scratch.PathOf(Name).c_str(), 0700));
      ASSERT_EQ(0, chown(Scratch.PathOf(Name).c_str(), 65534, 65534));
    }
    ASSERT_EQ(0, chown(Scratch.PathOf("runtime").c_str(), 65534, 65534));
    // Both notes are the user's to write, so a reporter that was started would leave its own.
    for (const std::string& Note : {UiLog, ReporterLog})
    {
      Testing::WriteWholeFile(Note, "");
      ASSERT_EQ(0, chmod(Note.c_str(), 0666));
    }
    QProcessEnvironment Settings = Environment("invariant");
    Settings.insert("VORLAIN_SETTINGS", QString::fromStdString(Scratch.PathOf("config/settings.ini")));
    Settings.insert("TMP", QString::fromStdString(Scratch.PathOf("tmp")));
    QProcess Process;
    Process.setProcessEnvironment(Settings);
    Process.start("setpriv",
                  {"--reuid=65534", "--regid=65534", "--clear-groups", QString::fromStdString(Probe), "/NS"});
    ASSERT_TRUE(Process.waitForFinished(60000));
    EXPECT_TRUE(Testing::WaitForOrphans());
    EXPECT_EQ(3, Process.exitCode()) << Process.readAllStandardError().toStdString();
    const std::string Log = ReadIfPresent(UiLog);
    EXPECT_NE(std::string::npos, Log.find("box\terror\tok\tFatal error\tThe program must end because of an error. No "
                                          "error report could be written: Permission denied\\n"))
      << Log;
    EXPECT_EQ(1, BoxCount(Log)) << Log;
    EXPECT_EQ("", ReadIfPresent(ReporterLog));
    EXPECT_EQ(Earlier, Testing::ReadWholeFile(Scratch.PathOf("data/Vorlain/Bugwisp/Bugwisp.msg")));
  }

  // A name that holds a byte which is no UTF-8 (a Latin-1 "é") opens from the command line,
  // keeps its bytes through the lock, the working copy and the save, and the caption shows the
  // byte as U+FFFD.
  TEST_F(ToolProcessTest, ANameThatIsNotUTF8OpensFromTheCommandLineAndSaves)
  {
    const std::string Probe = InstallProbe(true);
    const std::string Latin = Scratch.PathOf("lat\xE9in.vtrf");
    const std::string Before = DemoBytes();
    Testing::WriteWholeFile(Latin, Before);
    const std::string Output = Scratch.PathOf("out");
    QProcessEnvironment Settings = Environment("title-edit-save");
    Settings.insert("VORLAIN_PROBE_OUT", QString::fromStdString(Output));
    QProcess Process;
    Process.setProcessEnvironment(Settings);
    Process.setWorkingDirectory(QString::fromStdString(Scratch.GetPath()));
    // A QString argument cannot hold the byte; the shell passes it on as it is.
    Process.start("/bin/sh", {"-c", "exec \"$0\" /NS \"$(printf 'lat\\351in.vtrf')\"", QString::fromStdString(Probe)});
    ASSERT_TRUE(Process.waitForFinished(60000));
    EXPECT_TRUE(Testing::WaitForOrphans());
    EXPECT_EQ(0, Process.exitCode()) << Process.readAllStandardError().toStdString();
    EXPECT_EQ("Vorlain Translation Tool v1.04 - [lat\xEF\xBF\xBDin]\nsaved", ReadIfPresent(Output));
    EXPECT_EQ(0, BoxCount(ReadIfPresent(UiLog))) << ReadIfPresent(UiLog);
    EXPECT_NE(Before, Testing::ReadWholeFile(Latin));
    EXPECT_EQ("", Report());
  }

  TEST_F(ToolProcessTest, TheReporterIsOnlyLookedForBesideTheProgram)
  {
    // A reporter on the search path is never taken; without one beside the program the report
    // is still written and the exit code is still 3.
    const std::string Probe = InstallProbe(false);
    WriteFakeReporter(PathFolder + "/Bugwisp", "path");
    const TRun Result = Run(Probe, "invariant", {"/NS"});
    EXPECT_EQ(3, Result.ExitCode) << Result.Errors;
    EXPECT_NE(std::string::npos, Report().find("Probe message.")) << Report();
    EXPECT_EQ("", ReadIfPresent(ReporterLog));
  }

  // Instances that open one file at the same moment: exactly one opens it, every other one is
  // told that it is in use, and none ends fatally, round after round.
  TEST_F(ToolProcessTest, InstancesOpeningOneFileTogetherOpenItOnce)
  {
    const std::string Probe = InstallProbe(true);
    const std::string Shared = Scratch.PathOf("Shared.vtrf");
    Testing::TProjectFileBuilder Builder;
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>Main</Caption><ImageList IDRef=\"2\"/></Form>");
    Builder.WithCheckSum().Write(Shared);
    const std::string Go = Scratch.PathOf("go");
    const std::string Release = Scratch.PathOf("release");
    const int Instances = 3;
    for (int Round = 1; Round <= 8; ++Round)
    {
      SCOPED_TRACE("round " + std::to_string(Round));
      std::remove(Go.c_str());
      std::remove(Release.c_str());
      std::vector<std::unique_ptr<QProcess>> Processes;
      std::vector<std::string> Outputs;
      std::vector<std::string> Logs;
      for (int i = 0; i < Instances; ++i)
      {
        Outputs.push_back(Scratch.PathOf("out" + std::to_string(i)));
        Logs.push_back(Scratch.PathOf("ui" + std::to_string(i) + ".log"));
        std::remove(Outputs.back().c_str());
        std::remove((Outputs.back() + ".ready").c_str());
        std::remove(Logs.back().c_str());
        QProcessEnvironment Settings = Environment("open-together");
        Settings.insert("VORLAIN_TEST_UI_LOG", QString::fromStdString(Logs.back()));
        Settings.insert("VORLAIN_PROBE_OUT", QString::fromStdString(Outputs.back()));
        Settings.insert("VORLAIN_PROBE_FILE", QString::fromStdString(Shared));
        Settings.insert("VORLAIN_PROBE_GO", QString::fromStdString(Go));
        Settings.insert("VORLAIN_PROBE_RELEASE", QString::fromStdString(Release));
        Processes.push_back(std::make_unique<QProcess>());
        Processes.back()->setProcessEnvironment(Settings);
        Processes.back()->start(QString::fromStdString(Probe), {"/NS"});
      }
      // The instances are told to open once all are up, and the one that opened holds the file
      // until every one has told whether it opened it; one that ended tells nothing more.
      const auto WaitFor = [&](const std::string& Suffix) {
        for (int Wait = 0; Wait < 1200; ++Wait)
        {
          bool Waiting = false;
          // An instance that ended tells nothing more; waitForFinished answers true only once.
          for (int i = 0; i < Instances; ++i)
            Waiting = Waiting || (!FileExists(Outputs[i] + Suffix) && Processes[i]->state() != QProcess::NotRunning &&
                                  !Processes[i]->waitForFinished(0));
          if (!Waiting)
            return;
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "the instances did not all tell " << Suffix;
      };
      WaitFor(".ready");
      Testing::WriteWholeFile(Go, "");
      WaitFor("");
      Testing::WriteWholeFile(Release, "");
      int Opened = 0;
      for (int i = 0; i < Instances; ++i)
      {
        EXPECT_TRUE(Processes[i]->waitForFinished(60000));
        EXPECT_EQ(0, Processes[i]->exitCode()) << Processes[i]->readAllStandardError().toStdString();
        const std::string Output = ReadIfPresent(Outputs[i]);
        const std::string Log = ReadIfPresent(Logs[i]);
        if (Output == "open")
        {
          ++Opened;
          EXPECT_EQ(std::string::npos, Log.find("box\t")) << Log;
        }
        else
        {
          EXPECT_EQ("none", Output);
          EXPECT_NE(std::string::npos, Log.find("' cannot be opened because it is in use by another program.")) << Log;
        }
      }
      EXPECT_EQ(1, Opened);
    }
    EXPECT_EQ("", Report());
    EXPECT_EQ("", ReadIfPresent(ReporterLog));
  }

  struct TUnprivilegedCase
  {
    const char* Name;
    // The mode of the folder of the user's file, a root's file of mode 0666.
    mode_t FolderMode;
    const char* Reason;
  };

  // The unprivileged user may write the root's file, but not replace its name: in a folder
  // without write permission, and in a folder open to all with the sticky bit, where a name
  // that the save made beside the file would stay for good.
  const TUnprivilegedCase UNPRIVILEGED_CASES[] = {
    {"folder without write permission", 0755, "Permission denied"},
    {"sticky folder open to all", 01777, "Operation not permitted"},
  };

  // The real program as an unprivileged user saves a file that it may write but not replace:
  // a box names the file and the system's reason, the project stays open with its edit, the
  // file is untouched, nothing is left beside it and nothing is fatal.
  TEST_F(ToolProcessTest, SavingWhereTheUserMayNotReplaceTheFileIsToldNotFatal)
  {
    if (geteuid() != 0)
      GTEST_SKIP() << "only root can start the program as another user";
    const std::string Probe = InstallProbe(true);
    const std::string Bytes = DemoBytes();
    for (const TUnprivilegedCase& Case : UNPRIVILEGED_CASES)
    {
      SCOPED_TRACE(Case.Name);
      const std::string Folder = Scratch.PathOf(std::string("Shared ") + Case.Name);
      ASSERT_EQ(0, mkdir(Folder.c_str(), 0755));
      ASSERT_EQ(0, chmod(Folder.c_str(), Case.FolderMode));
      const std::string User = Folder + "/Demo.vtrf";
      Testing::WriteWholeFile(User, Bytes);
      ASSERT_EQ(0, chmod(User.c_str(), 0666));
      // Twice: a failed save leaves nothing that the next one would add to.
      for (int Round = 1; Round <= 2; ++Round)
      {
        const std::pair<std::string, std::string> Result = EditAndSaveAsNobody(Probe, User);
        EXPECT_EQ("modified", Result.first);
        EXPECT_NE(std::string::npos,
                  Result.second.find("box\terror\tok\tSave Translator's File\tWas not able to overwrite the file '" +
                                     User + "'.\\n" + Case.Reason + "\t"))
          << Result.second;
      }
      EXPECT_EQ(Bytes, Testing::ReadWholeFile(User));
      EXPECT_EQ(std::set<std::string>{"Demo.vtrf"}, Testing::FilesIn(Folder));
    }
    EXPECT_EQ("", Report());
    EXPECT_EQ("", ReadIfPresent(ReporterLog));
  }

  // A colleague's file in a folder of a group that both share, saved by the other member: the
  // saver may not give the file to the colleague, but keeps it in their group, and its mode.
  TEST_F(ToolProcessTest, AColleaguesFileInASharedGroupFolderKeepsItsGroup)
  {
    if (geteuid() != 0)
      GTEST_SKIP() << "only root can start the program as another user";
    const gid_t Shared = *Testing::OtherGroupOfProcess();
    ASSERT_NE(Shared, gid_t(65534));
    const std::string Probe = InstallProbe(true);
    const std::string Folder = Scratch.PathOf("Shared");
    ASSERT_EQ(0, mkdir(Folder.c_str(), 0775));
    ASSERT_EQ(0, chown(Folder.c_str(), 0, Shared));
    ASSERT_EQ(0, chmod(Folder.c_str(), 0775));
    const std::string User = Folder + "/Demo.vtrf";
    Testing::WriteWholeFile(User, DemoBytes());
    ASSERT_EQ(0, chown(User.c_str(), 65533, Shared));
    ASSERT_EQ(0, chmod(User.c_str(), 0664));

    const std::pair<std::string, std::string> Result = EditAndSaveAsNobody(Probe, User, Shared);

    EXPECT_EQ("saved", Result.first);
    EXPECT_EQ(std::string::npos, Result.second.find("box\t")) << Result.second;
    EXPECT_EQ("Haupt", SavedCaption(User));
    struct stat Status;
    ASSERT_EQ(0, stat(User.c_str(), &Status));
    EXPECT_EQ(65534u, Status.st_uid);
    EXPECT_EQ(Shared, Status.st_gid);
    EXPECT_EQ(0664u, Status.st_mode & 07777);
    EXPECT_EQ(std::set<std::string>{"Demo.vtrf"}, Testing::FilesIn(Folder));
  }

  // The saver's own file whose group is one the saver is not in (a group that took the file
  // over): the new file cannot keep that group and gets the saver's own, which gets no more
  // than others had, so that the old group's rights do not pass to the saver's group.
  TEST_F(ToolProcessTest, AGroupThatCannotBeKeptGetsNoMoreThanOthersHad)
  {
    if (geteuid() != 0)
      GTEST_SKIP() << "only root can start the program as another user";
    const gid_t Foreign = 54321;
    const std::string Probe = InstallProbe(true);
    const std::string Folder = Scratch.PathOf("Own");
    ASSERT_EQ(0, mkdir(Folder.c_str(), 0755));
    ASSERT_EQ(0, chown(Folder.c_str(), 65534, 65534));
    const std::string User = Folder + "/Demo.vtrf";
    Testing::WriteWholeFile(User, DemoBytes());
    ASSERT_EQ(0, chown(User.c_str(), 65534, Foreign));
    ASSERT_EQ(0, chmod(User.c_str(), 0660));

    const std::pair<std::string, std::string> Result = EditAndSaveAsNobody(Probe, User);

    EXPECT_EQ("saved", Result.first);
    EXPECT_EQ("Haupt", SavedCaption(User));
    struct stat Status;
    ASSERT_EQ(0, stat(User.c_str(), &Status));
    EXPECT_EQ(65534u, Status.st_uid);
    EXPECT_EQ(65534u, Status.st_gid);
    EXPECT_EQ(0600u, Status.st_mode & 07777);
  }

  // The real program saves one edit into files as users have them: the save ends well, the
  // edit is in the file, the file keeps its place and nothing else is left beside it.
  TEST_F(ToolProcessTest, SavingKeepsTheUsersFileAsItIs)
  {
    const std::string Probe = InstallProbe(true);
    const std::string Bytes = DemoBytes();
    for (const TSaveCase& Case : SAVE_CASES)
    {
      SCOPED_TRACE(Case.Name);
      Testing::TScratchFolder Folder;
      const std::string Opened = Case.Make(Folder.GetPath(), Bytes);
      const std::set<std::string> Before = Testing::FilesIn(Folder.GetPath());
      const std::string Output = Scratch.PathOf("out");
      std::remove(Output.c_str());
      std::remove(UiLog.c_str());
      QProcessEnvironment Settings = Environment("edit-save");
      Settings.insert("VORLAIN_PROBE_OUT", QString::fromStdString(Output));
      Settings.insert("TMP", QString::fromStdString(Scratch.GetPath()));
      QProcess Process;
      Process.setProcessEnvironment(Settings);
      Process.start(QString::fromStdString(Probe), {"/NS", QString::fromStdString(Opened)});
      ASSERT_TRUE(Process.waitForFinished(60000));
      EXPECT_EQ(0, Process.exitCode()) << Process.readAllStandardError().toStdString();
      EXPECT_EQ("saved", ReadIfPresent(Output));
      EXPECT_EQ(std::string::npos, ReadIfPresent(UiLog).find("box\t")) << ReadIfPresent(UiLog);
      EXPECT_EQ("Haupt", SavedCaption(Opened));
      EXPECT_EQ(Before, Testing::FilesIn(Folder.GetPath()));
      Case.Check(Folder.GetPath(), Opened);
    }
    // The flags that tell others that the tool runs: the user's own is private, the one in the
    // shared temporary folder is readable by the others who test it, writable by nobody else.
    EXPECT_EQ(0600u, ModeOf(Scratch.PathOf("runtime/VorlainTranslationToolRunningFlagMutex")));
    EXPECT_EQ(0644u, ModeOf(Scratch.PathOf("VorlainTranslationToolRunningFlagMutex")));
    EXPECT_EQ("", Report());
    if (!Testing::OtherGroupOfProcess())
      GTEST_SKIP() << "the user is in no group besides its own: keeping another group is not shown";
  }
}
