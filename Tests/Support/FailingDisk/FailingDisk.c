// A disk that fails on request, for the process tests: preloaded into a program (LD_PRELOAD),
// it makes the calls that read or write a file's data, tell its status or test the access to
// it, fail with a chosen
// error, or lets another program act at a chosen call, while a trigger file exists and only for
// the files whose path holds a chosen text. Every other call goes on to the C library
// unchanged, so a test switches the fault on and off from outside by creating and removing the
// trigger, between any two steps of the program.
//
//   VORLAIN_FAILING_DISK_TRIGGER  the trigger file; nothing fails without this variable
//   VORLAIN_FAILING_DISK_MATCH    the text a file's path must hold; nothing fails without this
//                                 variable. A descriptor's path is the one the system tells
//                                 for it, so a deleted file still matches; stat, lstat and
//                                 access match the path as given, fstatat and faccessat the
//                                 path of their folder's descriptor, "/" and the name (a name
//                                 that is absolute or relative to the working folder as given)
//   VORLAIN_FAILING_DISK_CALLS    a comma-separated list of "read" (read, pread, pread64),
//                                 "write" (write, pwrite, pwrite64, fsync, fdatasync: a disk
//                                 that fails to write fails the flush too), "both" (the two),
//                                 "status" (stat, lstat, fstat, fstatat and their 64
//                                 variants) and "access" (access, faccessat, euidaccess,
//                                 eaccess); "both" by default
//   VORLAIN_FAILING_DISK_ERRNO    the error number of a failed call; EIO by default
//   VORLAIN_FAILING_DISK_FROM     k: of the chosen calls on matching files since the trigger
//                                 was made, the first k - 1 go through and the k-th fails, as a
//                                 disk that fails in the middle of a save; 1 by default
//   VORLAIN_FAILING_DISK_COUNT    n: only n calls fail from the k-th on, later ones go through
//                                 again; without it every later call fails
//   VORLAIN_FAILING_DISK_ACTION   a shell command that the k-th call runs (/bin/sh -c) and
//                                 waits for, instead of failing; that call and every other
//                                 one go through. The command runs without LD_PRELOAD and
//                                 without these variables, so its own calls neither fail nor
//                                 count
//   VORLAIN_FAILING_DISK_LOG      a file to which each counted call appends a line: its
//                                 number, its kind ("read", "write", "status" or "access") and
//                                 the path it matched, so that a test learns how many calls a
//                                 piece of work makes
//
// Each new trigger file starts the count afresh: a trigger removed and made again, with or
// without calls between, is a new failure from its first call on. The library holds the trigger
// open (a path descriptor, closed on exec) to tell it from a new file, which can then never
// take its inode number.
//
// The calls that the library makes itself, and the ones made while a call is inside it on the
// same thread (from a signal handler), go through uncounted.
//
// In a program built with AddressSanitizer the sanitizer's runtime must come first in
// LD_PRELOAD, before this library; its own wrappers of these calls then reach the ones here.
// This library itself is built without sanitizers, so that any program can preload it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

enum TCallKind
{
  READ_CALLS = 1,
  WRITE_CALLS = 2,
  STATUS_CALLS = 4,
  ACCESS_CALLS = 8
};

enum TVerdict
{
  GO_THROUGH,
  FAIL,
  ACT
};

static const char* Trigger;
static const char* Match;
static const char* Action;
static const char* Log;
static int CallKinds;
static int ErrorCode;
static long FailFrom;
// 0: every call from FailFrom on fails.
static long FailCount;
static pthread_once_t SettingsRead = PTHREAD_ONCE_INIT;

// The trigger of the current window and the chosen calls on matching files counted in it.
static pthread_mutex_t WindowLock = PTHREAD_MUTEX_INITIALIZER;
static int HeldTrigger = -1;
static long Counted;

// Set while this thread is inside the library.
static __thread int Inside;

static int IsWord(const char* Text, size_t Length, const char* Word)
{
  return strlen(Word) == Length && strncmp(Text, Word, Length) == 0;
}

