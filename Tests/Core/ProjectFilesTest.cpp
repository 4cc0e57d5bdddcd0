#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Components/Desktop/Registry.h"
#include "Components/Desktop/SettingsStore.h"
#include "Components/Desktop/UiRecorder.h"
#include "FileUtils/CopyFile.h"
#include "FileUtils/File.h"
#include "FileUtils/FileUtils.h"
#include "Platform/FaultInjection.h"
#include "Platform/LastError.h"
#include "ProjectFiles.h"
#include "Support/FileAccess.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/ToolCore/OneFormProject.h"
#include "Support/ToolCore/SavedCaption.h"
#include "Support/ToolCore/UserFileAt.h"
#include "Translation/Form.h"
#include "Translation/ProjectFile.h"
#include "Utils/Progress.h"

using Desktop::TIcon;
using Testing::CheckAt;
using Testing::MayOverwriteAt;
using Testing::TProjectFileBuilder;
using Testing::TScopedEnvironment;
using Testing::FilesIn;
using Testing::ModeOf;
using Testing::OneFormProject;
using Testing::SavedCaption;
using Testing::TScratchFolder;

namespace
{
  class ProjectFilesTest : public testing::Test
  {
  protected:
    ProjectFilesTest() : Temp("TMP", Work.GetPath())
    {
    }

    // The one box shown so far.
    const Desktop::TUiRecorder::TBox& OnlyBox()
    {
      EXPECT_EQ(Ui->GetBoxes().size(), 1u);
      static const Desktop::TUiRecorder::TBox None{"(no box)", "", TIcon::None, Desktop::TButtons::Ok,
                                                   Desktop::TAnswer::Ok};
      return Ui->GetBoxes().empty() ? None : Ui->GetBoxes().back();
    }

    TScratchFolder Folder;
    // The temporary folder of the working copies.
    TScratchFolder Work;
    TScopedEnvironment Temp;
    Desktop::TScopedUiRecorder Ui;
    Desktop::TScopedSettings Settings;
  };
}

// Rule 1.
TEST_F(ProjectFilesTest, TemporaryNamesTakeTheFirstFreeNumber)
{
  const FileUtils::TFileName Beside = Folder.PathOf("Project.vtrf");
  EXPECT_EQ(GetTempFileName(Beside).GetFullPath(), Folder.PathOf("Temp#1.~TRPRJ"));
  Testing::WriteWholeFile(Folder.PathOf("Temp#2.~TRPRJ"), "x");
  EXPECT_EQ(GetTempFileName(Beside).GetFullPath(), Folder.PathOf("Temp#1.~TRPRJ"));
  Testing::WriteWholeFile(Folder.PathOf("Temp#1.~TRPRJ"), "x");
  EXPECT_EQ(GetTempFileName(Beside).GetFullPath(), Folder.PathOf("Temp#3.~TRPRJ"));
}

// Rule 1.
TEST_F(ProjectFilesTest, ADanglingLinkTakesATemporaryName)
{
  ASSERT_EQ(symlink(Folder.PathOf("nowhere").c_str(), Work.PathOf("Temp#1.~TRPRJ").c_str()), 0);
  const std::string Path = Folder.PathOf("Good.vtrf");
  OneFormProject().Write(Path);
  std::unique_ptr<Translation::TTranslationProject> Project = OpenTranslationProject(Path);
  ASSERT_NE(Project, nullptr);
  EXPECT_EQ(Project->GetOpenFileName().GetFullPath(), Work.PathOf("Temp#2.~TRPRJ"));
}

TEST_F(ProjectFilesTest, TheDialogsFolderIsRememberedWhileItExists)
{
  const std::string Documents = FileUtils::GetMyDocumentsFolder().GetDirectory();
  EXPECT_EQ(LoadInitialDir(LAST_DIR_VALUE), Documents);
  char Current[4096];
  ASSERT_NE(getcwd(Current, sizeof Current), nullptr);
  ASSERT_EQ(chdir(Folder.GetPath().c_str()), 0);
  SaveInitialDir(LAST_DIR_VALUE);
  EXPECT_EQ(chdir(Current), 0);
  EXPECT_EQ(LoadInitialDir(LAST_DIR_VALUE) + "/", Folder.GetPath());
  {
    Desktop::TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey("\\Software\\Vorlain\\Translation Tool\\Last Dir", false));
    EXPECT_EQ(Registry.ReadString("Open/Save Project").value_or(""), Folder.PathOf("").substr(0, Folder.GetPath().size() - 1));
    Registry.WriteString("Open/Save Project", Folder.PathOf("gone"));
  }
  EXPECT_EQ(LoadInitialDir(LAST_DIR_VALUE), Documents);
}

