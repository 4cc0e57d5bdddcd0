/*
 * Wraps the POSIX calls on paths and finds the user's standard folders. The wrappers turn a system
 * result into a bool or a state and store the reason of a failed call as the last platform error,
 * which callers read afterwards. The folder getters try environment variables first, then fall
 * back on the home folder or a fixed path; those for application data and documents share
 * MakeFolderTree to create what is missing. Some calls ask the fault injection first, so that a
 * failure can be provoked without touching the disk.
 */
#include "Platform/FileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "Platform/FaultInjection.h"
#include "Platform/FileStatus.h"
#include "Platform/LastError.h"
#include "Platform/RetryOnSignal.h"

namespace Platform
{
  namespace
  {
    // A variable that is set, not empty and absolute; relative values are ignored, as the
    // XDG base-directory rules ask, since they would depend on the current folder.
    bool AbsoluteVariable(const char* Name, std::string& Value)
    {
      const char* Text = std::getenv(Name);
      // An empty value fails here too, since its first character is the terminating zero. Value is
      // left untouched on failure, which GetDocumentsFolder relies on when it tests Config for
      // being empty.
      if (Text == nullptr || Text[0] != '/')
        return false;
      Value = Text;
      return true;
    }

    bool HomeFolder(std::string& Home)
    {
      if (AbsoluteVariable("HOME", Home))
        return true;
      long Size = sysconf(_SC_GETPW_R_SIZE_MAX);
      // sysconf answers -1 when the system sets no limit, hence the fallback size. The strings of
      // Entry point into this buffer, so the folder is copied out before the buffer goes.
      std::vector<char> Buffer(Size > 0 ? static_cast<std::size_t>(Size) : 16384);
      passwd Entry;
      passwd* Found = nullptr;
      const int Error = getpwuid_r(getuid(), &Entry, Buffer.data(), Buffer.size(), &Found);
      if (Found == nullptr || Entry.pw_dir == nullptr || Entry.pw_dir[0] != '/')
      {
        // getpwuid_r returns its error instead of setting errno, and returns 0 when the user
        // simply has no entry; ENOENT stands for that case.
        SetLastError(Error != 0 ? Error : ENOENT);
        return false;
      }
      Home = Entry.pw_dir;
      return true;
    }

    bool MakeFolderWithMode(const std::string& Path, mode_t Mode)
    {
      if (mkdir(Path.c_str(), Mode) == 0)
        return true;
      const int Error = CaptureLastError();
      if (Error == EEXIST)
      {
        // IsFolder may store an error of its own, so ENOTDIR is set after it. A link to a folder
        // passes as a folder.
        if (IsFolder(Path))
          return true;
        SetLastError(ENOTDIR);
      }
      return false;
    }

    // The folder that holds the entry Path: "." for a bare name.
    std::string FolderOfEntry(const std::string& Path)
    {
      const std::string::size_type Cut = Path.rfind('/');
      return Cut == std::string::npos ? "." : Cut == 0 ? "/" : Path.substr(0, Cut);
    }

    // Creates Path and its missing ancestors, from the top down.
    bool MakeFolderTree(const std::string& Path, mode_t Mode)
    {
      // An existing folder is accepted with the mode it has; Mode applies to folders made here,
      // less the bits the process's umask takes away.
      if (IsFolder(Path))
        return true;
      // The search starts at 1 to skip the root's separator: "/a/b/c" is cut at 2 and 4, which
      // makes "/a" and "/a/b", and the last call makes the whole path. Folders already made stay
      // when a later one fails.
      for (std::string::size_type Cut = Path.find('/', 1); Cut != std::string::npos; Cut = Path.find('/', Cut + 1))
      {
        const std::string Ancestor = Path.substr(0, Cut);
        if (!IsFolder(Ancestor) && !MakeFolderWithMode(Ancestor, Mode))
          return false;
      }
      return MakeFolderWithMode(Path, Mode);
    }

    void DropTrailingSeparators(std::string& Path)
    {
      // The size test keeps the root: "/" stays "/", while "/a//" becomes "/a".
      while (Path.size() > 1 && Path.back() == '/')
        Path.pop_back();
    }
  }