static int CallKindsOf(const char* List)
{
  if (List == NULL)
    return READ_CALLS | WRITE_CALLS;
  int Kinds = 0;
  while (*List != '\0')
  {
    const size_t Length = strcspn(List, ",");
    if (IsWord(List, Length, "read"))
      Kinds |= READ_CALLS;
    else if (IsWord(List, Length, "write"))
      Kinds |= WRITE_CALLS;
    else if (IsWord(List, Length, "both"))
      Kinds |= READ_CALLS | WRITE_CALLS;
    else if (IsWord(List, Length, "status"))
      Kinds |= STATUS_CALLS;
    else if (IsWord(List, Length, "access"))
      Kinds |= ACCESS_CALLS;
    List += Length;
    if (*List == ',')
      ++List;
  }
  return Kinds;
}

static long PositiveNumber(const char* Name, long Default)
{
  const char* Value = getenv(Name);
  return Value != NULL && atol(Value) > 0 ? atol(Value) : Default;
}

static void ReadSettings(void)
{
  Trigger = getenv("VORLAIN_FAILING_DISK_TRIGGER");
  Match = getenv("VORLAIN_FAILING_DISK_MATCH");
  Action = getenv("VORLAIN_FAILING_DISK_ACTION");
  if (Action != NULL && *Action == '\0')
    Action = NULL;
  Log = getenv("VORLAIN_FAILING_DISK_LOG");
  if (Log != NULL && *Log == '\0')
    Log = NULL;
  CallKinds = CallKindsOf(getenv("VORLAIN_FAILING_DISK_CALLS"));
  ErrorCode = (int)PositiveNumber("VORLAIN_FAILING_DISK_ERRNO", EIO);
  FailFrom = PositiveNumber("VORLAIN_FAILING_DISK_FROM", 1);
  FailCount = PositiveNumber("VORLAIN_FAILING_DISK_COUNT", 0);
}

// Whether the trigger exists; a trigger that is not the file of the current window starts a
// new one. Called with WindowLock held.
static int InWindow(void)
{
  const int Now = open(Trigger, O_PATH | O_CLOEXEC);
  if (Now < 0)
  {
    if (HeldTrigger >= 0)
      close(HeldTrigger);
    HeldTrigger = -1;
    return 0;
  }
  struct stat NowStatus;
  struct stat HeldStatus;
  if (HeldTrigger >= 0 && fstat(Now, &NowStatus) == 0 && fstat(HeldTrigger, &HeldStatus) == 0 &&
      NowStatus.st_dev == HeldStatus.st_dev && NowStatus.st_ino == HeldStatus.st_ino)
  {
    close(Now);
    return 1;
  }
  if (HeldTrigger >= 0)
    close(HeldTrigger);
  HeldTrigger = Now;
  Counted = 0;
  return 1;
}

static const char* KindName(int Kind)
{
  switch (Kind)
  {
  case READ_CALLS:
    return "read";
  case WRITE_CALLS:
    return "write";
  case STATUS_CALLS:
    return "status";
  default:
    return "access";
  }
}

