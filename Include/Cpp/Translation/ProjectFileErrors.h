#ifndef VORLAIN_TRANSLATION_PROJECTFILEERRORS_H
#define VORLAIN_TRANSLATION_PROJECTFILEERRORS_H

#include <string>

#include "Errors/Exceptions.h"
#include "FileUtils/FileName.h"

namespace Translation
{
  // A structural fault found while reading a project file; the message names the fault.
  VORLAIN_DECLARE_EXCEPTION(EInvalidFile);
  // The project had no room to write its pending changes.
  VORLAIN_DECLARE_EXCEPTION(EOutOfDiskSpace);
  // The project's file was changed by another program: the project is not saved or copied any
  // more. The message says why.
  VORLAIN_DECLARE_EXCEPTION(EDamagedProject);
  // A copy of the project that, read back, is not the file that was copied; it was deleted.
  VORLAIN_DECLARE_EXCEPTION(EUnsoundCopy);

  // Raisers used by every reader of the project and of its items.
  [[noreturn]] void InvalidFile(const std::string& Message);
  [[noreturn]] void OutOfDiskSpace();
  [[noreturn]] void DamagedProject(const std::string& Reason);
  [[noreturn]] void UnsoundCopy(const std::string& Message);
  // For a write to File that the file layer answered with false: EOutOfDiskSpace for a full
  // disk or quota, else FileUtils::EFileError with the system's reason.
  [[noreturn]] void WriteFailed(const FileUtils::TFileName& File);
}

#endif
