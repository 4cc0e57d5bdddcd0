#ifndef VORLAIN_TRANSLATION_IMPL_TEXTLISTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_TEXTLISTIMPL_H

#include <memory>
#include <vector>

#include "StringUtils/Unicode.h"
#include "Translation/Impl/ImageListManager.h"
#include "Translation/Impl/ItemElements.h"
#include "Translation/Impl/TextListManager.h"
#include "Translation/ItemPointers.h"
#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  // The implementation of a text list: read from a TextList element (the root of a record, or
  // a child that a form detached), with its texts and its image list, which it registers with
  // the project while it reads and withdraws when it is destroyed. Its own registration is its
  // owner's. It passes the change notices of its texts on to its owner.
  class TTextListImpl : public TCopyProtected, public TImageListManager
  {
  public:
    // Takes Element over and reads it; faults raise Translation::EInvalidFile.
    TTextListImpl(TTextListManager* Owner, XML::TElement* Element);
    ~TTextListImpl() override;

    int GetIDRef() const;
    TUnicode GetLabel() const;
    TUnicode GetComment() const;
    int Count() const;
    // A handle that does not own the text at Index (0 to Count() - 1).
    Translation::TTextPointer Get(int Index) const;
    Translation::TImageListPointer GetImageList() const;

    // Built when none is cached; the list keeps it until its next change.
    XML::TElement* GetElement();
    // The notice of one of its texts: drops the cached element and tells the owner, except
    // while the list reads itself.
    void Changed();
    // A fresh IDRef for the list and for its texts without one.
    int NewIDRef();

    void ImageListChanged() override;
    TItemContext* GetItemContext() override;
    const TItemContext* GetItemContext() const override;

  private:
    void Initialize();
    void BuildElement();

    TTextListManager* MOwner;
    int MIDRef;
    std::unique_ptr<XML::TElement> MElement;
    bool MInitializing;
    // Kept from the construction, for the withdrawals of the destructor.
    TItemContext* MContext;
    TUnicode MLabel;
    TUnicode MComment;
    std::vector<TItemEntry<Translation::TText>> MTexts;
    Translation::TImageListPointer MImageList;
  };
}

#endif
