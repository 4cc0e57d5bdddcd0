#ifndef VORLAIN_TOOL_PROJECTFILES_H
#define VORLAIN_TOOL_PROJECTFILES_H

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Components/Desktop/Ui.h"
#include "FileUtils/File.h"
#include "FileUtils/FileName.h"
#include "Platform/FileSystem.h"
#include "Platform/Folder.h"
#include "Translation/TranslationProject.h"
#include "WorkingCopies.h"

// The translator's files behind the main window, free of any window: the checks before a file
// is opened, the working copy, and the safe replacement of the user's file by a save. Every
// failure that the user can act on is told in a box (Desktop::Ui) and answered with false or
// no project; the caller then stops quietly.
//
// Rules of this unit:
// 1. The tool never works on the user's file: a project is opened on a working copy
//    "Temp#<n>.~TRPRJ" in the temporary folder, whose name is taken exclusively, so that two
//    instances opening at once never share one. A working copy of a failed open is deleted.
// 2. The user's file is only ever replaced by a complete copy, written beside it under a
//    temporary name and synced to disk before it takes the file's name; the folder is synced
//    after the rename.
// 3. Where the file system allows it, the old file keeps a second name (the backup) while the
//    new copy replaces it in one step, so the user's file is never missing, not even for a
//    moment. Elsewhere the old file is renamed to the backup name first and put back when the
//    new one cannot take its place.
// 4. A failure leaves the old content under the user's file name, or, when even putting it
//    back failed, under a backup name that the box names. No temporary file is left behind: one
//    that cannot be removed when it is done with (a failing disk) is removed by the next save in
//    its folder, while its name still leads to it. A new file that a failed save began and could
//    not remove again is named in the box.
// 5. The user's file is locked before its working copy is made, and the copy is read through
//    the lock, so that two instances opening it at once never both get it.
// 6. A file at the user's file name that is not the one opened or last saved here (another
//    program replaced or changed it), or of which that cannot be told, is only overwritten after
//    the user said so. The file the save would overwrite is the entry that it finds in the
//    folder it opened, never what a second look-up of the path finds.
// 7. No failure to write or copy a file ends the program: each is told in a box with the
//    system's reason, and the project stays open as it was.
// 8. A save keeps who may read the user's file: the new copy takes the permission bits of the
//    file it replaces, and its owner and group as far as the user may set them, before it takes
//    the file's name. Every file the tool makes (working copies, temporary copies) is created
//    readable and writable by the user alone; a new file of the user's then gets the mode of
//    any new file. Access is given through the open copy, never through a name that another
//    program could have pointed elsewhere; the access of a file that was deleted comes back
//    only where that file lay.
// 9. A user's file reached through symbolic links is replaced where the links lead, with its
//    temporary and backup names in that file's folder; the links stay as they are.
// 10. A damaged working copy (another program changed it) is never copied over any file:
//     every save refuses with a box that says why. A save that broke off inside the working
//     copy is finished by the next one. A copy that does not read back as the working copy it
//     was made of never takes the user's file's place.
// 11. A read that fails, or a working copy whose header the disk does not take, leaves the
//     project sound: one box names the file and the system's reason, and the next save tries
//     again. An edit that the disk does not take into the working copy's header stays in the
//     project, and a box says that Save will try again.
// 12. A file is deleted only by the code that made it, and only while its name still leads to
//     the file it made, so that a name which another instance or program took in the meantime
//     is never deleted for it.
// 13. A save opens the folder of the file it writes once, at its start (links followed), and
//     takes that folder, by its device and inode, as its place: the status of the name, the
//     copy (created exclusively), its rename, the removal of the save's own files and the sync
//     all act in that folder, even when its path is renamed or replaced by a link meanwhile.
//     The old access of a deleted file comes back only when that folder and name are where
//     the lock saw the file.
// 14. A question the system cannot answer (a name whose status cannot be read, a link that
//     fails for another reason than a taken name or a file system without links, an identity
//     that could not be read) is never taken for yes or no: the save stops with the system's
//     reason, or asks before it overwrites.
// 15. After a save the user's file is the file the save wrote: its identity is read through the
//     copy's own descriptor, and the lock takes it through the folder the save opened, by its
//     entry there, only while that entry is that file. A name that leads to another file once
//     the copy took it (another program put its own file at the copy's name, or at the user's
//     file's name) is told as a failed save, with the project still modified; the next save
//     then asks. A lock that cannot be taken again leaves the project open and unlocked, and
//     knows the file all the same.

