/*
 * Hands each query on a screenshot list to the TImageListImpl that the list owns, without checking
 * the index itself; callers must ask HasImageData before GetImageData, which needs an image with
 * picture bytes.
 */
#include "Translation/ImageList.h"

#include "Errors/Hooks.h"
#include "Translation/Impl/ImageListImpl.h"

namespace Translation
{
  TImageList::TImageList(TranslationImpl::TImageListImpl* Impl) : MImpl(Impl)
  {
    VORLAIN_INVARIANT(Impl!=NULL, "Invalid parameter value.", "TImageList::TImageList");
  }

  TImageList::~TImageList()
  {
    VORLAIN_INVARIANT(MImpl!=NULL, "Object already deallocated.", "TImageList::~TImageList");
    // ImageListImpl.h completes the type here, so the delete runs its destructor.
    delete MImpl;
    MImpl = nullptr;
  }

  int TImageList::GetIDRef() const
  {
    return MImpl->GetIDRef();
  }

  int TImageList::Count() const
  {
    return MImpl->Count();
  }

  int TImageList::IndexOf(int ID) const
  {
    return MImpl->IndexOf(ID);
  }

  bool TImageList::HasImageData(int Index) const
  {
    return MImpl->HasImageData(Index);
  }

  TImageData TImageList::GetImageData(int Index) const
  {
    return MImpl->GetImageData(Index);
  }
}
