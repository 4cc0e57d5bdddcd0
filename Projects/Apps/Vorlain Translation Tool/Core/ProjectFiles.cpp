#include "ProjectFiles.h"

#include <cerrno>
#include <new>

#include "Components/Desktop/Registry.h"
#include "FileUtils/CopyFile.h"
#include "FileUtils/FileUtils.h"
#include "Platform/FileSystem.h"
#include "Platform/LastError.h"
#include "Translation/ProjectFile.h"
#include "Translation/ProjectFileErrors.h"
#include "Utils/Progress.h"
#include "Utils/Shared.h"
#include "Utils/Tracker.h"
#include "WorkingCopies.h"

const char* const TEMP_FILE_PREFIX = "Temp#";
const char* const TEMP_FILE_EXTENSION = "~TRPRJ";
const char* const OPEN_CAPTION = "Open Translator's File";
const char* const SAVE_CAPTION = "Save Translator's File";
const char* const TRANSLATORS_FILE_FILTER = "Vorlain Translator's File (*.vtrf)|*.vtrf";
const char* const LAST_DIR_VALUE = "Open/Save Project";

namespace
{
  // How often a working copy's name is drawn again when another program took the free one
  // first; far more instances than anyone starts at once.
  const int WORK_FILE_ATTEMPTS = 100;

  // The temporary name where the usual one would pass the path limit.
  const char* const SHORT_TEMP_FILE_PREFIX = "~";

  const char* const LAST_DIR_KEY = "\\Software\\Vorlain\\Translation Tool\\Last Dir";

  void ShowError(const std::string& Text, const std::string& Caption)
  {
    Desktop::Ui().MessageBox(Text, Caption, Desktop::TIcon::Error, Desktop::TButtons::Ok);
  }

  // The folder of a file for a folder sync: "." for a bare name.
  std::string FolderOf(const FileUtils::TFileName& Name)
  {
    const std::string Directory = Name.GetDirectory();
    return Directory.empty() ? "." : Directory;
  }

  // A rename or a new link is durable only once its folder is synced (rule 2). A folder that
  // cannot be synced (some network file systems refuse) still holds the new entry; the save
  // goes on.
  void SyncFolderOf(const FileUtils::TFileName& Name)
  {
    static_cast<void>(Platform::SyncFolder(FolderOf(Name)));
  }

  std::string CannotOverwrite(const FileUtils::TFileName& Target)
  {
    return "Was not able to overwrite the file '" + Target.GetFullPath() + "'.";
  }

  // The first line of a box for a file that is there but cannot be read or opened.
  std::string CannotOpen(const FileUtils::TFileName& Name)
  {
    return "Cannot open the file '" + Name.GetFullPath() + "'.\n";
  }

  // The box's second line: the system's reason for the platform call that just failed.
  std::string SystemReason()
  {
    return "\n" + Platform::ErrorText(Platform::GetLastError());
  }

  // The box when the old content could not be put back under the target's name.
  std::string OldContentKept(const FileUtils::TFileName& Target, const std::string& Reason,
                             const FileUtils::TFileName& Backup)
  {
    return CannotOverwrite(Target) + Reason + "\nIts old content is kept in the file '" + Backup.GetFullPath() + "'.";
  }

  // "Temp#<n>.~TRPRJ" in Directory, or the short "~<n>" where the folder's path leaves no room
  // for it, so that a file near the path limit still gets its temporary files beside it.
  // Raises EInvalidFileName when not even the short name fits.
  FileUtils::TFileName TempFileName(const std::string& Directory, int n)
  {
    FileUtils::TFileName Name;
    Name.SetDirectory(Directory);
    const std::string Number = std::to_string(n);
    try
    {
      FileUtils::TFileName Usual = Name;
      Usual.SetName(TEMP_FILE_PREFIX + Number);
      Usual.SetExtension(TEMP_FILE_EXTENSION);
      return Usual;
    }
    catch (const FileUtils::EInvalidFileName&)
    {
      // The path limit: the short name below.
    }
    Name.SetName(SHORT_TEMP_FILE_PREFIX + Number);
    return Name;
  }