// A German desktop names its documents folder in user-dirs.dirs; a documents variable that
// names no possible folder is passed over instead of ending the tool.
TEST_F(ProjectFilesTest, TheFirstDialogStartsInTheDesktopsDocumentsFolder)
{
  const std::string Home = Folder.PathOf("home");
  ASSERT_EQ(mkdir(Home.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((Home + "/.config").c_str(), 0755), 0);
  Testing::WriteWholeFile(Home + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  Testing::WriteWholeFile(Folder.PathOf("blocker"), "x");
  TScopedEnvironment HomeVariable("HOME", Home);
  TScopedEnvironment ConfigHome("XDG_CONFIG_HOME", nullptr);
  TScopedEnvironment Documents("XDG_DOCUMENTS_DIR", Folder.PathOf("blocker/Documents"));
  EXPECT_EQ(LoadInitialDir(LAST_DIR_VALUE), Home + "/Dokumente/");
}

TEST_F(ProjectFilesTest, TemporaryFolderFollowsTheEnvironment)
{
  {
    TScopedEnvironment NoTmp("TMP", nullptr);
    TScopedEnvironment TempSet("TEMP", Folder.GetPath());
    EXPECT_EQ(GetTempDirectory().GetFullPath(), Folder.GetPath());
  }
  {
    TScopedEnvironment NoTmp("TMP", nullptr);
    TScopedEnvironment NoTemp("TEMP", nullptr);
    TScopedEnvironment NoTmpDir("TMPDIR", nullptr);
    EXPECT_EQ(GetTempDirectory().GetFullPath(), "/tmp/");
  }
  {
    // Characters that Windows refuses are plain characters of a folder here.
    TScopedEnvironment Wild("TMP", "/tmp/a*b?");
    EXPECT_EQ(GetTempDirectory().GetFullPath(), "/tmp/a*b?/");
  }
  {
    // A folder name that no path may hold: the current folder.
    TScopedEnvironment TooLong("TMP", "/tmp/" + std::string(300, 'x'));
    EXPECT_TRUE(GetTempDirectory().IsEmpty());
  }
}

namespace
{
  struct TCheckCase
  {
    const char* Name;
    // Writes the file to test at Path; may keep an object that holds it.
    void (*Make)(const std::string& Path, std::unique_ptr<FileUtils::TFile>& Holder);
    // The box text, with F for the full path.
    const char* Text;
  };

  const char* const CORRUPT = "The translator's file 'F' has been corrupted and cannot be used.";

  const TCheckCase CHECK_CASES[] = {
    {"missing", [](const std::string&, std::unique_ptr<FileUtils::TFile>&) {}, "Cannot find the file 'F'."},
    {"held by another program",
     [](const std::string& Path, std::unique_ptr<FileUtils::TFile>& Holder) {
       OneFormProject().Write(Path);
       Holder.reset(new FileUtils::TFile(Path, FileUtils::TFile::READ, FileUtils::TFile::SHARE_NONE));
     },
     "The file 'F' cannot be opened because it is in use by another program."},
    {"read-only",
     [](const std::string& Path, std::unique_ptr<FileUtils::TFile>&) {
       OneFormProject().Write(Path);
       chmod(Path.c_str(), 0444);
     },
     "The file 'F' cannot be opened because it is in use by another program."},
    {"not a project", [](const std::string& Path, std::unique_ptr<FileUtils::TFile>&) { Testing::WriteWholeFile(Path, "hello"); },
     "The file 'F' is not a Vorlain Translator's File."},
    {"a project of the other kind",
     [](const std::string& Path, std::unique_ptr<FileUtils::TFile>&) { OneFormProject().SetFileType(0).Write(Path); },
     "The file 'F' is not a Vorlain Translator's File."},
    // Invalid, and of a version this program does not read: the status is told first.
    {"marked invalid",
     [](const std::string& Path, std::unique_ptr<FileUtils::TFile>&) {
       OneFormProject().Build().SetStatus(2).SetFormatVersion(200701).Write(Path);
     },
     CORRUPT},
    {"newer version",
     [](const std::string& Path, std::unique_ptr<FileUtils::TFile>&) {
       OneFormProject().Build().SetFormatVersion(200701).SetCheckSum(1).Write(Path);
     },
     "The translator's file 'F' is not compatible with this version of the program.\nYou must upgrade to a newer "
     "version of the program to be able to use this file."},
    {"wrong check sum",
     [](const std::string& Path, std::unique_ptr<FileUtils::TFile>&) { OneFormProject().Build().SetCheckSum(1).Write(Path); },
     CORRUPT},
    {"wrong size",
     [](const std::string& Path, std::unique_ptr<FileUtils::TFile>&) { OneFormProject().Build().Append("x").Write(Path); },
     CORRUPT},
  };

  class OpeningCheck : public testing::TestWithParam<TCheckCase>
  {
  };

  std::string Expected(const char* Text, const std::string& Path)
  {
    std::string Result = Text;
    for (std::string::size_type At = Result.find("'F'"); At != std::string::npos; At = Result.find("'F'"))
      Result.replace(At, 3, "'" + Path + "'");
    return Result;
  }
}

TEST_P(OpeningCheck, ShowsOnlyItsOwnBoxInTheOrderOfTheChecks)
{
  TScratchFolder Folder;
  Desktop::TScopedUiRecorder Ui;
  const std::string Path = Folder.PathOf("Checked.vtrf");
  std::unique_ptr<FileUtils::TFile> Holder;
  GetParam().Make(Path, Holder);
  EXPECT_FALSE(CanOpenTranslatorsFile(Path));
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, Expected(GetParam().Text, Path));
  EXPECT_EQ(Ui->GetBoxes()[0].Caption, "Open Translator's File");
  EXPECT_EQ(Ui->GetBoxes()[0].Icon, TIcon::Error);
  chmod(Path.c_str(), 0644);
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningCheck, testing::ValuesIn(CHECK_CASES),
                         [](const testing::TestParamInfo<TCheckCase>& Info) {
                           std::string Name;
                           for (const char* p = Info.param.Name; *p != 0; ++p)
                             Name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return Name;
                         });

namespace
{
  struct TRefusedOpenCase
  {
    const char* Name;
    // The open of the user's file that fails (1: the test whether it is in use, 2: the lock)
    // and the error the system gives.
    int Open;
    int Error;
    // The box text, with F for the full path.
    const char* Text;
  };

  const TRefusedOpenCase REFUSED_OPEN_CASES[] = {
    {"failing disk at the in-use test", 1, EIO, "Cannot open the file 'F'.\nInput/output error"},
    {"failing disk at the lock", 2, EIO, "Cannot open the file 'F'.\nInput/output error"},
    {"permission refused at the lock", 2, EACCES, "Cannot open the file 'F'.\nPermission denied"},
    {"locked by another instance meanwhile", 2, Platform::ERROR_SHARING_VIOLATION,
     "The file 'F' cannot be opened because it is in use by another program."},
    {"gone meanwhile", 2, ENOENT, "Cannot find the file 'F'."},
  };
}

// An open of the user's file that the system refuses is told with the system's reason; only
// a lock that another holds is "in use".
TEST_F(ProjectFilesTest, ARefusedOpenOfTheUsersFileIsToldWithTheSystemsReason)
{
  const std::string Path = Folder.PathOf("Good.vtrf");
  OneFormProject().Write(Path);
  for (const TRefusedOpenCase& Case : REFUSED_OPEN_CASES)
  {
    SCOPED_TRACE(Case.Name);
    Desktop::TScopedUiRecorder CaseUi;
    {
      Platform::TFaultInjection Faults;
      Faults.FailNth(Platform::FAULT_OPEN, Case.Open);
      Faults.SetErrorCode(Platform::FAULT_OPEN, Case.Error);
      EXPECT_EQ(LockTranslatorsFile(Path), nullptr);
      EXPECT_EQ(Faults.GetFailureCount(), 1);
    }
    ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
    EXPECT_EQ(CaseUi->GetBoxes()[0].Text, Expected(Case.Text, Path));
    EXPECT_EQ(CaseUi->GetBoxes()[0].Caption, "Open Translator's File");
    EXPECT_FALSE(Translation::IsTranslationProjectOpen(Path));
  }
}

// Every read of the opening failing in turn, those of the user's file while its working copy
// is made among them: each is told as a file that cannot be read, never as a corrupt file or
// a temporary folder that cannot take the copy, and nothing is left behind.
TEST_F(ProjectFilesTest, AReadThatFailsWhileOpeningIsToldAsSuch)
{
  const std::string Path = Folder.PathOf("Good.vtrf");
  OneFormProject().Write(Path);
  int N = 1;
  for (bool Injected = true; Injected; ++N)
  {
    SCOPED_TRACE(N);
    Desktop::TScopedUiRecorder CaseUi;
    TOpenedProject Opened;
    {
      Platform::TFaultInjection Faults;
      Faults.FailNth(Platform::FAULT_READ, N);
      Opened = OpenLockedTranslationProject(Path);
      Injected = Faults.GetFailureCount() > 0;
    }
    EXPECT_EQ(Opened.Project == nullptr, Injected);
    if (!Injected)
      break;
    ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
    const Desktop::TUiRecorder::TBox& Box = CaseUi->GetBoxes()[0];
    const std::string Start = "Cannot open the file '" + Path + "'.\n";
    EXPECT_EQ(Box.Text.substr(0, Start.size()), Start) << Box.Text;
    EXPECT_NE(Box.Text.find("Input/output error"), std::string::npos) << Box.Text;
    EXPECT_EQ(Box.Caption, "Open Translator's File");
    EXPECT_FALSE(Translation::IsTranslationProjectOpen(Path));
    EXPECT_TRUE(FilesIn(Work.GetPath()).empty());
  }
  // The checks, the copy and the project's own reading each read.
  EXPECT_GT(N, 4);
}

TEST_F(ProjectFilesTest, AGoodFileOpensOnAWorkingCopyUnderTheUsersName)
{
  const std::string Path = Folder.PathOf("Good.vtrf");
  OneFormProject().WithCheckSum().Write(Path);
  EXPECT_TRUE(CanOpenTranslatorsFile(Path));
  std::unique_ptr<Translation::TTranslationProject> Project = OpenTranslationProject(Path);
  ASSERT_NE(Project, nullptr);
  EXPECT_TRUE(Ui->GetBoxes().empty());
  EXPECT_EQ(Project->GetFileName().GetFullPath(), Path);
  EXPECT_EQ(Project->GetOpenFileName().GetFullPath(), Work.PathOf("Temp#1.~TRPRJ"));
  // A second open of another copy takes the next name.
  const std::string Other = Folder.PathOf("Other.vtrf");
  OneFormProject().Write(Other);
  std::unique_ptr<Translation::TTranslationProject> Second = OpenTranslationProject(Other);
  ASSERT_NE(Second, nullptr);
  EXPECT_EQ(Second->GetOpenFileName().GetFullPath(), Work.PathOf("Temp#2.~TRPRJ"));
}

// Rules 1 and 7.
TEST_F(ProjectFilesTest, ACorruptRecordIsToldAndItsWorkingCopyDeleted)
{
  const std::string Path = Folder.PathOf("Corrupt.vtrf");
  TProjectFileBuilder Builder;
  Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>Main</Caption></Form>");
  Builder.Write(Path);
  EXPECT_EQ(OpenTranslationProject(Path), nullptr);
  const Desktop::TUiRecorder::TBox& Box = OnlyBox();
  EXPECT_EQ(Box.Caption, "Corrupt file");
  EXPECT_EQ(Box.Text, "Could not open the file because it was corrupt. It contained the following error:\n"
                      "Form element is missing ImageList element.");
  EXPECT_TRUE(FilesIn(Work.GetPath()).empty());
}

TEST_F(ProjectFilesTest, AFullDiskWhileAnOlderFileIsUpgradedIsToldAndNotFatal)
{
  const std::string Path = Folder.PathOf("Old.vtrf");
  TProjectFileBuilder Builder(200602);
  Builder.AddForm("<Form ID=\"Main\"><Caption>Main</Caption><Component ID=\"C\" Type=\"T\"><Caption>OK</Caption>"
                  "</Component></Form>");
  Builder.Write(Path);
  // The copy's own growth first, then the upgrade's, which the disk refuses.
  int CopyGrowth = 0;
  {
    Platform::TFaultInjection Count;
    ASSERT_TRUE(FileUtils::CopyFile(Path, Folder.PathOf("Measure"), Memory::TShared<Progress::TProgress>(new Progress::TProgress)));
    CopyGrowth = Count.GetCallCount(Platform::FAULT_GROWTH);
  }
  Platform::TFaultInjection Full;
  Full.FailFromNth(Platform::FAULT_GROWTH, CopyGrowth + 1);
  EXPECT_EQ(OpenTranslationProject(Path), nullptr);
  EXPECT_GT(Full.GetFailureCount(), 0);
  const Desktop::TUiRecorder::TBox& Box = OnlyBox();
  EXPECT_EQ(Box.Caption, "Operation failed");
  EXPECT_EQ(Box.Text, "Not enough disk space to perform the operation, free some space and try again.");
  EXPECT_EQ(Box.Icon, TIcon::Warning);
  EXPECT_TRUE(FilesIn(Work.GetPath()).empty());
}

// Rule 7.
TEST_F(ProjectFilesTest, NoRoomForTheWorkingCopy)
{
  const std::string Path = Folder.PathOf("Good.vtrf");
  OneFormProject().Write(Path);
  Platform::TFaultInjection Full;
  Full.FailFromNth(Platform::FAULT_GROWTH, 1);
  Full.FailFromNth(Platform::FAULT_WRITE, 1);
  EXPECT_EQ(OpenTranslationProject(Path), nullptr);
  EXPECT_EQ(OnlyBox().Caption, "Operation failed");
  EXPECT_TRUE(FilesIn(Work.GetPath()).empty());
}

namespace
{
  struct TNoWorkingCopyCase
  {
    const char* Name;
    // The temporary folder below the scratch folder Work; the working copy's creation fails
    // with this error (0: it does not fail).
    const char* Folder;
    int CreateError;
    // What the box says after the folder, as the system says it.
    const char* Reason;
  };

  const TNoWorkingCopyCase NO_WORKING_COPY_CASES[] = {
    {"missing folder", "missing/folder/", 0, "doesn't exists"},
    {"folder without write permission", "", EACCES, "Permission denied"},
    {"folder removed meanwhile", "", ENOENT, "No such file or directory"},
  };
}

// A temporary folder that cannot take the working copy abandons the open with a box that says
// so and why; nothing is left locked or behind.
// Rule 7.
TEST_F(ProjectFilesTest, AWorkingCopyThatCannotBeMadeIsToldAndTheOpenAbandoned)
{
  const std::string Path = Folder.PathOf("Good.vtrf");
  OneFormProject().Write(Path);
  for (const TNoWorkingCopyCase& Case : NO_WORKING_COPY_CASES)
  {
    SCOPED_TRACE(Case.Name);
    Desktop::TScopedUiRecorder CaseUi;
    const std::string TempFolder = Work.PathOf(Case.Folder);
    TScopedEnvironment CaseTemp("TMP", TempFolder);
    TOpenedProject Opened;
    {
      Platform::TFaultInjection Faults;
      if (Case.CreateError != 0)
      {
        Faults.FailFromNth(Platform::FAULT_CREATE, 1);
        Faults.SetErrorCode(Platform::FAULT_CREATE, Case.CreateError);
      }
      Opened = OpenLockedTranslationProject(Path);
      EXPECT_EQ(Opened.Project, nullptr);
    }
    EXPECT_EQ(Opened.Lock, nullptr);
    ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
    const Desktop::TUiRecorder::TBox& Box = CaseUi->GetBoxes()[0];
    const std::string Start =
      "A working copy of the file '" + Path + "' cannot be made in the folder '" + TempFolder + "'.\n";
    EXPECT_EQ(Box.Text.substr(0, Start.size()), Start) << Box.Text;
    EXPECT_NE(Box.Text.find(Case.Reason), std::string::npos) << Box.Text;
    EXPECT_EQ(Box.Caption, "Open Translator's File");
    EXPECT_EQ(Box.Icon, TIcon::Error);
    EXPECT_FALSE(Translation::IsTranslationProjectOpen(Path));
    EXPECT_TRUE(FilesIn(Work.GetPath()).empty());
  }
}

// The user's file is locked before its working copy is made and stays locked with the
// project: another open of it is told that it is in use and makes no working copy (rule 5).
TEST_F(ProjectFilesTest, TheLockComesBeforeTheWorkingCopyAndStays)
{
  const std::string Path = Folder.PathOf("Good.vtrf");
  OneFormProject().WithCheckSum().Write(Path);
  std::unique_ptr<TUserFileLock> Lock = LockTranslatorsFile(Path);
  ASSERT_NE(Lock, nullptr);
  EXPECT_TRUE(Translation::IsTranslationProjectOpen(Path));
  EXPECT_TRUE(FilesIn(Work.GetPath()).empty());
  EXPECT_EQ(OpenTranslationProject(Path), nullptr);
  EXPECT_EQ(OnlyBox().Text, "The file '" + Path + "' cannot be opened because it is in use by another program.");
  EXPECT_TRUE(FilesIn(Work.GetPath()).empty());

  const std::optional<TWorkingCopy> WorkFile = MakeWorkTranslationProject(*Lock, GetTempDirectory());
  ASSERT_TRUE(WorkFile);
  EXPECT_EQ(WorkFile->Name.GetFullPath(), Work.PathOf("Temp#1.~TRPRJ"));
  EXPECT_EQ(Testing::ReadWholeFile(WorkFile->Name.GetFullPath()), Testing::ReadWholeFile(Path));
  Lock.reset();

  TOpenedProject Opened = OpenLockedTranslationProject(Path);
  ASSERT_NE(Opened.Project, nullptr);
  ASSERT_NE(Opened.Lock, nullptr);
  EXPECT_TRUE(Translation::IsTranslationProjectOpen(Path));
  Opened.Lock.reset();
  EXPECT_FALSE(Translation::IsTranslationProjectOpen(Path));
}

namespace
{
  struct TReplacedCase
  {
    const char* Name;
    // What another program does to the locked file at Path.
    void (*Act)(const std::string& Path);
    bool Replaced;
  };

  void SetModified(const std::string& Path, time_t Seconds)
  {
    const timespec Times[2] = {{0, UTIME_OMIT}, {Seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Times, 0), 0);
  }

  const TReplacedCase REPLACED_CASES[] = {
    {"untouched", [](const std::string&) {}, false},
    {"read", [](const std::string& Path) { Testing::ReadWholeFile(Path); }, false},
    {"replaced by another file",
     [](const std::string& Path) {
       OneFormProject("Other").Write(Path + ".new");
       ASSERT_EQ(rename((Path + ".new").c_str(), Path.c_str()), 0);
     },
     true},
    {"written in place, same size",
     [](const std::string& Path) {
       std::string Bytes = Testing::ReadWholeFile(Path);
       Bytes.back() ^= 1;
       struct stat Status;
       ASSERT_EQ(stat(Path.c_str(), &Status), 0);
       Testing::WriteWholeFile(Path, Bytes);
       SetModified(Path, Status.st_mtime + 1);
     },
     true},
    {"grown in place", [](const std::string& Path) { Testing::WriteWholeFile(Path, Testing::ReadWholeFile(Path) + "x"); },
     true},
    {"deleted", [](const std::string& Path) { ASSERT_EQ(unlink(Path.c_str()), 0); }, false},
  };
}

// A save asks before it overwrites a file that another program replaced or changed since the
// lock was taken; No stops it.
// Rule 6.
TEST_F(ProjectFilesTest, OverwritingAFileReplacedOrChangedBehindTheToolIsAsked)
{
  for (const TReplacedCase& Case : REPLACED_CASES)
  {
    SCOPED_TRACE(Case.Name);
    Desktop::TScopedUiRecorder CaseUi;
    const std::string Path = Folder.PathOf("User.vtrf");
    OneFormProject().Write(Path);
    const TUserFileLock Lock(Path);
    Case.Act(Path);
    EXPECT_EQ(CheckAt(Lock, Path), Case.Replaced ? TUserFileLock::TCheck::CHANGED : TUserFileLock::TCheck::UNCHANGED);
    CaseUi->AnswerNextBox(Desktop::TAnswer::No);
    EXPECT_EQ(MayOverwriteAt(Lock, Path), !Case.Replaced);
    if (Case.Replaced)
    {
      ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
      const Desktop::TUiRecorder::TBox& Box = CaseUi->GetBoxes()[0];
      EXPECT_EQ(Box.Text, "The file '" + Path +
                            "' has been changed or replaced by another program since it was opened or last saved "
                            "here.\nDo you want to overwrite it?");
      EXPECT_EQ(Box.Caption, "Save Translator's File");
      EXPECT_EQ(Box.Icon, TIcon::Warning);
      EXPECT_EQ(Box.Buttons, Desktop::TButtons::NoYes);
      CaseUi->AnswerNextBox(Desktop::TAnswer::Yes);
      EXPECT_TRUE(MayOverwriteAt(Lock, Path));
    }
    else
      EXPECT_TRUE(CaseUi->GetBoxes().empty());
    unlink(Path.c_str());
  }
}

// What the lock tells of the user's file comes from the file it holds: a disk that cannot
// tell the status of the file's name while the lock is taken keeps nothing from it, and a file
// put at the name afterwards changes nothing of what the lock read.
TEST_F(ProjectFilesTest, TheLockReadsTheFileItHolds)
{
  const std::string Path = Folder.PathOf("User.vtrf");
  OneFormProject().Write(Path);
  ASSERT_EQ(chmod(Path.c_str(), 0640), 0);
  std::unique_ptr<TUserFileLock> Lock;
  {
    Platform::TFaultInjection Faults;
    Faults.FailFromNth(Platform::FAULT_STATUS, 1);
    Lock = std::make_unique<TUserFileLock>(Path);
  }
  OneFormProject("Other").Write(Path + ".new");
  ASSERT_EQ(chmod((Path + ".new").c_str(), 0600), 0);
  ASSERT_EQ(rename((Path + ".new").c_str(), (Path + ".old").c_str()), 0);
  ASSERT_EQ(link(Path.c_str(), (Path + ".held").c_str()), 0);
  ASSERT_EQ(rename((Path + ".old").c_str(), Path.c_str()), 0);
  const std::optional<Platform::TFilePermissions> Permissions = Lock->GetPermissions();
  ASSERT_TRUE(Permissions);
  EXPECT_EQ(Permissions->Mode, 0640u);
  EXPECT_EQ(Permissions->Owner, geteuid());
  EXPECT_EQ(Permissions->Group, getegid());
  EXPECT_EQ(CheckAt(*Lock, Path), TUserFileLock::TCheck::CHANGED) << "the file at the name is another one";
  ASSERT_EQ(rename((Path + ".held").c_str(), Path.c_str()), 0);
  EXPECT_EQ(CheckAt(*Lock, Path), TUserFileLock::TCheck::UNCHANGED) << "the locked file is back at its name";
}

// An identity of the locked file that the disk could not tell while the lock was taken is never
// filled in later, when another program may have changed the file already: the save asks,
// with No as the default, whether the file may be overwritten. A lock that cannot examine its
// file at all is not taken.
TEST_F(ProjectFilesTest, AnIdentityTheLockCouldNotReadIsNeverTakenFromALaterRead)
{
  const std::string Path = Folder.PathOf("User.vtrf");
  OneFormProject().Write(Path);
  int Calls = 0;
  {
    Platform::TFaultInjection Counting;
    const TUserFileLock Lock(Path);
    Calls = Counting.GetCallCount(Platform::FAULT_HANDLE_STATUS);
  }
  ASSERT_GT(Calls, 1);
  int Unknown = 0;
  for (int N = 1; N <= Calls; ++N)
  {
    SCOPED_TRACE("status query " + std::to_string(N) + " of " + std::to_string(Calls) + " failing");
    Desktop::TScopedUiRecorder CaseUi;
    std::unique_ptr<TUserFileLock> Lock;
    {
      Platform::TFaultInjection Faults;
      Faults.FailNth(Platform::FAULT_HANDLE_STATUS, N);
      try
      {
        Lock = std::make_unique<TUserFileLock>(Path);
      }
      catch (const FileUtils::EFileError& E)
      {
        EXPECT_NE(std::string(E.what()).find("Input/output error"), std::string::npos) << E.what();
        continue;
      }
    }
    const bool Known = CheckAt(*Lock, Path) == TUserFileLock::TCheck::UNCHANGED;
    Testing::WriteWholeFile(Path, Testing::ReadWholeFile(Path) + "x");
    if (Known)
    {
      EXPECT_EQ(CheckAt(*Lock, Path), TUserFileLock::TCheck::CHANGED);
      EXPECT_TRUE(CaseUi->GetBoxes().empty());
      OneFormProject().Write(Path);
      continue;
    }
    ++Unknown;
    EXPECT_EQ(CheckAt(*Lock, Path), TUserFileLock::TCheck::UNKNOWN) << "the changed file is not taken as the one locked";
    EXPECT_FALSE(MayOverwriteAt(*Lock, Path)) << "the question defaults to No";
    ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
    const Desktop::TUiRecorder::TBox& Box = CaseUi->GetBoxes()[0];
    EXPECT_EQ(Box.Text, "It cannot be told whether the file '" + Path +
                          "' has been changed or replaced by another program since it was opened or last saved "
                          "here:\nInput/output error\nDo you want to overwrite it?");
    EXPECT_EQ(Box.Buttons, Desktop::TButtons::NoYes);
    CaseUi->AnswerNextBox(Desktop::TAnswer::Yes);
    EXPECT_TRUE(MayOverwriteAt(*Lock, Path));
    OneFormProject().Write(Path);
  }
  EXPECT_EQ(Unknown, 1) << "one of the status reads is the lock's own identity";
}

// A name whose status cannot be read now cannot tell whether the file was replaced: the save
// asks; a name that leads nowhere has nothing to overwrite.
TEST_F(ProjectFilesTest, ANameThatCannotBeExaminedIsAsked)
{
  const std::string Path = Folder.PathOf("User.vtrf");
  OneFormProject().Write(Path);
  const TUserFileLock Lock(Path);
  {
    Platform::TFaultInjection Faults;
    Faults.SetErrorCode(Platform::FAULT_STATUS, ESTALE);
    Faults.FailFromNth(Platform::FAULT_STATUS, 1);
    EXPECT_EQ(CheckAt(Lock, Path), TUserFileLock::TCheck::UNKNOWN);
    EXPECT_FALSE(MayOverwriteAt(Lock, Path));
  }
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_NE(Ui->GetBoxes()[0].Text.find("cannot be told"), std::string::npos);
  ASSERT_EQ(unlink(Path.c_str()), 0);
  EXPECT_EQ(CheckAt(Lock, Path), TUserFileLock::TCheck::UNCHANGED);
}

namespace
{
  // Another instance that takes Name at the first pulse of the work under way, as one that
  // saves or opens at the same moment would.
  class TNameTakenMeanwhile : public Progress::APulseHandler
  {
  public:
    explicit TNameTakenMeanwhile(const std::string& Name) : MName(Name), MPrevious(Progress::SetPulseHandler(this))
    {
    }
    ~TNameTakenMeanwhile()
    {
      Progress::SetPulseHandler(MPrevious);
    }
    TNameTakenMeanwhile(const TNameTakenMeanwhile&) = delete;
    TNameTakenMeanwhile& operator=(const TNameTakenMeanwhile&) = delete;

    void Pulse() override
    {
      if (MTaken)
        return;
      MTaken = true;
      Testing::WriteWholeFile(MName, "another instance's");
    }

    bool Taken() const
    {
      return MTaken;
    }

  private:
    std::string MName;
    Progress::APulseHandler* MPrevious;
    bool MTaken = false;
  };

  struct TTakenNameCase
  {
    const char* Name;
    // The file the save is made to, and the name another instance takes while it works.
    const char* Target;
    const char* Taken;
  };

  const TTakenNameCase TAKEN_NAME_CASES[] = {
    {"the copy beside the user's file", "User.vtrf", "Temp#1.~TRPRJ"},
    {"a new file", "New.vtrf", "New.vtrf"},
  };
}

// A name that another instance took while the save worked is left alone: the copy beside the
// user's file takes the next free name, and a new file whose name was taken fails: only the
// code that made a file deletes it, and no file was made here.
// Rule 12.
TEST_F(ProjectFilesTest, ANameTakenMeanwhileIsNeverTakenOverNorDeleted)
{
  for (const TTakenNameCase& Case : TAKEN_NAME_CASES)
  {
    SCOPED_TRACE(Case.Name);
    TScratchFolder CaseFolder;
    Desktop::TScopedUiRecorder CaseUi;
    const std::string User = CaseFolder.PathOf("User.vtrf");
    OneFormProject().Write(User);
    const std::string OldBytes = Testing::ReadWholeFile(User);
    std::unique_ptr<Translation::TTranslationProject> Project = OpenTranslationProject(User);
    ASSERT_NE(Project, nullptr);
    Project->GetForm(0)->SetCaption("de", TUnicode("Haupt"));
    const bool Beside = std::string(Case.Target) == "User.vtrf";
    {
      TNameTakenMeanwhile Other(CaseFolder.PathOf(Case.Taken));
      EXPECT_EQ(SaveTranslationProject(*Project, CaseFolder.PathOf(Case.Target)), Beside);
      EXPECT_TRUE(Other.Taken());
    }
    EXPECT_EQ(Testing::ReadWholeFile(CaseFolder.PathOf(Case.Taken)), "another instance's");
    EXPECT_EQ(FilesIn(CaseFolder.GetPath()), (std::set<std::string>{"User.vtrf", Case.Taken}));
    if (Beside)
    {
      EXPECT_TRUE(CaseUi->GetBoxes().empty());
      EXPECT_NE(Testing::ReadWholeFile(User), OldBytes);
      EXPECT_FALSE(Project->IsModified());
      continue;
    }
    ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
    EXPECT_NE(CaseUi->GetBoxes()[0].Text.find("already exists"), std::string::npos) << CaseUi->GetBoxes()[0].Text;
    EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);
    EXPECT_TRUE(Project->IsModified());
  }
}

