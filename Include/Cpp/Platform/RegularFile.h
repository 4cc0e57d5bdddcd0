#ifndef VORLAIN_PLATFORM_REGULARFILE_H
#define VORLAIN_PLATFORM_REGULARFILE_H

#include <sys/stat.h>
#include <unistd.h>

#include "LastError.h"

namespace Platform
{
  // Whether the open Descriptor is a regular file. Otherwise, or when its status cannot be
  // read, the descriptor is closed and the last error says why (ERROR_NOT_REGULAR_FILE for a
  // folder, a device or a FIFO).
  [[nodiscard]] inline bool KeepOnlyRegularFile(int Descriptor)
  {
    struct stat Status;
    if (fstat(Descriptor, &Status) != 0)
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