  // Deletes a temporary file of a save when an exception leaves before the save is done
  // (rule 4).
  class TTemporaryFile
  {
  public:
    explicit TTemporaryFile(const FileUtils::TFileName& Name) : MName(Name), MKeep(false)
    {
    }

    // It runs while an exception leaves, when a second one would end the program: a file that
    // cannot be deleted then stays, as when the deletion is refused.
    ~TTemporaryFile()
    {
      if (MKeep)
        return;
      try
      {
        static_cast<void>(FileUtils::DeleteFile(MName));
      }
      catch (const std::exception&)
      {
      }
    }

    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    void Keep()
    {
      MKeep = true;
    }

  private:
    FileUtils::TFileName MName;
    bool MKeep;
  };

  // Deletes the working copy of an open that fails (rule 1), only while its name still leads
  // to it, and takes it off the list of working copies.
  class TWorkingCopyGuard
  {
  public:
    explicit TWorkingCopyGuard(const TWorkingCopy& Copy) : MCopy(Copy), MKeep(false)
    {
    }

    // It runs while an exception leaves, when a second one would end the program: a copy that
    // cannot be deleted then stays, as when the deletion is refused.
    ~TWorkingCopyGuard()
    {
      if (MKeep)
        return;
      try
      {
        static_cast<void>(DeleteWorkingCopy(MCopy));
      }
      catch (const std::exception&)
      {
      }
    }

    TWorkingCopyGuard(const TWorkingCopyGuard&) = delete;
    TWorkingCopyGuard& operator=(const TWorkingCopyGuard&) = delete;

    void Keep()
    {
      MKeep = true;
    }

  private:
    TWorkingCopy MCopy;
    bool MKeep;
  };

  // Puts the complete copy Temp in the place of Target, whose old content goes to a backup
  // name first; deletes the backup afterwards. False after a box; Temp is gone either way
  // (rules 3 and 4).
  bool ReplaceTarget(const FileUtils::TFileName& Temp, const FileUtils::TFileName& Target)
  {
    TTemporaryFile TempGuard(Temp);
    // Rule 3: a second name for the old file, taken exclusively: the rename below then
    // replaces the target in one step and the target's name never stands empty.
    FileUtils::TFileName Backup;
    bool Linked = false;
    for (int Attempt = 0; Attempt < WORK_FILE_ATTEMPTS && !Linked; ++Attempt)
    {
      Backup = GetTempFileName(Target);
      Linked = Platform::LinkFile(Target.GetFullPath(), Backup.GetFullPath());
      // Not a name that another program took meanwhile: this file system has no links.
      if (!Linked && !Platform::EntryExists(Backup.GetFullPath()))
        break;
    }
    if (Linked)
    {
      if (!Platform::RenameFile(Temp.GetFullPath(), Target.GetFullPath()))
      {
        const std::string Reason = SystemReason();
        FileUtils::DeleteFile(Backup);
        ShowError(CannotOverwrite(Target) + Reason, SAVE_CAPTION);
        return false;
      }
    }
    else
    {
      // No hard links here: move the old file aside, and back when the copy cannot take its place.
      if (!Platform::RenameFile(Target.GetFullPath(), Backup.GetFullPath()))
      {
        ShowError(CannotOverwrite(Target) + SystemReason(), SAVE_CAPTION);
        return false;
      }
      if (!Platform::RenameFile(Temp.GetFullPath(), Target.GetFullPath()))
      {
        const std::string Reason = SystemReason();
        const bool PutBack = Platform::RenameFile(Backup.GetFullPath(), Target.GetFullPath());
        SyncFolderOf(Target);
        ShowError(PutBack ? CannotOverwrite(Target) + Reason : OldContentKept(Target, Reason, Backup), SAVE_CAPTION);
        return false;
      }
    }
    TempGuard.Keep();
    SyncFolderOf(Target);
    FileUtils::DeleteFile(Backup);
    return true;
  }

