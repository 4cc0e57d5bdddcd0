#ifndef VORLAIN_TRANSLATION_IMAGEDATA_H
#define VORLAIN_TRANSLATION_IMAGEDATA_H

#include "FileUtils/DataBuffer.h"
#include "Utils/Shared.h"

namespace Translation
{
  // The bytes of one screenshot, copied from its picture block; copies of the handle share
  // them and the last one frees them.
  typedef Memory::TShared<FileUtils::TDataBuffer> TImageData;
}

#endif