// Texts and names shared by the open and save roads.
extern const char* const TEMP_FILE_PREFIX;
extern const char* const TEMP_FILE_EXTENSION;
extern const char* const OPEN_CAPTION;
extern const char* const SAVE_CAPTION;
extern const char* const TRANSLATORS_FILE_FILTER;
extern const char* const LAST_DIR_VALUE;

// The temporary folder as a directory (name and extension empty): the first of TMP, TEMP and
// TMPDIR that is set, else /tmp. A value that cannot be taken as a folder gives an empty
// directory: the current folder.
FileUtils::TFileName GetTempDirectory();

// "Temp#<n>.~TRPRJ" in the directory of Folder with the smallest n from 1 whose file does not
// exist now; Folder's own name and extension play no part. Where the folder's path leaves no
// room for that name, "~<n>" instead; raises FileUtils::EInvalidFileName when not even that
// fits, and FileUtils::EFileError with the system's reason when a name cannot be examined.
// Nothing is created.
FileUtils::TFileName GetTempFileName(const FileUtils::TFileName& Folder);

// The warning "Not enough disk space..." captioned "Operation failed".
void ShowNotEnoughDiskSpace();

// The user's file of an open project: the file that was opened, or that the last save here
// wrote, held open without sharing while it can be, so that no other instance of the tool opens
// it, and what that file was then. What the lock tells of the file is read from the file it
// holds, or known from the save that wrote it, never from whatever its name leads to: a file
// whose name leads elsewhere by now is another file. It is let go only for the moment of a save.
class TUserFileLock
{
public:
  // No user's file yet: a project that was never saved under a name of its own.
  TUserFileLock();
  // Locks the file Name. Raises FileUtils::EFileError when the file cannot be opened so: it is
  // missing, or another program holds it.
  explicit TUserFileLock(const FileUtils::TFileName& Name);
  // The file that a save wrote as the entry Entry of Folder, known by Name: Written is its
  // identity and Permissions who may use it (none when they could not be read), both read
  // through the save's own copy. Not held until Take.
  TUserFileLock(const FileUtils::TFileName& Name, const Platform::TFolder& Folder, const std::string& Entry,
                const Platform::TFileIdentity& Written, const std::optional<Platform::TFilePermissions>& Permissions);

  TUserFileLock(TUserFileLock&& Other) = default;
  TUserFileLock& operator=(TUserFileLock&& Other) = default;

  // The name of the user's file; empty for none.
  const FileUtils::TFileName& GetFileName() const;
  // Whether the file is held open now.
  bool IsHeld() const;
  // The file held open; a program fault when none is.
  FileUtils::TFile& GetFile();

  // Lets the file go for the moment of a save; what is known of it stays.
  void Release();
  // What a try to hold the file again found.
  enum class TTake
  {
    HELD,
    // The entry is another file, or none: the file known here is not at its name.
    ANOTHER,
    // The file could not be opened or examined (another program holds it, a failing disk), or
    // its identity was never known; the reason is the last platform error.
    REFUSED
  };
  // Holds the file, which is not held now, through its entry Entry of Folder, only while that
  // entry is the file known here.
  TTake Take(const Platform::TFolder& Folder, const std::string& Entry);

  // What a check of the file at a name found since the file was locked or saved.
  enum class TCheck
  {
    // The file known here, unchanged, or nothing: there is nothing to overwrite.
    UNCHANGED,
    // Another file, or the known one changed.
    CHANGED,
    // It cannot be told: the identity of the locked file could not be read when the lock was
    // taken (it is never filled in later), or the name cannot be examined now. The reason is
    // the last platform error.
    UNKNOWN
  };
  // The entry Entry of Folder, the folder of the user's file that a save opened, against the
  // file known here.
  TCheck Check(const Platform::TFolder& Folder, const std::string& Entry) const;

