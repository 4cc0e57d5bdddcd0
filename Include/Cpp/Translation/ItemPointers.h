#ifndef VORLAIN_TRANSLATION_ITEMPOINTERS_H
#define VORLAIN_TRANSLATION_ITEMPOINTERS_H

#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/ImageList.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"
#include "Utils/ConstSafePointer.h"
#include "Utils/SafePointer.h"

// The handles through which the project and its containers hold and hand out their items, and
// the read-only handles of the const queries.
namespace Translation
{
  typedef Memory::TSafePointer<TForm> TFormPointer;
  typedef Memory::TSafePointer<TTextList> TTextListPointer;
  typedef Memory::TSafePointer<TMessageList> TMessageListPointer;
  typedef Memory::TSafePointer<TComponent> TComponentPointer;
  typedef Memory::TSafePointer<TText> TTextPointer;
  typedef Memory::TSafePointer<TMessage> TMessagePointer;
  typedef Memory::TSafePointer<TImageList> TImageListPointer;

  typedef Memory::TConstSafePointer<TForm> TConstFormPointer;
  typedef Memory::TConstSafePointer<TTextList> TConstTextListPointer;
  typedef Memory::TConstSafePointer<TMessageList> TConstMessageListPointer;
  typedef Memory::TConstSafePointer<TComponent> TConstComponentPointer;
  typedef Memory::TConstSafePointer<TText> TConstTextPointer;
  typedef Memory::TConstSafePointer<TMessage> TConstMessagePointer;
}

#endif
