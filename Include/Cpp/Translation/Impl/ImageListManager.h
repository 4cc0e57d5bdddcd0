#ifndef VORLAIN_TRANSLATION_IMPL_IMAGELISTMANAGER_H
#define VORLAIN_TRANSLATION_IMPL_IMAGELISTMANAGER_H

namespace TranslationImpl
{
  class TItemContext;

  // Owner interface of an image list: a form or a text list. An owner is never deleted
  // through it.
  class TImageListManager
  {
  public:
    // Image lists have no setters, so nothing sends this notice; an owner answers it with
    // its own change notice.
    virtual void ImageListChanged() = 0;
    // The project's context: the registries, fresh IDRefs and the image catalogue.
    virtual TItemContext* GetItemContext() = 0;
    virtual const TItemContext* GetItemContext() const = 0;

  protected:
    ~TImageListManager() = default;
  };
}

#endif
