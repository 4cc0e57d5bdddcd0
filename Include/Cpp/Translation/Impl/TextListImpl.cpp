#include "Translation/Impl/TextListImpl.h"

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "Translation/ImageList.h"
#include "Translation/Impl/ImageListImpl.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/TextImpl.h"
#include "Translation/Text.h"

namespace TranslationImpl
{
  namespace
  {
    const char* const KIND = "TextList";
  }

  TTextListImpl::TTextListImpl(TTextListManager* Owner, XML::TElement* Element)
    : MOwner(Owner), MIDRef(0), MElement(Element), MInitializing(false), MContext(nullptr)
  {
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", "TTextListImpl::TTextListImpl");
    VORLAIN_INVARIANT(Element!=NULL, "Invalid parameter.", "TTextListImpl::TTextListImpl");
    MContext = MOwner->GetItemContext();
    Initialize();
  }

  TTextListImpl::~TTextListImpl()
  {
    TProjectRegistries& Registries = MContext->GetRegistries();
    for (const TItemEntry<Translation::TText>& Text : MTexts)
      Registries.EraseTextPointer(*Text);
    Registries.EraseImageListPointer(MImageList);
    MElement.reset();
    MImageList.DeletePointer();
    MTexts.clear();
  }

  void TTextListImpl::Initialize()
  {
    VORLAIN_INVARIANT(MElement!=NULL, "Cannot initialize.", "TTextListImpl::Initialize");
    MInitializing = true;
    XML::TElement& Element = *MElement;
    CheckElementName(Element, KIND);
    bool Drawn = false;
    MIDRef = ReadIDRef(Element, KIND, *MContext, Drawn);
    MLabel = ReadLabel(Element);
    MComment = ReadComment(Element);
    std::unique_ptr<TImageListImpl> ImageList = ReadOwnedImageList(Element, KIND, this);
    MImageList.SetPointer(new Translation::TImageList(ImageList.get()));
    ImageList.release();
    TProjectRegistries& Registries = MContext->GetRegistries();
    Registries.AddImageListPointer(MImageList);
    ReadChildItems<Translation::TText, TTextImpl>(
      Element, "Text", this, MTexts,
      [&Registries](const Translation::TTextPointer& Text) { Registries.AddTextPointer(Text); });
    CheckContainerIDRef(KIND, MIDRef, Drawn, *MContext);
    MElement.reset();
    MInitializing = false;
  }

  int TTextListImpl::GetIDRef() const
  {
    return MIDRef;
  }

  TUnicode TTextListImpl::GetLabel() const
  {
    return MLabel;
  }

  TUnicode TTextListImpl::GetComment() const
  {
    return MComment;
  }

  int TTextListImpl::Count() const
  {
    return int(MTexts.size());
  }

  Translation::TTextPointer TTextListImpl::Get(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<Count(), "Index (" + ToString<int>(Index) + ") out of bounds.",
                      "TTextListImpl::Get");
    return *MTexts[Index];
  }

  Translation::TImageListPointer TTextListImpl::GetImageList() const
  {
    return MImageList;
  }

  XML::TElement* TTextListImpl::GetElement()
  {
    BuildElement();
    return MElement.get();
  }

  void TTextListImpl::Changed()
  {
    if (MInitializing)
      return;
    MElement.reset();
    MOwner->TextListChanged(this);
  }

  int TTextListImpl::NewIDRef()
  {
    return MContext->NewIDRef();
  }

  void TTextListImpl::ImageListChanged()
  {
    Changed();
  }

  TItemContext* TTextListImpl::GetItemContext()
  {
    return MOwner->GetItemContext();
  }

  const TItemContext* TTextListImpl::GetItemContext() const
  {
    return MOwner->GetItemContext();
  }

  void TTextListImpl::BuildElement()
  {
    if (MElement)
      return;
    std::unique_ptr<XML::TElement> Element = NewItemElement(KIND, MIDRef);
    AddLabel(*Element, MLabel);
    for (const TItemEntry<Translation::TText>& Text : MTexts)
      AddCopy(*Element, *(*Text)->GetImpl()->GetElement());
    AddComment(*Element, MComment);
    AddCopy(*Element, *MImageList->GetImpl()->GetElement());
    MElement = std::move(Element);
  }
}
