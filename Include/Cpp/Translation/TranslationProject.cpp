/*
 * Puts a thin public layer over the object that does the work on a project file. Construction
 * creates that object, calls hand their arguments to it and return its answer, and destruction
 * deletes it. What the layer adds is constness: a const project wraps the item handles it gives
 * out into read-only ones. Indexes and IDs are not checked here, so their rules are those of the
 * implementation.
 */
#include "Translation/TranslationProject.h"

#include "Errors/Hooks.h"
#include "Translation/Impl/TranslationProjectImpl.h"

namespace Translation
{
  // The implementation receives this while MImpl is still unset, so during its own construction it
  // must not call back through the handle. If it throws, the new expression frees its memory and
  // the destructor does not run.
  TTranslationProject::TTranslationProject(const FileUtils::TFileName& FileName)
    : MImpl(new TranslationImpl::TTranslationProjectImpl(this, FileName))
  {
  }

  TTranslationProject::~TTranslationProject()
  {
    VORLAIN_INVARIANT(MImpl!=NULL, "Object already deallocated.", "TTranslationProject::~TTranslationProject");
    // Deleting needs the complete type, which the header only declares, so the destructor has to
    // be defined here, where the implementation's header is included.
    delete MImpl;
    MImpl = nullptr;
  }

  void TTranslationProject::Close()
  {
    // The implementation stays allocated after this. Deleting it is left to the destructor, so
    // MImpl is still set once Close returns.
    MImpl->Close();
  }

  std::string TTranslationProject::GetIdentifier() const
  {
    return MImpl->GetIdentifier();
  }

  TUnicode TTranslationProject::GetLabel() const
  {
    return MImpl->GetLabel();
  }

  TUnicode TTranslationProject::GetComment() const
  {
    return MImpl->GetComment();
  }

  std::uint32_t TTranslationProject::GetVersion() const
  {
    return MImpl->GetVersion();
  }

  std::uint32_t TTranslationProject::GetBackVersion() const
  {
    return MImpl->GetBackVersion();
  }

  TUnicode TTranslationProject::GetTestFile() const
  {
    return MImpl->GetTestFile();
  }

  std::string TTranslationProject::GetDefaultLanguage() const
  {
    return MImpl->GetDefaultLanguage();
  }

  std::string TTranslationProject::GetTranslationLanguage() const
  {
    return MImpl->GetTranslationLanguage();
  }

  int TTranslationProject::LanguageCount() const
  {
    return MImpl->LanguageCount();
  }

  std::string TTranslationProject::GetLanguage(int Index) const
  {
    return MImpl->GetLanguage(Index);
  }

  bool TTranslationProject::IsLanguageSelected(int Index) const
  {
    return MImpl->IsLanguageSelected(Index);
  }

  int TTranslationProject::FormCount() const
  {
    return MImpl->FormCount();
  }

  TFormPointer TTranslationProject::GetForm(int Index)
  {
    return MImpl->GetForm(Index);
  }

  TConstFormPointer TTranslationProject::GetForm(int Index) const
  {
    // In a const method MImpl is a constant pointer to an implementation that is itself not const,
    // so the compiler does not carry constness over to the item. The explicit wrapping does, and
    // the other const getters for items follow the same pattern.
    return TConstFormPointer(MImpl->GetForm(Index));
  }

  int TTranslationProject::TextListCount() const
  {
    return MImpl->TextListCount();
  }

  TTextListPointer TTranslationProject::GetTextList(int Index)
  {
    return MImpl->GetTextList(Index);
  }

  TConstTextListPointer TTranslationProject::GetTextList(int Index) const
  {
    return TConstTextListPointer(MImpl->GetTextList(Index));
  }

  int TTranslationProject::MessageListCount() const
  {
    return MImpl->MessageListCount();
  }

  TMessageListPointer TTranslationProject::GetMessageList(int Index)
  {
    return MImpl->GetMessageList(Index);
  }

  TConstMessageListPointer TTranslationProject::GetMessageList(int Index) const
  {
    return TConstMessageListPointer(MImpl->GetMessageList(Index));
  }

