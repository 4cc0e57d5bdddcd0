/*
 * Carries calls on a message through to the implementation object behind it, which does the
 * storing and the looking up. The wrapper's only state is the pointer it is given at construction
 * and deletes at destruction. The two link tests alone add something, turning the implementation's
 * link number into a yes or no.
 */
#include "Translation/Message.h"

#include "Errors/Hooks.h"
#include "Translation/Impl/MessageImpl.h"

namespace Translation
{
  // Takes ownership of Impl, so it must come from new and belong to no other wrapper. The other
  // methods use the pointer without a test and rely on this check.
  TMessage::TMessage(TranslationImpl::TMessageImpl* Impl) : MImpl(Impl)
  {
    VORLAIN_INVARIANT(Impl!=NULL, "Invalid parameter value.", "TMessage::TMessage");
  }

  TMessage::~TMessage()
  {
    VORLAIN_INVARIANT(MImpl!=NULL, "Object already deallocated.", "TMessage::~TMessage");
    delete MImpl;
    MImpl = nullptr;
  }

  void TMessage::SetTitle(const std::string& Language, const TUnicode& Title)
  {
    MImpl->SetTitle(Language, Title);
  }

  void TMessage::SetMessage(const std::string& Language, const TUnicode& Message)
  {
    MImpl->SetMessage(Language, Message);
  }

  void TMessage::SetNote(const std::string& Language, const TUnicode& Note)
  {
    MImpl->SetNote(Language, Note);
  }

  void TMessage::SetVersion(const std::string& Language, int Version)
  {
    MImpl->SetVersion(Language, Version);
  }

  int TMessage::GetIDRef() const
  {
    return MImpl->GetIDRef();
  }

  std::string TMessage::GetID() const
  {
    return MImpl->GetID();
  }

  // Compares with zero because 0 counts as a link: a result of 0 gives true, -1 gives false.
  bool TMessage::HasTitleLink() const
  {
    return MImpl->GetTitleLink() >= 0;
  }

  int TMessage::GetTitleLink() const
  {
    return MImpl->GetTitleLink();
  }

  bool TMessage::HasMessageLink() const
  {
    return MImpl->GetMessageLink() >= 0;
  }

  int TMessage::GetMessageLink() const
  {
    return MImpl->GetMessageLink();
  }

  TUnicode TMessage::GetLabel() const
  {
    return MImpl->GetLabel();
  }

  TUnicode TMessage::GetTitle(const std::string& Language) const
  {
    return MImpl->GetTitle(Language);
  }

  TUnicode TMessage::GetMessage(const std::string& Language) const
  {
    return MImpl->GetMessage(Language);
  }

  TUnicode TMessage::GetNote(const std::string& Language) const
  {
    return MImpl->GetNote(Language);
  }

  int TMessage::GetVersion(const std::string& Language) const
  {
    return MImpl->GetVersion(Language);
  }

  TUnicode TMessage::GetComment() const
  {
    return MImpl->GetComment();
  }
}
