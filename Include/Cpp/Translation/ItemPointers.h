#ifndef VORLAIN_TRANSLATION_ITEMPOINTERS_H
#define VORLAIN_TRANSLATION_ITEMPOINTERS_H

#include "Utils/SafePointer.h"

// The handles through which the project holds and hands out its forms and project-level lists.
namespace Translation
{
  class TForm;
  class TTextList;
  class TMessageList;

  typedef Memory::TSafePointer<TForm> TFormPointer;
  typedef Memory::TSafePointer<TTextList> TTextListPointer;
  typedef Memory::TSafePointer<TMessageList> TMessageListPointer;
}

#endif