  bool Exists(const std::string& Path)
  {
    // Any failure reads as missing, also a parent folder that may not be searched; LookUpEntry is
    // the call that tells the two apart.
    if (access(Path.c_str(), F_OK) == 0)
      return true;
    CaptureLastError();
    return false;
  }

  TEntryState LookUpEntry(const std::string& Path)
  {
    if (IsFaultInjected(FAULT_STATUS))
    {
      // The injected error takes the same path as a real one, so ENOENT gives ABSENT and EIO gives
      // UNKNOWN.
      SetLastError(FaultErrorCode(FAULT_STATUS));
      return EntryStateOfError(GetLastError());
    }
    struct stat Status;
    if (lstat(Path.c_str(), &Status) == 0)
      return TEntryState::PRESENT;
    return EntryStateOfError(CaptureLastError());
  }

  TEntryState EntryStateOfError(int Error)
  {
    // ENOTDIR means that something on the way to the name is not a folder, so no entry can be
    // there. An error such as EACCES proves nothing about the entry.
    return Error == ENOENT || Error == ENOTDIR ? TEntryState::ABSENT : TEntryState::UNKNOWN;
  }

  bool IsFolder(const std::string& Path)
  {
    struct stat Status;
    if (stat(Path.c_str(), &Status) != 0)
    {
      CaptureLastError();
      return false;
    }
    // When something other than a folder is there, the answer is false but no error is stored; a
    // caller that needs a reason sets its own, as MakeFolderWithMode does.
    return S_ISDIR(Status.st_mode);
  }

  bool TFileIdentity::operator==(const TFileIdentity& Other) const
  {
    return Device == Other.Device && Inode == Other.Inode && Size == Other.Size &&
           ModifiedSeconds == Other.ModifiedSeconds && ModifiedNanoseconds == Other.ModifiedNanoseconds;
  }

  bool TFileIdentity::operator!=(const TFileIdentity& Other) const
  {
    return !(*this == Other);
  }

  bool TFileIdentity::IsSameFile(const TFileIdentity& Other) const
  {
    return Device == Other.Device && Inode == Other.Inode;
  }

  bool GetFileIdentity(const std::string& Path, TFileIdentity& Identity)
  {
    if (IsFaultInjected(FAULT_STATUS))
    {
      SetLastError(FaultErrorCode(FAULT_STATUS));
      return false;
    }
    struct stat Status;
    if (stat(Path.c_str(), &Status) != 0)
    {
      CaptureLastError();
      return false;
    }
    Identity = IdentityOfStatus(Status);
    return true;
  }

