/*
 * Gives access to a text list, its texts and its image list by passing each query to the
 * implementation object that the wrapper owns.
 */
#include "Translation/TextList.h"

#include "Errors/Hooks.h"
#include "Translation/Impl/TextListImpl.h"

namespace Translation
{
  TTextList::TTextList(TranslationImpl::TTextListImpl* Impl) : MImpl(Impl)
  {
    // The methods below use MImpl without testing it, so a null pointer has to be caught here.
    VORLAIN_INVARIANT(Impl!=NULL, "Invalid parameter value.", "TTextList::TTextList");
  }

  TTextList::~TTextList()
  {
    VORLAIN_INVARIANT(MImpl!=NULL, "Object already deallocated.", "TTextList::~TTextList");
    // Ends the life of the implementation together with the wrapper, so a pointer obtained from
    // GetImpl must not be used afterwards.
    delete MImpl;
    MImpl = nullptr;
  }

  int TTextList::GetIDRef() const
  {
    return MImpl->GetIDRef();
  }

  TUnicode TTextList::GetLabel() const
  {
    return MImpl->GetLabel();
  }

  TUnicode TTextList::GetComment() const
  {
    return MImpl->GetComment();
  }

  int TTextList::Count() const
  {
    return MImpl->Count();
  }

  TConstTextPointer TTextList::Get(int Index) const
  {
    return MImpl->Get(Index);
  }

  TImageListPointer TTextList::GetImageList() const
  {
    return MImpl->GetImageList();
  }
}
