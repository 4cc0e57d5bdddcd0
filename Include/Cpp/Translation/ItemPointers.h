#ifndef VORLAIN_TRANSLATION_ITEMPOINTERS_H
#define VORLAIN_TRANSLATION_ITEMPOINTERS_H

#include "Utils/ConstSafePointer.h"
#include "Utils/SafePointer.h"

// The handles through which the project and its containers hold and hand out their items, and
// the read-only handles of the const queries.
namespace Translation
{
  class TForm;
  class TTextList;
  class TMessageList;
  class TComponent;
  class TText;
  class TMessage;
  class TImageList;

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
  typedef Memory::TConstSafePointer<TImageList> TConstImageListPointer;
}

// Last, so that the item headers can use the handle types above while whoever uses a handle
// gets its class complete: a handle deletes its item.
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/ImageList.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"

#endif
