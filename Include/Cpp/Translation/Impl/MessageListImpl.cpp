#include "Translation/Impl/MessageListImpl.h"

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/MessageImpl.h"
#include "Translation/Message.h"

namespace TranslationImpl
{
  namespace
  {
    const char* const KIND = "MessageList";
  }

  TMessageListImpl::TMessageListImpl(TMessageListManager* Owner, XML::TElement* Element)
    : MOwner(Owner), MIDRef(0), MElement(Element), MInitializing(false), MContext(nullptr)
  {
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", "TMessageListImpl::TMessageListImpl");
    VORLAIN_INVARIANT(Element!=NULL, "Invalid parameter.", "TMessageListImpl::TMessageListImpl");
    MContext = MOwner->GetItemContext();
    Initialize();
  }

  TMessageListImpl::~TMessageListImpl()
  {
    TProjectRegistries& Registries = MContext->GetRegistries();
    for (const TItemEntry<Translation::TMessage>& Message : MMessages)
      Registries.EraseMessagePointer(*Message);
    MElement.reset();
    MMessages.clear();
  }

  void TMessageListImpl::Initialize()
  {
    VORLAIN_INVARIANT(MElement!=NULL, "Cannot initialize.", "TMessageListImpl::Initialize");
    MInitializing = true;
    XML::TElement& Element = *MElement;
    CheckElementName(Element, KIND);
    bool Drawn = false;
    MIDRef = ReadIDRef(Element, KIND, *MContext, Drawn);
    MLabel = ReadLabel(Element);
    MComment = ReadComment(Element);
    TProjectRegistries& Registries = MContext->GetRegistries();
    ReadChildItems<Translation::TMessage, TMessageImpl>(
      Element, "Message", this, MMessages,
      [&Registries](const Translation::TMessagePointer& Message) { Registries.AddMessagePointer(Message); });
    CheckContainerIDRef(KIND, MIDRef, Drawn, *MContext);
    MElement.reset();
    MInitializing = false;
  }

  int TMessageListImpl::GetIDRef() const
  {
    return MIDRef;
  }

  TUnicode TMessageListImpl::GetLabel() const
  {
    return MLabel;
  }

  TUnicode TMessageListImpl::GetComment() const
  {
    return MComment;
  }

  int TMessageListImpl::Count() const
  {
    return int(MMessages.size());
  }

  Translation::TMessagePointer TMessageListImpl::Get(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<Count(), "Index (" + ToString<int>(Index) + ") out of bounds.",
                      "TMessageListImpl::Get");
    return *MMessages[Index];
  }

  XML::TElement* TMessageListImpl::GetElement()
  {
    BuildElement();
    return MElement.get();
  }

  void TMessageListImpl::Changed()
  {
    if (MInitializing)
      return;
    MElement.reset();
    MOwner->MessageListChanged(this);
  }

  int TMessageListImpl::NewIDRef()
  {
    return MContext->NewIDRef();
  }

  TItemContext* TMessageListImpl::GetItemContext()
  {
    return MOwner->GetItemContext();
  }

  void TMessageListImpl::BuildElement()
  {
    if (MElement)
      return;
    std::unique_ptr<XML::TElement> Element = NewItemElement(KIND, MIDRef);
    AddLabel(*Element, MLabel);
    for (const TItemEntry<Translation::TMessage>& Message : MMessages)
      AddCopy(*Element, *(*Message)->GetImpl()->GetElement());
    AddComment(*Element, MComment);
    MElement = std::move(Element);
  }
}
