/*
 * Implements regular-file handles on Linux descriptors: opening with a lock, positional transfers,
 * size, permissions, reservation and syncing. OpenFileAt does the work of both OpenFile forms, and
 * the descriptor it returns carries the flock lock until it is closed. Reads and writes name their
 * position, so no call depends on a shared file offset. The calls that can be made to fail ask
 * IsFaultInjected after checking their arguments and before touching the file. Failures are
 * recorded through SetLastError or CaptureLastError before the function returns.
 */
#include "Platform/File.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

#include "Platform/FaultInjection.h"
#include "Platform/FileStatus.h"
#include "Platform/LastError.h"
#include "Platform/RegularFile.h"
#include "Platform/RetryOnSignal.h"

namespace Platform
{
  namespace
  {
    // Linux moves at most this much per read or write call; larger transfers loop.
    const std::int64_t MAX_TRANSFER = 0x40000000;

    // Access arrives as a plain int, so a value outside the enumeration is possible; -1 marks it,
    // because O_RDONLY is itself 0 on Linux.
    int AccessFlags(int Access)
    {
      switch (Access)
      {
      case ACCESS_READ:
        return O_RDONLY;
      case ACCESS_WRITE:
        return O_WRONLY;
      case ACCESS_READ_WRITE:
        return O_RDWR;
      default:
        return -1;
      }
    }

    int DispositionFlags(TFileDisposition Disposition)
    {
      switch (Disposition)
      {
      case OPEN_EXISTING:
        return 0;
      case OPEN_ALWAYS:
        return O_CREAT;
      case CREATE_NEW:
        return O_CREAT | O_EXCL;
      }
      return 0;
    }

    // Tests that Position + n does not overflow without computing the sum: for a Position 10 below
    // the maximum, n = 10 passes and n = 11 fails. The subtraction is reached only with Position
    // at least 0.
    bool IsValidRange(std::int64_t Position, std::int64_t n)
    {
      return Position >= 0 && n >= 0 && n <= std::numeric_limits<std::int64_t>::max() - Position;
    }

    // The process's umask as the kernel reports it; reading it with umask() would change it
    // for a moment under the other threads.
    bool ReadUmask(mode_t& Mask)
    {
      std::ifstream Status("/proc/self/status");
      std::string Line;
      while (std::getline(Status, Line))
        if (Line.compare(0, 6, "Umask:") == 0)
        {
          // The number is octal and follows a tab, which strtoul skips: "Umask:", a tab and "0022"
          // give 022.
          Mask = static_cast<mode_t>(std::strtoul(Line.c_str() + 6, nullptr, 8)) & 0777;
          return true;
        }
      // Without a Umask line, or when the status file cannot be opened, the mask is unknown and
      // the call fails instead of assuming one.
      SetLastError(ENOSYS);
      return false;
    }

    bool SetMode(int Descriptor, mode_t Mode)
    {
      if (fchmod(Descriptor, Mode) == 0)
        return true;
      CaptureLastError();
      return false;
    }

    // Closes a descriptor that is being given up after a failure, keeping the failure's error.
    void Abandon(int Descriptor)
    {
      const int Error = GetLastError();
      close(Descriptor);
      SetLastError(Error);
    }
  }

  namespace
  {
    // Opens first, then tests the type, then locks; each step needs the descriptor of the one
    // before. O_TRUNC is never passed, because the lock comes after the open: an opener that is
    // refused must not have emptied a file that another one holds.
    TFileHandle OpenFileAt(int Folder, const std::string& Path, int Access, int Share, TFileDisposition Disposition,
                           int ExtraFlags)
    {
      const int Flags = AccessFlags(Access);
      if (Flags < 0 || Share < SHARE_NONE || Share > SHARE_READ_WRITE)
      {
        SetLastError(EINVAL);
        return INVALID_FILE_HANDLE;
      }
      if (Disposition == CREATE_NEW && IsFaultInjected(FAULT_CREATE))
      {
        SetLastError(FaultErrorCode(FAULT_CREATE));
        return INVALID_FILE_HANDLE;
      }
      if (Disposition != CREATE_NEW && IsFaultInjected(FAULT_OPEN))
      {
        SetLastError(FaultErrorCode(FAULT_OPEN));
        return INVALID_FILE_HANDLE;
      }
      // Matters only when the open creates the file; the kernel takes the umask off, so 0666
      // becomes 0644 under a umask of 022.
      const mode_t Mode = Disposition == CREATE_NEW ? 0600 : 0666;
      // Without O_NONBLOCK the open of a FIFO would wait for a writer.
      const int Descriptor = RetryOnSignal([&] {
        return openat(Folder, Path.c_str(), Flags | DispositionFlags(Disposition) | O_CLOEXEC | O_NONBLOCK | ExtraFlags,
                      Mode);
      });
      if (Descriptor < 0)
      {
        // Asking for write access or creation on a folder fails before the test below.
        if (CaptureLastError() == EISDIR)
          SetLastError(ERROR_NOT_REGULAR_FILE);
        return INVALID_FILE_HANDLE;
      }

      // A file created exclusively is a new regular file: nothing to test.
      if (Disposition != CREATE_NEW && !KeepOnlyRegularFile(Descriptor))
        return INVALID_FILE_HANDLE;
      // Non-blocking was only for the open; reads and writes of a regular file wait as usual.
      const int StatusFlags = fcntl(Descriptor, F_GETFL);
      // F_SETFL replaces all the status flags, so the current ones are read first and only
      // O_NONBLOCK is taken out.
      if (StatusFlags < 0 || fcntl(Descriptor, F_SETFL, StatusFlags & ~O_NONBLOCK) != 0)
      {
        CaptureLastError();
        Abandon(Descriptor);
        return INVALID_FILE_HANDLE;
      }

      // Reading with SHARE_READ or SHARE_READ_WRITE gives a shared lock; reading with SHARE_WRITE
      // (2 & 1 is 0) gives an exclusive one, as does any access that writes.
      const bool Shared = Access == ACCESS_READ && (Share & SHARE_READ) != 0;
      if (RetryOnSignal([&] { return flock(Descriptor, (Shared ? LOCK_SH : LOCK_EX) | LOCK_NB); }) != 0)
      {
        if (errno == EWOULDBLOCK)
          SetLastError(ERROR_SHARING_VIOLATION);
        else
          CaptureLastError();
        Abandon(Descriptor);
        return INVALID_FILE_HANDLE;
      }
      return Descriptor;
    }
  }

