#ifndef VORLAIN_PLATFORM_FILE_H
#define VORLAIN_PLATFORM_FILE_H

#include <cstdint>
#include <string>

#include "Platform/FileSystem.h"
#include "Platform/Folder.h"

// Regular files on POSIX descriptors, in place of the Windows file handle calls. Every call
// that fails records the last platform error (Platform/LastError.h) and says so by its result.
namespace Platform
{
  typedef int TFileHandle;
  const TFileHandle INVALID_FILE_HANDLE = -1;

  // Access of an open file, numbered like the open modes of the file class.
  enum TFileAccess
  {
    ACCESS_READ = 0,
    ACCESS_WRITE = 1,
    ACCESS_READ_WRITE = 2
  };

  // What other open objects may do with the file, numbered like the share modes of the file
  // class.
  enum TFileShare
  {
    SHARE_NONE = 0,
    SHARE_READ = 1,
    SHARE_WRITE = 2,
    SHARE_READ_WRITE = 3
  };

  enum TFileDisposition
  {
    // The file must exist.
    OPEN_EXISTING,
    // A missing file is created empty.
    OPEN_ALWAYS,
    // The file must not exist; it is created empty, readable and writable by the user alone
    // whatever the umask, since it may lie in a folder that others can read. Whoever gives it
    // its place widens its mode as needed.
    CREATE_NEW
  };

  // Opens a regular file, closed on exec; anything else at the path (a folder, a pipe, a
  // device) is refused with ERROR_NOT_REGULAR_FILE without blocking. Sharing is a flock
  // lock on the open file: shared when Access is ACCESS_READ and Share allows reading,
  // exclusive otherwise, so two objects conflict even inside one process. A conflict fails at
  // once with ERROR_SHARING_VIOLATION. The locks bind only programs that take them too.
  // INVALID_FILE_HANDLE when the file cannot be opened.
  TFileHandle OpenFile(const std::string& Path, int Access, int Share, TFileDisposition Disposition);
  // The same for the entry Name of the open Folder (Platform/Folder.h); a symbolic link at Name
  // is never followed (ELOOP).
  TFileHandle OpenFile(const TFolder& Folder, const std::string& Name, int Access, int Share,
                       TFileDisposition Disposition);

  // Closes the handle (never retried: Linux has released it either way).
  [[nodiscard]] bool CloseFile(TFileHandle Handle);

  // Reads up to n bytes at Position into Buffer; Done is the number read, fewer than n only at
  // the end of the file or when the call fails.
  bool ReadFileAt(TFileHandle Handle, void* Buffer, std::int64_t n, std::int64_t Position, std::int64_t& Done);

  // Writes the n bytes of Buffer at Position, extending the file when they reach past its
  // end; Done is the number written, fewer than n only when the call fails.
  [[nodiscard]] bool WriteFileAt(TFileHandle Handle, const void* Buffer, std::int64_t n, std::int64_t Position,
                                 std::int64_t& Done);

  bool GetFileSize(TFileHandle Handle, std::int64_t& Size);

  // The identity of the open file: the file the handle holds, even when its name was deleted
  // or now names another file.
  bool GetFileIdentity(TFileHandle Handle, TFileIdentity& Identity);

  // Who may use the open file: its permission bits, owner and group.
  bool GetFilePermissions(TFileHandle Handle, TFilePermissions& Access);

  // Gives the open file the bits of Access, and its owner and group as far as this process
  // may set them: only a privileged process gives a file away; anyone else keeps the owner
  // and passes the file to the group when it is one of its own. A refused change of owner or
  // group is no failure, the file then keeps its own; a file that cannot keep the group gives
  // its group no more than others may do. False when the bits cannot be set.
  [[nodiscard]] bool SetFilePermissions(TFileHandle Handle, const TFilePermissions& Access);

  // Gives the open file the permission bits that a file created by this process gets: read
  // and write for everyone, less the umask.
  [[nodiscard]] bool SetNewFileMode(TFileHandle Handle);

  // Makes the file exactly Size bytes long; growing this way leaves a hole without disk space.
  [[nodiscard]] bool TruncateFile(TFileHandle Handle, std::int64_t Size);

  // Allocates disk space for the n bytes at Position, growing the file when they reach past
  // its end, so that later writes inside them cannot meet a full disk. On failure the file may
  // have grown partly; the caller cuts it back.
  [[nodiscard]] bool ReserveFile(TFileHandle Handle, std::int64_t Position, std::int64_t n);

  // Brings the file's data to stable storage.
  [[nodiscard]] bool SyncFile(TFileHandle Handle);

  // True for the error codes that mean the disk (or the user's quota) is full.
  bool IsOutOfDiskSpace(int Code);
}

#endif
