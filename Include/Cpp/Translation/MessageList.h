#ifndef VORLAIN_TRANSLATION_MESSAGELIST_H
#define VORLAIN_TRANSLATION_MESSAGELIST_H

#include "StringUtils/Unicode.h"
#include "Translation/ItemPointers.h"
#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TMessageListImpl;
}

namespace Translation
{
  // An ordered group of messages with a label and a comment: the public handle over its
  // implementation, which it owns. The project holds lists of its own, each a record of the
  // file; a form holds lists inside its record.
  class TMessageList : public TCopyProtected
  {
  public:
    explicit TMessageList(TranslationImpl::TMessageListImpl* Impl);
    ~TMessageList() override;

    TranslationImpl::TMessageListImpl* GetImpl() const
    {
      return MImpl;
    }

    int GetIDRef() const;
    TUnicode GetLabel() const;
    TUnicode GetComment() const;
    int Count() const;
    // The message at Index (0 to Count() - 1), in document order.
    TConstMessagePointer Get(int Index) const;

  private:
    TranslationImpl::TMessageListImpl* MImpl;
  };
}

#endif
