/*
 * Keeps a folder open and works on its entries by name through the descriptor, so the operations
 * stay in that same folder even if its path is renamed or replaced meanwhile. Open or OpenFolderOf
 * has to succeed first: they set the descriptor and the folder's identity, which the other methods
 * use. Failures go through Failed or Injected, which store the last platform error and let the
 * caller return false.
 */
#include "Platform/Folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/FaultInjection.h"
#include "Platform/FileStatus.h"
#include "Platform/LastError.h"
#include "Platform/RetryOnSignal.h"

namespace Platform
{
  namespace
  {
    bool Failed()
    {
      // Has to run straight after the failed call, while errno still holds its reason. The fixed
      // false lets callers write "call == 0 || Failed()".
      CaptureLastError();
      return false;
    }

    bool Injected(TFaultPoint Point)
    {
      if (!IsFaultInjected(Point))
        return false;
      SetLastError(FaultErrorCode(Point));
      return true;
    }
  }

  bool TFilePlace::operator==(const TFilePlace& Other) const
  {
    // The folder counts by device and inode, so two paths to one folder give equal places. Names
    // are compared byte by byte, with case.
    return FolderDevice == Other.FolderDevice && FolderInode == Other.FolderInode && Name == Other.Name;
  }

  bool TFilePlace::operator!=(const TFilePlace& Other) const
  {
    return !(*this == Other);
  }

  TFolder::~TFolder()
  {
    if (MDescriptor >= 0)
      close(MDescriptor);
  }

  bool TFolder::Open(const std::string& Path)
  {
    // The old folder is closed first, so after a failed Open none is open, not even the former
    // one.
    if (MDescriptor >= 0)
    {
      close(MDescriptor);
      MDescriptor = -1;
    }
    const std::string Opened = Path.empty() ? "." : Path;
    // A path descriptor: it acts in the folder with the rights of its entries, and needs no
    // read permission of the folder, which a folder that others drop files into may not give.
    const int Descriptor =
      RetryOnSignal([&] { return open(Opened.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC); });
    if (Descriptor < 0)
      return Failed();
    struct stat Status;
    if (fstat(Descriptor, &Status) != 0)
    {
      // close may change errno, so the reason is stored again after it.
      const int Error = CaptureLastError();
      close(Descriptor);
      SetLastError(Error);
      return false;
    }
    MDescriptor = Descriptor;
    MIdentity = IdentityOfStatus(Status);
    return true;
  }

  bool TFolder::OpenFolderOf(const std::string& Path, std::string& Entry)
  {
    // "/etc/x" opens "/etc" with entry "x", "/x" opens "/", and "x" opens ".". A path that ends in
    // a separator leaves an empty entry. Entry is written only once the folder is open.
    const std::string::size_type Cut = Path.rfind('/');
    if (!Open(Cut == std::string::npos ? "." : Cut == 0 ? "/" : Path.substr(0, Cut)))
      return false;
    Entry = Cut == std::string::npos ? Path : Path.substr(Cut + 1);
    return true;
  }

  int TFolder::GetDescriptor() const
  {
    return MDescriptor;
  }

  TFilePlace TFolder::PlaceOf(const std::string& Name) const
  {
    // Built from the identity taken at Open without asking the system, so it also works for a name
    // that does not exist yet.
    TFilePlace Place;
    Place.FolderDevice = MIdentity.Device;
    Place.FolderInode = MIdentity.Inode;
    Place.Name = Name;
    return Place;
  }

  TEntryState TFolder::LookUp(const std::string& Name) const
  {
    TFileIdentity Identity;
    if (GetEntryIdentity(Name, Identity))
      return TEntryState::PRESENT;
    return EntryStateOfError(GetLastError());
  }

