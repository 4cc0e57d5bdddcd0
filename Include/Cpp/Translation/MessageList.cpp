/*
 * Passes the queries on a message list to the implementation object that the wrapper owns from
 * construction to destruction. Nothing is cached, so each answer comes from the implementation at
 * the time of the call.
 */
#include "Translation/MessageList.h"

#include "Errors/Hooks.h"
#include "Translation/Impl/MessageListImpl.h"

namespace Translation
{
  TMessageList::TMessageList(TranslationImpl::TMessageListImpl* Impl) : MImpl(Impl)
  {
    VORLAIN_INVARIANT(Impl!=NULL, "Invalid parameter value.", "TMessageList::TMessageList");
  }

  TMessageList::~TMessageList()
  {
    VORLAIN_INVARIANT(MImpl!=NULL, "Object already deallocated.", "TMessageList::~TMessageList");
    // The delete needs the complete class, so it stands here, where MessageListImpl.h is included.
    delete MImpl;
    MImpl = nullptr;
  }

  int TMessageList::GetIDRef() const
  {
    return MImpl->GetIDRef();
  }

  TUnicode TMessageList::GetLabel() const
  {
    return MImpl->GetLabel();
  }

  TUnicode TMessageList::GetComment() const
  {
    return MImpl->GetComment();
  }

  int TMessageList::Count() const
  {
    return MImpl->Count();
  }

  TConstMessagePointer TMessageList::Get(int Index) const
  {
    return MImpl->Get(Index);
  }
}