  TFileHandle OpenFile(const std::string& Path, int Access, int Share, TFileDisposition Disposition)
  {
    // AT_FDCWD resolves a relative path from the current directory, and without O_NOFOLLOW a
    // symbolic link at the end of the path is followed.
    return OpenFileAt(AT_FDCWD, Path, Access, Share, Disposition, 0);
  }

  TFileHandle OpenFile(const TFolder& Folder, const std::string& Name, int Access, int Share,
                       TFileDisposition Disposition)
  {
    return OpenFileAt(Folder.GetDescriptor(), Name, Access, Share, Disposition, O_NOFOLLOW);
  }

  // Closing also gives up the flock lock, unless a duplicate of the descriptor is still open.
  bool CloseFile(TFileHandle Handle)
  {
    if (close(Handle) != 0)
    {
      CaptureLastError();
      return false;
    }
    return true;
  }

  // A short pread is continued from where it stopped, so only the end of the file or an error
  // leaves Done below n. After an error Done still counts the bytes of the earlier steps.
  bool ReadFileAt(TFileHandle Handle, void* Buffer, std::int64_t n, std::int64_t Position, std::int64_t& Done)
  {
    Done = 0;
    if (!IsValidRange(Position, n))
    {
      SetLastError(EINVAL);
      return false;
    }
    if (IsFaultInjected(FAULT_READ))
    {
      SetLastError(FaultErrorCode(FAULT_READ));
      return false;
    }
    char* Bytes = static_cast<char*>(Buffer);
    while (Done < n)
    {
      // A transfer of 3 GiB takes at least three steps of 0x40000000 bytes.
      const std::int64_t Step = n - Done < MAX_TRANSFER ? n - Done : MAX_TRANSFER;
      const ssize_t Read =
        RetryOnSignal([&] { return pread(Handle, Bytes + Done, static_cast<size_t>(Step), Position + Done); });
      if (Read < 0)
      {
        CaptureLastError();
        return false;
      }
      // End of the file: the call succeeds, and the caller has to compare Done with n.
      if (Read == 0)
        break;
      Done += Read;
    }
    return true;
  }

  bool WriteFileAt(TFileHandle Handle, const void* Buffer, std::int64_t n, std::int64_t Position,
                   std::int64_t& Done)
  {
    Done = 0;
    if (!IsValidRange(Position, n))
    {
      SetLastError(EINVAL);
      return false;
    }
    const char* Bytes = static_cast<const char*>(Buffer);
    if (IsFaultInjected(FAULT_WRITE))
    {
      // With n = 5 the first 2 bytes reach the file while Done stays 0; a single byte has no half,
      // so nothing is written.
      if (AreFailingWritesTorn() && n >= 2)
        static_cast<void>(RetryOnSignal([&] { return pwrite(Handle, Bytes, static_cast<size_t>(n / 2), Position); }));
      SetLastError(FaultErrorCode(FAULT_WRITE));
      return false;
    }
    while (Done < n)
    {
      const std::int64_t Step = n - Done < MAX_TRANSFER ? n - Done : MAX_TRANSFER;
      const ssize_t Written =
        RetryOnSignal([&] { return pwrite(Handle, Bytes + Done, static_cast<size_t>(Step), Position + Done); });
      if (Written < 0)
      {
        CaptureLastError();
        return false;
      }
      // A write that moves nothing would loop for ever; no room is the only cause.
      if (Written == 0)
      {
        SetLastError(ENOSPC);
        return false;
      }
      Done += Written;
    }
    return true;
  }