  TFormPointer TTranslationProject::GetFormFromIDRef(int IDRef)
  {
    // Looks the form up by its ID, not by its position as GetForm does, so the two kinds of number
    // must not be mixed although both are plain ints.
    return MImpl->GetFormFromIDRef(IDRef);
  }

  TConstFormPointer TTranslationProject::GetFormFromIDRef(int IDRef) const
  {
    return TConstFormPointer(MImpl->GetFormFromIDRef(IDRef));
  }

  TTextListPointer TTranslationProject::GetTextListFromIDRef(int IDRef)
  {
    return MImpl->GetTextListFromIDRef(IDRef);
  }

  TConstTextListPointer TTranslationProject::GetTextListFromIDRef(int IDRef) const
  {
    return TConstTextListPointer(MImpl->GetTextListFromIDRef(IDRef));
  }

  TMessageListPointer TTranslationProject::GetMessageListFromIDRef(int IDRef)
  {
    return MImpl->GetMessageListFromIDRef(IDRef);
  }

  TConstMessageListPointer TTranslationProject::GetMessageListFromIDRef(int IDRef) const
  {
    return TConstMessageListPointer(MImpl->GetMessageListFromIDRef(IDRef));
  }

  TComponentPointer TTranslationProject::GetComponentFromIDRef(int IDRef)
  {
    return MImpl->GetComponentFromIDRef(IDRef);
  }

  TConstComponentPointer TTranslationProject::GetComponentFromIDRef(int IDRef) const
  {
    return TConstComponentPointer(MImpl->GetComponentFromIDRef(IDRef));
  }

  TTextPointer TTranslationProject::GetTextFromIDRef(int IDRef)
  {
    return MImpl->GetTextFromIDRef(IDRef);
  }

  TConstTextPointer TTranslationProject::GetTextFromIDRef(int IDRef) const
  {
    return TConstTextPointer(MImpl->GetTextFromIDRef(IDRef));
  }

  TMessagePointer TTranslationProject::GetMessageFromIDRef(int IDRef)
  {
    return MImpl->GetMessageFromIDRef(IDRef);
  }

  TConstMessagePointer TTranslationProject::GetMessageFromIDRef(int IDRef) const
  {
    return TConstMessagePointer(MImpl->GetMessageFromIDRef(IDRef));
  }

  void TTranslationProject::SetFileName(const FileUtils::TFileName& FileName)
  {
    MImpl->SetFileName(FileName);
  }

  FileUtils::TFileName TTranslationProject::GetFileName() const
  {
    return MImpl->GetFileName();
  }

  FileUtils::TFileName TTranslationProject::GetOpenFileName() const
  {
    return MImpl->GetOpenFileName();
  }

  Platform::TFileIdentity TTranslationProject::GetOpenFileIdentity() const
  {
    return MImpl->GetOpenFileIdentity();
  }

  bool TTranslationProject::IsModified() const
  {
    return MImpl->IsModified();
  }

  void TTranslationProject::ClearModified()
  {
    MImpl->ClearModified();
  }

  bool TTranslationProject::Copy(const FileUtils::TFileName& FileName,
                                 const std::function<void(FileUtils::TFile& Copy)>& Finish)
  {
    // When the caller leaves Finish out, the default nullptr arrives as an empty std::function.
    // Calling that untested would throw std::bad_function_call, so it has to be tested before use.
    return MImpl->Copy(FileName, Finish);
  }

  bool TTranslationProject::Copy(ACopyTarget& Target)
  {
    return MImpl->Copy(Target);
  }

  // The default last step leaves the file as it is, so a target that keeps this version adds
  // nothing to the copy. It belongs to ACopyTarget and merely has its definition here.
  void ACopyTarget::Finish(FileUtils::TFile&)
  {
  }

  bool TTranslationProject::IsDamaged() const
  {
    return MImpl->IsDamaged();
  }

  std::string TTranslationProject::GetDamage() const
  {
    return MImpl->GetDamage();
  }

  std::string TTranslationProject::TakeWriteFault()
  {
    // Taking the reason uses it up, which is why this method is not const while GetDamage is. A
    // caller that drops the result cannot ask for it again.
    return MImpl->TakeWriteFault();
  }
}