namespace
{
  // An open project of a user's file in a scratch folder, with its caption edited.
  struct TEditedProject
  {
    explicit TEditedProject(const std::string& UserFile)
    {
      OneFormProject().Write(UserFile);
      OldBytes = Testing::ReadWholeFile(UserFile);
      Project = OpenTranslationProject(UserFile);
      Project->GetForm(0)->SetCaption("de", TUnicode("Haupt"));
    }

    std::unique_ptr<Translation::TTranslationProject> Project;
    std::string OldBytes;
  };
}

TEST_F(ProjectFilesTest, SavingANewTargetWritesItDirectly)
{
  TEditedProject Edited(Folder.PathOf("User.vtrf"));
  const std::string Target = Folder.PathOf("New.vtrf");
  ASSERT_TRUE(SaveTranslationProject(*Edited.Project, Target));
  EXPECT_TRUE(Ui->GetBoxes().empty());
  EXPECT_EQ(FilesIn(Folder.GetPath()), (std::set<std::string>{"New.vtrf", "User.vtrf"}));
  EXPECT_EQ(Edited.Project->GetFileName().GetFullPath(), Target);
  EXPECT_FALSE(Edited.Project->IsModified());
  EXPECT_TRUE(Translation::IsCheckSumValid(Target));
  EXPECT_EQ(SavedCaption(Target), "Haupt");
}

