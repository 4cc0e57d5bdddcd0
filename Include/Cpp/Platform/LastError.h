#ifndef VORLAIN_PLATFORM_LASTERROR_H
#define VORLAIN_PLATFORM_LASTERROR_H

#include <string>

// The platform layer keeps the error of its last failing call per thread, taken right
// after the call, the way the Windows interfaces it replaces keep GetLastError.
namespace Platform
{
  // Own error codes, above the errno range, for conditions that have no fitting errno sentence.
  // Another open object holds a lock on the file that conflicts with the one asked for.
  const int ERROR_SHARING_VIOLATION = 0x10001;
  // The path names a folder, a device, a pipe or a socket where a regular file is needed.
  const int ERROR_NOT_REGULAR_FILE = 0x10002;

  // Records Code (an errno value) as the calling thread's last platform error.
  void SetLastError(int Code);
  // Records the current errno as the last platform error and returns it.
  int CaptureLastError();
  int GetLastError();
  // The system's sentence for Code, without a line end; empty when the system has none.
  std::string ErrorText(int Code);
}

#endif
