#ifndef VORLAIN_TRANSLATION_LANGUAGEDBERRORS_H
#define VORLAIN_TRANSLATION_LANGUAGEDBERRORS_H

#include "Errors/Exceptions.h"

namespace Translation
{
  // A language database that cannot be written as asked: the project breaks a limit of the
  // format, two of its fields would share an entry ID, or the target cannot be used. Raised
  // before anything is written, so the user sees the message and the tool carries on. A full
  // disk while writing raises Translation::EOutOfDiskSpace instead.
  VORLAIN_DECLARE_EXCEPTION(ELanguageDBError);
}

#endif
