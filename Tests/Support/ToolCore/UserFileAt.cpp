/*
 * Opens the folder of a path, which also yields the entry's name, and puts that pair to the lock.
 * A folder that does not open fails the test, but the question is still asked.
 */
#include "Support/ToolCore/UserFileAt.h"

#include <gtest/gtest.h>

#include "Platform/Folder.h"

namespace Testing
{
  TUserFileLock::TCheck CheckAt(const TUserFileLock& Lock, const std::string& Path)
  {
    Platform::TFolder Folder;
    std::string Entry;
    EXPECT_TRUE(Folder.OpenFolderOf(Path, Entry)) << Path;
    return Lock.Check(Folder, Entry);
  }

  bool MayOverwriteAt(const TUserFileLock& Lock, const std::string& Path)
  {
    Platform::TFolder Folder;
    std::string Entry;
    EXPECT_TRUE(Folder.OpenFolderOf(Path, Entry)) << Path;
    return MayOverwriteUserFile(Lock, Folder, Entry, FileUtils::TFileName(Path));
  }
}
