// The save's place and the answers it needs from the system: it works in the folder it opened
// at its start whatever that folder's path leads to later, never takes a question the system
// could not answer for an answer, and each of its safety steps (the read-back of the copy, the
// access given through the copy, the lock's own identity, the folder's sync) is there.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "FileUtils/File.h"
#include "Platform/FaultInjection.h"
#include "Platform/FileSystem.h"
#include "ProjectFiles.h"
#include "Support/FileAccess.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/Text.h"
#include "Support/ToolCore/OneFormProject.h"
#include "Support/ToolCore/SavedCaption.h"
#include "Support/ToolCore/UserFileAt.h"
#include "Translation/Form.h"

using Testing::Contains;
using Testing::FilesIn;
using Testing::ModeOf;
using Testing::OneFormProject;
using Testing::SavedCaption;
using Testing::TScratchFolder;

namespace
{
  class SaveFolderTest : public testing::Test
  {
  protected:
    SaveFolderTest() : Temp("TMP", Work.GetPath()), User(Folder.PathOf("User.vtrf"))
    {
    }

    // The user's file, opened with its lock, its caption edited.
    void OpenEdited()
    {
      OneFormProject().Write(User);
      OldBytes = Testing::ReadWholeFile(User);
      Opened = OpenLockedTranslationProject(User);
      ASSERT_NE(Opened.Project, nullptr);
      Opened.Project->GetForm(0)->SetCaption("de", TUnicode("Haupt"));
    }

    // Saves as the window does, with the user's file of the project.
    bool Save(const std::string& Target)
    {
      return SaveTranslationProject(*Opened.Project, Target, Opened.Lock.get());
    }

    TScratchFolder Folder;
    TScratchFolder Work;
    Testing::TScopedEnvironment Temp;
    Desktop::TScopedUiRecorder Ui;
    std::string User;
    std::string OldBytes;
    TOpenedProject Opened;
  };
}

// A temporary name that cannot be examined is neither free nor taken: it is never given out.
TEST_F(SaveFolderTest, ATemporaryNameThatCannotBeExaminedIsNeverGivenOut)
{
  for (const int Error : {EIO, ESTALE})
  {
    Platform::TFaultInjection Faults;
    Faults.SetErrorCode(Platform::FAULT_STATUS, Error);
    Faults.FailNth(Platform::FAULT_STATUS, 1);
    try
    {
      const FileUtils::TFileName Name = GetTempFileName(FileUtils::TFileName(User));
      ADD_FAILURE() << "gave out " << Name.GetFullPath();
    }
    catch (const FileUtils::EFileError& E)
    {
      EXPECT_EQ(E.GetSystemError(), Error);
      EXPECT_EQ(E.GetPath(), Folder.PathOf("Temp#1.~TRPRJ"));
    }
  }
}

// Every status read of a save failing in turn, with a copy that a killed save left beside the
// user's file: a save either holds every edit in the user's file or says why and leaves it as
// it was, the project then modified still; the next save holds every edit, and removes what the
// first one could not tell of its own files. Nothing ends the program, and the killed save's
// copy is left alone.
TEST_F(SaveFolderTest, AStatusThatCannotBeReadNeverPassesForAnAnswer)
{
  struct TCase
  {
    const char* Name;
    // The target, relative to the folder; the user's file when it is "User.vtrf".
    const char* Target;
  };
  const TCase Cases[] = {{"save", "User.vtrf"}, {"save as over another file", "Other.vtrf"}, {"save as a new file", "New.vtrf"}};
  for (const TCase& Case : Cases)
  {
    const std::string Target = Folder.PathOf(Case.Target);
    int Calls = 0;
    for (int N = 1; N == 1 || N <= Calls; ++N)
    {
      SCOPED_TRACE(std::string(Case.Name) + ", status read " + std::to_string(N));
      Desktop::TScopedUiRecorder CaseUi;
      OpenEdited();
      Testing::WriteWholeFile(Folder.PathOf("Temp#1.~TRPRJ"), "left by a killed save");
      if (Target != User)
        OneFormProject().Write(Folder.PathOf("Other.vtrf"));
      const std::string Before = Target != User ? Testing::ReadWholeFile(Folder.PathOf("Other.vtrf")) : "";
      bool Saved = false;
      {
        Platform::TFaultInjection Faults;
        Faults.SetErrorCode(Platform::FAULT_STATUS, EIO);
        Faults.FailNth(Platform::FAULT_STATUS, N);
        ASSERT_NO_THROW(Saved = Save(Target));
        if (N == 1)
          Calls = Faults.GetCallCount(Platform::FAULT_STATUS);
      }
      EXPECT_EQ(Testing::ReadWholeFile(Folder.PathOf("Temp#1.~TRPRJ")), "left by a killed save");
      if (Saved)
      {
        EXPECT_TRUE(CaseUi->GetBoxes().empty());
        EXPECT_EQ(SavedCaption(Target), "Haupt");
        EXPECT_FALSE(Opened.Project->IsModified());
      }
      else
      {
        ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
        EXPECT_TRUE(Contains(CaseUi->GetBoxes()[0].Text, "Input/output error")) << CaseUi->GetBoxes()[0].Text;
        EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);
        if (Target != User && Platform::Exists(Target))
        {
          EXPECT_EQ(Testing::ReadWholeFile(Target), Before);
        }
        EXPECT_TRUE(Opened.Project->IsModified());
      }
      ASSERT_TRUE(Save(Target));
      EXPECT_EQ(SavedCaption(Target), "Haupt");
      EXPECT_EQ(CaseUi->GetBoxes().size(), Saved ? 0u : 1u);
      std::set<std::string> Expected{"User.vtrf", "Temp#1.~TRPRJ", Case.Target};
      if (Target != User)
        Expected.insert("Other.vtrf");
      EXPECT_EQ(FilesIn(Folder.GetPath()), Expected);
      Opened = TOpenedProject();
      for (const std::string& Name : FilesIn(Folder.GetPath()))
        unlink(Folder.PathOf(Name).c_str());
    }
    EXPECT_GT(Calls, 0) << Case.Name;
  }
}

