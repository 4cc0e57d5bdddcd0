// Two running instances of the tool share the reopen list: a file that one of them adds shows
// at once at the top of the other's "Reopen" menu, and an entry that one of them drops because
// its file is gone leaves the other's menu too.
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "Support/ScratchFolder.h"

namespace
{
  bool FileExists(const std::string& Path)
  {
    struct stat Status;
    return stat(Path.c_str(), &Status) == 0;
  }

  class ReopenProcessTest : public ::testing::Test
  {
  protected:
    ReopenProcessTest()
    {
      // The runtime folder as a login session makes it: the user's alone.
      mkdir(Scratch.PathOf("runtime").c_str(), 0700);
    }

    // Both instances share the settings file and the runtime folder, as one user's do.
    void Start(QProcess& Process, const std::string& Scenario, const std::string& File = "")
    {
      QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
      Environment.insert("QT_QPA_PLATFORM", "offscreen");
      Environment.insert("XDG_DATA_HOME", QString::fromStdString(Scratch.PathOf("data")));
      Environment.insert("XDG_CONFIG_HOME", QString::fromStdString(Scratch.PathOf("config")));
      Environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(Scratch.PathOf("runtime")));
      Environment.insert("VORLAIN_SETTINGS", QString::fromStdString(Scratch.PathOf("settings.ini")));
      Environment.insert("VORLAIN_TEST_UI_LOG", QString::fromStdString(Scratch.PathOf("ui.log")));
      Environment.insert("VORLAIN_PROBE", QString::fromStdString(Scenario));
      Environment.insert("VORLAIN_PROBE_OUT", QString::fromStdString(Out));
      Environment.insert("VORLAIN_PROBE_FILE", QString::fromStdString(File));
      Environment.insert("ASAN_OPTIONS", "detect_leaks=0");
      Process.setProcessEnvironment(Environment);
      Process.start(VORLAIN_TOOL_PROBE, {"/NS"});
      ASSERT_TRUE(Process.waitForStarted(10000));
    }

    // Runs an instance with Scenario to its end.
    void RunToEnd(const std::string& Scenario, const std::string& File = "")
    {
      QProcess Process;
      Start(Process, Scenario, File);
      ASSERT_TRUE(Process.waitForFinished(60000));
      EXPECT_EQ(0, Process.exitCode()) << Process.readAllStandardError().toStdString();
    }

    // Starts the listening instance and waits until it listens; its menu at that moment.
    std::string StartListener(QProcess& Listener)
    {
      Start(Listener, "reopen-listen");
      for (int i = 0; i < 300 && !FileExists(Out + ".ready"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      EXPECT_TRUE(FileExists(Out + ".ready")) << Listener.readAllStandardError().toStdString();
      // The listener writes the file whole, in one step.
      return FileExists(Out + ".ready") ? Testing::ReadWholeFile(Out + ".ready") : std::string();
    }

    // The listener's menu once it changed.
    std::string ChangedMenu(QProcess& Listener)
    {
      EXPECT_TRUE(Listener.waitForFinished(60000)) << "the other instance never saw the change";
      EXPECT_EQ(0, Listener.exitCode()) << Listener.readAllStandardError().toStdString();
      return FileExists(Out) ? Testing::ReadWholeFile(Out) : std::string();
    }

    Testing::TScratchFolder Scratch;
    const std::string Out = Scratch.PathOf("menu.txt");
  };

  TEST_F(ReopenProcessTest, AFileAddedInOneInstanceTopsTheOthersMenu)
  {
    QProcess Listener;
    EXPECT_EQ(StartListener(Listener), "");
    RunToEnd("reopen-add", "/home/translator/Tom & Jerry.vtrf");
    EXPECT_EQ(ChangedMenu(Listener), "&0 /home/translator/Tom && Jerry.vtrf\tCtrl+L\n");
  }

  TEST_F(ReopenProcessTest, AnEntryWhoseFileIsGoneLeavesEveryMenu)
  {
    const std::string Kept = Scratch.PathOf("kept.vtrf");
    Testing::WriteWholeFile(Kept, "");
    RunToEnd("reopen-add", Kept);
    RunToEnd("reopen-add", Scratch.PathOf("gone.vtrf"));

    QProcess Listener;
    EXPECT_EQ(StartListener(Listener),
              "&0 " + Scratch.PathOf("gone.vtrf") + "\tCtrl+L\n&1 " + Kept + "\t\n");
    RunToEnd("reopen-click-first");
    EXPECT_EQ(ChangedMenu(Listener), "&0 " + Kept + "\tCtrl+L\n");
    // The instance that dropped it told the user why.
    const std::string Log = Testing::ReadWholeFile(Scratch.PathOf("ui.log"));
    EXPECT_NE(Log.find("Can't find the specified file. The file may have been moved or deleted."), std::string::npos)
      << Log;
  }
}