  // Who might use the file when it was locked or saved; none when it could not be examined.
  std::optional<Platform::TFilePermissions> GetPermissions() const;
  // Where the file lay when it was locked or saved; none when its name could not be followed,
  // or led elsewhere than to the locked file.
  std::optional<Platform::TFilePlace> GetPlace() const;

private:
  FileUtils::TFileName MName;
  std::unique_ptr<FileUtils::TFile> MFile;
  bool MKnown;
  Platform::TFileIdentity MIdentity;
  // Why the identity could not be read.
  int MUnknownReason;
  std::optional<Platform::TFilePermissions> MPermissions;
  std::optional<Platform::TFilePlace> MPlace;
};

// The six checks of a file before it is opened, in this order: it exists, it is not in use, it
// is a translator's file, its status is not invalid, its version is compatible, its size and
// check sum are right. The file is locked between the second check and the third, and stays
// locked when all pass. The first that fails shows its box and gives none.
std::unique_ptr<TUserFileLock> LockTranslatorsFile(const FileUtils::TFileName& Name);

// The same checks; the lock goes again at once.
bool CanOpenTranslatorsFile(const FileUtils::TFileName& Name);

// Copies the locked file to a new working copy in the directory of Folder and gives its name
// and the file made; none after a box.
std::optional<TWorkingCopy> MakeWorkTranslationProject(TUserFileLock& Source, const FileUtils::TFileName& Folder);

// The project of the user's file Name, opened on a new working copy in the temporary folder
// and known by Name, and the lock on Name; neither after a box.
struct TOpenedProject
{
  std::unique_ptr<Translation::TTranslationProject> Project;
  std::unique_ptr<TUserFileLock> Lock;
};

TOpenedProject OpenLockedTranslationProject(const FileUtils::TFileName& Name);
// The same without keeping the lock.
std::unique_ptr<Translation::TTranslationProject> OpenTranslationProject(const FileUtils::TFileName& Name);

// Asks before a save overwrites the file at Target, the user's file that Lock knows, found as
// the entry Entry of Folder, when it is another file than the one Lock knows or that cannot be
// told (TUserFileLock::Check); true when the save may go on.
bool MayOverwriteUserFile(const TUserFileLock& Lock, const Platform::TFolder& Folder, const std::string& Entry,
                          const FileUtils::TFileName& Target);

// Saves Project into its working copy and replaces Target with a complete copy of it; then the
// project is known by Target and unmodified. False after a box.
// UserFile is the project's user's file (none for a save that knows none). When Target is its
// name, the file the save finds there, in the folder it opened, is overwritten only when it is
// the file UserFile knows, or the user said so (MayOverwriteUserFile); the lock lets it go for
// the moment of the save and holds it again when the save fails. A file that another program
// deleted meanwhile comes back with who might use it then, but only in the place where it lay;
// where Target leads elsewhere by now (a link or a folder put in its place), the file made there
// is a new file of the user who saves. After a save UserFile is the file the save wrote, held
// through the folder the save opened; a save whose file is no longer at the name is told as a
// failure. A lock that cannot be taken again is told in a warning: the project stays open.
// BeginWriting, when given, is called once the save has asked what it asks and begins to write,
// so that the window shows that it works from then on rather than over the question.
bool SaveTranslationProject(Translation::TTranslationProject& Project, const FileUtils::TFileName& Target,
                            TUserFileLock* UserFile = nullptr, const std::function<void()>& BeginWriting = nullptr);

// Why the damaged Project cannot be saved, and that its user's file is as last saved.
std::string DamagedWorkingCopy(const Translation::TTranslationProject& Project);
// The box of a save that Project's damage refuses.
void ShowDamagedWorkingCopy(const Translation::TTranslationProject& Project);

// Rule 11: after an edit, the box for a header write of Project's working copy that the disk
// refused; nothing when none did.
void TellWriteFault(Translation::TTranslationProject& Project);

// The folder of the file dialogs, kept in the settings under "Last Dir": the remembered one
// when it still exists, else the user's documents folder.
std::string LoadInitialDir(const std::string& ValueName);
// Remembers the current folder, where the dialog that just closed left it.
void SaveInitialDir(const std::string& ValueName);

#endif