  // Whether Target lies at Place: in the same folder under the same name.
  bool LiesAt(const FileUtils::TFileName& Target, const std::string& Place)
  {
    std::string Now;
    return Platform::GetFilePlace(Target.GetFullPath(), Now) && Now == Place;
  }

  // Copies the project over Target, which no link leads on from: directly when Target is new,
  // else through a temporary copy beside it (rule 2). Access is who might use the user's file
  // when it was last seen, and where it lay. False after a box.
  bool CopyOver(Translation::TTranslationProject& Project, const FileUtils::TFileName& Target,
                const std::optional<TUserFileAccess>& Access)
  {
    // Where links lead, the folder of their end is the one that must exist (rule 9). A circle
    // of links, or a folder that may not be entered, is there but cannot be reached.
    if (!FileUtils::PathExists(Target))
    {
      const int Error = Platform::GetLastError();
      ShowError(Error == ENOENT || Error == ENOTDIR
                  ? "The path '" + Target.GetDirectory() + "' does not exist."
                  : "Was not able to save the file '" + Target.GetFullPath() + "'.\n" + Platform::ErrorText(Error),
                SAVE_CAPTION);
      return false;
    }
    if (!FileUtils::FileExists(Target))
    {
      // Rule 8: the copy is made private. A file that another program deleted comes back as it
      // was where it lay; anywhere else the file is a new one of the user's. Should neither
      // mode be given, the file stays private, which loses nothing.
      const bool InPlace = Access && LiesAt(Target, Access->Place);
      const auto GiveAccess = [&](FileUtils::TFile& Copy) {
        static_cast<void>(InPlace ? Copy.SetPermissions(Access->Permissions) : Copy.SetNewFileMode());
      };
      if (!Project.Copy(Target, GiveAccess))
      {
        ShowNotEnoughDiskSpace();
        return false;
      }
      SyncFolderOf(Target);
      return true;
    }
    if (!FileUtils::CanOverwriteFile(Target))
    {
      ShowError(CannotOverwrite(Target) +
                  "\nCheck that it is not in use by another program, or that it is not located in a network folder "
                  "you don't have write access to." +
                  SystemReason(),
                SAVE_CAPTION);
      return false;
    }
    // Rule 4: a name that the user may write through but not replace (another's file in a
    // sticky folder) would keep the backup link, which the user could not remove; the save
    // stops before anything is made.
    if (!Platform::CanReplaceEntry(Target.GetFullPath()))
    {
      ShowError(CannotOverwrite(Target) + SystemReason(), SAVE_CAPTION);
      return false;
    }
    Platform::TFilePermissions Replaced;
    if (!Platform::GetFilePermissions(Target.GetFullPath(), Replaced))
    {
      ShowError(CannotOverwrite(Target) + SystemReason(), SAVE_CAPTION);
      return false;
    }
    const FileUtils::TFileName Temp = GetTempFileName(Target);
    // Rule 8: the private copy takes the access of the file it replaces before it is seen
    // under that file's name.
    std::string Refused;
    const auto GiveAccess = [&](FileUtils::TFile& Copy) {
      if (Copy.SetPermissions(Replaced))
        return;
      Refused = SystemReason();
      FileUtils::RaiseFileSystemError(Copy.GetFileName());
    };
    // Rule 12: a copy that fails deletes its own file; only one that succeeded is this save's.
    try
    {
      if (!Project.Copy(Temp, GiveAccess))
      {
        ShowNotEnoughDiskSpace();
        return false;
      }
    }
    catch (const FileUtils::EFileError&)
    {
      if (Refused.empty())
        throw;
      ShowError(CannotOverwrite(Target) + Refused, SAVE_CAPTION);
      return false;
    }
    return ReplaceTarget(Temp, Target);
  }

  // The file that Target names once the links at its end are followed (rule 9); raises
  // FileUtils::EFileUtilsError with the system's reason when they cannot be followed, and
  // FileUtils::EInvalidFileName when the file's path is longer than a path may be.
  FileUtils::TFileName LinkedFile(const FileUtils::TFileName& Target)
  {
    std::string Linked;
    if (!Platform::FollowLinks(Target.GetFullPath(), Linked))
      FileUtils::InvalidOp(Platform::ErrorText(Platform::GetLastError()));
    return FileUtils::TFileName(Linked);
  }

