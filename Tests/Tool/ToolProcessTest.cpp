// The built program as a user's desktop runs it: its exit codes, the box for a work area that
// is too small, and the error report that a fatal error leaves behind.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/Orphans.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"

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

    Testing::TScratchFolder Scratch;
    const std::string ProgramFolder = Scratch.PathOf("Program");
    const std::string PathFolder = Scratch.PathOf("OnPath");
    const std::string ReporterLog = Scratch.PathOf("reporter.log");
    const std::string UiLog = Scratch.PathOf("ui.log");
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
    Testing::TProjectFileBuilder Builder;
    Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de"}, "Demo project"));
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>Main</Caption><ImageList IDRef=\"2\"/></Form>");
    Builder.WithCheckSum().Write(Latin);
    const std::string Before = Testing::ReadWholeFile(Latin);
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

  // The real program as an unprivileged user saves into a folder where that user may not write,
  // though the file itself is writable: a box names the file and the system's reason, the
  // project stays open with its edit, the file is untouched and nothing is fatal.
  TEST_F(ToolProcessTest, SavingWhereTheUserMayNotWriteIsToldNotFatal)
  {
    if (geteuid() != 0)
      GTEST_SKIP() << "only root can start the program as another user";
    const std::string Probe = InstallProbe(true);
    const std::string Folder = Scratch.PathOf("ReadOnly");
    const std::string User = Folder + "/Demo.vtrf";
    ASSERT_EQ(0, chmod(Scratch.GetPath().c_str(), 0755));
    ASSERT_EQ(0, mkdir(Folder.c_str(), 0755));
    Testing::TProjectFileBuilder Builder;
    Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de"}, "Demo project"));
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>Main</Caption><ImageList IDRef=\"2\"/></Form>");
    Builder.WithCheckSum().Write(User);
    ASSERT_EQ(0, chmod(User.c_str(), 0666));
    const std::string Before = Testing::ReadWholeFile(User);
    // The user's own folders, as a desktop session has them; the fixture made the runtime folder.
    for (const char* Name : {"data", "config", "tmp"})
      ASSERT_EQ(0, mkdir(Scratch.PathOf(Name).c_str(), 0700));
    for (const char* Name : {"data", "config", "runtime", "tmp"})
      ASSERT_EQ(0, chown(Scratch.PathOf(Name).c_str(), 65534, 65534));
    const std::string Output = Scratch.PathOf("tmp/out");
    QProcessEnvironment Settings = Environment("edit-save");
    Settings.insert("VORLAIN_SETTINGS", QString::fromStdString(Scratch.PathOf("config/settings.ini")));
    Settings.insert("VORLAIN_TEST_UI_LOG", QString::fromStdString(Scratch.PathOf("tmp/ui.log")));
    Settings.insert("VORLAIN_PROBE_OUT", QString::fromStdString(Output));
    Settings.insert("TMP", QString::fromStdString(Scratch.PathOf("tmp")));
    QProcess Process;
    Process.setProcessEnvironment(Settings);
    Process.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", QString::fromStdString(Probe), "/NS",
                              QString::fromStdString(User)});
    ASSERT_TRUE(Process.waitForFinished(60000));
    EXPECT_EQ(0, Process.exitCode()) << Process.readAllStandardError().toStdString();
    EXPECT_EQ("modified", ReadIfPresent(Output));
    const std::string Log = ReadIfPresent(Scratch.PathOf("tmp/ui.log"));
    EXPECT_NE(std::string::npos, Log.find("box\terror\tok\tSave Translator's File\tWas not able to overwrite the file '" +
                                          User + "'.\\n"))
      << Log;
    EXPECT_NE(std::string::npos, Log.find("Permission denied")) << Log;
    EXPECT_EQ(Before, Testing::ReadWholeFile(User));
    EXPECT_EQ("", Report());
    EXPECT_EQ("", ReadIfPresent(ReporterLog));
  }
}
