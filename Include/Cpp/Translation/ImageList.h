#ifndef VORLAIN_TRANSLATION_IMAGELIST_H
#define VORLAIN_TRANSLATION_IMAGELIST_H

#include "Translation/ImageData.h"
#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TImageListImpl;
}

namespace Translation
{
  // The screenshots of one form or text list, in a fixed order: the public handle over its
  // implementation, which it owns. The screenshot display finds an item's image by its
  // position here.
  class TImageList : public TCopyProtected
  {
  public:
    explicit TImageList(TranslationImpl::TImageListImpl* Impl);
    ~TImageList() override;

    TranslationImpl::TImageListImpl* GetImpl() const
    {
      return MImpl;
    }

    int GetIDRef() const;
    int Count() const;
    // The position of the image ID in the list; -1 when the list does not hold it, which the
    // display shows as no screenshot.
    int IndexOf(int ID) const;
    // Whether the image at Index (0 to Count() - 1) has picture bytes: a damaged file may name
    // an image that its catalogue does not hold, or a data block that it does not hold, which
    // the display shows as no screenshot.
    bool HasImageData(int Index) const;
    // The picture bytes of the image at Index, which must have them.
    TImageData GetImageData(int Index) const;

  private:
    TranslationImpl::TImageListImpl* MImpl;
  };
}

#endif
