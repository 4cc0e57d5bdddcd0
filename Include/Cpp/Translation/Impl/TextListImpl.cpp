/*
 * Adds an image list to the general list of items: it is read, registered, written and withdrawn
 * together with the texts.
 */
#include "Translation/Impl/TextListImpl.h"

#include <utility>

#include "Translation/ImageList.h"
#include "Translation/Impl/ImageListImpl.h"
#include "Translation/Impl/TextImpl.h"
#include "Translation/Text.h"

namespace TranslationImpl
{
  template class TItemListImpl<TTextListKind>;

  TTextListImpl::TTextListImpl(TTextListManager* Owner, std::unique_ptr<XML::TElement> Element)
    : TItemListImpl(Owner, std::move(Element))
  {
    // Called here and not in the base constructor, where virtual calls would not yet reach this
    // class's overrides.
    Initialize();
  }

  TTextListImpl::~TTextListImpl()
  {
    WithdrawItems();
    // The registry asks the handle for its IDRef, so this must precede DeletePointer.
    GetRegistries().EraseImageListPointer(MImageList);
    MImageList.DeletePointer();
  }

  void TTextListImpl::ReadOwnChildren(XML::TElement& Element)
  {
    std::unique_ptr<TImageListImpl> ImageList = ReadOwnedImageList(Element, TTextListKind::KIND, this);
    // The unique_ptr lets go only after the wrapper exists, so a failing new leaks nothing.
    MImageList.SetPointer(new Translation::TImageList(ImageList.get()));
    ImageList.release();
    GetRegistries().AddImageListPointer(MImageList);
  }

  void TTextListImpl::AddOwnChildren(XML::TElement& Element)
  {
    AddCopy(Element, *MImageList->GetImpl()->GetElement());
  }

  Translation::TImageListPointer TTextListImpl::GetImageList() const
  {
    return MImageList;
  }

  void TTextListImpl::ImageListChanged()
  {
    Changed();
  }

  TItemContext* TTextListImpl::GetItemContext()
  {
    return TItemListImpl::GetItemContext();
  }

  const TItemContext* TTextListImpl::GetItemContext() const
  {
    return TItemListImpl::GetItemContext();
  }
}
