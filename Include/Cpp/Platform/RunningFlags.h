#ifndef VORLAIN_PLATFORM_RUNNINGFLAGS_H
#define VORLAIN_PLATFORM_RUNNINGFLAGS_H

#include <string>

// Named flags that tell other programs that a program is running, standing in for named
// mutexes that nobody owns. A flag is a lock file held open with a shared lock for the rest of
// the process; the system drops the lock when the process ends, however it ends. Several
// processes may raise the same flag at once. Only programs that test the lock see the flag.
//
// Safety rules, since a global flag lives in a folder that every user can write to:
// 1. The lock file is opened without following a link at its name, and only a regular file
//    is used.
// 2. The user's own lock file is created readable and writable by the user alone. A global one
//    that this call created itself is made readable (never writable) by everyone whatever the
//    umask, so that other users can test it; an existing file keeps its mode, so a planted hard
//    link cannot open another file to all.
// 3. Nothing is ever written into a lock file.
namespace Platform
{
  // The lock file of a flag: a name beginning with "Global\" stands for the rest of the name
  // in the temporary folder, seen by every user; any other name lies in the user's runtime
  // folder (Platform/RuntimeFolder.h). Empty (with the last platform error set) when the
  // folder is unknown or the name is empty or holds a '/'.
  std::string RunningFlagFileName(const std::string& Name);

  // Raises the flag until the process ends. False (with the last platform error set) when the
  // lock file cannot be opened or locked.
  bool RaiseRunningFlag(const std::string& Name);

  // True when some process holds the flag, this one included.
  bool IsRunningFlagRaised(const std::string& Name);
}

#endif
