#include "Translation/ProjectFileErrors.h"

#include "Utils/Tracker.h"

namespace Translation
{
  void InvalidFile(const std::string& Message)
  {
    VORLAIN_TRACK("InvalidFile");
    throw EInvalidFile(VORLAIN_EXCEPTION_INFO(Message, "InvalidFile"));
  }

  void OutOfDiskSpace()
  {
    VORLAIN_TRACK("OutOfDiskSpace");
    throw EOutOfDiskSpace(VORLAIN_EXCEPTION_INFO("Out of disk space.", "OutOfDiskSpace"));
  }
}