// Rules 2 and 4.
TEST_F(ProjectFilesTest, SavingOverAFileLeavesNoTemporaryFileBehind)
{
  const std::string User = Folder.PathOf("User.vtrf");
  TEditedProject Edited(User);
  // A stranger's file with the first temporary name stays as it is.
  Testing::WriteWholeFile(Folder.PathOf("Temp#1.~TRPRJ"), "stranger");
  ASSERT_TRUE(SaveTranslationProject(*Edited.Project, User));
  EXPECT_TRUE(Ui->GetBoxes().empty());
  EXPECT_EQ(FilesIn(Folder.GetPath()), (std::set<std::string>{"Temp#1.~TRPRJ", "User.vtrf"}));
  EXPECT_EQ(Testing::ReadWholeFile(Folder.PathOf("Temp#1.~TRPRJ")), "stranger");
  EXPECT_EQ(SavedCaption(User), "Haupt");
}

// Rules 4 and 7.
TEST_F(ProjectFilesTest, SaveFailuresAreToldAndChangeNothing)
{
  const std::string User = Folder.PathOf("User.vtrf");
  TEditedProject Edited(User);

  EXPECT_FALSE(SaveTranslationProject(*Edited.Project, Folder.PathOf("missing/User.vtrf")));
  EXPECT_EQ(OnlyBox().Text, "The path '" + Folder.PathOf("missing/") + "' does not exist.");
  EXPECT_EQ(OnlyBox().Caption, "Save Translator's File");

  {
    FileUtils::TFile Holder(User, FileUtils::TFile::READ, FileUtils::TFile::SHARE_NONE);
    EXPECT_FALSE(SaveTranslationProject(*Edited.Project, User));
  }
  EXPECT_EQ(Ui->GetBoxes().back().Text,
            "Was not able to overwrite the file '" + User +
              "'.\nCheck that it is not in use by another program, or that it is not located in a network folder you "
              "don't have write access to.\nThe file is in use by another program.");

  {
    Platform::TFaultInjection Full;
    Full.FailFromNth(Platform::FAULT_GROWTH, 1);
    EXPECT_FALSE(SaveTranslationProject(*Edited.Project, User));
  }
  EXPECT_EQ(Ui->GetBoxes().back().Caption, "Operation failed");
  EXPECT_EQ(Ui->GetBoxes().size(), 3u);
  EXPECT_EQ(Testing::ReadWholeFile(User), Edited.OldBytes);
  EXPECT_EQ(FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
  EXPECT_TRUE(Edited.Project->IsModified());
  EXPECT_EQ(Edited.Project->GetFileName().GetFullPath(), User);
}

namespace
{
  struct TNotOverwritableCase
  {
    const char* Name;
    // The first call of that kind in the save fails with Error.
    Platform::TFaultPoint Point;
    int Error;
    const char* Reason;
  };

  const TNotOverwritableCase NOT_OVERWRITABLE_CASES[] = {
    {"status of the opened file refused", Platform::FAULT_HANDLE_STATUS, EIO, "Input/output error"},
    {"file system mounted read-only", Platform::FAULT_OPEN, EROFS, "Read-only file system"},
  };
}

// A user's file that the save cannot open for writing is told with the system's reason after
// the usual advice; nothing changes.
TEST_F(ProjectFilesTest, AFileThatCannotBeOverwrittenIsToldWithTheSystemsReason)
{
  const std::string User = Folder.PathOf("User.vtrf");
  TEditedProject Edited(User);
  for (const TNotOverwritableCase& Case : NOT_OVERWRITABLE_CASES)
  {
    SCOPED_TRACE(Case.Name);
    Desktop::TScopedUiRecorder CaseUi;
    {
      Platform::TFaultInjection Faults;
      Faults.FailFromNth(Case.Point, 1);
      Faults.SetErrorCode(Case.Point, Case.Error);
      EXPECT_FALSE(SaveTranslationProject(*Edited.Project, User));
    }
    ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
    EXPECT_EQ(CaseUi->GetBoxes()[0].Text,
              "Was not able to overwrite the file '" + User +
                "'.\nCheck that it is not in use by another program, or that it is not located in a network folder "
                "you don't have write access to.\n" +
                Case.Reason);
    EXPECT_EQ(Testing::ReadWholeFile(User), Edited.OldBytes);
    EXPECT_EQ(FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
    EXPECT_TRUE(Edited.Project->IsModified());
  }
}

namespace
{
  struct TUnreachableFolderCase
  {
    const char* Name;
    // Makes what stands in the way below the scratch folder; the target is Target below it.
    void (*Make)(const TScratchFolder& Folder);
    const char* Target;
    // The box text, with F for the target and D for its folder.
    const char* Text;
  };

  const TUnreachableFolderCase UNREACHABLE_FOLDER_CASES[] = {
    {"missing folder", [](const TScratchFolder&) {}, "missing/New.vtrf", "The path 'D' does not exist."},
    {"a file in the folder's place",
     [](const TScratchFolder& Folder) { Testing::WriteWholeFile(Folder.PathOf("file"), "x"); }, "file/New.vtrf",
     "The path 'D' does not exist."},
    {"a circle of links in the folder's place",
     [](const TScratchFolder& Folder) {
       ASSERT_EQ(symlink("b", Folder.PathOf("a").c_str()), 0);
       ASSERT_EQ(symlink("a", Folder.PathOf("b").c_str()), 0);
     },
     "a/New.vtrf", "Was not able to save the file 'F'.\nToo many levels of symbolic links"},
  };

  std::string WithFolder(const char* Text, const std::string& Target)
  {
    std::string Result = Expected(Text, Target);
    const std::string::size_type At = Result.find("'D'");
    if (At != std::string::npos)
      Result.replace(At, 3, "'" + Target.substr(0, Target.rfind('/') + 1) + "'");
    return Result;
  }
}

// A target folder that is missing is told as missing; one that is there but cannot be reached
// is told with the system's reason.
TEST_F(ProjectFilesTest, AFolderThatCannotBeReachedIsToldAsMissingOnlyWhenItIs)
{
  TEditedProject Edited(Folder.PathOf("User.vtrf"));
  for (const TUnreachableFolderCase& Case : UNREACHABLE_FOLDER_CASES)
  {
    SCOPED_TRACE(Case.Name);
    Desktop::TScopedUiRecorder CaseUi;
    TScratchFolder CaseFolder;
    Case.Make(CaseFolder);
    const std::string Target = CaseFolder.PathOf(Case.Target);
    EXPECT_FALSE(SaveTranslationProject(*Edited.Project, Target));
    ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
    EXPECT_EQ(CaseUi->GetBoxes()[0].Text, WithFolder(Case.Text, Target));
    EXPECT_EQ(CaseUi->GetBoxes()[0].Caption, "Save Translator's File");
    EXPECT_TRUE(Edited.Project->IsModified());
  }
}

TEST_F(ProjectFilesTest, AFolderThatMayNotBeEnteredIsToldWithTheSystemsReason)
{
  if (geteuid() == 0)
    GTEST_SKIP() << "root enters every folder";
  TEditedProject Edited(Folder.PathOf("User.vtrf"));
  ASSERT_EQ(mkdir(Folder.PathOf("closed").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(Folder.PathOf("closed/inner").c_str(), 0755), 0);
  ASSERT_EQ(chmod(Folder.PathOf("closed").c_str(), 0), 0);
  const std::string Target = Folder.PathOf("closed/inner/New.vtrf");
  EXPECT_FALSE(SaveTranslationProject(*Edited.Project, Target));
  ASSERT_EQ(chmod(Folder.PathOf("closed").c_str(), 0755), 0);
  EXPECT_EQ(OnlyBox().Text, "Was not able to save the file '" + Target + "'.\nPermission denied");
}

namespace
{
  struct TLinkCase
  {
    const char* Name;
    // The links made in "files/" below the scratch folder, each a name and what it holds ("@"
    // stands for the scratch folder); the first is the one the project is saved to.
    std::vector<std::pair<const char*, const char*>> Links;
    // The file the links lead to, below the scratch folder; it exists before the save unless
    // the case makes it.
    const char* Real;
    bool Exists;
  };

  const TLinkCase LINK_CASES[] = {
    {"relative link", {{"Link.vtrf", "../real/Real.vtrf"}}, "real/Real.vtrf", true},
    {"absolute link", {{"Link.vtrf", "@real/Real.vtrf"}}, "real/Real.vtrf", true},
    {"chain of links", {{"Link.vtrf", "Middle.vtrf"}, {"Middle.vtrf", "@real/Last.vtrf"}, {"../real/Last.vtrf", "Real.vtrf"}},
     "real/Real.vtrf", true},
    {"link to a file not yet made", {{"Link.vtrf", "../real/New.vtrf"}}, "real/New.vtrf", false},
  };
}

// A file reached through symbolic links is replaced where they lead: the links stay as they
// are, the file there holds the edit, and nothing is left in either folder.
// Rule 9.
TEST_F(ProjectFilesTest, AFileReachedThroughLinksIsSavedWhereTheyLead)
{
  for (const TLinkCase& Case : LINK_CASES)
  {
    SCOPED_TRACE(Case.Name);
    TScratchFolder Base;
    Desktop::TScopedUiRecorder CaseUi;
    ASSERT_EQ(mkdir(Base.PathOf("files").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Base.PathOf("real").c_str(), 0755), 0);
    TEditedProject Edited(Base.PathOf("real/Old.vtrf"));
    const std::string Real = Base.PathOf(Case.Real);
    if (Case.Exists)
      OneFormProject().Write(Real);
    std::vector<std::pair<std::string, std::string>> Made;
    for (const std::pair<const char*, const char*>& Link : Case.Links)
    {
      std::string Content = Link.second;
      if (Content[0] == '@')
        Content = Base.PathOf(Content.substr(1));
      Made.emplace_back(Base.PathOf(std::string("files/") + Link.first), Content);
      ASSERT_EQ(symlink(Content.c_str(), Made.back().first.c_str()), 0);
    }
    const std::set<std::string> FilesBefore = FilesIn(Base.PathOf("files"));
    std::set<std::string> RealBefore = FilesIn(Base.PathOf("real"));
    RealBefore.insert(Real.substr(Real.rfind('/') + 1));
    const std::string Target = Made.front().first;
    ASSERT_TRUE(SaveTranslationProject(*Edited.Project, Target));
    EXPECT_TRUE(CaseUi->GetBoxes().empty());
    EXPECT_EQ(Edited.Project->GetFileName().GetFullPath(), Target);
    for (const std::pair<std::string, std::string>& Link : Made)
    {
      char Content[4096];
      const ssize_t Length = readlink(Link.first.c_str(), Content, sizeof Content);
      ASSERT_GE(Length, 0) << Link.first << " is no link any more";
      EXPECT_EQ(std::string(Content, static_cast<std::size_t>(Length)), Link.second);
    }
    EXPECT_EQ(FilesIn(Base.PathOf("files")), FilesBefore);
    EXPECT_EQ(FilesIn(Base.PathOf("real")), RealBefore);
    EXPECT_EQ(SavedCaption(Real), "Haupt");
  }
}

// Links that lead round in a circle are told with the system's reason; nothing is made.
// Rule 7.
TEST_F(ProjectFilesTest, LinksInACircleAreTold)
{
  TEditedProject Edited(Folder.PathOf("User.vtrf"));
  const std::string Target = Folder.PathOf("A.vtrf");
  ASSERT_EQ(symlink("B.vtrf", Target.c_str()), 0);
  ASSERT_EQ(symlink("A.vtrf", Folder.PathOf("B.vtrf").c_str()), 0);
  EXPECT_FALSE(SaveTranslationProject(*Edited.Project, Target));
  EXPECT_NE(OnlyBox().Text.find("Too many levels of symbolic links"), std::string::npos) << OnlyBox().Text;
  EXPECT_EQ(FilesIn(Folder.GetPath()), (std::set<std::string>{"A.vtrf", "B.vtrf", "User.vtrf"}));
}

namespace
{
  gid_t GroupOf(const std::string& Path)
  {
    struct stat Status;
    EXPECT_EQ(stat(Path.c_str(), &Status), 0) << Path;
    return Status.st_gid;
  }
}

// A save keeps who may read the user's file: its permission bits and its group, here another
// than the one a new file of the process gets. The working copy is private from its creation,
// whatever the umask lets through.
// Rule 8.
TEST_F(ProjectFilesTest, ASaveKeepsWhoMayReadTheFile)
{
  const Testing::TScopedUmask OpenToAll(0);
  const std::optional<gid_t> Group = Testing::OtherGroupOfProcess();
  for (const mode_t Mode : {mode_t(0600), mode_t(0640), mode_t(0664)})
  {
    SCOPED_TRACE(Mode);
    const std::string User = Folder.PathOf("User" + std::to_string(Mode) + ".vtrf");
    TEditedProject Edited(User);
    ASSERT_EQ(chmod(User.c_str(), Mode), 0);
    if (Group)
    {
      ASSERT_EQ(chown(User.c_str(), static_cast<uid_t>(-1), *Group), 0);
    }
    EXPECT_EQ(ModeOf(Edited.Project->GetOpenFileName().GetFullPath()), 0600u);
    ASSERT_TRUE(SaveTranslationProject(*Edited.Project, User));
    EXPECT_EQ(ModeOf(User), Mode);
    EXPECT_EQ(GroupOf(User), Group ? *Group : getegid());
    EXPECT_EQ(SavedCaption(User), "Haupt");
  }
  if (!Group)
    GTEST_SKIP() << "the user is in no group besides its own: keeping another group is not shown";
}

// A new file of the user's gets the mode of any new file, as the umask says.
// Rule 8.
TEST_F(ProjectFilesTest, ANewFileGetsTheModeOfAnyNewFile)
{
  TEditedProject Edited(Folder.PathOf("User.vtrf"));
  for (const mode_t Mask : {mode_t(022), mode_t(002)})
  {
    const std::string Target = Folder.PathOf("New" + std::to_string(Mask) + ".vtrf");
    const Testing::TScopedUmask Umask(Mask);
    ASSERT_TRUE(SaveTranslationProject(*Edited.Project, Target));
    EXPECT_EQ(ModeOf(Target), 0666u & ~Mask);
  }
}

namespace
{
  // A folder below Base whose path, with its trailing separator, is exactly Length bytes long,
  // made of parts of at most 200 bytes.
  std::string DeepFolder(const std::string& Base, std::size_t Length)
  {
    std::string Path = Base;
    while (Path.size() < Length)
    {
      const std::size_t Left = Length - Path.size();
      // Each part takes its bytes and a separator; no part is left empty.
      const std::size_t Part = Left > 400 ? 200 : Left > 201 ? Left / 2 : Left - 1;
      Path += std::string(Part, 'd') + "/";
      EXPECT_EQ(mkdir(Path.c_str(), 0755), 0) << Path.size();
    }
    return Path;
  }

  struct TLongNameCase
  {
    const char* Name;
    // The length of the user's file's folder (0: the scratch folder) and of its name, which
    // ends in Extension.
    std::size_t FolderLength;
    std::size_t NameLength;
    const char* Extension;
  };

  const TLongNameCase LONG_NAME_CASES[] = {
    {"name of 255 bytes", 0, 255, ".vtrf"},
    {"name of 249 bytes without an extension", 0, 249, ""},
    {"path of 4095 bytes", 4089, 6, ".vtrf"},
    {"path of 4095 bytes, name of 255 bytes", 3840, 255, ".vtrf"},
  };
}

// A name as long as a name may be, and a path as long as a path may be, save beside the file
// with temporary names that fit; nothing is left behind.
// Rules 2 and 4.
TEST_F(ProjectFilesTest, LongNamesAndPathsSave)
{
  for (const TLongNameCase& Case : LONG_NAME_CASES)
  {
    SCOPED_TRACE(Case.Name);
    TScratchFolder CaseFolder;
    Desktop::TScopedUiRecorder CaseUi;
    const std::string Directory =
      Case.FolderLength == 0 ? CaseFolder.GetPath() : DeepFolder(CaseFolder.GetPath(), Case.FolderLength);
    const std::string Name = std::string(Case.NameLength - std::strlen(Case.Extension), 'n') + Case.Extension;
    const std::string User = Directory + Name;
    TEditedProject Edited(User);
    ASSERT_NE(Edited.Project, nullptr);
    ASSERT_TRUE(SaveTranslationProject(*Edited.Project, User));
    EXPECT_TRUE(CaseUi->GetBoxes().empty());
    EXPECT_EQ(FilesIn(Directory), std::set<std::string>{Name});
    EXPECT_EQ(SavedCaption(User), "Haupt");
  }
}

// The usual temporary name where it fits, the short one where only that fits, an error where
// none does.
TEST_F(ProjectFilesTest, TemporaryNamesFitTheirFolder)
{
  const std::string Roomy = DeepFolder(Folder.GetPath(), 4082);
  EXPECT_EQ(GetTempFileName(Roomy + "A.vtrf").GetFullPath(), Roomy + "Temp#1.~TRPRJ");
  ASSERT_EQ(mkdir(Folder.PathOf("t").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(Folder.PathOf("f").c_str(), 0755), 0);
  const std::string Tight = DeepFolder(Folder.PathOf("t/"), 4089);
  EXPECT_EQ(GetTempFileName(Tight + "A.vtrf").GetFullPath(), Tight + "~1");
  Testing::WriteWholeFile(Tight + "~1", "x");
  EXPECT_EQ(GetTempFileName(Tight + "A.vtrf").GetFullPath(), Tight + "~2");
  const std::string Full = DeepFolder(Folder.PathOf("f/"), 4094);
  EXPECT_THROW(GetTempFileName(Full + "A"), FileUtils::EInvalidFileName);
}

// A temporary folder with no room for a working copy's name is told; the open is abandoned.
// Rule 7.
TEST_F(ProjectFilesTest, ATemporaryFolderWithoutRoomForANameIsTold)
{
  const std::string Path = Folder.PathOf("Good.vtrf");
  OneFormProject().Write(Path);
  const std::string Full = DeepFolder(Work.GetPath(), 4094);
  TScopedEnvironment FullTemp("TMP", Full);
  EXPECT_EQ(OpenTranslationProject(Path), nullptr);
  const std::string Start = "A working copy of the file '" + Path + "' cannot be made in the folder '" + Full + "'.\n";
  EXPECT_EQ(OnlyBox().Text.substr(0, Start.size()), Start) << OnlyBox().Text;
  EXPECT_NE(OnlyBox().Text.find("File name exceeds maximum length."), std::string::npos);
  EXPECT_FALSE(Translation::IsTranslationProjectOpen(Path));
}

namespace
{
  struct TUnwritableCase
  {
    const char* Name;
    // The target below the scratch folder; User.vtrf is the project's own file.
    const char* Target;
    int CreateError;
    // The box's first line, with F for the target; then the system's reason.
    const char* FirstLine;
    const char* Reason;
  };

  const TUnwritableCase UNWRITABLE_CASES[] = {
    {"own file in a folder without write permission", "User.vtrf", EACCES,
     "Was not able to overwrite the file 'F'.", "Permission denied"},
    {"another existing file there", "Other.vtrf", EACCES, "Was not able to overwrite the file 'F'.",
     "Permission denied"},
    {"new file there", "New.vtrf", EACCES, "Was not able to create the file 'F'.", "Permission denied"},
    {"folder removed meanwhile", "User.vtrf", ENOENT, "Was not able to overwrite the file 'F'.",
     "No such file or directory"},
  };
}

// A save that cannot write into the target's folder is told with the file and the system's
// reason; the files stay as they were and the project can still be saved elsewhere.
// Rule 7.
TEST_F(ProjectFilesTest, AFolderThatCannotBeWrittenIsToldNotFatal)
{
  for (const TUnwritableCase& Case : UNWRITABLE_CASES)
  {
    SCOPED_TRACE(Case.Name);
    TScratchFolder CaseFolder;
    Desktop::TScopedUiRecorder CaseUi;
    const std::string User = CaseFolder.PathOf("User.vtrf");
    TEditedProject Edited(User);
    OneFormProject("Other").Write(CaseFolder.PathOf("Other.vtrf"));
    const std::string OtherBytes = Testing::ReadWholeFile(CaseFolder.PathOf("Other.vtrf"));
    const std::set<std::string> Before = FilesIn(CaseFolder.GetPath());
    const std::string Target = CaseFolder.PathOf(Case.Target);
    {
      Platform::TFaultInjection Faults;
      Faults.FailFromNth(Platform::FAULT_CREATE, 1);
      Faults.SetErrorCode(Platform::FAULT_CREATE, Case.CreateError);
      EXPECT_FALSE(SaveTranslationProject(*Edited.Project, Target));
    }
    ASSERT_EQ(CaseUi->GetBoxes().size(), 1u);
    const Desktop::TUiRecorder::TBox& Box = CaseUi->GetBoxes()[0];
    const std::string FirstLine = Expected(Case.FirstLine, Target) + "\n";
    EXPECT_EQ(Box.Text.substr(0, FirstLine.size()), FirstLine) << Box.Text;
    EXPECT_NE(Box.Text.find(Case.Reason), std::string::npos) << Box.Text;
    EXPECT_EQ(Box.Caption, "Save Translator's File");
    EXPECT_EQ(Box.Icon, TIcon::Error);
    EXPECT_EQ(FilesIn(CaseFolder.GetPath()), Before);
    EXPECT_EQ(Testing::ReadWholeFile(User), Edited.OldBytes);
    EXPECT_EQ(Testing::ReadWholeFile(CaseFolder.PathOf("Other.vtrf")), OtherBytes);
    EXPECT_TRUE(Edited.Project->IsModified());
    EXPECT_EQ(Edited.Project->GetFileName().GetFullPath(), User);

    // Elsewhere the same project saves.
    const std::string Elsewhere = Folder.PathOf(std::string("Saved ") + Case.Name + ".vtrf");
    ASSERT_TRUE(SaveTranslationProject(*Edited.Project, Elsewhere));
    EXPECT_EQ(SavedCaption(Elsewhere), "Haupt");
  }
}

namespace
{
  struct TReplaceCase
  {
    const char* Name;
    // Link calls fail from the first; rename call number FailRename (0: none) fails, and
    // every later one too when KeepFailing.
    bool NoLinks;
    int FailRename;
    bool KeepFailing;
    // What the user's file holds afterwards: "old", "new" or "missing".
    const char* UserFile;
    // The box, with F for the user's file and B for the backup; empty for none.
    const char* Box;
  };

  const TReplaceCase REPLACE_CASES[] = {
    {"linked backup, copy takes the name", false, 0, false, "new", ""},
    {"linked backup, copy cannot take the name", false, 1, false, "old",
     "Was not able to overwrite the file 'F'.\nInput/output error"},
    {"no links, copy takes the name", true, 0, false, "new", ""},
    {"no links, target cannot move aside", true, 1, false, "old",
     "Was not able to overwrite the file 'F'.\nInput/output error"},
    {"no links, copy cannot take the name, old file put back", true, 2, false, "old",
     "Was not able to overwrite the file 'F'.\nInput/output error"},
    {"no links, old file cannot be put back", true, 2, true, "missing",
     "Was not able to overwrite the file 'F'.\nInput/output error\nIts old content is kept in the file 'B'."},
  };

  class ReplacingTheUsersFile : public testing::TestWithParam<TReplaceCase>
  {
  };
}

// Rules 3 and 4.
TEST_P(ReplacingTheUsersFile, LeavesTheOldOrTheNewFileAndNamesAnyBackup)
{
  TScratchFolder Folder;
  TScratchFolder Work;
  TScopedEnvironment Temp("TMP", Work.GetPath());
  Desktop::TScopedUiRecorder Ui;
  const std::string User = Folder.PathOf("User.vtrf");
  TEditedProject Edited(User);
  bool Saved = false;
  {
    Platform::TFaultInjection Faults;
    if (GetParam().NoLinks)
      Faults.FailFromNth(Platform::FAULT_LINK, 1);
    if (GetParam().KeepFailing)
      Faults.FailFromNth(Platform::FAULT_RENAME, GetParam().FailRename);
    else
      Faults.FailNth(Platform::FAULT_RENAME, GetParam().FailRename);
    Saved = SaveTranslationProject(*Edited.Project, User);
  }
  const std::string Expected = GetParam().UserFile;
  EXPECT_EQ(Saved, Expected == "new");
  // The copy went to Temp#1 and the backup took Temp#2.
  const std::string Backup = Folder.PathOf("Temp#2.~TRPRJ");
  if (Expected == "missing")
  {
    EXPECT_EQ(FilesIn(Folder.GetPath()), std::set<std::string>{"Temp#2.~TRPRJ"});
    EXPECT_EQ(Testing::ReadWholeFile(Backup), Edited.OldBytes);
  }
  else
  {
    EXPECT_EQ(FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
    if (Expected == "old")
      EXPECT_EQ(Testing::ReadWholeFile(User), Edited.OldBytes);
    else
      EXPECT_EQ(SavedCaption(User), "Haupt");
  }
  std::string Box = GetParam().Box;
  if (Box.empty())
    EXPECT_TRUE(Ui->GetBoxes().empty());
  else
  {
    Box.replace(Box.find("'F'"), 3, "'" + User + "'");
    if (Box.find("'B'") != std::string::npos)
      Box.replace(Box.find("'B'"), 3, "'" + Backup + "'");
    ASSERT_EQ(Ui->GetBoxes().size(), 1u);
    EXPECT_EQ(Ui->GetBoxes()[0].Text, Box);
    EXPECT_EQ(Ui->GetBoxes()[0].Caption, "Save Translator's File");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplacingTheUsersFile, testing::ValuesIn(REPLACE_CASES),
                         [](const testing::TestParamInfo<TReplaceCase>& Info) {
                           std::string Name;
                           for (const char* p = Info.param.Name; *p != 0; ++p)
                             Name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return Name;
                         });

// Every write, growth and rename of a save failing in turn: the user's file is the old one or
// the new one, whole, and nothing else is left beside it.
// Rules 2 to 4.
TEST(SaveSweep, EveryFailingStepLeavesTheOldOrTheNewFile)
{
  const Platform::TFaultPoint Points[] = {Platform::FAULT_WRITE, Platform::FAULT_GROWTH, Platform::FAULT_RENAME,
                                          Platform::FAULT_LINK};
  for (Platform::TFaultPoint Point : Points)
  {
    int N = 1;
    for (;; ++N)
    {
      SCOPED_TRACE("fault point " + std::to_string(Point) + ", call " + std::to_string(N));
      TScratchFolder Folder;
      TScratchFolder Work;
      TScopedEnvironment Temp("TMP", Work.GetPath());
      Desktop::TScopedUiRecorder Ui;
      const std::string User = Folder.PathOf("User.vtrf");
      TEditedProject Edited(User);
      bool Saved = false;
      int Failures = 0;
      {
        Platform::TFaultInjection Faults;
        Faults.FailNth(Point, N);
        try
        {
          Saved = SaveTranslationProject(*Edited.Project, User);
        }
        catch (const std::exception&)
        {
          // An error that ends the program: the user's file must be intact all the same.
        }
        Failures = Faults.GetFailureCount();
      }
      EXPECT_EQ(FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
      // A failure after the replacement (the working copy refusing its new status) may leave
      // the new file in place; either file is whole.
      const std::string Caption = SavedCaption(User);
      if (Saved || Testing::ReadWholeFile(User) != Edited.OldBytes)
      {
        EXPECT_EQ(Caption, "Haupt");
      }
      if (Failures == 0)
      {
        EXPECT_TRUE(Saved);
        break;
      }
    }
    // Each kind of call happens during a save at least once.
    EXPECT_GT(N, 1) << "fault point " << Point;
  }
}