// A link that fails for another reason than a taken name or a file system without links says
// nothing of links: the save stops with the reason rather than guess.
TEST_F(SaveFolderTest, ALinkThatFailsForAnotherReasonStopsTheSave)
{
  OpenEdited();
  {
    Platform::TFaultInjection Faults;
    Faults.SetErrorCode(Platform::FAULT_LINK, EIO);
    Faults.FailNth(Platform::FAULT_LINK, 1);
    EXPECT_FALSE(Save(User));
  }
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "Was not able to overwrite the file '" + User + "'.\nInput/output error");
  EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);
  EXPECT_EQ(FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
  EXPECT_TRUE(Opened.Project->IsModified());
  EXPECT_TRUE(Save(User));
  EXPECT_EQ(SavedCaption(User), "Haupt");
}

// A file system that keeps no second names and cannot promise a rename that replaces nothing
// (EINVAL): the old file goes to the free backup name by a plain rename, the copy takes its
// place and the backup goes; nothing is asked and nothing is left.
TEST_F(SaveFolderTest, WithoutLinksOrARenameThatReplacesNothingTheOldFileGoesAsideByAPlainRename)
{
  OpenEdited();
  int Renames = 0;
  {
    Platform::TFaultInjection Faults;
    Faults.FailFromNth(Platform::FAULT_LINK, 1);
    Faults.SetErrorCode(Platform::FAULT_RENAME, EINVAL);
    Faults.FailNth(Platform::FAULT_RENAME, 1);
    EXPECT_TRUE(Save(User));
    Renames = Faults.GetCallCount(Platform::FAULT_RENAME);
  }
  EXPECT_EQ(Renames, 3) << "the refused rename, the plain one, and the copy's";
  EXPECT_TRUE(Ui->GetBoxes().empty());
  EXPECT_EQ(SavedCaption(User), "Haupt");
  EXPECT_EQ(FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
  EXPECT_FALSE(Opened.Project->IsModified());
}

namespace
{
  struct TSwapCase
  {
    const char* Name;
    // Whether the user's file is deleted before the save, so that the save makes it anew.
    bool Deleted;
  };

  const TSwapCase SWAP_CASES[] = {{"the user's file deleted", true}, {"the user's file there", false}};
}

// The user's folder renamed away and a link to another folder put at its name while the save
// writes the working copy: the save goes on in the folder it opened, and the other folder,
// with a file of the same name in it, is left as it was. A deleted file made anew there keeps
// its old access, since that is the folder where the lock saw it.
TEST_F(SaveFolderTest, AFolderSwappedDuringTheSaveIsNotWhereTheSaveWrites)
{
  for (const TSwapCase& Case : SWAP_CASES)
  {
    SCOPED_TRACE(Case.Name);
    TScratchFolder Base;
    const std::string Files = Base.PathOf("files");
    const std::string Moved = Base.PathOf("moved");
    const std::string Private = Base.PathOf("private");
    ASSERT_EQ(mkdir(Files.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Private.c_str(), 0700), 0);
    Testing::WriteWholeFile(Private + "/User.vtrf", "private");
    User = Files + "/User.vtrf";
    OpenEdited();
    ASSERT_EQ(chmod(User.c_str(), 0640), 0);
    Opened.Lock.reset();
    Opened.Lock = std::make_unique<TUserFileLock>(User);
    if (Case.Deleted)
    {
      ASSERT_EQ(unlink(User.c_str()), 0);
    }
    bool Saved = false;
    {
      Platform::TFaultInjection Faults;
      Faults.ActAt(Platform::FAULT_WRITE, 1, [&] {
        ASSERT_EQ(rename(Files.c_str(), Moved.c_str()), 0);
        ASSERT_EQ(symlink(Private.c_str(), Files.c_str()), 0);
      });
      Saved = Save(User);
    }
    EXPECT_TRUE(Saved);
    EXPECT_EQ(Testing::ReadWholeFile(Private + "/User.vtrf"), "private");
    EXPECT_EQ(FilesIn(Private), std::set<std::string>{"User.vtrf"});
    EXPECT_EQ(SavedCaption(Moved + "/User.vtrf"), "Haupt");
    EXPECT_EQ(FilesIn(Moved), std::set<std::string>{"User.vtrf"});
    EXPECT_EQ(ModeOf(Moved + "/User.vtrf"), 0640u);
    Opened = TOpenedProject();
  }
}

// A deleted file whose folder is another one now (its path renamed away and another folder put
// at it) comes back as a new file of the user's, not with the access it had elsewhere.
TEST_F(SaveFolderTest, ADeletedFileGetsItsOldAccessOnlyInTheFolderWhereItLay)
{
  const Testing::TScopedUmask Umask(022);
  TScratchFolder Base;
  const std::string Files = Base.PathOf("files");
  ASSERT_EQ(mkdir(Files.c_str(), 0755), 0);
  User = Files + "/User.vtrf";
  OpenEdited();
  ASSERT_EQ(chmod(User.c_str(), 0600), 0);
  Opened.Lock.reset();
  Opened.Lock = std::make_unique<TUserFileLock>(User);
  ASSERT_EQ(unlink(User.c_str()), 0);
  ASSERT_EQ(rename(Files.c_str(), Base.PathOf("moved").c_str()), 0);
  ASSERT_EQ(mkdir(Files.c_str(), 0755), 0);
  ASSERT_TRUE(Save(User));
  EXPECT_EQ(ModeOf(User), 0644u);
}

namespace
{
  // The byte in the middle of the file at Path, changed as another program would.
  void ChangeOneByte(const std::string& Path)
  {
    std::string Bytes = Testing::ReadWholeFile(Path);
    ASSERT_GT(Bytes.size(), 0u);
    Bytes[Bytes.size() / 2] = static_cast<char>(Bytes[Bytes.size() / 2] ^ 0x5A);
    Testing::WriteWholeFile(Path, Bytes);
  }

  // Acts as another program would at the first sync of a file once the file at Path is there:
  // the copy's own sync, which comes right after its bytes are written. The syncs before it
  // (the working copy's) pass.
  class TAtTheSyncOf
  {
  public:
    TAtTheSyncOf(Platform::TFaultInjection& Faults, const std::string& Path, std::function<void()> Act)
      : MFaults(Faults), MPath(Path), MAct(std::move(Act))
    {
      Arm();
    }

    bool Acted() const
    {
      return MActed;
    }

  private:
    void Arm()
    {
      MFaults.ActAt(Platform::FAULT_SYNC, 1, [this] {
        if (!Platform::Exists(MPath))
        {
          Arm();
          return;
        }
        MAct();
        MActed = true;
      });
    }

    Platform::TFaultInjection& MFaults;
    std::string MPath;
    std::function<void()> MAct;
    bool MActed = false;
  };
}

// The copy is read back from the disk before it replaces the user's file: a byte that another
// program changed once the copy's bytes were written refuses the save with the check-sum reason.
TEST_F(SaveFolderTest, ACopyChangedAfterItsBytesWereWrittenNeverReplacesTheUsersFile)
{
  OpenEdited();
  const std::string Copy = Folder.PathOf("Temp#1.~TRPRJ");
  bool Changed = false;
  {
    Platform::TFaultInjection Faults;
    const TAtTheSyncOf Change(Faults, Copy, [&] { ChangeOneByte(Copy); });
    EXPECT_FALSE(Save(User));
    Changed = Change.Acted();
  }
  ASSERT_TRUE(Changed);
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_TRUE(Contains(Ui->GetBoxes()[0].Text, "its check sum differs.")) << Ui->GetBoxes()[0].Text;
  EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);
  EXPECT_EQ(FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
  EXPECT_TRUE(Save(User));
  EXPECT_EQ(SavedCaption(User), "Haupt");
}

// The copy gets the user's file's access through its own descriptor, and the rename takes
// whatever holds the copy's name by then: another program's file put there once the copy was
// read back is not the save. The save says so and names the backup, which keeps the old
// content; that file keeps its own mode, the copy made keeps the save, the project stays
// modified, and the next save asks before it overwrites the other program's file.
TEST_F(SaveFolderTest, TheAccessGoesToTheCopyNotToWhateverHoldsItsName)
{
  OpenEdited();
  ASSERT_EQ(chmod(User.c_str(), 0640), 0);
  // The lock learns the mode it is to give the copy.
  Opened.Lock.reset();
  Opened.Lock = std::make_unique<TUserFileLock>(User);
  const std::string Copy = Folder.PathOf("Temp#1.~TRPRJ");
  const std::string Aside = Folder.PathOf("aside");
  bool Swapped = false;
  bool Saved = true;
  {
    Platform::TFaultInjection Faults;
    const TAtTheSyncOf Swap(Faults, Copy, [&] {
      ASSERT_EQ(rename(Copy.c_str(), Aside.c_str()), 0);
      Testing::WriteWholeFile(Copy, "another program's");
      ASSERT_EQ(chmod(Copy.c_str(), 0600), 0);
    });
    Saved = Save(User);
    Swapped = Swap.Acted();
  }
  ASSERT_TRUE(Swapped);
  EXPECT_FALSE(Saved);
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "Was not able to save the file '" + User +
                                      "'.\nAnother program has put another file at its name while it was saved. The "
                                      "changes are kept.\nIts old content is kept in the file '" +
                                      Folder.PathOf("Temp#2.~TRPRJ") + "'.");
  EXPECT_EQ(FilesIn(Folder.GetPath()), (std::set<std::string>{"User.vtrf", "Temp#2.~TRPRJ", "aside"}));
  EXPECT_EQ(Testing::ReadWholeFile(Folder.PathOf("Temp#2.~TRPRJ")), OldBytes);
  EXPECT_EQ(Testing::ReadWholeFile(User), "another program's");
  EXPECT_EQ(ModeOf(User), 0600u);
  EXPECT_EQ(ModeOf(Aside), 0640u) << "the copy made";
  EXPECT_EQ(SavedCaption(Aside), "Haupt");
  EXPECT_TRUE(Opened.Project->IsModified());

  EXPECT_FALSE(Save(User));
  ASSERT_EQ(Ui->GetBoxes().size(), 2u);
  EXPECT_TRUE(Contains(Ui->GetBoxes()[1].Text, "has been changed or replaced by another program"))
    << Ui->GetBoxes()[1].Text;
  EXPECT_EQ(Testing::ReadWholeFile(User), "another program's");
}

