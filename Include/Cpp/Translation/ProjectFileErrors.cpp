/*
 * Raises the exceptions for faults in project files, one function for each kind, so that callers
 * supply only the message or the file name. A failed write is sorted by the system's last error.
 */
#include "Translation/ProjectFileErrors.h"

#include "FileUtils/File.h"
#include "Platform/File.h"
#include "Platform/LastError.h"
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

  void DamagedProject(const std::string& Reason)
  {
    VORLAIN_TRACK("DamagedProject");
    throw EDamagedProject(VORLAIN_EXCEPTION_INFO(Reason, "DamagedProject"));
  }

  void UnsoundCopy(const std::string& Message)
  {
    VORLAIN_TRACK("UnsoundCopy");
    throw EUnsoundCopy(VORLAIN_EXCEPTION_INFO(Message, "UnsoundCopy"));
  }

  void WriteFailed(const FileUtils::TFileName& File)
  {
    // Call this straight after the failed write, as another system call may replace the last
    // error. OutOfDiskSpace does not return, so the line after it serves the other errors.
    if (Platform::IsOutOfDiskSpace(Platform::GetLastError()))
      OutOfDiskSpace();
    FileUtils::RaiseFileSystemError(File);
  }
}
