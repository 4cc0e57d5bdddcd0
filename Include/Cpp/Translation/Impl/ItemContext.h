#ifndef VORLAIN_TRANSLATION_IMPL_ITEMCONTEXT_H
#define VORLAIN_TRANSLATION_IMPL_ITEMCONTEXT_H

#include "Translation/ImageData.h"
#include "Translation/Impl/Registries.h"
#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  class TImages;

  // The project as its items see it: the registries in which they enter their IDs and IDRefs,
  // whether their elements must bring their IDRefs, where fresh IDRefs come from, and the image
  // catalogue that their Image attributes name. The project owns one for its items; a test
  // builds one over registries of its own and needs no file.
  class TItemContext : public TCopyProtected
  {
  public:
    // The registries outlive the context. Until SetImages, the catalogue is empty.
    explicit TItemContext(TProjectRegistries& Registries);

    TProjectRegistries& GetRegistries();
    const TProjectRegistries& GetRegistries() const;

    bool IsIDRefRequired() const;
    // Registered by an item, or handed out as a fresh IDRef.
    bool IsIDRefUsed(int IDRef) const;
    // A number that no item has and that no item of the file being read brings itself (see
    // SkipExplicitIDRefs); it stays reserved until an item registers it, and numbers only grow.
    int NewIDRef();
    // Collects the IDRef attributes of the item elements of Record (the root of a form, text
    // list or message list record, as read), so that NewIDRef passes them over. A file of the
    // older formats may leave some IDRefs out: when every record of it is announced before its
    // first item is read, a fresh IDRef never takes a number that an item read later brings.
    void SkipExplicitIDRefs(const XML::TElement& Record);

    // The project's catalogue; the project keeps it.
    void SetImages(const TImages* Images);
    bool ContainsImage(int ImageID) const;
    // Whether an image of the catalogue has picture bytes (a damaged file's may have none).
    bool HasImageData(int ImageID) const;
    // The picture bytes of an image of the catalogue that has them, read from the project's file.
    Translation::TImageData GetImageData(int ImageID) const;

  private:
    TProjectRegistries& MRegistries;
    const TImages* MImages;
  };
}

#endif
