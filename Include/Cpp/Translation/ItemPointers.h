#ifndef VORLAIN_TRANSLATION_ITEMPOINTERS_H
#define VORLAIN_TRANSLATION_ITEMPOINTERS_H

#include "Translation/Form.h"
#include "Translation/MessageList.h"
#include "Translation/TextList.h"
#include "Utils/SafePointer.h"

// The handles through which the project holds and hands out its forms and project-level lists.
namespace Translation
{
  typedef Memory::TSafePointer<TForm> TFormPointer;
  typedef Memory::TSafePointer<TTextList> TTextListPointer;
  typedef Memory::TSafePointer<TMessageList> TMessageListPointer;
}

#endif