  // CopyOver, with every file error that the copy raises told in a box instead (a folder
  // without write permission, a file that went away): the user's file is as it was and the
  // project stays open, so the user can save elsewhere (rule 7).
  bool CopyOverOrTell(Translation::TTranslationProject& Project, const FileUtils::TFileName& Target,
                      const std::optional<TUserFileAccess>& Access)
  {
    const bool Existed = FileUtils::FileExists(Target);
    std::string Reason;
    try
    {
      return CopyOver(Project, LinkedFile(Target), Access);
    }
    catch (const Translation::EOutOfDiskSpace&)
    {
      // The working copy's header found no room (rule 11).
      ShowNotEnoughDiskSpace();
      return false;
    }
    catch (const FileUtils::EFileError& E)
    {
      Reason = E.what();
    }
    catch (const FileUtils::EReadOnlyError& E)
    {
      Reason = E.what();
    }
    catch (const FileUtils::EFileUtilsError& E)
    {
      Reason = E.what();
    }
    catch (const FileUtils::EInvalidFileName& E)
    {
      // A folder whose path leaves no room for a temporary name beside the file.
      Reason = E.what();
    }
    ShowError((Existed ? CannotOverwrite(Target) : "Was not able to create the file '" + Target.GetFullPath() + "'.") +
                "\n" + Reason,
              SAVE_CAPTION);
    return false;
  }

  // Whether the copy of a working copy failed because another instance took its name first.
  bool NameTakenMeanwhile(const FileUtils::TFileName& WorkFile, int Attempt)
  {
    return Attempt < WORK_FILE_ATTEMPTS && Platform::EntryExists(WorkFile.GetFullPath());
  }

  void ShowNoWorkingCopy(const FileUtils::TFileName& Source, const FileUtils::TFileName& Folder,
                         const std::string& Reason)
  {
    ShowError("A working copy of the file '" + Source.GetFullPath() + "' cannot be made in the folder '" +
                FolderOf(Folder) + "'.\n" + Reason,
              OPEN_CAPTION);
  }
}

TUserFileLock::TUserFileLock(const FileUtils::TFileName& Name)
  : MFile(Name, FileUtils::TFile::READ, FileUtils::TFile::SHARE_NONE), MKnown(false)
{
  // The locked file itself tells what it is: its name may lead to another file by now.
  MKnown = MFile.GetIdentity(MIdentity);
  Platform::TFilePermissions Permissions;
  if (MFile.GetPermissions(Permissions))
    MPermissions = Permissions;
  // Only a place that holds the locked file is its place: a name changed since it was opened
  // would give the file's access to another.
  std::string Place;
  Platform::TFileIdentity AtPlace;
  if (MKnown && Platform::GetFilePlace(Name.GetFullPath(), Place) &&
      Platform::GetFileIdentity(Place, AtPlace) && AtPlace.IsSameFile(MIdentity))
    MPlace = Place;
}

FileUtils::TFile& TUserFileLock::GetFile()
{
  return MFile;
}

bool TUserFileLock::IsReplaced() const
{
  // An identity that a failing disk kept from the lock is no sign of another file.
  if (!MKnown)
    MKnown = MFile.GetIdentity(MIdentity);
  Platform::TFileIdentity Now;
  if (!Platform::GetFileIdentity(MFile.GetFileName().GetFullPath(), Now))
    return false;
  return !MKnown || Now != MIdentity;
}

std::optional<Platform::TFilePermissions> TUserFileLock::GetPermissions() const
{
  return MPermissions;
}

std::optional<std::string> TUserFileLock::GetPlace() const
{
  return MPlace;
}

FileUtils::TFileName GetTempDirectory()
{
  FileUtils::TFileName Folder;
  try
  {
    Folder.SetDirectory(Platform::GetTemporaryFolder());
  }
  catch (const FileUtils::EInvalidFileName&)
  {
    // A folder name the program cannot hold: the working copy goes to the current folder.
  }
  return Folder;
}

