#ifndef VORLAIN_TRANSLATION_IMAGELIST_H
#define VORLAIN_TRANSLATION_IMAGELIST_H

#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TImageListImpl;
}

namespace Translation
{
  // Public handle of the image list of a form or text list over its implementation, which it owns.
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

  private:
    TranslationImpl::TImageListImpl* MImpl;
  };
}

#endif
