#ifndef VORLAIN_TRANSLATION_TRANSLATIONPROJECT_H
#define VORLAIN_TRANSLATION_TRANSLATIONPROJECT_H

#include "Utils/CopyProtected.h"

namespace Translation
{
  // The public project class. It hosts the kind and status values of the project file's
  // header (bytes 101 and 102).
  class TTranslationProject : public TCopyProtected
  {
  public:
    enum TFileType
    {
      TRANSLATION_PROJECT = 0,
      TRANSLATORS_FILE = 1
    };

    enum TFileStatus
    {
      UNMODIFIED = 0,
      MODIFIED = 1,
      INVALID = 2,
      UNSAVED = 3
    };
  };
}

#endif
