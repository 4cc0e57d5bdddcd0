#ifndef VORLAIN_PLATFORM_FOLDER_H
#define VORLAIN_PLATFORM_FOLDER_H

#include <cstdint>
#include <string>

#include "Platform/FileSystem.h"

// A folder held open, so that every step of one piece of work (a save: the status of a name,
// a new file, a rename, a removal, the sync) acts in that very folder, even when its path is
// renamed away or replaced by a link while the work goes on. Names given to it are single
// entries, without separators; a symbolic link at such a name is never followed.
namespace Platform
{
  // Where a file lies: the folder that holds it, known by its device and inode rather than by
  // a path that another program can point elsewhere, and its name there.
  struct TFilePlace
  {
    std::uint64_t FolderDevice = 0;
    std::uint64_t FolderInode = 0;
    std::string Name;

    bool operator==(const TFilePlace& Other) const;
    bool operator!=(const TFilePlace& Other) const;
  };

  class TFolder
  {
  public:
    TFolder() = default;
    ~TFolder();
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;

    // Opens the folder at Path, links followed ("." for an empty path); false with the
    // system's reason as the last error. An open folder is closed first.
    [[nodiscard]] bool Open(const std::string& Path);
    // Opens the folder that holds the entry Path ("." for a bare name) and gives the entry's
    // name in it; false as Open.
    [[nodiscard]] bool OpenFolderOf(const std::string& Path, std::string& Entry);
    // The descriptor, for the platform layer's own calls.
    int GetDescriptor() const;
    // The place of the entry Name in this folder.
    TFilePlace PlaceOf(const std::string& Name) const;

    // Whether an entry named Name is there (the link itself where one is).
    TEntryState LookUp(const std::string& Name) const;
    // The identity of the entry Name itself (a link is not followed); false with the reason.
    [[nodiscard]] bool GetEntryIdentity(const std::string& Name, TFileIdentity& Identity) const;

    // Gives the entry From the name To, replacing the file at To; anyone who opens To sees
    // either file whole.
    [[nodiscard]] bool Rename(const std::string& From, const std::string& To) const;
    // The same, but fails with EEXIST when anything is at To, so that nothing there is ever
    // replaced. Where the file system cannot promise that, EINVAL.
    [[nodiscard]] bool RenameWithoutReplacing(const std::string& From, const std::string& To) const;
    // Gives the file From the second name To; fails with EEXIST when anything is at To, and
    // on file systems without hard links (IsNoLinksError).
    [[nodiscard]] bool Link(const std::string& From, const std::string& To) const;
    // Removes the name only while it leads to the file of File's device and inode, as
    // Platform::DeleteFileIfSame does. Allocates nothing.
    bool DeleteIfSame(const std::string& Name, const TFileIdentity& File) const noexcept;
    // Removes the entry Name whatever it leads to: only for a file that this process made
    // exclusively a moment ago and could not examine since.
    bool Delete(const std::string& Name) const noexcept;
    // True when this process may replace or remove the entry Name (a rename over it, a
    // deletion): it may write to the folder, and in a folder with the sticky bit (such as /tmp)
    // it owns the entry or the folder, or is root. False with the system's error (EACCES,
    // EPERM) otherwise, and when nothing is there.
    bool CanReplaceEntry(const std::string& Name) const;
    // Brings the folder's entries to stable storage; false when it cannot, a folder that may
    // not be read among them.
    [[nodiscard]] bool Sync() const;

  private:
    int MDescriptor = -1;
    TFileIdentity MIdentity;
  };

  // Whether a failed Link means that the file system keeps no second names (rather than a
  // name that is taken, or a disk that fails).
  bool IsNoLinksError(int Error);
}

#endif
