#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "ProjectFiles.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Translation/Form.h"

// A process that saves a translator's file again and again is killed at many moments of its
// saves; each time the file opens afterwards, whole, with the caption of a finished save or of
// the save under way.
namespace
{
  struct TChild
  {
    pid_t Pid;
    FILE* Output;
  };

  TChild StartSaving(const std::string& File, const std::string& Work, const std::string& Log)
  {
    int Pipe[2];
    EXPECT_EQ(pipe(Pipe), 0);
    const pid_t Pid = fork();
    if (Pid == 0)
    {
      dup2(Pipe[1], 1);
      close(Pipe[0]);
      close(Pipe[1]);
      setenv("TMP", Work.c_str(), 1);
      setenv("VORLAIN_TEST_UI_LOG", Log.c_str(), 1);
      execl(VORLAIN_SAVE_PROBE, VORLAIN_SAVE_PROBE, File.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(Pipe[1]);
    return {Pid, fdopen(Pipe[0], "r")};
  }

  // The last round the child reported before N reports were read.
  int ReadRounds(FILE* Output, int N)
  {
    int Round = 0;
    for (int i = 0; i < N && std::fscanf(Output, "saved %d\n", &Round) == 1; ++i)
    {
    }
    return Round;
  }
}

TEST(SaveKill, TheUsersFileIsWholeWhereverASaveIsKilled)
{
  Testing::TScratchFolder Folder;
  Testing::TScratchFolder Work;
  Testing::TScopedEnvironment Temp("TMP", Work.GetPath());
  Desktop::TScopedUiRecorder Ui;
  const std::string File = Folder.PathOf("User.vtrf");
  Testing::TProjectFileBuilder Builder;
  // Enough text that a save takes a while.
  std::string Components;
  for (int i = 0; i < 400; ++i)
    Components += "<Component ID=\"C" + std::to_string(i) + "\" IDRef=\"" + std::to_string(10 + i) +
                  "\" Type=\"T\"><Caption>Caption number " + std::to_string(i) + "</Caption></Component>";
  Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>Main</Caption>" + Components + "<ImageList IDRef=\"2\"/></Form>");
  Builder.AddPicture(std::string(200000, 'p'));
  Builder.Write(File);

  for (int Kill = 0; Kill < 12; ++Kill)
  {
    SCOPED_TRACE("kill " + std::to_string(Kill));
    TChild Child = StartSaving(File, Work.GetPath(), Folder.PathOf("ui.log"));
    ASSERT_NE(Child.Output, nullptr);
    const int Reported = ReadRounds(Child.Output, 2);
    ASSERT_GT(Reported, 0) << "the saving process did not start";
    // A different moment of a save each time.
    std::this_thread::sleep_for(std::chrono::microseconds(700 * Kill + 150));
    kill(Child.Pid, SIGKILL);
    int Status = 0;
    waitpid(Child.Pid, &Status, 0);
    std::fclose(Child.Output);
    EXPECT_TRUE(WIFSIGNALED(Status));

    ASSERT_TRUE(CanOpenTranslatorsFile(File)) << (Ui->GetBoxes().empty() ? "" : Ui->GetBoxes().back().Text);
    std::unique_ptr<Translation::TTranslationProject> Reopened = OpenTranslationProject(File);
    ASSERT_NE(Reopened, nullptr);
    const std::string Caption = Reopened->GetForm(0)->GetCaption("de");
    ASSERT_EQ(Caption.rfind("Round ", 0), 0u) << Caption;
    EXPECT_GE(std::stoi(Caption.substr(6)), Reported);
    Reopened.reset();
    // The killed saves may leave their temporary copies beside the file; the next run starts clean.
    for (int n = 1; n <= 4; ++n)
      unlink(Folder.PathOf("Temp#" + std::to_string(n) + ".~TRPRJ").c_str());
  }
}