// Appends the line of the Number-th counted call to the log. Called with WindowLock held.
static void LogCall(long Number, int Kind, const char* Path)
{
  const int File = open(Log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (File < 0)
    return;
  dprintf(File, "%ld %s %s\n", Number, KindName(Kind), Path);
  close(File);
}

// Counts a chosen call of Kind on the matching file Path and tells what becomes of it.
static enum TVerdict Judge(int Kind, const char* Path)
{
  enum TVerdict Verdict = GO_THROUGH;
  pthread_mutex_lock(&WindowLock);
  if (InWindow())
  {
    const long Number = ++Counted;
    if (Log != NULL)
      LogCall(Number, Kind, Path);
    if (Action != NULL)
      Verdict = Number == FailFrom ? ACT : GO_THROUGH;
    else if (Number >= FailFrom && (FailCount == 0 || Number - FailFrom < FailCount))
      Verdict = FAIL;
  }
  pthread_mutex_unlock(&WindowLock);
  return Verdict;
}

// Runs the action and waits for it, in an environment without this library and its settings.
static void RunAction(void)
{
  size_t Count = 0;
  while (environ[Count] != NULL)
    ++Count;
  char* Environment[Count + 1];
  size_t Kept = 0;
  for (size_t i = 0; i < Count; ++i)
    if (strncmp(environ[i], "LD_PRELOAD=", 11) != 0 && strncmp(environ[i], "VORLAIN_FAILING_DISK_", 21) != 0)
      Environment[Kept++] = environ[i];
  Environment[Kept] = NULL;
  char* Arguments[] = {"sh", "-c", (char*)Action, NULL};
  pid_t Child;
  const int Error = posix_spawn(&Child, "/bin/sh", NULL, NULL, Arguments, Environment);
  if (Error != 0)
  {
    dprintf(STDERR_FILENO, "FailingDisk: cannot start the action: %s\n", strerror(Error));
    return;
  }
  int Status = 0;
  pid_t Ended;
  while ((Ended = waitpid(Child, &Status, 0)) < 0 && errno == EINTR)
  {
  }
  if (Ended == Child && !(WIFEXITED(Status) && WEXITSTATUS(Status) == 0))
    dprintf(STDERR_FILENO, "FailingDisk: the action ended with status %d\n", Status);
}

// The path of the file that a call names: the path of the descriptor Folder when Name is null,
// Name itself when it is absolute or Folder is the working folder, else the path of Folder, "/"
// and Name. Null when there is none.
static const char* PathOf(int Folder, const char* Name, char* Buffer, size_t Size)
{
  if (Name != NULL && (Name[0] == '/' || Folder == AT_FDCWD))
    return Name;
  if (Folder < 0)
    return NULL;
  char Link[64];
  snprintf(Link, sizeof Link, "/proc/self/fd/%d", Folder);
  const ssize_t Length = readlink(Link, Buffer, Size - 1);
  if (Length < 0)
    return NULL;
  Buffer[Length] = '\0';
  if (Name != NULL && (size_t)snprintf(Buffer + Length, Size - (size_t)Length, "/%s", Name) >= Size - (size_t)Length)
    return NULL;
  return Buffer;
}

// Whether a call of Kind on the file that Folder and Name name (PathOf) fails now; runs the
// action first when it is due. errno is kept as it was: the caller sees only the error of the
// call it made.
static int Fails(int Kind, int Folder, const char* Name)
{
  if (Inside)
    return 0;
  pthread_once(&SettingsRead, ReadSettings);
  if ((CallKinds & Kind) == 0 || Trigger == NULL || Match == NULL)
    return 0;
  Inside = 1;
  const int Kept = errno;
  char Buffer[2 * PATH_MAX];
  const char* Path = PathOf(Folder, Name, Buffer, sizeof Buffer);
  int Result = 0;
  if (Path != NULL && strstr(Path, Match) != NULL)
  {
    const enum TVerdict Verdict = Judge(Kind, Path);
    if (Verdict == ACT)
      RunAction();
    Result = Verdict == FAIL;
  }
  errno = Kept;
  Inside = 0;
  return Result;
}

// The next definition of the function Name, found once; calls may come from any thread.
#define NEXT(Name)                                                                                                     \
  static __typeof__(Name)* MNext;                                                                                      \
  __typeof__(Name)* Next = __atomic_load_n(&MNext, __ATOMIC_ACQUIRE);                                                  \
  if (Next == NULL)                                                                                                    \
  {                                                                                                                    \
    Next = (__typeof__(Name)*)dlsym(RTLD_NEXT, #Name);                                                                 \
    __atomic_store_n(&MNext, Next, __ATOMIC_RELEASE);                                                                  \
  }

#define FAIL_IF(Kind, Folder, Name)                                                                                    \
  if (Fails(Kind, Folder, Name))                                                                                       \
  {                                                                                                                    \
    errno = ErrorCode;                                                                                                 \
    return -1;                                                                                                         \
  }

ssize_t read(int Descriptor, void* Buffer, size_t n)
{
  NEXT(read);
  FAIL_IF(READ_CALLS, Descriptor, NULL);
  return Next(Descriptor, Buffer, n);
}

ssize_t pread(int Descriptor, void* Buffer, size_t n, off_t Position)
{
  NEXT(pread);
  FAIL_IF(READ_CALLS, Descriptor, NULL);
  return Next(Descriptor, Buffer, n, Position);
}

ssize_t pread64(int Descriptor, void* Buffer, size_t n, off64_t Position)
{
  NEXT(pread64);
  FAIL_IF(READ_CALLS, Descriptor, NULL);
  return Next(Descriptor, Buffer, n, Position);
}

ssize_t write(int Descriptor, const void* Buffer, size_t n)
{
  NEXT(write);
  FAIL_IF(WRITE_CALLS, Descriptor, NULL);
  return Next(Descriptor, Buffer, n);
}

ssize_t pwrite(int Descriptor, const void* Buffer, size_t n, off_t Position)
{
  NEXT(pwrite);
  FAIL_IF(WRITE_CALLS, Descriptor, NULL);
  return Next(Descriptor, Buffer, n, Position);
}

ssize_t pwrite64(int Descriptor, const void* Buffer, size_t n, off64_t Position)
{
  NEXT(pwrite64);
  FAIL_IF(WRITE_CALLS, Descriptor, NULL);
  return Next(Descriptor, Buffer, n, Position);
}

int fsync(int Descriptor)
{
  NEXT(fsync);
  FAIL_IF(WRITE_CALLS, Descriptor, NULL);
  return Next(Descriptor);
}

int fdatasync(int Descriptor)
{
  NEXT(fdatasync);
  FAIL_IF(WRITE_CALLS, Descriptor, NULL);
  return Next(Descriptor);
}

int stat(const char* Path, struct stat* Status)
{
  NEXT(stat);
  FAIL_IF(STATUS_CALLS, AT_FDCWD, Path);
  return Next(Path, Status);
}

int stat64(const char* Path, struct stat64* Status)
{
  NEXT(stat64);
  FAIL_IF(STATUS_CALLS, AT_FDCWD, Path);
  return Next(Path, Status);
}

int lstat(const char* Path, struct stat* Status)
{
  NEXT(lstat);
  FAIL_IF(STATUS_CALLS, AT_FDCWD, Path);
  return Next(Path, Status);
}

int lstat64(const char* Path, struct stat64* Status)
{
  NEXT(lstat64);
  FAIL_IF(STATUS_CALLS, AT_FDCWD, Path);
  return Next(Path, Status);
}

int fstat(int Descriptor, struct stat* Status)
{
  NEXT(fstat);
  FAIL_IF(STATUS_CALLS, Descriptor, NULL);
  return Next(Descriptor, Status);
}

int fstat64(int Descriptor, struct stat64* Status)
{
  NEXT(fstat64);
  FAIL_IF(STATUS_CALLS, Descriptor, NULL);
  return Next(Descriptor, Status);
}

// The name of a status call relative to a folder's descriptor for Fails: none when it is empty
// with AT_EMPTY_PATH, which tells the status of the descriptor itself.
static const char* NameAt(const char* Name, int Flags)
{
  return (Flags & AT_EMPTY_PATH) != 0 && *Name == '\0' ? NULL : Name;
}

int fstatat(int Folder, const char* Name, struct stat* Status, int Flags)
{
  NEXT(fstatat);
  FAIL_IF(STATUS_CALLS, Folder, NameAt(Name, Flags));
  return Next(Folder, Name, Status, Flags);
}

int fstatat64(int Folder, const char* Name, struct stat64* Status, int Flags)
{
  NEXT(fstatat64);
  FAIL_IF(STATUS_CALLS, Folder, NameAt(Name, Flags));
  return Next(Folder, Name, Status, Flags);
}

int access(const char* Path, int Mode)
{
  NEXT(access);
  FAIL_IF(ACCESS_CALLS, AT_FDCWD, Path);
  return Next(Path, Mode);
}

int faccessat(int Folder, const char* Name, int Mode, int Flags)
{
  NEXT(faccessat);
  FAIL_IF(ACCESS_CALLS, Folder, NameAt(Name, Flags));
  return Next(Folder, Name, Mode, Flags);
}

int euidaccess(const char* Path, int Mode)
{
  NEXT(euidaccess);
  FAIL_IF(ACCESS_CALLS, AT_FDCWD, Path);
  return Next(Path, Mode);
}

int eaccess(const char* Path, int Mode)
{
  NEXT(eaccess);
  FAIL_IF(ACCESS_CALLS, AT_FDCWD, Path);
  return Next(Path, Mode);
}
