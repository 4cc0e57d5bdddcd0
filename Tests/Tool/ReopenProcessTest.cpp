// Two running instances of the tool share the reopen list: a file that one of them adds shows
// at once at the top of the other's "Reopen" menu.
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
    // Both instances share the settings file and the runtime folder, as one user's do.
    void Start(QProcess& Process, const std::string& Scenario, const std::string& File = "")
    {
      QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
      Environment.insert("QT_QPA_PLATFORM", "offscreen");
      Environment.insert("XDG_DATA_HOME", QString::fromStdString(Scratch.PathOf("data")));
      Environment.insert("XDG_CONFIG_HOME", QString::fromStdString(Scratch.PathOf("config")));
      Environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(Scratch.PathOf("runtime")));
      Environment.insert("VORLAIN_SETTINGS", QString::fromStdString(Scratch.PathOf("settings.ini")));
      Environment.insert("VORLAIN_UI_LOG", QString::fromStdString(Scratch.PathOf("ui.log")));
      Environment.insert("VORLAIN_PROBE", QString::fromStdString(Scenario));
      Environment.insert("VORLAIN_PROBE_OUT", QString::fromStdString(Out));
      Environment.insert("VORLAIN_PROBE_FILE", QString::fromStdString(File));
      Environment.insert("ASAN_OPTIONS", "detect_leaks=0");
      Process.setProcessEnvironment(Environment);
      Process.start(VORLAIN_TOOL_PROBE, {"/NS"});
      ASSERT_TRUE(Process.waitForStarted(10000));
    }

    Testing::TScratchFolder Scratch;
    const std::string Out = Scratch.PathOf("menu.txt");
  };

  TEST_F(ReopenProcessTest, AFileAddedInOneInstanceTopsTheOthersMenu)
  {
    QProcess Listener;
    Start(Listener, "reopen-listen");
    for (int i = 0; i < 300 && !FileExists(Out + ".ready"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(FileExists(Out + ".ready")) << Listener.readAllStandardError().toStdString();

    QProcess Adder;
    const std::string File = "/home/translator/Tom & Jerry.vtrf";
    Start(Adder, "reopen-add", File);
    ASSERT_TRUE(Adder.waitForFinished(60000));
    EXPECT_EQ(0, Adder.exitCode()) << Adder.readAllStandardError().toStdString();

    ASSERT_TRUE(Listener.waitForFinished(60000)) << "the other instance never saw the change";
    EXPECT_EQ(0, Listener.exitCode()) << Listener.readAllStandardError().toStdString();
    EXPECT_EQ(Testing::ReadWholeFile(Out), "&0 " + std::string("/home/translator/Tom && Jerry.vtrf") + "\tCtrl+L\n");
  }
}
