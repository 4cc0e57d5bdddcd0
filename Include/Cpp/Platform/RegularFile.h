#ifndef VORLAIN_PLATFORM_REGULARFILE_H
#define VORLAIN_PLATFORM_REGULARFILE_H

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FaultInjection.h"
#include "LastError.h"

namespace Platform
{
  // The status of the open Descriptor; false with errno set when the system refuses it, or when
  // a test fails it (FAULT_HANDLE_STATUS).
  [[nodiscard]] inline bool StatusOfOpenFile(int Descriptor, struct stat& Status)
  {
    if (IsFaultInjected(FAULT_HANDLE_STATUS))
    {
      errno = FaultErrorCode(FAULT_HANDLE_STATUS);
      return false;
    }
    return fstat(Descriptor, &Status) == 0;
  }

  // Whether the open Descriptor is a regular file. Otherwise, or when its status cannot be
  // read, the descriptor is closed and the last error says why (ERROR_NOT_REGULAR_FILE for a
  // folder, a device or a FIFO).
  [[nodiscard]] inline bool KeepOnlyRegularFile(int Descriptor)
  {
    struct stat Status;
    if (!StatusOfOpenFile(Descriptor, Status))
      CaptureLastError();
    else if (!S_ISREG(Status.st_mode))
      SetLastError(ERROR_NOT_REGULAR_FILE);
    else
      return true;
    const int Error = GetLastError();
    close(Descriptor);
    SetLastError(Error);
    return false;
  }
}

#endif
