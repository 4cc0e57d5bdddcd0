#include "Platform/RunningFlags.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/FileSystem.h"
#include "Platform/LastError.h"
#include "Platform/RegularFile.h"
#include "Platform/RuntimeFolder.h"

namespace Platform
{
  namespace
  {
    const char GLOBAL_PREFIX[] = "Global\\";

    // The global flag is tested by other users (an installer), whose lock needs a descriptor
    // open for reading; nothing in it is secret and nobody else may write it. The user's own
    // flag is nobody else's business.
    const mode_t GLOBAL_FLAG_MODE = 0644;
    const mode_t USER_FLAG_MODE = 0600;

    bool IsGlobal(const std::string& Name)
    {
      return Name.compare(0, sizeof(GLOBAL_PREFIX) - 1, GLOBAL_PREFIX) == 0;
    }

    int OpenLockFile(const std::string& Path, bool Global)
    {
      const int Flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
      int Descriptor = open(Path.c_str(), Flags | O_CREAT | O_EXCL, Global ? GLOBAL_FLAG_MODE : USER_FLAG_MODE);
      const bool Created = Descriptor >= 0;
      if (!Created && errno == EEXIST)
        Descriptor = open(Path.c_str(), Flags);
      if (Descriptor < 0)
      {
        CaptureLastError();
        return -1;
      }
      if (!KeepOnlyRegularFile(Descriptor))
        return -1;
      // The umask would keep other users from opening the global flag to test it.
      if (Created && Global)
        fchmod(Descriptor, GLOBAL_FLAG_MODE);
      return Descriptor;
    }
  }

  std::string RunningFlagFileName(const std::string& Name)
  {
    const std::string::size_type PrefixLength = sizeof(GLOBAL_PREFIX) - 1;
    const bool Global = IsGlobal(Name);
    const std::string FileName = Global ? Name.substr(PrefixLength) : Name;
    if (FileName.empty() || FileName.find('/') != std::string::npos || FileName == "." || FileName == "..")
    {
      SetLastError(EINVAL);
      return std::string();
    }
    std::string Folder;
    if (Global)
    {
      Folder = GetTemporaryFolder();
      while (Folder.size() > 1 && Folder.back() == '/')
        Folder.pop_back();
    }
    else if (!GetUserRuntimeFolder(Folder))
      return std::string();
    return (Folder == "/" ? "" : Folder) + "/" + FileName;
  }

  bool RaiseRunningFlag(const std::string& Name)
  {
    const std::string Path = RunningFlagFileName(Name);
    if (Path.empty())
      return false;
    const int Descriptor = OpenLockFile(Path, IsGlobal(Name));
    if (Descriptor < 0)
      return false;
    if (flock(Descriptor, LOCK_SH | LOCK_NB) != 0)
    {
      CaptureLastError();
      close(Descriptor);
      return false;
    }
    // The descriptor stays open on purpose: it holds the flag until the process ends.
    return true;
  }

  bool IsRunningFlagRaised(const std::string& Name)
  {
    const std::string Path = RunningFlagFileName(Name);
    if (Path.empty())
      return false;
    const int Descriptor = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (Descriptor < 0)
      return false;
    const bool Raised = flock(Descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(Descriptor);
    return Raised;
  }
}
