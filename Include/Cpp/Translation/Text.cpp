/*
 * Hands calls on a text to its implementation object, which the wrapper owns and deletes. Values,
 * notes and versions are kept there by language, and the wrapper holds no copy of them. The link
 * test and the check of an ID's first character are the only logic here, and the latter needs no
 * object.
 */
#include "Translation/Text.h"

#include "Errors/Hooks.h"
#include "Translation/Impl/TextImpl.h"

namespace Translation
{
  // The wrapper becomes the sole owner of Impl and deletes it, so the caller must not.
  TText::TText(TranslationImpl::TTextImpl* Impl) : MImpl(Impl)
  {
    VORLAIN_INVARIANT(Impl!=NULL, "Invalid parameter value.", "TText::TText");
  }

  TText::~TText()
  {
    VORLAIN_INVARIANT(MImpl!=NULL, "Object already deallocated.", "TText::~TText");
    delete MImpl;
    MImpl = nullptr;
  }

  void TText::SetText(const std::string& Language, const TUnicode& Text)
  {
    MImpl->SetText(Language, Text);
  }

  void TText::SetNote(const std::string& Language, const TUnicode& Note)
  {
    MImpl->SetNote(Language, Note);
  }

  void TText::SetVersion(const std::string& Language, int Version)
  {
    MImpl->SetVersion(Language, Version);
  }

  int TText::GetIDRef() const
  {
    return MImpl->GetIDRef();
  }

  std::string TText::GetID() const
  {
    return MImpl->GetID();
  }

  // An IDRef of 0 is a link too; only a negative number means none.
  bool TText::HasLink() const
  {
    return MImpl->GetLink() >= 0;
  }

  int TText::GetLink() const
  {
    return MImpl->GetLink();
  }

  TUnicode TText::GetLabel() const
  {
    return MImpl->GetLabel();
  }

  bool TText::GetEnabled() const
  {
    return MImpl->GetEnabled();
  }

  bool TText::GetMultiLine() const
  {
    return MImpl->GetMultiLine();
  }

  TUnicode TText::GetText(const std::string& Language) const
  {
    return MImpl->GetText(Language);
  }

  TUnicode TText::GetNote(const std::string& Language) const
  {
    return MImpl->GetNote(Language);
  }

  int TText::GetVersion(const std::string& Language) const
  {
    return MImpl->GetVersion(Language);
  }

  TUnicode TText::GetComment() const
  {
    return MImpl->GetComment();
  }

  int TText::GetImage() const
  {
    return MImpl->GetImage();
  }

  bool TText::HasImageRect() const
  {
    return MImpl->HasImageRect();
  }

  void TText::GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const
  {
    MImpl->GetImageRect(Left, Top, Right, Bottom);
  }

  // Plain range comparisons keep the answer independent of the locale, unlike isalpha, and are
  // well defined for a negative char. 'a' and 'Z' pass, '7' and '_' do not.
  bool TText::IsLegalFirsIDChar(char Ch)
  {
    return (Ch >= 'A' && Ch <= 'Z') || (Ch >= 'a' && Ch <= 'z');
  }
}
