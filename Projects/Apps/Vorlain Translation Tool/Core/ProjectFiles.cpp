#include "ProjectFiles.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <new>
#include <thread>
#include <vector>

#include "Components/Desktop/Registry.h"
#include "Errors/Hooks.h"
#include "FileUtils/CopyFile.h"
#include "FileUtils/FileUtils.h"
#include "Platform/File.h"
#include "Platform/FileSystem.h"
#include "Platform/Folder.h"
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

  // Taking the lock on the user's file again right after a save can meet another program
  // that is just testing the file (another instance's open checks): it is tried for this long.
  const int LOCK_ATTEMPTS = 20;
  const std::chrono::milliseconds LOCK_RETRY_DELAY(50);

  // Who might use the user's file when it was opened or last saved, and where it lay.
  struct TUserFileAccess
  {
    Platform::TFilePlace Place;
    Platform::TFilePermissions Permissions;
  };

  std::optional<TUserFileAccess> AccessOf(const TUserFileLock* UserFile)
  {
    if (UserFile == nullptr || !UserFile->GetPermissions() || !UserFile->GetPlace())
      return std::nullopt;
    return TUserFileAccess{*UserFile->GetPlace(), *UserFile->GetPermissions()};
  }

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

  // A rename or a new file is durable only once its folder is synced (rule 2). A folder that
  // cannot be synced (some network file systems refuse) still holds the new entry; the save
  // goes on.
  void SyncFolder(const Platform::TFolder& Folder)
  {
    static_cast<void>(Folder.Sync());
  }

  std::string CannotOverwrite(const FileUtils::TFileName& Target)
  {
    return "Was not able to overwrite the file '" + Target.GetFullPath() + "'.";
  }

  // The box of a save whose file is not at the target's name when the save ends.
  std::string NotTheFileSaved(const FileUtils::TFileName& Target)
  {
    return "Was not able to save the file '" + Target.GetFullPath() +
           "'.\nAnother program has put another file at its name while it was saved. The changes are kept.";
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

  // A file of a save's own (a copy or a backup) that could not be removed when it was done with.
  struct TLeftover
  {
    Platform::TFilePlace Place;
    Platform::TFileIdentity File;
  };

  // The leftovers of this process's saves, for the next save in their folder (rule 4).
  std::vector<TLeftover>& Leftovers()
  {
    static std::vector<TLeftover> List;
    return List;
  }

  // Whether the file of the save's own Entry in Folder is gone once it is removed while its name
  // still leads to File (rule 12): false when that cannot be told or done now (a failing disk).
  bool RemovedOwnFile(const Platform::TFolder& Folder, const std::string& Entry,
                      const Platform::TFileIdentity& File) noexcept
  {
    return Folder.DeleteIfSame(Entry, File) || Platform::GetLastError() == ENOENT;
  }

  // Removes the file of the save's own Entry in Folder (RemovedOwnFile); one that cannot be
  // removed now is left to the next save there.
  void RemoveOwnFile(const Platform::TFolder& Folder, const std::string& Entry,
                     const Platform::TFileIdentity& File) noexcept
  {
    if (RemovedOwnFile(Folder, Entry, File))
      return;
    try
    {
      Leftovers().push_back(TLeftover{Folder.PlaceOf(Entry), File});
    }
    catch (const std::bad_alloc&)
    {
      // Memory ran out: the file stays, as one that cannot be removed at all does.
    }
  }

  // Removes the leftovers of earlier saves that lie in Folder, while their names still lead to
  // them; those that still cannot be told stay listed.
  void RemoveLeftovers(const Platform::TFolder& Folder)
  {
    const Platform::TFilePlace Here = Folder.PlaceOf("");
    std::vector<TLeftover>& List = Leftovers();
    List.erase(std::remove_if(List.begin(), List.end(),
                              [&](const TLeftover& Left) {
                                return Left.Place.FolderDevice == Here.FolderDevice &&
                                       Left.Place.FolderInode == Here.FolderInode &&
                                       RemovedOwnFile(Folder, Left.Place.Name, Left.File);
                              }),
               List.end());
  }

  // Deletes a file that a save made in its folder when the save does not get as far as keeping
  // it, only while its name still leads to that file (rules 4 and 12).
  class TTemporaryFile
  {
  public:
    TTemporaryFile(const Platform::TFolder& Folder, const std::string& Entry, const Platform::TFileIdentity& Made)
      : MFolder(Folder), MEntry(Entry), MMade(Made), MKeep(false)
    {
    }

    ~TTemporaryFile()
    {
      if (!MKeep)
        RemoveOwnFile(MFolder, MEntry, MMade);
    }

    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    void Keep()
    {
      MKeep = true;
    }

  private:
    const Platform::TFolder& MFolder;
    std::string MEntry;
    Platform::TFileIdentity MMade;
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

  // What a save wrote: the file the user's file is once the copy has taken its name, as the copy
  // itself told it.
  struct TWritten
  {
    Platform::TFileIdentity File;
    std::optional<Platform::TFilePermissions> Permissions;
  };

  // The copy of a save, made in the save's folder once the project has saved: the target
  // itself for a new file, else the first temporary name beside it that is free at the moment
  // of its exclusive creation (rules 2 and 13). GiveAccess gives the sound copy who may use it.
  // A new file at the target that cannot be removed after a failure sets TargetLeft, so that the
  // box says it is there.
  class TSaveCopy : public Translation::ACopyTarget
  {
  public:
    TSaveCopy(const Platform::TFolder& Folder, const FileUtils::TFileName& Target, bool Temporary,
              std::function<void(FileUtils::TFile& Copy)> GiveAccess, bool& TargetLeft)
      : MFolder(Folder), MTarget(Target), MTemporary(Temporary), MGiveAccess(std::move(GiveAccess)),
        MTargetLeft(TargetLeft)
    {
    }

    std::unique_ptr<FileUtils::TFile> Create() override
    {
      std::unique_ptr<FileUtils::TFile> Made;
      FileUtils::TFileName Name = MTarget;
      if (!MTemporary)
      {
        Made = FileUtils::CreateNewFile(MFolder, Name);
        // Another program made the file since the save looked: it is not taken over.
        if (!Made)
          FileUtils::InvalidOp("The file \"" + MTarget.GetFullPath() + "\" already exists.");
      }
      for (int n = 1; !Made; ++n)
      {
        Name = TempFileName(MTarget.GetDirectory(), n);
        Made = FileUtils::CreateNewFile(MFolder, Name);
      }
      MEntry = FileUtils::EntryName(Name);
      MMade = Made->GetKnownIdentity();
      return Made;
    }

    void Finish(FileUtils::TFile& Copy) override
    {
      MGiveAccess(Copy);
      // Rule 15: what the user's file is after the save comes from the copy's own descriptor.
      if (!Copy.GetIdentity(MWritten.File))
        FileUtils::RaiseFileSystemError(Copy.GetFileName());
      Platform::TFilePermissions Permissions;
      if (Copy.GetPermissions(Permissions))
        MWritten.Permissions = Permissions;
    }

    void Discard(const Platform::TFileIdentity& Made) noexcept override
    {
      if (MTemporary)
        RemoveOwnFile(MFolder, MEntry, Made);
      else if (!MFolder.DeleteIfSame(MEntry, Made) && Platform::GetLastError() != ENOENT)
        MTargetLeft = true;
    }

    // The copy's entry in the folder and its identity, once it is made.
    const std::string& GetEntry() const
    {
      return MEntry;
    }

    const Platform::TFileIdentity& GetMade() const
    {
      return MMade;
    }

    // What the sound copy is; read when it is finished.
    const TWritten& GetWritten() const
    {
      return MWritten;
    }

  private:
    const Platform::TFolder& MFolder;
    FileUtils::TFileName MTarget;
    bool MTemporary;
    std::function<void(FileUtils::TFile& Copy)> MGiveAccess;
    bool& MTargetLeft;
    std::string MEntry;
    Platform::TFileIdentity MMade;
    TWritten MWritten;
  };

  // A second name for the old file Entry in Folder, taken exclusively, so that the rename of
  // the copy replaces it in one step and its name never stands empty (rule 3). False with
  // Linked false where the file system keeps no second names; false with Linked true after a
  // failure that tells nothing of the kind (rule 14), whose reason is the last error.
  bool LinkBackup(const Platform::TFolder& Folder, const FileUtils::TFileName& Target, FileUtils::TFileName& Backup,
                  bool& Failed)
  {
    const std::string Entry = FileUtils::EntryName(Target);
    for (int n = 1;; ++n)
    {
      Backup = TempFileName(Target.GetDirectory(), n);
      if (Folder.Link(Entry, FileUtils::EntryName(Backup)))
        return true;
      const int Error = Platform::GetLastError();
      if (Error == EEXIST)
        continue;
      Failed = !Platform::IsNoLinksError(Error);
      return false;
    }
  }

  // Moves the old file Entry in Folder to a backup name that nothing holds, where the file
  // system keeps no second names; false with the reason as the last error.
  bool MoveAsideToBackup(const Platform::TFolder& Folder, const FileUtils::TFileName& Target,
                         FileUtils::TFileName& Backup)
  {
    const std::string Entry = FileUtils::EntryName(Target);
    for (int n = 1;; ++n)
    {
      Backup = TempFileName(Target.GetDirectory(), n);
      const std::string BackupEntry = FileUtils::EntryName(Backup);
      const Platform::TEntryState State = Folder.LookUp(BackupEntry);
      if (State == Platform::TEntryState::UNKNOWN)
        return false;
      if (State == Platform::TEntryState::PRESENT)
        continue;
      if (Folder.RenameWithoutReplacing(Entry, BackupEntry))
        return true;
      // Taken since the look-up: the next name.
      if (Platform::GetLastError() == EEXIST)
        continue;
      // A file system that cannot promise to replace nothing: the name was free a moment ago.
      if (Platform::GetLastError() == EINVAL)
        return Folder.Rename(Entry, BackupEntry);
      return false;
    }
  }

  // Puts the complete copy in the place of Target, whose old file Old goes to a backup name
  // first; deletes the backup afterwards. False after a box; the copy is gone either way
  // (rules 3 and 4).
  bool ReplaceTarget(const Platform::TFolder& Folder, const TSaveCopy& Copy, const FileUtils::TFileName& Target,
                     const Platform::TFileIdentity& Old)
  {
    TTemporaryFile CopyGuard(Folder, Copy.GetEntry(), Copy.GetMade());
    const std::string Entry = FileUtils::EntryName(Target);
    FileUtils::TFileName Backup;
    bool Failed = false;
    if (LinkBackup(Folder, Target, Backup, Failed))
    {
      if (!Folder.Rename(Copy.GetEntry(), Entry))
      {
        const std::string Reason = SystemReason();
        RemoveOwnFile(Folder, FileUtils::EntryName(Backup), Old);
        ShowError(CannotOverwrite(Target) + Reason, SAVE_CAPTION);
        return false;
      }
    }
    else if (Failed)
    {
      ShowError(CannotOverwrite(Target) + SystemReason(), SAVE_CAPTION);
      return false;
    }
    else
    {
      // No hard links here: move the old file aside, and back when the copy cannot take its place.
      if (!MoveAsideToBackup(Folder, Target, Backup))
      {
        ShowError(CannotOverwrite(Target) + SystemReason(), SAVE_CAPTION);
        return false;
      }
      if (!Folder.Rename(Copy.GetEntry(), Entry))
      {
        const std::string Reason = SystemReason();
        const bool PutBack = Folder.Rename(FileUtils::EntryName(Backup), Entry);
        SyncFolder(Folder);
        ShowError(PutBack ? CannotOverwrite(Target) + Reason : OldContentKept(Target, Reason, Backup), SAVE_CAPTION);
        return false;
      }
    }
    CopyGuard.Keep();
    SyncFolder(Folder);
    // Rule 15: the rename moves whatever holds the copy's name by then. Another program's file
    // there is not the save: the old content stays in the backup, which the box names. A name
    // that cannot be examined now is left to the lock, which tells through its own descriptor.
    Platform::TFileIdentity AtName;
    if (Folder.GetEntryIdentity(Entry, AtName) && !AtName.IsSameFile(Copy.GetWritten().File))
    {
      ShowError(NotTheFileSaved(Target) + "\nIts old content is kept in the file '" + Backup.GetFullPath() + "'.",
                SAVE_CAPTION);
      return false;
    }
    RemoveOwnFile(Folder, FileUtils::EntryName(Backup), Old);
    return true;
  }

  // Opens the existing file Entry in Folder as a save must be able to: for reading and writing,
  // not in use by another program, with a write bit (a read-only file is not overwritten, not
  // even by root), and gives who may use it and its identity. False with the reason as the
  // last error.
  bool ExamineReplaced(const Platform::TFolder& Folder, const std::string& Entry, Platform::TFilePermissions& Access,
                       Platform::TFileIdentity& Identity)
  {
    const Platform::TFileHandle Handle =
      Platform::OpenFile(Folder, Entry, Platform::ACCESS_READ_WRITE, Platform::SHARE_NONE, Platform::OPEN_EXISTING);
    if (Handle == Platform::INVALID_FILE_HANDLE)
      return false;
    bool Examined = Platform::GetFilePermissions(Handle, Access) && Platform::GetFileIdentity(Handle, Identity);
    if (Examined && (Access.Mode & 0222) == 0)
    {
      Platform::SetLastError(EACCES);
      Examined = false;
    }
    const int Error = Platform::GetLastError();
    // Nothing was written through it.
    static_cast<void>(Platform::CloseFile(Handle));
    Platform::SetLastError(Error);
    return Examined;
  }

  // Writes the project as the new file Target in Folder. Access is who might use the user's
  // file when it was last seen, and where it lay. Written is what the save wrote. False after a
  // box; a file that the copy began and could not remove again sets TargetLeft.
  bool CopyToNewFile(Translation::TTranslationProject& Project, const Platform::TFolder& Folder,
                     const FileUtils::TFileName& Target, const std::optional<TUserFileAccess>& Access,
                     TWritten& Written, bool& TargetLeft)
  {
    // Rule 8: the copy is made private. A file that another program deleted comes back as it
    // was where it lay; anywhere else the file is a new one of the user's. Should neither mode
    // be given, the file stays private, which loses nothing.
    const bool InPlace = Access && Access->Place == Folder.PlaceOf(FileUtils::EntryName(Target));
    TSaveCopy Copy(
      Folder, Target, false,
      [&](FileUtils::TFile& Made) {
        static_cast<void>(InPlace ? Made.SetPermissions(Access->Permissions) : Made.SetNewFileMode());
      },
      TargetLeft);
    if (!Project.Copy(Copy))
    {
      ShowNotEnoughDiskSpace();
      return false;
    }
    SyncFolder(Folder);
    Written = Copy.GetWritten();
    return true;
  }

  // Copies the project over Target in Folder, the folder of Target opened when the save began,
  // directly when Target is new, else through a temporary copy beside it (rule 2). Access is
  // who might use the user's file when it was last seen, and where it lay. Written is what the
  // save wrote. False after a box; a new file that the copy began and could not remove again
  // sets TargetLeft.
  bool CopyOver(Translation::TTranslationProject& Project, const Platform::TFolder& Folder,
                const FileUtils::TFileName& Target, const std::optional<TUserFileAccess>& Access, TWritten& Written,
                bool& TargetLeft)
  {
    const std::string Entry = FileUtils::EntryName(Target);
    switch (Folder.LookUp(Entry))
    {
    case Platform::TEntryState::ABSENT:
      return CopyToNewFile(Project, Folder, Target, Access, Written, TargetLeft);
    case Platform::TEntryState::UNKNOWN:
      // Rule 14: a name that cannot be examined is neither free nor taken.
      ShowError("Was not able to save the file '" + Target.GetFullPath() + "'." + SystemReason(), SAVE_CAPTION);
      return false;
    case Platform::TEntryState::PRESENT:
      break;
    }
    Platform::TFilePermissions Replaced;
    Platform::TFileIdentity Old;
    if (!ExamineReplaced(Folder, Entry, Replaced, Old))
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
    if (!Folder.CanReplaceEntry(Entry))
    {
      ShowError(CannotOverwrite(Target) + SystemReason(), SAVE_CAPTION);
      return false;
    }
    // Rule 8: the private copy takes the access of the file it replaces before it is seen
    // under that file's name.
    std::string Refused;
    TSaveCopy Copy(
      Folder, Target, true,
      [&](FileUtils::TFile& Made) {
        if (Made.SetPermissions(Replaced))
          return;
        Refused = SystemReason();
        FileUtils::RaiseFileSystemError(Made.GetFileName());
      },
      TargetLeft);
    try
    {
      if (!Project.Copy(Copy))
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
    if (!ReplaceTarget(Folder, Copy, Target, Old))
      return false;
    Written = Copy.GetWritten();
    return true;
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

  // Holds UserFile again after a failed save, through Entry of Folder, where the save found it
  // (rule 5): tried for a while when another program is testing the file. A file that is not
  // there any more has nothing to lock, and the save's own box told what happened; one that
  // stays refused is told in a warning, and the project stays open.
  TUserFileLock::TTake TakeOrTell(TUserFileLock& UserFile, const Platform::TFolder& Folder, const std::string& Entry)
  {
    TUserFileLock::TTake Taken = TUserFileLock::TTake::REFUSED;
    for (int Attempt = 1; Attempt <= LOCK_ATTEMPTS; ++Attempt)
    {
      Taken = UserFile.Take(Folder, Entry);
      if (Taken != TUserFileLock::TTake::REFUSED)
        return Taken;
      if (Attempt < LOCK_ATTEMPTS)
        std::this_thread::sleep_for(LOCK_RETRY_DELAY);
    }
    Desktop::Ui().MessageBox("The file '" + UserFile.GetFileName().GetFullPath() +
                               "' could not be locked, so another program may change it while it is open here.\n" +
                               Platform::ErrorText(Platform::GetLastError()),
                             SAVE_CAPTION, Desktop::TIcon::Warning, Desktop::TButtons::Ok);
    return Taken;
  }

  // Rule 15: after a save UserFile is the file that the save wrote, Entry of Folder, known by
  // Target, held through the folder that the save opened rather than wherever Target's path
  // leads by now. False after a box when another file, or none, is at the name already: the
  // save is not done, and UserFile stays as it was.
  bool HoldSavedFile(TUserFileLock& UserFile, const FileUtils::TFileName& Target, const Platform::TFolder& Folder,
                     const std::string& Entry, const TWritten& Written)
  {
    TUserFileLock Saved(Target, Folder, Entry, Written.File, Written.Permissions);
    if (TakeOrTell(Saved, Folder, Entry) == TUserFileLock::TTake::ANOTHER)
    {
      ShowError(NotTheFileSaved(Target), SAVE_CAPTION);
      return false;
    }
    UserFile = std::move(Saved);
    return true;
  }

  // CopyOver in the folder of the file that Target leads to, opened once, here, so that every
  // later step acts in that folder whatever its path leads to meanwhile (rule 13); every file
  // error that the copy raises is told in a box instead (a folder without write permission, a
  // file that went away): the user's file is as it was and the project stays open, so the
  // user can save elsewhere (rule 7). UserFile, when given, is the user's file of the project:
  // when Target is its name, the file found there is compared with it first (rule 6), and it is
  // let go only for the moment of the save.
  bool CopyOverOrTell(Translation::TTranslationProject& Project, const FileUtils::TFileName& Target,
                      TUserFileLock* UserFile, const std::function<void()>& BeginWriting)
  {
    const bool Existed = FileUtils::FileExists(Target);
    const bool OverUserFile = UserFile != nullptr && UserFile->GetFileName() == Target;
    const std::optional<TUserFileAccess> Access = AccessOf(UserFile);
    const std::string Failed =
      Existed ? CannotOverwrite(Target) : "Was not able to create the file '" + Target.GetFullPath() + "'.";
    std::string Failure;
    bool TargetLeft = false;
    Platform::TFolder Folder;
    std::string Entry;
    bool Released = false;
    try
    {
      const FileUtils::TFileName Linked = LinkedFile(Target);
      if (!Folder.Open(FolderOf(Linked)))
      {
        // A circle of links, or a folder that may not be entered, is there but cannot be
        // reached.
        const int Error = Platform::GetLastError();
        ShowError(Error == ENOENT || Error == ENOTDIR
                    ? "The path '" + Linked.GetDirectory() + "' does not exist."
                    : "Was not able to save the file '" + Linked.GetFullPath() + "'.\n" + Platform::ErrorText(Error),
                  SAVE_CAPTION);
        return false;
      }
      Entry = FileUtils::EntryName(Linked);
      RemoveLeftovers(Folder);
      if (OverUserFile)
      {
        if (!MayOverwriteUserFile(*UserFile, Folder, Entry, Target))
          return false;
        UserFile->Release();
        Released = true;
      }
      if (BeginWriting)
        BeginWriting();
      TWritten Written;
      if (CopyOver(Project, Folder, Linked, Access, Written, TargetLeft))
        return UserFile == nullptr || HoldSavedFile(*UserFile, Target, Folder, Entry, Written);
    }
    catch (const Translation::EOutOfDiskSpace&)
    {
      // The working copy's header found no room (rule 11).
      ShowNotEnoughDiskSpace();
    }
    catch (const Translation::EDamagedProject&)
    {
      // Rule 10.
      ShowDamagedWorkingCopy(Project);
    }
    catch (const Translation::EUnsoundCopy& E)
    {
      Failure = "Was not able to save the file '" + Target.GetFullPath() + "'.\n" + E.what();
    }
    catch (const FileUtils::EFileError& E)
    {
      Failure = Failed + "\n" + E.what();
    }
    catch (const FileUtils::EReadOnlyError& E)
    {
      Failure = Failed + "\n" + E.what();
    }
    catch (const FileUtils::EFileUtilsError& E)
    {
      Failure = Failed + "\n" + E.what();
    }
    catch (const FileUtils::EInvalidFileName& E)
    {
      // A folder whose path leaves no room for a temporary name beside the file.
      Failure = Failed + "\n" + E.what();
    }
    // Rule 4: a new file that the save could not remove again is there all the same.
    if (TargetLeft)
      Failure = (Failure.empty() ? Failed : Failure) + "\nThe file '" + Target.GetFullPath() +
                "' that this save began could not be removed again and may be incomplete.";
    if (!Failure.empty())
      ShowError(Failure, SAVE_CAPTION);
    if (Released)
      static_cast<void>(TakeOrTell(*UserFile, Folder, Entry));
    return false;
  }

  // Whether the copy of a working copy failed because another instance took its name first.
  bool NameTakenMeanwhile(const FileUtils::TFileName& WorkFile, int Attempt)
  {
    return Attempt < WORK_FILE_ATTEMPTS &&
           Platform::LookUpEntry(WorkFile.GetFullPath()) == Platform::TEntryState::PRESENT;
  }

  void ShowNoWorkingCopy(const FileUtils::TFileName& Source, const FileUtils::TFileName& Folder,
                         const std::string& Reason)
  {
    ShowError("A working copy of the file '" + Source.GetFullPath() + "' cannot be made in the folder '" +
                FolderOf(Folder) + "'.\n" + Reason,
              OPEN_CAPTION);
  }
}

TUserFileLock::TUserFileLock() : MKnown(false), MUnknownReason(0)
{
}

TUserFileLock::TUserFileLock(const FileUtils::TFileName& Name)
  : MName(Name),
    MFile(new FileUtils::TFile(Name, FileUtils::TFile::READ, FileUtils::TFile::SHARE_NONE)),
    MKnown(false), MUnknownReason(0)
{
  // The locked file itself tells what it is: its name may lead to another file by now.
  MKnown = MFile->GetIdentity(MIdentity);
  if (!MKnown)
    MUnknownReason = Platform::GetLastError();
  Platform::TFilePermissions Permissions;
  if (MFile->GetPermissions(Permissions))
    MPermissions = Permissions;
  // Only a place that holds the locked file is its place: a name changed since it was opened
  // would give the file's access to another.
  std::string End;
  std::string Entry;
  Platform::TFolder Folder;
  Platform::TFileIdentity AtPlace;
  if (MKnown && Platform::FollowLinks(Name.GetFullPath(), End) && Folder.OpenFolderOf(End, Entry) &&
      Folder.GetEntryIdentity(Entry, AtPlace) && AtPlace.IsSameFile(MIdentity))
    MPlace = Folder.PlaceOf(Entry);
}

TUserFileLock::TUserFileLock(const FileUtils::TFileName& Name, const Platform::TFolder& Folder,
                             const std::string& Entry, const Platform::TFileIdentity& Written,
                             const std::optional<Platform::TFilePermissions>& Permissions)
  : MName(Name), MKnown(true), MIdentity(Written), MUnknownReason(0), MPermissions(Permissions),
    MPlace(Folder.PlaceOf(Entry))
{
}

const FileUtils::TFileName& TUserFileLock::GetFileName() const
{
  return MName;
}

bool TUserFileLock::IsHeld() const
{
  return MFile != nullptr;
}

FileUtils::TFile& TUserFileLock::GetFile()
{
  VORLAIN_INVARIANT(MFile != nullptr, "The user's file is not held.", "TUserFileLock::GetFile");
  return *MFile;
}

void TUserFileLock::Release()
{
  MFile.reset();
}

TUserFileLock::TTake TUserFileLock::Take(const Platform::TFolder& Folder, const std::string& Entry)
{
  VORLAIN_INVARIANT(MFile == nullptr, "The user's file is held already.", "TUserFileLock::Take");
  // A file whose identity was never known cannot be told from another one.
  if (!MKnown)
  {
    Platform::SetLastError(MUnknownReason);
    return TTake::REFUSED;
  }
  std::unique_ptr<FileUtils::TFile> File;
  try
  {
    File = FileUtils::OpenExistingFile(Folder, Entry, MName, FileUtils::TFile::SHARE_NONE);
  }
  catch (const FileUtils::EFileError& E)
  {
    const int Error = E.GetSystemError();
    Platform::SetLastError(Error);
    // Nothing there, a link or a folder in the file's place: not the file known here.
    return Platform::EntryStateOfError(Error) == Platform::TEntryState::ABSENT || Error == ELOOP ||
               Error == Platform::ERROR_NOT_REGULAR_FILE
             ? TTake::ANOTHER
             : TTake::REFUSED;
  }
  // The identity that the open read through its own descriptor.
  if (!File->GetKnownIdentity().IsSameFile(MIdentity))
  {
    Platform::SetLastError(ENOENT);
    return TTake::ANOTHER;
  }
  MFile = std::move(File);
  return TTake::HELD;
}

TUserFileLock::TCheck TUserFileLock::Check(const Platform::TFolder& Folder, const std::string& Entry) const
{
  // Rule 6: an identity that could not be read when the lock was taken is never filled in
  // later, when another program may have changed the file already.
  if (!MKnown)
  {
    Platform::SetLastError(MUnknownReason);
    return TCheck::UNKNOWN;
  }
  Platform::TFileIdentity Now;
  if (!Folder.GetEntryIdentity(Entry, Now))
    return Platform::EntryStateOfError(Platform::GetLastError()) == Platform::TEntryState::ABSENT ? TCheck::UNCHANGED
                                                                                                   : TCheck::UNKNOWN;
  return Now == MIdentity ? TCheck::UNCHANGED : TCheck::CHANGED;
}

std::optional<Platform::TFilePermissions> TUserFileLock::GetPermissions() const
{
  return MPermissions;
}

std::optional<Platform::TFilePlace> TUserFileLock::GetPlace() const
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
  // A dangling link takes a name as much as a file does: nothing can be created there. A name
  // that cannot be examined is neither free nor taken (rule 14).
  for (int n = 1;; ++n)
  {
    const FileUtils::TFileName Name = TempFileName(Directory, n);
    switch (Platform::LookUpEntry(Name.GetFullPath()))
    {
    case Platform::TEntryState::ABSENT:
      return Name;
    case Platform::TEntryState::UNKNOWN:
      FileUtils::RaiseFileSystemError(Name);
    case Platform::TEntryState::PRESENT:
      break;
    }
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
bool MayOverwriteUserFile(const TUserFileLock& Lock, const Platform::TFolder& Folder, const std::string& Entry,
                          const FileUtils::TFileName& Target)
{
  const std::string F = Target.GetFullPath();
  std::string Question;
  switch (Lock.Check(Folder, Entry))
  {
  case TUserFileLock::TCheck::UNCHANGED:
    return true;
  case TUserFileLock::TCheck::CHANGED:
    Question = "The file '" + F +
               "' has been changed or replaced by another program since it was opened or last saved here.";
    break;
  case TUserFileLock::TCheck::UNKNOWN:
    Question = "It cannot be told whether the file '" + F +
               "' has been changed or replaced by another program since it was opened or last saved here:\n" +
               Platform::ErrorText(Platform::GetLastError());
    break;
  }
  return Desktop::Ui().MessageBox(Question + "\nDo you want to overwrite it?", SAVE_CAPTION, Desktop::TIcon::Warning,
                                  Desktop::TButtons::NoYes) == Desktop::TAnswer::Yes;
}

bool SaveTranslationProject(Translation::TTranslationProject& Project, const FileUtils::TFileName& Target,
                            TUserFileLock* UserFile, const std::function<void()>& BeginWriting)
{
  Tracker::TTracker Tracker("SaveTranslationProject " + Target.GetFullPath(), __FILE__, __LINE__);
  // Rule 10.
  if (Project.IsDamaged())
  {
    ShowDamagedWorkingCopy(Project);
    return false;
  }
  if (!CopyOverOrTell(Project, Target, UserFile, BeginWriting))
    return false;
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
  // next edit; the user's file holds the save all the same.
  const std::string Reason = Project.TakeWriteFault();
  if (!Reason.empty())
    Desktop::Ui().MessageBox("The file '" + Target.GetFullPath() +
                               "' is saved, but its working copy could not take the saved state:\n" + Reason +
                               "\nThe next change writes it again.",
                             SAVE_CAPTION, Desktop::TIcon::Warning, Desktop::TButtons::Ok);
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
