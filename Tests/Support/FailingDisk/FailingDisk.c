// A disk that fails on request, for the process tests: preloaded into a program (LD_PRELOAD),
// it makes the calls that read or write a file's data fail with a chosen error, while a
// trigger file exists and only for the files whose path holds a chosen text. Every other call
// goes on to the C library unchanged, so a test switches the fault on and off from outside by
// creating and removing the trigger, between any two steps of the program.
//
//   VORLAIN_FAILING_DISK_TRIGGER  the trigger file; nothing fails without this variable
//   VORLAIN_FAILING_DISK_MATCH    the text a file's path must hold (the path is the one the
//                                 system tells for the open descriptor, so a deleted file
//                                 still matches); nothing fails without this variable
//   VORLAIN_FAILING_DISK_CALLS    "read" (read, pread, pread64), "write" (write, pwrite,
//                                 pwrite64, fsync, fdatasync: a disk that fails to write fails
//                                 the flush too) or "both", the default
//   VORLAIN_FAILING_DISK_ERRNO    the error number of a failed call; EIO by default
//   VORLAIN_FAILING_DISK_FROM     k: of the chosen calls on matching files while the trigger
//                                 exists, the first k - 1 go through and the k-th and every
//                                 later one fail, as a disk that fails in the middle of a
//                                 save; 1 by default
//
// In a program built with AddressSanitizer the sanitizer's runtime must come first in
// LD_PRELOAD, before this library; its own wrappers of these calls then reach the ones here.
// This library itself is built without sanitizers, so that any program can preload it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

enum TCallKind
{
  READ_CALLS = 1,
  WRITE_CALLS = 2
};

static const char* Trigger;
static const char* Match;
static int CallKinds;
static int ErrorCode;
static long FailFrom;
// The chosen calls on matching files so far while the trigger existed.
static long Counted;
static pthread_once_t SettingsRead = PTHREAD_ONCE_INIT;

static void ReadSettings(void)
{
  Trigger = getenv("VORLAIN_FAILING_DISK_TRIGGER");
  Match = getenv("VORLAIN_FAILING_DISK_MATCH");
  const char* Calls = getenv("VORLAIN_FAILING_DISK_CALLS");
  if (Calls == NULL || strcmp(Calls, "both") == 0)
    CallKinds = READ_CALLS | WRITE_CALLS;
  else if (strcmp(Calls, "read") == 0)
    CallKinds = READ_CALLS;
  else if (strcmp(Calls, "write") == 0)
    CallKinds = WRITE_CALLS;
  const char* Code = getenv("VORLAIN_FAILING_DISK_ERRNO");
  ErrorCode = Code != NULL && atoi(Code) > 0 ? atoi(Code) : EIO;
  const char* From = getenv("VORLAIN_FAILING_DISK_FROM");
  FailFrom = From != NULL && atol(From) > 0 ? atol(From) : 1;
}

// Whether a call of Kind on Descriptor fails now. errno is kept as it was: the caller sees
// only the error of the call it made.
static int Fails(int Kind, int Descriptor)
{
  pthread_once(&SettingsRead, ReadSettings);
  if ((CallKinds & Kind) == 0 || Trigger == NULL || Match == NULL || Descriptor < 0)
    return 0;
  const int Kept = errno;
  int Result = 0;
  if (access(Trigger, F_OK) == 0)
  {
    char Link[64];
    char Path[PATH_MAX];
    snprintf(Link, sizeof Link, "/proc/self/fd/%d", Descriptor);
    const ssize_t Length = readlink(Link, Path, sizeof Path - 1);
    if (Length >= 0)
    {
      Path[Length] = '\0';
      Result = strstr(Path, Match) != NULL && __atomic_add_fetch(&Counted, 1, __ATOMIC_SEQ_CST) >= FailFrom;
    }
  }
  errno = Kept;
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

#define FAIL_IF(Kind, Descriptor)                                                                                      \
  if (Fails(Kind, Descriptor))                                                                                         \
  {                                                                                                                    \
    errno = ErrorCode;                                                                                                \
    return -1;                                                                                                         \
  }

ssize_t read(int Descriptor, void* Buffer, size_t n)
{
  NEXT(read);
  FAIL_IF(READ_CALLS, Descriptor);
  return Next(Descriptor, Buffer, n);
}

ssize_t pread(int Descriptor, void* Buffer, size_t n, off_t Position)
{
  NEXT(pread);
  FAIL_IF(READ_CALLS, Descriptor);
  return Next(Descriptor, Buffer, n, Position);
}

ssize_t pread64(int Descriptor, void* Buffer, size_t n, off64_t Position)
{
  NEXT(pread64);
  FAIL_IF(READ_CALLS, Descriptor);
  return Next(Descriptor, Buffer, n, Position);
}

ssize_t write(int Descriptor, const void* Buffer, size_t n)
{
  NEXT(write);
  FAIL_IF(WRITE_CALLS, Descriptor);
  return Next(Descriptor, Buffer, n);
}

ssize_t pwrite(int Descriptor, const void* Buffer, size_t n, off_t Position)
{
  NEXT(pwrite);
  FAIL_IF(WRITE_CALLS, Descriptor);
  return Next(Descriptor, Buffer, n, Position);
}

ssize_t pwrite64(int Descriptor, const void* Buffer, size_t n, off64_t Position)
{
  NEXT(pwrite64);
  FAIL_IF(WRITE_CALLS, Descriptor);
  return Next(Descriptor, Buffer, n, Position);
}

int fsync(int Descriptor)
{
  NEXT(fsync);
  FAIL_IF(WRITE_CALLS, Descriptor);
  return Next(Descriptor);
}

int fdatasync(int Descriptor)
{
  NEXT(fdatasync);
  FAIL_IF(WRITE_CALLS, Descriptor);
  return Next(Descriptor);
}