FileUtils::TFileName GetTempFileName(const FileUtils::TFileName& Folder)
{
  Tracker::TTracker Tracker("GetTempFileName " + Folder.GetFullPath(), __FILE__, __LINE__);
  // Only the folder counts: the name of a file beside it may be as long as a name can be.
  const std::string Directory = Folder.GetDirectory();
  // A dangling link takes a name as much as a file does: nothing can be created there.
  for (int n = 1;; ++n)
  {
    const FileUtils::TFileName Name = TempFileName(Directory, n);
    if (!Platform::EntryExists(Name.GetFullPath()))
      return Name;
  }
}

void ShowNotEnoughDiskSpace()
{
  Desktop::Ui().MessageBox("Not enough disk space to perform the operation, free some space and try again.",
                           "Operation failed", Desktop::TIcon::Warning, Desktop::TButtons::Ok);
}

std::unique_ptr<TUserFileLock> LockTranslatorsFile(const FileUtils::TFileName& Name)
{
  Tracker::TTracker Tracker("LockTranslatorsFile", __FILE__, __LINE__);
  const std::string F = Name.GetFullPath();
  const std::string Corrupt = "The translator's file '" + F + "' has been corrupted and cannot be used.";
  const std::string Missing = "Cannot find the file '" + F + "'.";
  const std::string InUse = "The file '" + F + "' cannot be opened because it is in use by another program.";
  std::unique_ptr<TUserFileLock> Lock;
  std::string Failure;
  if (!FileUtils::FileExists(Name))
  {
    // A circle of links, or a folder that may not be entered, is there but cannot be reached.
    const int Error = Platform::GetLastError();
    Failure = Error == ENOENT || Error == ENOTDIR ? Missing : CannotOpen(Name) + Platform::ErrorText(Error);
  }
  else if (Translation::IsTranslationProjectOpen(Name))
  {
    // Held by another program, or read-only, which the tool cannot use either; any other
    // refusal of the open is the system's.
    const int Error = Platform::GetLastError();
    Failure = Error == Platform::ERROR_SHARING_VIOLATION || Platform::IsReadOnly(F)
                ? InUse
                : CannotOpen(Name) + Platform::ErrorText(Error);
  }
  else
  {
    // Rule 5: locked before the working copy is made.
    try
    {
      Lock = std::make_unique<TUserFileLock>(Name);
    }
    catch (const FileUtils::EFileError& E)
    {
      // Another instance locked it since the test above, it went away, or the system refused
      // the open.
      const int Error = E.GetSystemError();
      if (Error == Platform::ERROR_SHARING_VIOLATION)
        Failure = InUse;
      else if (Error == ENOENT || Error == ENOTDIR)
        Failure = Missing;
      else
        Failure = CannotOpen(Name) + Platform::ErrorText(Error);
    }
  }
  if (Lock)
  {
    FileUtils::TFile& File = Lock->GetFile();
    try
    {
      if (!Translation::IsTranslatorsFile(File))
        Failure = "The file '" + F + "' is not a Vorlain Translator's File.";
      else if (Translation::GetFileStatus(File) == Translation::TTranslationProject::INVALID)
        Failure = Corrupt;
      else if (!Translation::CompatibleTranslationProjectVersion(File))
        Failure = "The translator's file '" + F +
                  "' is not compatible with this version of the program.\nYou must upgrade to a newer version of "
                  "the program to be able to use this file.";
      else if (!Translation::IsCheckSumValid(File))
        Failure = Corrupt;
    }
    catch (const FileUtils::EFileError& E)
    {
      // A disk that fails to read the file.
      Failure = CannotOpen(Name) + E.what();
    }
  }
  if (Failure.empty())
    return Lock;
  ShowError(Failure, OPEN_CAPTION);
  return nullptr;
}

bool CanOpenTranslatorsFile(const FileUtils::TFileName& Name)
{
  return LockTranslatorsFile(Name) != nullptr;
}

