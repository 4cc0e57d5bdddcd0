#ifndef VORLAIN_TRANSLATION_IMPL_MESSAGELISTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_MESSAGELISTIMPL_H

#include <memory>

#include "Translation/Impl/ItemListImpl.h"
#include "Translation/Impl/MessageListManager.h"
#include "Translation/ItemPointers.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  class TMessageImpl;
  class TMessageListImpl;

  struct TMessageListKind
  {
    typedef TMessageListImpl TList;
    typedef TMessageListManager TManager;
    typedef Translation::TMessage TItem;
    typedef TMessageImpl TItemImpl;
    static constexpr const char* CLASS = "TMessageListImpl";
    static constexpr const char* KIND = "MessageList";
    static constexpr const char* ITEM = "Message";

    static constexpr auto REGISTER = &TProjectRegistries::AddMessagePointer;
    static constexpr auto WITHDRAW = &TProjectRegistries::EraseMessagePointer;
    static constexpr auto TELL = &TMessageListManager::MessageListChanged;
  };

  extern template class TItemListImpl<TMessageListKind>;

  // The implementation of a message list: read from a MessageList element (the root of a
  // record, or a child that a form detached), with its messages, which it registers with the
  // project while it reads and withdraws when it is destroyed.
  class TMessageListImpl : public TItemListImpl<TMessageListKind>
  {
  public:
    // Takes Element over and reads it; faults raise Translation::EInvalidFile.
    TMessageListImpl(TMessageListManager* Owner, std::unique_ptr<XML::TElement> Element);
    ~TMessageListImpl() override;
  };
}

#endif
