/*
 * Chooses the folder for the user's small runtime files. The folder named by XDG_RUNTIME_DIR is
 * taken when it passes the check of owner and mode; otherwise one is made, or an existing one
 * accepted, in the temporary folder. Folder is written only on success.
 */
#include "Platform/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "Platform/FileSystem.h"
#include "Platform/LastError.h"

namespace
{
  std::string WithoutTrailingSeparators(std::string Path)
  {
    while (Path.size() > 1 && Path.back() == '/')
      Path.pop_back();
    return Path;
  }

  // A folder (links followed: the variable is the user's own setting) of the user that
  // nobody else may write to.
  bool IsUsersClosedFolder(const std::string& Path)
  {
    struct stat Info;
    if (stat(Path.c_str(), &Info) != 0)
    {
      Platform::CaptureLastError();
      return false;
    }
    if (!S_ISDIR(Info.st_mode) || Info.st_uid != geteuid() || (Info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    {
      Platform::SetLastError(EACCES);
      return false;
    }
    return true;
  }
}

namespace Platform
{
  bool GetUserRuntimeFolder(std::string& Folder)
  {
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    if (Runtime != nullptr && Runtime[0] == '/' && IsUsersClosedFolder(Runtime))
    {
      Folder = WithoutTrailingSeparators(Runtime);
      return true;
    }
    return GetPrivateRuntimeFolder(Folder);
  }

  bool GetPrivateRuntimeFolder(std::string& Folder)
  {
    const std::string Temporary = WithoutTrailingSeparators(GetTemporaryFolder());
    // For user id 1000 and the temporary folder "/tmp/" this gives "/tmp/vorlain-1000"; for "/"
    // the empty prefix avoids a double slash.
    const std::string Path = (Temporary == "/" ? "" : Temporary) + "/vorlain-" + std::to_string(geteuid());
    if (!MakePrivateFolder(Path))
      return false;
    Folder = Path;
    return true;
  }

  bool MakePrivateFolder(const std::string& Path)
  {
    // Made with 0700, the folder can only lose bits to the umask, which the check below sees.
    if (mkdir(Path.c_str(), 0700) != 0 && CaptureLastError() != EEXIST)
      return false;
    struct stat Info;
    // lstat looks at a link itself, so a link at this name fails the folder test below even when
    // it leads to a private folder of the user.
    if (lstat(Path.c_str(), &Info) != 0)
    {
      CaptureLastError();
      return false;
    }
    if (!S_ISDIR(Info.st_mode) || Info.st_uid != geteuid() || (Info.st_mode & 0777) != 0700)
    {
      SetLastError(EACCES);
      return false;
    }
    return true;
  }
}
