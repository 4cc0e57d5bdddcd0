/*
 * Forwards the calls on a component to the TComponentImpl it was built with and keeps no texts or
 * settings of its own. The handle takes ownership of that object at construction and deletes it in
 * its destructor, so the object must come from new and must not be deleted elsewhere. Pointers
 * obtained through GetImpl end with the handle.
 */
#include "Translation/Component.h"

#include "Errors/Hooks.h"
#include "Translation/Impl/ComponentImpl.h"

namespace Translation
{
  TComponent::TComponent(TranslationImpl::TComponentImpl* Impl) : MImpl(Impl)
  {
    // The other methods use MImpl without testing it, so a null pointer is looked for here, before
    // the first use.
    VORLAIN_INVARIANT(Impl!=NULL, "Invalid parameter value.", "TComponent::TComponent");
  }

  TComponent::~TComponent()
  {
    VORLAIN_INVARIANT(MImpl!=NULL, "Object already deallocated.", "TComponent::~TComponent");
    // Deleting needs the complete TComponentImpl type, which the header only declares; that is why
    // the destructor is defined here, where ComponentImpl.h is included.
    delete MImpl;
    MImpl = nullptr;
  }

  void TComponent::SetCaption(const std::string& Language, const TUnicode& Caption)
  {
    MImpl->SetCaption(Language, Caption);
  }

  void TComponent::SetHint(const std::string& Language, const TUnicode& Hint)
  {
    MImpl->SetHint(Language, Hint);
  }

  void TComponent::SetNote(const std::string& Language, const TUnicode& Note)
  {
    MImpl->SetNote(Language, Note);
  }

  void TComponent::SetVersion(const std::string& Language, int Version)
  {
    MImpl->SetVersion(Language, Version);
  }

  int TComponent::GetIDRef() const
  {
    return MImpl->GetIDRef();
  }

  std::string TComponent::GetID() const
  {
    return MImpl->GetID();
  }

  TUnicode TComponent::GetLabel() const
  {
    return MImpl->GetLabel();
  }

  bool TComponent::HasLink() const
  {
    // An IDRef of 0 counts as a link; only negative values, such as the -1 for none, give false.
    return MImpl->GetLink() >= 0;
  }

  int TComponent::GetLink() const
  {
    return MImpl->GetLink();
  }

  bool TComponent::GetEnabled() const
  {
    return MImpl->GetEnabled();
  }

  TUnicode TComponent::GetCaption(const std::string& Language) const
  {
    // The text is returned by value, so a caller's copy does not follow later calls of SetCaption.
    return MImpl->GetCaption(Language);
  }

  bool TComponent::GetMultiLineCaption() const
  {
    return MImpl->GetMultiLineCaption();
  }

  bool TComponent::GetShowCaption() const
  {
    return MImpl->GetShowCaption();
  }

  TUnicode TComponent::GetHint(const std::string& Language) const
  {
    return MImpl->GetHint(Language);
  }

  bool TComponent::GetShowHint() const
  {
    return MImpl->GetShowHint();
  }

  bool TComponent::GetHintUsesCaption() const
  {
    return MImpl->GetHintUsesCaption();
  }

  TUnicode TComponent::GetNote(const std::string& Language) const
  {
    return MImpl->GetNote(Language);
  }

  int TComponent::GetVersion(const std::string& Language) const
  {
    return MImpl->GetVersion(Language);
  }

  TUnicode TComponent::GetComment() const
  {
    return MImpl->GetComment();
  }

  int TComponent::GetImage() const
  {
    return MImpl->GetImage();
  }

  bool TComponent::HasImageRect() const
  {
    return MImpl->HasImageRect();
  }

  void TComponent::GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const
  {
    // All four arguments are int references, so a swapped order would still compile; keep left,
    // top, right, bottom.
    MImpl->GetImageRect(Left, Top, Right, Bottom);
  }
}