std::optional<TWorkingCopy> MakeWorkTranslationProject(TUserFileLock& Source, const FileUtils::TFileName& Folder)
{
  const FileUtils::TFileName SourceName = Source.GetFile().GetFileName();
  Tracker::TTracker Tracker("MakeWorkTranslationProject " + SourceName.GetFullPath(), __FILE__, __LINE__);
  for (int Attempt = 1;; ++Attempt)
  {
    FileUtils::TFileName WorkFile;
    std::string Reason;
    try
    {
      WorkFile = GetTempFileName(Folder);
      // Rule 1: the copy creates its file exclusively, and reads it through the lock (rule 5):
      // a name that another instance took since the test above is refused, never shared.
      Platform::TFileIdentity Made;
      if (FileUtils::CopyFile(Source.GetFile(), WorkFile,
                              Memory::TShared<Progress::TProgress>(new Progress::TProgress), Made))
        return TWorkingCopy{WorkFile, Made};
      ShowNotEnoughDiskSpace();
      return std::nullopt;
    }
    catch (const FileUtils::EFileUtilsError& E)
    {
      Reason = E.what();
    }
    catch (const FileUtils::EFileError& E)
    {
      // The user's file that cannot be read is no fault of the temporary folder.
      if (E.GetPath() == SourceName.GetFullPath())
      {
        ShowError(CannotOpen(SourceName) + E.what(), OPEN_CAPTION);
        return std::nullopt;
      }
      Reason = E.what();
    }
    catch (const FileUtils::EInvalidFileName& E)
    {
      // A temporary folder whose path leaves no room for a file name.
      Reason = E.what();
    }
    if (WorkFile.IsEmpty() || !NameTakenMeanwhile(WorkFile, Attempt))
    {
      ShowNoWorkingCopy(SourceName, Folder, Reason);
      return std::nullopt;
    }
  }
}

TOpenedProject OpenLockedTranslationProject(const FileUtils::TFileName& Name)
{
  Tracker::TTracker Tracker("OpenLockedTranslationProject " + Name.GetFullPath(), __FILE__, __LINE__);
  std::unique_ptr<TUserFileLock> Lock = LockTranslatorsFile(Name);
  if (!Lock)
    return TOpenedProject();
  const std::optional<TWorkingCopy> WorkFile = MakeWorkTranslationProject(*Lock, GetTempDirectory());
  if (!WorkFile)
    return TOpenedProject();
  // Rule 1: the working copy of a failed open is deleted; from here on a fatal end deletes it too.
  TWorkingCopyGuard WorkFileGuard(*WorkFile);
  ListWorkingCopy(*WorkFile);
  try
  {
    auto Project = std::make_unique<Translation::TTranslationProject>(WorkFile->Name);
    Project->SetFileName(Name);
    WorkFileGuard.Keep();
    return TOpenedProject{std::move(Project), std::move(Lock)};
  }
  catch (const Translation::EInvalidFile& E)
  {
    ShowError(std::string("Could not open the file because it was corrupt. It contained the following error:\n") +
                E.what(),
              "Corrupt file");
  }
  catch (const Translation::EOutOfDiskSpace&)
  {
    // An older file is upgraded on the working copy, which can meet a full disk.
    ShowNotEnoughDiskSpace();
  }
  catch (const FileUtils::EFileError& E)
  {
    // The working copy cannot be read, or an upgrade cannot write it.
    ShowError(CannotOpen(Name) + E.what(), OPEN_CAPTION);
  }
  catch (const Translation::EDamagedProject& E)
  {
    // An upgrade's write broke off inside the working copy, which goes.
    ShowError(CannotOpen(Name) + E.what(), OPEN_CAPTION);
  }
  catch (const std::bad_alloc&)
  {
    // Memory ran out while the project was read: no fault of the file.
    ShowError(CannotOpen(Name) + Platform::ErrorText(ENOMEM), OPEN_CAPTION);
  }
  return TOpenedProject();
}

