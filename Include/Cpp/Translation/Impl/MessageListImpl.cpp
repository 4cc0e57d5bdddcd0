/*
 * Instantiates the shared list template for messages, and ties reading to the construction of a
 * list and withdrawing its items to its destruction.
 */
#include "Translation/Impl/MessageListImpl.h"

#include <utility>

#include "Translation/Impl/MessageImpl.h"
#include "Translation/Message.h"

namespace TranslationImpl
{
  template class TItemListImpl<TMessageListKind>;

  TMessageListImpl::TMessageListImpl(TMessageListManager* Owner, std::unique_ptr<XML::TElement> Element)
    : TItemListImpl(Owner, std::move(Element))
  {
    Initialize();
  }

  TMessageListImpl::~TMessageListImpl()
  {
    WithdrawItems();
  }
}
