#include "Platform/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "Platform/FileSystem.h"
#include "Platform/LastError.h"

namespace Platform
{
  bool GetUserRuntimeFolder(std::string& Folder)
  {
    const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
    if (Runtime != nullptr && Runtime[0] == '/')
    {
      Folder = Runtime;
      while (Folder.size() > 1 && Folder.back() == '/')
        Folder.pop_back();
      return true;
    }

    std::string Temporary = GetTemporaryFolder();
    while (Temporary.size() > 1 && Temporary.back() == '/')
      Temporary.pop_back();
    const std::string Path = (Temporary == "/" ? "" : Temporary) + "/vorlain-" + std::to_string(geteuid());
    if (mkdir(Path.c_str(), 0700) != 0 && CaptureLastError() != EEXIST)
      return false;
    struct stat Info;
    if (lstat(Path.c_str(), &Info) != 0)
    {
      CaptureLastError();
      return false;
    }
    if (!S_ISDIR(Info.st_mode) || Info.st_uid != geteuid() || (Info.st_mode & 077) != 0)
    {
      SetLastError(EACCES);
      return false;
    }
    Folder = Path;
    return true;
  }
}
