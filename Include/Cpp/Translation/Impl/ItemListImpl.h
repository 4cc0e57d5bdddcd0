#ifndef VORLAIN_TRANSLATION_IMPL_ITEMLISTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_ITEMLISTIMPL_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "StringUtils/Unicode.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/ItemElements.h"
#include "Utils/CopyProtected.h"
#include "Utils/SafePointer.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  // What a text list and a message list have in common: an element with an IDRef, a label, a
  // comment and a row of items of one kind, which the list registers with the project while it
  // reads and withdraws when it is destroyed. Its own registration is its owner's. It passes the
  // change notices of its items on to its owner.
  //
  // TKind names the list (TList, TManager, TItem, TItemImpl, CLASS, KIND, ITEM) and the three
  // calls in which the kinds differ: REGISTER and WITHDRAW of an item with the registries, and
  // TELL, the owner's notice of a changed list.
  template <typename TKind>
  class TItemListImpl : public TCopyProtected
  {
  public:
    typedef typename TKind::TItem TItem;

    int GetIDRef() const;
    TUnicode GetLabel() const;
    TUnicode GetComment() const;
    int Count() const;
    // A handle that does not own the item at Index (0 to Count() - 1).
    Memory::TSafePointer<TItem> Get(int Index) const;

    // Built when none is cached; the list keeps it until its next change.
    XML::TElement* GetElement();
    // The notice of one of its items: drops the cached element and tells the owner, except
    // while the list reads itself.
    void Changed();
    // The project's context, as the owner gives it.
    TItemContext* GetItemContext();
    const TItemContext* GetItemContext() const;

  protected:
    // Takes Element over. The kind's constructor reads it with Initialize and the kind's
    // destructor starts with WithdrawItems, so a list whose reading failed withdraws nothing it
    // may not have registered.
    TItemListImpl(typename TKind::TManager* Owner, std::unique_ptr<XML::TElement> Element);
    ~TItemListImpl() override = default;

    void Initialize();
    // Withdraws the items from the registries.
    void WithdrawItems();
    // The project's registries, through the context kept from the construction: the owner may
    // be going when the list is destroyed.
    TProjectRegistries& GetRegistries() const;

    // What a kind keeps of its own: read between the comment and the items, added last.
    virtual void ReadOwnChildren(XML::TElement& Element);
    virtual void AddOwnChildren(XML::TElement& Element);

  private:
    std::unique_ptr<XML::TElement> BuildElement();

    typename TKind::TManager* MOwner;
    int MIDRef;
    TItemElement MElement;
    TItemContext* MContext;
    TUnicode MLabel;
    TUnicode MComment;
    std::vector<TItemEntry<TItem>> MItems;
  };

  template <typename TKind>
  TItemListImpl<TKind>::TItemListImpl(typename TKind::TManager* Owner, std::unique_ptr<XML::TElement> Element)
    : MOwner(Owner), MIDRef(0), MContext(nullptr)
  {
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", std::string(TKind::CLASS) + "::" + TKind::CLASS);
    VORLAIN_INVARIANT(Element!=NULL, "Invalid parameter.", std::string(TKind::CLASS) + "::" + TKind::CLASS);
    MElement.StartReading(std::move(Element));
    MContext = MOwner->GetItemContext();
  }

  template <typename TKind>
  void TItemListImpl<TKind>::Initialize()
  {
    VORLAIN_INVARIANT(MElement.Reading()!=NULL, "Cannot initialize.", std::string(TKind::CLASS) + "::Initialize");
    XML::TElement& Element = *MElement.Reading();
    CheckElementName(Element, TKind::KIND);
    bool Drawn = false;
    MIDRef = ReadIDRef(Element, TKind::KIND, *MContext, Drawn);
    MLabel = ReadLabel(Element);
    MComment = ReadComment(Element);
    ReadOwnChildren(Element);
    TProjectRegistries& Registries = GetRegistries();
    ReadChildItems<TItem, typename TKind::TItemImpl>(
      Element, TKind::ITEM, static_cast<typename TKind::TList*>(this), MItems,
      [&Registries](const Memory::TSafePointer<TItem>& Item) { (Registries.*TKind::REGISTER)(Item); });
    CheckContainerIDRef(TKind::KIND, MIDRef, Drawn, *MContext);
    MElement.EndReading();
  }

  template <typename TKind>
  void TItemListImpl<TKind>::WithdrawItems()
  {
    TProjectRegistries& Registries = GetRegistries();
    for (const TItemEntry<TItem>& Item : MItems)
      (Registries.*TKind::WITHDRAW)(*Item);
  }

  template <typename TKind>
  TProjectRegistries& TItemListImpl<TKind>::GetRegistries() const
  {
    return MContext->GetRegistries();
  }

  template <typename TKind>
  void TItemListImpl<TKind>::ReadOwnChildren(XML::TElement&)
  {
  }

  template <typename TKind>
  void TItemListImpl<TKind>::AddOwnChildren(XML::TElement&)
  {
  }

  template <typename TKind>
  int TItemListImpl<TKind>::GetIDRef() const
  {
    return MIDRef;
  }

  template <typename TKind>
  TUnicode TItemListImpl<TKind>::GetLabel() const
  {
    return MLabel;
  }

  template <typename TKind>
  TUnicode TItemListImpl<TKind>::GetComment() const
  {
    return MComment;
  }

  template <typename TKind>
  int TItemListImpl<TKind>::Count() const
  {
    return int(MItems.size());
  }

  template <typename TKind>
  Memory::TSafePointer<typename TKind::TItem> TItemListImpl<TKind>::Get(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<Count(), "Index (" + ToString<int>(Index) + ") out of bounds.",
                      std::string(TKind::CLASS) + "::Get");
    return *MItems[Index];
  }

  template <typename TKind>
  XML::TElement* TItemListImpl<TKind>::GetElement()
  {
    return MElement.Get([this] { return BuildElement(); });
  }

  template <typename TKind>
  void TItemListImpl<TKind>::Changed()
  {
    if (MElement.Drop())
      (MOwner->*TKind::TELL)(static_cast<typename TKind::TList*>(this));
  }

  template <typename TKind>
  TItemContext* TItemListImpl<TKind>::GetItemContext()
  {
    return MOwner->GetItemContext();
  }

  template <typename TKind>
  const TItemContext* TItemListImpl<TKind>::GetItemContext() const
  {
    return MOwner->GetItemContext();
  }

  template <typename TKind>
  std::unique_ptr<XML::TElement> TItemListImpl<TKind>::BuildElement()
  {
    std::unique_ptr<XML::TElement> Element = NewItemElement(TKind::KIND, MIDRef);
    AddLabel(*Element, MLabel);
    for (const TItemEntry<TItem>& Item : MItems)
      AddCopy(*Element, *(*Item)->GetImpl()->GetElement());
    AddComment(*Element, MComment);
    AddOwnChildren(*Element);
    return Element;
  }
}

#endif