  bool IsReadOnly(const std::string& Path)
  {
    struct stat Status;
    if (stat(Path.c_str(), &Status) != 0)
    {
      CaptureLastError();
      return false;
    }
    // Mode 0444 ends here, while 0644 or 0464 goes on to access, which also knows of read-only
    // mounts and of rights the mode bits do not show.
    if ((Status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    {
      // What the system would answer anyone but root who writes to it.
      SetLastError(EACCES);
      return true;
    }
    if (access(Path.c_str(), W_OK) == 0)
      return false;
    const int Error = CaptureLastError();
    // Other errors, such as ENOENT for a file that has just gone, do not make it read-only.
    return Error == EACCES || Error == EROFS;
  }

  bool ClearReadOnly(const std::string& Path)
  {
    struct stat Status;
    // The mask drops the file type that st_mode also carries and keeps the set-ID and sticky bits:
    // 0100444 becomes 0444, and with the owner's write bit 0644. The chmod runs only after stat
    // has filled Status.
    if (stat(Path.c_str(), &Status) != 0 || chmod(Path.c_str(), (Status.st_mode & 07777) | S_IWUSR) != 0)
    {
      CaptureLastError();
      return false;
    }
    return true;
  }

  bool FollowLinks(const std::string& Path, std::string& Target)
  {
    // Linux's own limit of links followed in one path (MAXSYMLINKS).
    const int MAX_LINKS = 40;
    std::string Current = Path;
    std::vector<char> Buffer(PATH_MAX);
    // The bound is inclusive: 40 rounds follow 40 links and one more looks at what the last one
    // led to. A 41st link ends in ELOOP, as does a loop of links.
    for (int Followed = 0; Followed <= MAX_LINKS; ++Followed)
    {
      struct stat Status;
      // A name that does not exist ends the chain like a regular file, so a path still to be
      // created can be resolved.
      if (lstat(Current.c_str(), &Status) != 0 || !S_ISLNK(Status.st_mode))
      {
        Target = Current;
        return true;
      }
      const ssize_t Length = readlink(Current.c_str(), Buffer.data(), Buffer.size());
      if (Length < 0)
      {
        CaptureLastError();
        return false;
      }
      // readlink writes no terminating zero, so the length it returns bounds the text.
      const std::string Link(Buffer.data(), static_cast<std::size_t>(Length));
      // A relative link replaces the last part: "/a/b" holding "c/d" leads to "/a/c/d". For a bare
      // name rfind gives npos, npos + 1 wraps to 0, and the link stands alone.
      if (Link.empty() || Link[0] == '/')
        Current = Link;
      else
        Current = Current.substr(0, Current.rfind('/') + 1) + Link;
    }
    SetLastError(ELOOP);
    return false;
  }

  bool GetFilePermissions(const std::string& Path, TFilePermissions& Access)
  {
    if (IsFaultInjected(FAULT_STATUS))
    {
      SetLastError(FaultErrorCode(FAULT_STATUS));
      return false;
    }
    struct stat Status;
    if (stat(Path.c_str(), &Status) != 0)
    {
      CaptureLastError();
      return false;
    }
    Access = PermissionsOfStatus(Status);
    return true;
  }

  bool DeleteFile(const std::string& Path)
  {
    // A link at Path is removed itself; what it leads to stays.
    if (unlink(Path.c_str()) == 0)
      return true;
    CaptureLastError();
    return false;
  }

  bool DeleteFileIfSame(const std::string& Path, const TFileIdentity& File) noexcept
  {
    struct stat Status;
    // lstat takes a link's own inode, which cannot equal that of the file it leads to.
    if (lstat(Path.c_str(), &Status) != 0)
    {
      CaptureLastError();
      return false;
    }
    if (!IdentityOfStatus(Status).IsSameFile(File))
    {
      SetLastError(ENOENT);
      return false;
    }
    return DeleteFile(Path);
  }

  bool CreateUniqueFile(const std::string& Prefix, std::string& Path)
  {
    // mkostemp overwrites the placeholder in place, so it needs a writable copy, out of which the
    // finished path is then read.
    std::vector<char> Template(Prefix.begin(), Prefix.end());
    // The placeholder for the random part, and the terminating zero.
    const char Placeholder[] = "XXXXXX";
    Template.insert(Template.end(), Placeholder, Placeholder + sizeof Placeholder);
    // mkostemp creates the file exclusively with mode 0600.
    const int Descriptor = RetryOnSignal([&] { return mkostemp(Template.data(), O_CLOEXEC); });
    if (Descriptor < 0)
    {
      CaptureLastError();
      return false;
    }
    // Nothing was written through it: closing an empty file loses nothing.
    close(Descriptor);
    Path = Template.data();
    return true;
  }

  bool RenameFile(const std::string& From, const std::string& To)
  {
    if (IsFaultInjected(FAULT_RENAME))
    {
      // Set in errno, so that the injected failure is captured just as one of rename itself.
      errno = FaultErrorCode(FAULT_RENAME);
      CaptureLastError();
      return false;
    }
    if (std::rename(From.c_str(), To.c_str()) == 0)
      return true;
    CaptureLastError();
    return false;
  }

  bool CanWriteFileAt(const std::string& Path)
  {
    const std::string Folder = FolderOfEntry(Path);
    if (!MakeFolderTree(Folder, 0777))
      return false;
    struct stat Status;
    // A failing stat is no refusal: the file may not exist yet, and the probe below decides. Only
    // an entry that is there and is not a regular file ends the test here.
    if (stat(Path.c_str(), &Status) == 0 && !S_ISREG(Status.st_mode))
    {
      SetLastError(S_ISDIR(Status.st_mode) ? EISDIR : ERROR_NOT_REGULAR_FILE);
      return false;
    }
    // Made in the target's own folder, because rights, free space and quota of another folder
    // would say nothing about this one.
    std::string Probe = Folder + "/.probeXXXXXX";
    const int Descriptor = RetryOnSignal([&] { return mkostemp(&Probe[0], O_CLOEXEC); });
    if (Descriptor < 0)
    {
      CaptureLastError();
      return false;
    }
    // One byte meets a full disk or quota as the file's content would.
    const bool Written = RetryOnSignal([&] { return write(Descriptor, "x", 1); }) == 1;
    if (!Written)
      CaptureLastError();
    // Held over the clean-up, so that the caller gets the reason of the failed write and not one
    // left by close or unlink.
    const int Error = GetLastError();
    close(Descriptor);
    unlink(Probe.c_str());
    SetLastError(Error);
    return Written;
  }

  bool SyncFolder(const std::string& Path)
  {
    const int Descriptor =
      RetryOnSignal([&] { return open(Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (Descriptor < 0)
    {
      CaptureLastError();
      return false;
    }
    const bool Synced = RetryOnSignal([&] { return fsync(Descriptor); }) == 0;
    // Captured before close, which may overwrite errno.
    if (!Synced)
      CaptureLastError();
    close(Descriptor);
    return Synced;
  }

  bool MakeFolder(const std::string& Path)
  {
    return MakeFolderWithMode(Path, 0777);
  }

  bool GetLocalAppDataFolder(std::string& Folder)
  {
    std::string Path;
    if (!AbsoluteVariable("XDG_DATA_HOME", Path))
    {
      if (!HomeFolder(Path))
        return false;
      // Dropped before the suffix is added: a home of "/home/u/" gives "/home/u/.local/share"
      // without a doubled separator.
      DropTrailingSeparators(Path);
      Path += "/.local/share";
    }
    DropTrailingSeparators(Path);
    // Application data of one user is nobody else's business.
    if (!MakeFolderTree(Path, 0700))
      return false;
    Folder = Path;
    return true;
  }

  namespace
  {
    // The documents folder that the desktop's user-dirs.dirs names, read as the freedesktop
    // user-dirs tools read it: XDG_DOCUMENTS_DIR="$HOME/<path>" or XDG_DOCUMENTS_DIR="/<path>",
    // backslashes escaping the next character; the last such line counts. Empty when the file
    // names none that can be used (a "$HOME" value without a home folder among them).
    std::string UserDirsDocumentsFolder(const std::string& ConfigFolder, const std::string& Home)
    {
      // A file that is missing or cannot be read yields no lines, and so an empty result.
      std::ifstream Stream(ConfigFolder + "/user-dirs.dirs");
      const std::string KEY = "XDG_DOCUMENTS_DIR";
      std::string Found;
      std::string Line;
      while (std::getline(Stream, Line))
      {
        std::size_t i = Line.find_first_not_of(" \t");
        if (i == std::string::npos || Line.compare(i, KEY.size(), KEY) != 0)
          continue;
        // The next character that is not blank must be '=', which rejects longer names that merely
        // begin with the key.
        i = Line.find_first_not_of(" \t", i + KEY.size());
        if (i == std::string::npos || Line[i] != '=')
          continue;
        i = Line.find_first_not_of(" \t", i + 1);
        // The last quote of the line closes the value, so escaped quotes inside it are kept. With
        // a single quote Close equals i and the line is skipped. In XDG_DOCUMENTS_DIR="$HOME/Docs"
        // i is 18 and Close is 29, which leaves the 10 characters between them.
        const std::size_t Close = Line.rfind('"');
        if (i == std::string::npos || Line[i] != '"' || Close <= i)
          continue;
        std::string Value = Line.substr(i + 1, Close - i - 1);
        std::string Path;
        // Only a whole "$HOME" counts: "$HOMEWORK/x" has a 'W' at 5 and is then refused for not
        // starting with '/'.
        if (Value.compare(0, 5, "$HOME") == 0 && (Value.size() == 5 || Value[5] == '/'))
        {
          if (Home.empty())
            continue;
          // A root home adds nothing, so "$HOME/Docs" becomes "/Docs" and not "//Docs". A bare
          // "$HOME" then leaves Path empty, which is turned into "/" below.
          Path = Home == "/" ? "" : Home;
          Value.erase(0, 5);
        }
        else if (Value.empty() || Value[0] != '/')
          continue;
        for (std::size_t c = 0; c < Value.size(); ++c)
        {
          // The backslash is skipped and the character after it taken as it is; a lone one at the
          // end of the value is kept.
          if (Value[c] == '\\' && c + 1 < Value.size())
            ++c;
          Path += Value[c];
        }
        if (Path.empty())
          Path = "/";
        Found = Path;
      }
      return Found;
    }
  }

  bool GetDocumentsFolder(std::string& Folder)
  {
    std::string Home;
    // From here on an empty Home means that there is none. The steps before the last two can still
    // succeed without it.
    if (HomeFolder(Home))
      DropTrailingSeparators(Home);
    else
      Home.clear();

    // Each candidate that cannot be used (it cannot be made, or something else stands there)
    // gives way to the next; the last error says why the last one failed.
    std::string Path;
    if (AbsoluteVariable("XDG_DOCUMENTS_DIR", Path))
    {
      DropTrailingSeparators(Path);
      if (MakeFolderTree(Path, 0777))
      {
        Folder = Path;
        return true;
      }
    }
    std::string Config;
    if (AbsoluteVariable("XDG_CONFIG_HOME", Config))
      DropTrailingSeparators(Config);
    else if (!Home.empty())
      Config = (Home == "/" ? "" : Home) + "/.config";
    if (!Config.empty())
    {
      Path = UserDirsDocumentsFolder(Config, Home);
      DropTrailingSeparators(Path);
      if (!Path.empty() && MakeFolderTree(Path, 0777))
      {
        Folder = Path;
        return true;
      }
    }
    if (Home.empty())
      return false;
    const std::string Documents = (Home == "/" ? "" : Home) + "/Documents";
    // Used only when it is there already, never created; otherwise the home folder itself serves.
    if (IsFolder(Documents))
    {
      Folder = Documents;
      return true;
    }
    if (!MakeFolderTree(Home, 0777))
      return false;
    Folder = Home;
    return true;
  }

  std::string GetTemporaryFolder()
  {
    for (const char* Name : {"TMP", "TEMP", "TMPDIR"})
    {
      const char* Value = std::getenv(Name);
      if (Value == nullptr || Value[0] == '\0')
        continue;
      std::string Folder = Value;
      std::string Current;
      // "tmp" under "/work" becomes "/work/tmp". If the current folder cannot be told, the value
      // is returned relative as it was set.
      if (Folder[0] != '/' && GetCurrentFolder(Current))
        Folder = (Current == "/" ? "" : Current) + "/" + Folder;
      return Folder;
    }
    return "/tmp";
  }

  bool GetCurrentFolder(std::string& Folder)
  {
    std::vector<char> Buffer(4096);
    while (getcwd(Buffer.data(), Buffer.size()) == nullptr)
    {
      // ERANGE means the path did not fit: the buffer doubles to 8192, 16384 and so on. Any other
      // error, such as ENOENT for a current folder that was deleted, ends the loop.
      if (CaptureLastError() != ERANGE)
        return false;
      Buffer.resize(Buffer.size() * 2);
    }
    Folder = Buffer.data();
    return true;
  }

  bool SetCurrentFolder(const std::string& Folder)
  {
    // Holds for the whole process, all threads included, and changes what relative paths mean from
    // then on, those given to GetTemporaryFolder among them.
    if (chdir(Folder.c_str()) == 0)
      return true;
    CaptureLastError();
    return false;
  }
}
