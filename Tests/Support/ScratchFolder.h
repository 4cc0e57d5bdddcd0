#ifndef VORLAIN_TESTS_SUPPORT_SCRATCHFOLDER_H
#define VORLAIN_TESTS_SUPPORT_SCRATCHFOLDER_H

#include <cstddef>
#include <set>
#include <string>

namespace Testing
{
  // A new empty folder below the temporary folder, removed with its content at the end.
  class TScratchFolder
  {
  public:
    TScratchFolder();
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    // The folder's path with a trailing '/'.
    const std::string& GetPath() const;
    // The path of Name inside the folder.
    std::string PathOf(const std::string& Name) const;

  private:
    std::string MPath;
  };

  // A tmpfs of a few KiB mounted on a scratch folder, to meet a real full disk. Mounting needs
  // root and a system that allows it; IsMounted says whether it worked, so a test can skip.
  class TSmallDisk
  {
  public:
    explicit TSmallDisk(std::size_t Bytes);
    ~TSmallDisk();
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool IsMounted() const;
    const std::string& GetPath() const;
    std::string PathOf(const std::string& Name) const;

  private:
    TScratchFolder MFolder;
    bool MMounted;
  };

  // The whole content of a file, and a file made with exactly these bytes; both fail the
  // running test when the file cannot be read or written.
  std::string ReadWholeFile(const std::string& Path);
  void WriteWholeFile(const std::string& Path, const std::string& Bytes);
  // Bytes that differ from position to position, so that a moved or shifted range shows.
  std::string PatternBytes(std::size_t n, unsigned Seed = 1);
  // The names in a folder; none when it cannot be read.
  std::set<std::string> FilesIn(const std::string& Folder);
  // Sets the file's modification time a second past the one it has, so that a change made in
  // the same coarse kernel clock tick as a program's own write still shows; fails the running
  // test when the time cannot be set.
  void MoveModificationTimeOn(const std::string& Path);
}

#endif