  bool TFolder::GetEntryIdentity(const std::string& Name, TFileIdentity& Identity) const
  {
    if (Injected(FAULT_STATUS))
      return false;
    struct stat Status;
    // A link is described itself, unlike in GetFileIdentity, so LookUp finds a dangling one
    // PRESENT.
    if (fstatat(MDescriptor, Name.c_str(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
      return Failed();
    Identity = IdentityOfStatus(Status);
    return true;
  }

  bool TFolder::Rename(const std::string& From, const std::string& To) const
  {
    if (Injected(FAULT_RENAME))
      return false;
    return renameat(MDescriptor, From.c_str(), MDescriptor, To.c_str()) == 0 || Failed();
  }

  bool TFolder::RenameWithoutReplacing(const std::string& From, const std::string& To) const
  {
    if (Injected(FAULT_RENAME))
      return false;
    // The system tests and renames in one step: a taken To fails with EEXIST. A file system
    // without support for the flag answers EINVAL.
    return renameat2(MDescriptor, From.c_str(), MDescriptor, To.c_str(), RENAME_NOREPLACE) == 0 || Failed();
  }

  bool TFolder::Link(const std::string& From, const std::string& To) const
  {
    if (Injected(FAULT_LINK))
      return false;
    // Makes a second name for the same inode and fails with EEXIST when To is taken. Flags of 0
    // link a symbolic link itself, not its target.
    return linkat(MDescriptor, From.c_str(), MDescriptor, To.c_str(), 0) == 0 || Failed();
  }

  bool TFolder::DeleteIfSame(const std::string& Name, const TFileIdentity& File) const noexcept
  {
    if (Injected(FAULT_STATUS))
      return false;
    struct stat Status;
    if (fstatat(MDescriptor, Name.c_str(), &Status, AT_SYMLINK_NOFOLLOW) != 0)
      return Failed();
    // Size and times are left out, so a file written to since File was taken is still recognised.
    if (!IdentityOfStatus(Status).IsSameFile(File))
    {
      SetLastError(ENOENT);
      return false;
    }
    return unlinkat(MDescriptor, Name.c_str(), 0) == 0 || Failed();
  }

  bool TFolder::Delete(const std::string& Name) const noexcept
  {
    return unlinkat(MDescriptor, Name.c_str(), 0) == 0 || Failed();
  }

  bool TFolder::CanReplaceEntry(const std::string& Name) const
  {
    // The effective IDs decide, as they do for the rename itself.
    if (faccessat(MDescriptor, ".", W_OK | X_OK, AT_EACCESS) != 0)
      return Failed();
    struct stat FolderStatus;
    struct stat EntryStatus;
    // The entry must exist: a free name fails here with ENOENT.
    if (fstat(MDescriptor, &FolderStatus) != 0 ||
        fstatat(MDescriptor, Name.c_str(), &EntryStatus, AT_SYMLINK_NOFOLLOW) != 0)
      return Failed();
    const uid_t Process = geteuid();
    // In a sticky folder only root and the owners of the entry or the folder may replace it. With
    // folder mode 1777 owned by 0, user 1000 gets EPERM for an entry of user 0, but may replace
    // one of its own.
    if ((FolderStatus.st_mode & S_ISVTX) != 0 && Process != 0 && Process != EntryStatus.st_uid &&
        Process != FolderStatus.st_uid)
    {
      SetLastError(EPERM);
      return false;
    }
    return true;
  }

  bool TFolder::Sync() const
  {
    if (Injected(FAULT_FOLDER_SYNC))
      return false;
    // A path descriptor cannot be synced: the folder itself is opened through it for that.
    const int Descriptor =
      RetryOnSignal([&] { return openat(MDescriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (Descriptor < 0)
      return Failed();
    const bool Synced = RetryOnSignal([&] { return fsync(Descriptor); }) == 0;
    // Kept over close, so that the reason of the failed fsync is what the caller reads.
    const int Error = Synced ? 0 : CaptureLastError();
    close(Descriptor);
    if (!Synced)
      SetLastError(Error);
    return Synced;
  }

  // EEXIST is not among these errors: a taken name does not show that links are unavailable.
  bool IsNoLinksError(int Error)
  {
    // EPERM is what FAT and many network file systems answer; the others where the call or the
    // operation is not there at all.
    return Error == EPERM || Error == EOPNOTSUPP || Error == ENOSYS || Error == EXDEV || Error == EMLINK;
  }
}
