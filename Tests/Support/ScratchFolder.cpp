/*
 * Gives tests a place on disk and the means to fill and inspect it. TSmallDisk lays its mount over
 * a TScratchFolder that it owns, so its life is nested inside the folder's. A failed creation,
 * read, write or time change is reported to GoogleTest and not thrown, so the caller carries on
 * unless it checks for itself.
 */
#include "Support/ScratchFolder.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

namespace Testing
{
  TScratchFolder::TScratchFolder()
  {
    const char* Base = std::getenv("TMPDIR");
    std::string Template = std::string(Base != nullptr && *Base != '\0' ? Base : "/tmp") + "/vorlain-test-XXXXXX";
    // mkdtemp replaces the six X in place, so it needs a writable buffer that ends in a null
    // character.
    std::vector<char> Buffer(Template.begin(), Template.end());
    Buffer.push_back('\0');
    if (mkdtemp(Buffer.data()) == nullptr)
    {
      ADD_FAILURE() << "cannot make a scratch folder from " << Template;
      return;
    }
    // Set on success alone: an empty path tells the destructor and TSmallDisk that there is no
    // folder.
    MPath = std::string(Buffer.data()) + "/";
  }

  TScratchFolder::~TScratchFolder()
  {
    if (MPath.empty())
      return;
    // The overload with an error code keeps a failed removal from throwing out of a destructor.
    std::error_code Error;
    std::filesystem::remove_all(MPath, Error);
  }

  const std::string& TScratchFolder::GetPath() const
  {
    return MPath;
  }

  std::string TScratchFolder::PathOf(const std::string& Name) const
  {
    return MPath + Name;
  }

  TSmallDisk::TSmallDisk(std::size_t Bytes) : MMounted(false)
  {
    if (geteuid() != 0 || MFolder.GetPath().empty())
      return;
    const std::string Options = "size=" + std::to_string(Bytes) + ",mode=0700";
    MMounted = mount("tmpfs", MFolder.GetPath().c_str(), "tmpfs", 0, Options.c_str()) == 0;
  }

  // This body runs before MFolder is destroyed, so the tmpfs is off the folder by the time the
  // folder is removed. MNT_DETACH lets that succeed even while a file on it is still open.
  TSmallDisk::~TSmallDisk()
  {
    if (MMounted)
      umount2(MFolder.GetPath().c_str(), MNT_DETACH);
  }

  bool TSmallDisk::IsMounted() const
  {
    return MMounted;
  }

  const std::string& TSmallDisk::GetPath() const
  {
    return MFolder.GetPath();
  }

  std::string TSmallDisk::PathOf(const std::string& Name) const
  {
    return MFolder.PathOf(Name);
  }

  std::string ReadWholeFile(const std::string& Path)
  {
    std::ifstream Stream(Path, std::ios::binary);
    if (!Stream)
    {
      ADD_FAILURE() << "cannot read " << Path;
      return std::string();
    }
    return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
  }

  void WriteWholeFile(const std::string& Path, const std::string& Bytes)
  {
    std::ofstream Stream(Path, std::ios::binary | std::ios::trunc);
    Stream.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    Stream.close();
    // Tested after close, because buffered bytes may fail to reach the disk only when they are
    // flushed.
    if (!Stream)
      ADD_FAILURE() << "cannot write " << Path;
  }

  std::string PatternBytes(std::size_t n, unsigned Seed)
  {
    std::string Bytes(n, '\0');
    unsigned State = Seed * 2654435761u + 1;
    for (std::size_t i = 0; i < n; ++i)
    {
      State = State * 1103515245u + 12345u;
      // Takes bits 16 to 23 of the state, as the lowest bits of such a generator repeat after a
      // short period.
      Bytes[i] = static_cast<char>(State >> 16);
    }
    return Bytes;
  }

  std::set<std::string> FilesIn(const std::string& Folder)
  {
    std::set<std::string> Names;
    std::error_code Error;
    for (std::filesystem::directory_iterator Entry(Folder, Error), End; !Error && Entry != End; Entry.increment(Error))
      Names.insert(Entry->path().filename().string());
    return Names;
  }

  void MoveModificationTimeOn(const std::string& Path)
  {
    struct stat Status;
    ASSERT_EQ(stat(Path.c_str(), &Status), 0) << Path;
    struct timespec Times[2] = {Status.st_atim, Status.st_mtim};
    // Times[0] still holds the old access time, so only the modification time moves.
    Times[1].tv_sec += 1;
    ASSERT_EQ(utimensat(AT_FDCWD, Path.c_str(), Times, 0), 0) << Path;
  }
}
