#ifndef VORLAIN_TRANSLATION_PROJECTFILEERRORS_H
#define VORLAIN_TRANSLATION_PROJECTFILEERRORS_H

#include <string>

#include "Errors/Exceptions.h"

namespace Translation
{
  // A structural fault found while reading a project file; the message names the fault.
  VORLAIN_DECLARE_EXCEPTION(EInvalidFile);
  // The project had no room to write its pending changes.
  VORLAIN_DECLARE_EXCEPTION(EOutOfDiskSpace);

  // Raisers used by every reader of the project and of its items.
  [[noreturn]] void InvalidFile(const std::string& Message);
  [[noreturn]] void OutOfDiskSpace();
}

#endif