// What the lock knows of the user's file it reads through its own descriptor: a file put at the
// name while the lock is taken is another file.
TEST_F(SaveFolderTest, TheLockReadsTheIdentityOfTheFileItHolds)
{
  OneFormProject().Write(User);
  std::unique_ptr<TUserFileLock> Lock;
  {
    Platform::TFaultInjection Faults;
    // The first status read of the open file comes right after the open.
    Faults.ActAt(Platform::FAULT_HANDLE_STATUS, 1, [&] {
      ASSERT_EQ(rename(User.c_str(), Folder.PathOf("held").c_str()), 0);
      Testing::WriteWholeFile(User, "another file");
    });
    Lock = std::make_unique<TUserFileLock>(User);
  }
  EXPECT_EQ(Testing::CheckAt(*Lock, User), TUserFileLock::TCheck::CHANGED);
  EXPECT_FALSE(Lock->GetPlace()) << "the place of the name holds another file";
}

// The folder is synced once the copy took the user's file's name, so that the rename survives
// a crash of the system.
TEST_F(SaveFolderTest, TheFolderIsSyncedAfterTheRename)
{
  OpenEdited();
  int Syncs = 0;
  bool RenamedBeforeTheSync = false;
  {
    Platform::TFaultInjection Faults;
    Faults.ActAt(Platform::FAULT_FOLDER_SYNC, 1, [&] {
      RenamedBeforeTheSync = SavedCaption(User) == "Haupt";
    });
    ASSERT_TRUE(Save(User));
    Syncs = Faults.GetCallCount(Platform::FAULT_FOLDER_SYNC);
  }
  EXPECT_EQ(Syncs, 1);
  EXPECT_TRUE(RenamedBeforeTheSync);
}
