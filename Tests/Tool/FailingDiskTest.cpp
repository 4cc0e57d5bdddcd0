// The failing disk of the process tests (Tests/Support/FailingDisk) behind a program built like
// the tool: the chosen calls fail with the chosen error on a matching file while the trigger
// exists, and nothing else fails.
#include <sys/stat.h>

#include <string>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "Support/ScratchFolder.h"

namespace
{
  struct TDiskCase
  {
    const char* Name;
    const char* Calls;
    // The error number chosen; null for the default.
    const char* ErrorCode;
    bool Triggered;
    const char* File;
    // What the reads and the writes of the check program tell.
    const char* Reads;
    const char* Writes;
  };

  const TDiskCase DISK_CASES[] = {
    {"writes of a matching file", "write", nullptr, true, "tmp/Temp#1.~TRPRJ", "ok", "Input/output error"},
    {"reads of a matching file", "read", nullptr, true, "tmp/Temp#1.~TRPRJ", "Input/output error", "ok"},
    {"both with the error chosen", "both", "28", true, "tmp/Temp#1.~TRPRJ", "No space left on device",
     "No space left on device"},
    {"no trigger", "both", nullptr, false, "tmp/Temp#1.~TRPRJ", "ok", "ok"},
    {"a file that does not match", "both", nullptr, true, "files/Demo.vtrf", "ok", "ok"},
  };

  TEST(FailingDiskTest, FailsTheChosenCallsOnMatchingFilesWhileTheTriggerExists)
  {
    for (const TDiskCase& Case : DISK_CASES)
    {
      SCOPED_TRACE(Case.Name);
      Testing::TScratchFolder Scratch;
      ASSERT_EQ(0, mkdir(Scratch.PathOf("tmp").c_str(), 0755));
      ASSERT_EQ(0, mkdir(Scratch.PathOf("files").c_str(), 0755));
      if (Case.Triggered)
        Testing::WriteWholeFile(Scratch.PathOf("trigger"), "");
      QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
      Environment.insert("LD_PRELOAD", VORLAIN_FAILING_DISK_PRELOAD);
      Environment.insert("VORLAIN_FAILING_DISK_TRIGGER", QString::fromStdString(Scratch.PathOf("trigger")));
      Environment.insert("VORLAIN_FAILING_DISK_MATCH", QString::fromStdString(Scratch.PathOf("tmp/Temp#")));
      Environment.insert("VORLAIN_FAILING_DISK_CALLS", Case.Calls);
      if (Case.ErrorCode != nullptr)
        Environment.insert("VORLAIN_FAILING_DISK_ERRNO", Case.ErrorCode);
      QProcess Process;
      Process.setProcessEnvironment(Environment);
      Process.start(VORLAIN_FAILING_DISK_CHECK, {QString::fromStdString(Scratch.PathOf(Case.File))});
      ASSERT_TRUE(Process.waitForFinished(60000));
      EXPECT_EQ(0, Process.exitCode()) << Process.readAllStandardError().toStdString();
      std::string Expected;
      for (const char* Write : {"write", "pwrite", "pwrite64", "fsync", "fdatasync"})
        Expected += std::string(Write) + " " + Case.Writes + "\n";
      for (const char* Read : {"read", "pread", "pread64"})
        Expected += std::string(Read) + " " + Case.Reads + "\n";
      EXPECT_EQ(Expected, Process.readAllStandardOutput().toStdString());
    }
  }
}
