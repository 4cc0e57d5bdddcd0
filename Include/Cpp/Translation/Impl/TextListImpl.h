#ifndef VORLAIN_TRANSLATION_IMPL_TEXTLISTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_TEXTLISTIMPL_H

#include <memory>

#include "Translation/Impl/ImageListManager.h"
#include "Translation/Impl/ItemListImpl.h"
#include "Translation/Impl/TextListManager.h"
#include "Translation/ItemPointers.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  class TTextImpl;
  class TTextListImpl;

  struct TTextListKind
  {
    typedef TTextListImpl TList;
    typedef TTextListManager TManager;
    typedef Translation::TText TItem;
    typedef TTextImpl TItemImpl;
    static constexpr const char* CLASS = "TTextListImpl";
    static constexpr const char* KIND = "TextList";
    static constexpr const char* ITEM = "Text";

    static constexpr auto REGISTER = &TProjectRegistries::AddTextPointer;
    static constexpr auto WITHDRAW = &TProjectRegistries::EraseTextPointer;
    static constexpr auto TELL = &TTextListManager::TextListChanged;
  };

  extern template class TItemListImpl<TTextListKind>;

  // The implementation of a text list: read from a TextList element (the root of a record, or
  // a child that a form detached), with its texts and its image list, which it registers with
  // the project while it reads and withdraws when it is destroyed.
  class TTextListImpl : public TItemListImpl<TTextListKind>, public TImageListManager
  {
  public:
    // Takes Element over and reads it; faults raise Translation::EInvalidFile.
    TTextListImpl(TTextListManager* Owner, std::unique_ptr<XML::TElement> Element);
    ~TTextListImpl() override;

    Translation::TImageListPointer GetImageList() const;

    void ImageListChanged() override;
    TItemContext* GetItemContext() override;
    const TItemContext* GetItemContext() const override;

  private:
    void ReadOwnChildren(XML::TElement& Element) override;
    void AddOwnChildren(XML::TElement& Element) override;

    Translation::TImageListPointer MImageList;
  };
}

#endif