std::unique_ptr<Translation::TTranslationProject> OpenTranslationProject(const FileUtils::TFileName& Name)
{
  return OpenLockedTranslationProject(Name).Project;
}

// Rule 6.
bool MayOverwriteUserFile(const TUserFileLock* Lock, const FileUtils::TFileName& Target)
{
  if (Lock == nullptr || !Lock->IsReplaced())
    return true;
  return Desktop::Ui().MessageBox("The file '" + Target.GetFullPath() +
                                    "' has been changed or replaced by another program since it was opened or last "
                                    "saved here.\nDo you want to overwrite it?",
                                  SAVE_CAPTION, Desktop::TIcon::Warning,
                                  Desktop::TButtons::NoYes) == Desktop::TAnswer::Yes;
}

bool SaveTranslationProject(Translation::TTranslationProject& Project, const FileUtils::TFileName& Target,
                            const std::optional<TUserFileAccess>& Access)
{
  Tracker::TTracker Tracker("SaveTranslationProject " + Target.GetFullPath(), __FILE__, __LINE__);
  // Rule 10.
  if (Project.IsDamaged())
  {
    ShowDamagedWorkingCopy(Project);
    return false;
  }
  try
  {
    if (!CopyOverOrTell(Project, Target, Access))
      return false;
  }
  catch (const Translation::EDamagedProject&)
  {
    ShowDamagedWorkingCopy(Project);
    return false;
  }
  catch (const Translation::EUnsoundCopy& E)
  {
    ShowError("Was not able to save the file '" + Target.GetFullPath() + "'.\n" + E.what(), SAVE_CAPTION);
    return false;
  }
  Project.SetFileName(Target);
  try
  {
    Project.ClearModified();
  }
  catch (const Translation::EDamagedProject&)
  {
    // The user's file holds this save already; only the working copy cannot follow.
    ShowDamagedWorkingCopy(Project);
  }
  // The working copy could not take the saved state: told now, as this save's, not by the
  // next edit.
  TellWriteFault(Project);
  return true;
}

std::string DamagedWorkingCopy(const Translation::TTranslationProject& Project)
{
  const std::string Name = Project.GetFileName().GetFullPath();
  return "The working copy of the file '" + Name + "' is damaged, so it cannot be saved any more:\n" +
         Project.GetDamage() + "\nThe file '" + Name + "' keeps the content of its last save.";
}

void ShowDamagedWorkingCopy(const Translation::TTranslationProject& Project)
{
  ShowError(DamagedWorkingCopy(Project) + "\nClose it (open another file or exit) and open it again to go on from there.",
            SAVE_CAPTION);
}

void TellWriteFault(Translation::TTranslationProject& Project)
{
  const std::string Reason = Project.TakeWriteFault();
  if (Reason.empty())
    return;
  Desktop::Ui().MessageBox("The working copy of the file '" + Project.GetFileName().GetFullPath() +
                             "' could not take the change:\n" + Reason +
                             "\nThe change is kept, and Save will try again to write it.",
                           "Operation failed", Desktop::TIcon::Warning, Desktop::TButtons::Ok);
}

std::string LoadInitialDir(const std::string& ValueName)
{
  Tracker::TTracker Tracker("LoadInitialDirDialog", __FILE__, __LINE__);
  Desktop::TRegistry Registry;
  if (Registry.OpenKey(LAST_DIR_KEY, true))
  {
    const std::optional<std::string> Folder = Registry.ReadString(ValueName);
    if (Folder && !Folder->empty() && Platform::IsFolder(*Folder))
      return *Folder;
  }
  return FileUtils::GetMyDocumentsFolder().GetDirectory();
}

void SaveInitialDir(const std::string& ValueName)
{
  Tracker::TTracker Tracker("SaveInitialDirDialog", __FILE__, __LINE__);
  std::string Folder;
  if (!Platform::GetCurrentFolder(Folder))
    return;
  Desktop::TRegistry Registry;
  if (Registry.OpenKey(LAST_DIR_KEY, true))
    Registry.WriteString(ValueName, Folder);
}
