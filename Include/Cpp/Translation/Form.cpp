/*
 * Passes each call on a form to the TFormImpl that the form owns, so that users of the header need
 * only a forward declaration of that class. Nothing is cached or checked on the way: index ranges,
 * missing languages and the marking for the next save are matters of the implementation, and what
 * it raises reaches the caller unchanged. Only the constructor and the destructor deal with the
 * lifetime of the pointer.
 */
#include "Translation/Form.h"

#include "Errors/Hooks.h"
#include "Translation/Impl/FormImpl.h"

namespace Translation
{
  // Takes ownership of Impl. The accessors use the pointer without testing it, so a null one has
  // to be stopped here.
  TForm::TForm(TranslationImpl::TFormImpl* Impl) : MImpl(Impl)
  {
    VORLAIN_INVARIANT(Impl!=NULL, "Invalid parameter value.", "TForm::TForm");
  }

  TForm::~TForm()
  {
    VORLAIN_INVARIANT(MImpl!=NULL, "Object already deallocated.", "TForm::~TForm");
    // The delete needs the complete TFormImpl from FormImpl.h; with the forward declaration alone
    // its destructor might not run.
    delete MImpl;
    MImpl = nullptr;
  }

  int TForm::GetIDRef() const
  {
    return MImpl->GetIDRef();
  }

  std::string TForm::GetID() const
  {
    return MImpl->GetID();
  }

  TUnicode TForm::GetLabel() const
  {
    return MImpl->GetLabel();
  }

  TUnicode TForm::GetComment() const
  {
    return MImpl->GetComment();
  }

  int TForm::GetImage() const
  {
    return MImpl->GetImage();
  }

  bool TForm::HasImageRect() const
  {
    return MImpl->HasImageRect();
  }

  void TForm::GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const
  {
    MImpl->GetImageRect(Left, Top, Right, Bottom);
  }

  TUnicode TForm::GetCaption(const std::string& Language) const
  {
    return MImpl->GetCaption(Language);
  }

  TUnicode TForm::GetNote(const std::string& Language) const
  {
    return MImpl->GetNote(Language);
  }

  int TForm::GetVersion(const std::string& Language) const
  {
    return MImpl->GetVersion(Language);
  }

  void TForm::SetCaption(const std::string& Language, const TUnicode& Caption)
  {
    MImpl->SetCaption(Language, Caption);
  }

  void TForm::SetNote(const std::string& Language, const TUnicode& Note)
  {
    MImpl->SetNote(Language, Note);
  }

  void TForm::SetVersion(const std::string& Language, int Version)
  {
    MImpl->SetVersion(Language, Version);
  }

  TImageListPointer TForm::GetImageList()
  {
    return MImpl->GetImageList();
  }

  TConstImageListPointer TForm::GetImageList() const
  {
    return MImpl->GetImageList();
  }

  int TForm::ComponentCount() const
  {
    return MImpl->ComponentCount();
  }

  TConstComponentPointer TForm::GetComponent(int Index) const
  {
    return MImpl->GetComponent(Index);
  }

  int TForm::TextListCount() const
  {
    return MImpl->TextListCount();
  }

  TConstTextListPointer TForm::GetTextList(int Index) const
  {
    return MImpl->GetTextList(Index);
  }

  int TForm::MessageListCount() const
  {
    return MImpl->MessageListCount();
  }

  TConstMessageListPointer TForm::GetMessageList(int Index) const
  {
    return MImpl->GetMessageList(Index);
  }
}