  bool GetFileSize(TFileHandle Handle, std::int64_t& Size)
  {
    struct stat Status;
    if (!StatusOfOpenFile(Handle, Status))
    {
      CaptureLastError();
      return false;
    }
    Size = Status.st_size;
    return true;
  }

  bool GetFileIdentity(TFileHandle Handle, TFileIdentity& Identity)
  {
    struct stat Status;
    if (!StatusOfOpenFile(Handle, Status))
    {
      CaptureLastError();
      return false;
    }
    Identity = IdentityOfStatus(Status);
    return true;
  }

  bool GetFilePermissions(TFileHandle Handle, TFilePermissions& Access)
  {
    struct stat Status;
    if (!StatusOfOpenFile(Handle, Status))
    {
      CaptureLastError();
      return false;
    }
    Access = PermissionsOfStatus(Status);
    return true;
  }

  bool SetFilePermissions(TFileHandle Handle, const TFilePermissions& Access)
  {
    // What cannot be set stays as it is, as safe-save libraries do.
    if (fchown(Handle, Access.Owner, Access.Group) != 0)
      static_cast<void>(fchown(Handle, static_cast<uid_t>(-1), Access.Group));
    // The owner and group are changed before the bits, since the bits to grant depend on the group
    // the file ended up with. The mask drops the set-user, set-group and sticky bits.
    mode_t Mode = Access.Mode & 0777;
    struct stat Status;
    // A group that cannot be queried counts as a different one. Mode 0664 then becomes 0644, and
    // 0640 becomes 0600.
    if (!StatusOfOpenFile(Handle, Status) || Status.st_gid != Access.Group)
    {
      // The bits of the old group would go to another group (the saver's own): it gets no
      // more than everybody had.
      Mode = (Mode & ~mode_t(070)) | (Mode & 070 & ((Mode & 07) << 3));
    }
    return SetMode(Handle, Mode);
  }

  // Widens the 0600 of a CREATE_NEW file: with a umask of 022 the mode becomes 0644. If the umask
  // cannot be read, the mode stays untouched.
  bool SetNewFileMode(TFileHandle Handle)
  {
    mode_t Mask;
    return ReadUmask(Mask) && SetMode(Handle, 0666 & ~Mask);
  }

  bool TruncateFile(TFileHandle Handle, std::int64_t Size)
  {
    if (Size < 0)
    {
      SetLastError(EINVAL);
      return false;
    }
    std::int64_t Current;
    // The current size serves only to tell growth from cutting for the fault points. When it
    // cannot be read, or is already Size, no fault point is counted and ftruncate alone decides
    // the result.
    if (GetFileSize(Handle, Current) && Size != Current)
    {
      const TFaultPoint Point = Size > Current ? FAULT_GROWTH : FAULT_CUT;
      if (IsFaultInjected(Point))
      {
        SetLastError(FaultErrorCode(Point));
        return false;
      }
    }
    if (RetryOnSignal([&] { return ftruncate(Handle, Size); }) != 0)
    {
      CaptureLastError();
      return false;
    }
    return true;
  }

  bool ReserveFile(TFileHandle Handle, std::int64_t Position, std::int64_t n)
  {
    // An empty range is refused here because posix_fallocate rejects a length of 0 as well.
    if (!IsValidRange(Position, n) || n == 0)
    {
      SetLastError(EINVAL);
      return false;
    }
    if (IsFaultInjected(FAULT_GROWTH))
    {
      SetLastError(FaultErrorCode(FAULT_GROWTH));
      return false;
    }
    // posix_fallocate returns its error instead of setting errno.
    const int Result = RetryOnSignal([&] {
      // Passing the error on through errno, with 0 or -1 as the result, gives this call the form
      // of the other system calls wrapped in RetryOnSignal and lets CaptureLastError record it.
      const int Error = posix_fallocate(Handle, Position, n);
      errno = Error;
      return Error == 0 ? 0 : -1;
    });
    if (Result != 0)
    {
      CaptureLastError();
      return false;
    }
    return true;
  }

  bool SyncFile(TFileHandle Handle)
  {
    if (IsFaultInjected(FAULT_SYNC))
    {
      SetLastError(FaultErrorCode(FAULT_SYNC));
      return false;
    }
    if (RetryOnSignal([&] { return fsync(Handle); }) != 0)
    {
      CaptureLastError();
      return false;
    }
    return true;
  }

  // Takes a recorded error code, such as the ENOSPC that WriteFileAt sets when a write moves
  // nothing.
  bool IsOutOfDiskSpace(int Code)
  {
    return Code == ENOSPC || Code == EDQUOT;
  }
}
