// Makes the calls that the failing disk takes over on the file named by the first argument,
// which it creates (opened for appending, so that a program that the disk lets act may append
// too), and writes one line per call: the function's name and "ok" or the system's reason. The
// further arguments name the steps in order:
//
//   read, pread, pread64, write, pwrite, pwrite64, fsync, fdatasync
//       the call on the file's descriptor; each write writes the next of the digits 1 to 9
//   stat, stat64, lstat, lstat64, fstat, fstat64
//       the call on the file's path or descriptor
//   fstatat, fstatat64
//       the call on a descriptor of the file's folder and the file's name
//   access, euidaccess, eaccess
//       the test of read access on the file's path
//   faccessat
//       the same on a descriptor of the file's folder and the file's name
//   trigger-off, trigger-on
//       removes the file VORLAIN_FAILING_DISK_TRIGGER names, or makes it (no line)
//
// Without steps it writes the file with each writing call and reads it with each reading one.
// Built like the programs under test, so that its run shows the library at work behind their
// sanitizer runtime too.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
  void Tell(const std::string& Function, long Result)
  {
    std::printf("%s %s\n", Function.c_str(), Result < 0 ? std::strerror(errno) : "ok");
  }

  class TCheck
  {
  public:
    TCheck(int File, int Folder, const std::string& Path, const std::string& Name)
      : MFile(File), MFolder(Folder), MPath(Path), MName(Name)
    {
    }

    // False for a step it does not know.
    bool Step(const std::string& Name)
    {
      struct stat Status;
      struct stat64 Status64;
      char Byte = 0;
      long Result = 0;
      if (Name == "read")
        Result = read(MFile, &Byte, 1);
      else if (Name == "pread")
        Result = pread(MFile, &Byte, 1, 0);
      else if (Name == "pread64")
        Result = pread64(MFile, &Byte, 1, 0);
      else if (Name == "write")
        Result = write(MFile, NextDigit(), 1);
      else if (Name == "pwrite")
        Result = pwrite(MFile, NextDigit(), 1, 0);
      else if (Name == "pwrite64")
        Result = pwrite64(MFile, NextDigit(), 1, 0);
      else if (Name == "fsync")
        Result = fsync(MFile);
      else if (Name == "fdatasync")
        Result = fdatasync(MFile);
      else if (Name == "stat")
        Result = stat(MPath.c_str(), &Status);
      else if (Name == "stat64")
        Result = stat64(MPath.c_str(), &Status64);
      else if (Name == "lstat")
        Result = lstat(MPath.c_str(), &Status);
      else if (Name == "lstat64")
        Result = lstat64(MPath.c_str(), &Status64);
      else if (Name == "fstat")
        Result = fstat(MFile, &Status);
      else if (Name == "fstat64")
        Result = fstat64(MFile, &Status64);
      else if (Name == "fstatat")
        Result = fstatat(MFolder, MName.c_str(), &Status, AT_SYMLINK_NOFOLLOW);
      else if (Name == "fstatat64")
        Result = fstatat64(MFolder, MName.c_str(), &Status64, AT_SYMLINK_NOFOLLOW);
      else if (Name == "access")
        Result = access(MPath.c_str(), R_OK);
      else if (Name == "euidaccess")
        Result = euidaccess(MPath.c_str(), R_OK);
      else if (Name == "eaccess")
        Result = eaccess(MPath.c_str(), R_OK);
      else if (Name == "faccessat")
        Result = faccessat(MFolder, MName.c_str(), R_OK, 0);
      else if (Name == "trigger-off" || Name == "trigger-on")
        return SwitchTrigger(Name == "trigger-on");
      else
        return false;
      Tell(Name, Result);
      return true;
    }

  private:
    const char* NextDigit()
    {
      static const char DIGITS[] = "123456789";
      return &DIGITS[MWrites++ % 9];
    }

    static bool SwitchTrigger(bool On)
    {
      const char* Trigger = std::getenv("VORLAIN_FAILING_DISK_TRIGGER");
      if (Trigger == nullptr)
        return false;
      if (!On)
        return unlink(Trigger) == 0;
      const int Made = open(Trigger, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      return Made >= 0 && close(Made) == 0;
    }

    int MFile;
    int MFolder;
    std::string MPath;
    std::string MName;
    int MWrites = 0;
  };
}

int main(int argc, char* argv[])
{
  if (argc < 2)
    return 2;
  const std::string Path = argv[1];
  const std::size_t Slash = Path.rfind('/');
  if (Slash == std::string::npos)
    return 2;
  const int File = open(Path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600);
  const int Folder = open(Path.substr(0, Slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (File < 0 || Folder < 0)
  {
    std::perror(argv[1]);
    return 2;
  }
  std::vector<std::string> Steps(argv + 2, argv + argc);
  if (Steps.empty())
    Steps = {"write", "pwrite", "pwrite64", "fsync", "fdatasync", "read", "pread", "pread64"};
  TCheck Check(File, Folder, Path, Path.substr(Slash + 1));
  for (const std::string& Step : Steps)
    if (!Check.Step(Step))
    {
      std::fprintf(stderr, "step %s failed\n", Step.c_str());
      return 2;
    }
  return close(File) == 0 && close(Folder) == 0 ? 0 : 2;
}
