#ifndef VORLAIN_PLATFORM_FILESYSTEM_H
#define VORLAIN_PLATFORM_FILESYSTEM_H

#include <cstdint>
#include <string>

// Questions and changes about files and folders by path. A call that fails leaves its error
// as the last platform error (Platform/LastError.h). Files have no hidden attribute here, so
// hiding one is left to the caller as a no-op.
namespace Platform
{
  // True when something exists at Path (a file, a folder or a link to one; a dangling link
  // counts as missing).
  bool Exists(const std::string& Path);

  // What a look-up of a name found.
  enum class TEntryState
  {
    // The system says nothing is there (ENOENT, ENOTDIR).
    ABSENT,
    // An entry is there, a dangling link included: the name is taken, and a file cannot be
    // created there exclusively.
    PRESENT,
    // The name could not be examined (a failing disk, a network folder that lost its server);
    // the reason is the last platform error. Never to be taken for either answer.
    UNKNOWN
  };

  // Whether the folder holds an entry named Path (the link itself where one is there).
  TEntryState LookUpEntry(const std::string& Path);
  // What the system's error of a failed look-up says: ABSENT for ENOENT and ENOTDIR, else
  // UNKNOWN.
  TEntryState EntryStateOfError(int Error);

  // True when Path exists and is a folder (links followed).
  bool IsFolder(const std::string& Path);

  // What tells one file from another, and a file from itself changed since: its device and
  // inode, its size and the time of its last change to the nanosecond.
  struct TFileIdentity
  {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedSeconds = 0;
    std::int64_t ModifiedNanoseconds = 0;

    bool operator==(const TFileIdentity& Other) const;
    bool operator!=(const TFileIdentity& Other) const;
    // Device and inode alone: the same file, whatever its size and times are by now.
    bool IsSameFile(const TFileIdentity& Other) const;
  };

  // The identity of the file at Path (links followed); false when nothing is there.
  bool GetFileIdentity(const std::string& Path, TFileIdentity& Identity);

  // True when the file at Path has no write bit at all, or the system refuses this process
  // write access to it. The first rule lets the read-only state show even under root, whom
  // the system never refuses. False when Path cannot be examined. When true, the last error
  // says why: the system's refusal, or EACCES for a file without write bits.
  bool IsReadOnly(const std::string& Path);

  // Gives the owner write permission; false when that fails.
  bool ClearReadOnly(const std::string& Path);

  // The path that Path leads to once the symbolic links at its end are followed, one after the
  // other as the system does (a relative link is read against the folder that holds it): Path
  // itself when no link is there; the end of the chain need not exist. False after more links
  // than the system follows (ELOOP), or when a link cannot be read.
  bool FollowLinks(const std::string& Path, std::string& Target);

  // Who may use a file: its permission bits, owner and group.
  struct TFilePermissions
  {
    unsigned Mode;
    unsigned Owner;
    unsigned Group;
  };

  // The permissions of the file at Path (links followed); false when it cannot be examined.
  // The permissions of an open file, and how to give them to one, are in Platform/File.h.
  [[nodiscard]] bool GetFilePermissions(const std::string& Path, TFilePermissions& Access);

  // Removes the file (not a folder) at Path.
  bool DeleteFile(const std::string& Path);

  // Removes the name Path only while it leads to the file of File's device and inode (its
  // size and times may have changed since): a link at Path is not that file, not even one
  // that leads to it. So a file that took the name once that file lost it (another program
  // deleted it, another instance made one of the same name) is never removed for it. False,
  // leaving the name as it is, when it leads to another file or to nothing (ENOENT), or when
  // the removal fails. Allocates nothing, so that a fatal end may call it.
  bool DeleteFileIfSame(const std::string& Path, const TFileIdentity& File) noexcept;

  // Creates a new empty file, readable and writable by the user alone, whose path is Prefix
  // followed by six random letters and digits, and puts that path in Path. The name was free:
  // no file that existed before is ever taken over.
  [[nodiscard]] bool CreateUniqueFile(const std::string& Prefix, std::string& Path);

  // Gives the file at From the path To in one step, replacing a file (read-only or not) that
  // has that path; anyone who opens To sees either file whole. Both paths must lie on one
  // file system, and a folder at To is never replaced.
  [[nodiscard]] bool RenameFile(const std::string& From, const std::string& To);

  // Whether a file can be written at Path as a safe save writes it: its folder exists or can be
  // made with its missing parents, a new file can be made and written in that folder, and no
  // folder or other non-regular file stands at Path. False with the system's reason as the last
  // error otherwise. The file made to find out is deleted again; the folders made stay.
  bool CanWriteFileAt(const std::string& Path);

  // Brings the entries of the folder at Path (files created, renamed or removed in it) to
  // stable storage, so that a rename survives a crash of the system.
  [[nodiscard]] bool SyncFolder(const std::string& Path);

  // Creates the one folder Path (its parent must exist). A folder that already exists there,
  // perhaps made by another process a moment ago, counts as success.
  bool MakeFolder(const std::string& Path);

  // The user's local application-data folder: $XDG_DATA_HOME, else ~/.local/share; created
  // (private to the user) with its missing parents when absent. No trailing separator.
  bool GetLocalAppDataFolder(std::string& Folder);

  // The user's documents folder, as the freedesktop user-dirs convention finds it: the first
  // of $XDG_DOCUMENTS_DIR, the XDG_DOCUMENTS_DIR of user-dirs.dirs in $XDG_CONFIG_HOME (else
  // ~/.config), ~/Documents when it exists, and the home folder that can be used. The first
  // two, and the home folder, are created with their missing parents when absent; one that is not a folder and
  // cannot be made gives way to the next. False only when none can be used. No trailing
  // separator.
  bool GetDocumentsFolder(std::string& Folder);

  // The folder for temporary files: the first of $TMP, $TEMP and $TMPDIR that is set and not
  // empty, made absolute against the current folder, else "/tmp". Whether it exists is not
  // tested.
  std::string GetTemporaryFolder();

  // The process's current folder.
  bool GetCurrentFolder(std::string& Folder);
  // Makes Folder the process's current folder.
  bool SetCurrentFolder(const std::string& Folder);
}

#endif
