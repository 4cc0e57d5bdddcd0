#ifndef VORLAIN_TRANSLATION_TEXTLIST_H
#define VORLAIN_TRANSLATION_TEXTLIST_H

#include "StringUtils/Unicode.h"
#include "Translation/ItemPointers.h"
#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TTextListImpl;
}

namespace Translation
{
  // An ordered group of texts with a label, a comment and an image list: the public handle over
  // its implementation, which it owns. The project holds lists of its own, each a record of the
  // file; a form holds lists inside its record.
  class TTextList : public TCopyProtected
  {
  public:
    explicit TTextList(TranslationImpl::TTextListImpl* Impl);
    ~TTextList() override;

    TranslationImpl::TTextListImpl* GetImpl() const
    {
      return MImpl;
    }

    int GetIDRef() const;
    TUnicode GetLabel() const;
    TUnicode GetComment() const;
    int Count() const;
    // The text at Index (0 to Count() - 1), in document order.
    TConstTextPointer Get(int Index) const;
    // A handle that does not own the list's image list.
    TImageListPointer GetImageList() const;

  private:
    TranslationImpl::TTextListImpl* MImpl;
  };
}

#endif
