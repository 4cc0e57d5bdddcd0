#ifndef VORLAIN_TRANSLATION_IMPL_IMAGELISTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_IMAGELISTIMPL_H

#include <map>
#include <memory>
#include <vector>

#include "Translation/ImageData.h"
#include "Translation/Impl/ImageListManager.h"
#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  class TImages;

  // The implementation of an image list: its IDRef and the image IDs of its Image children, in
  // document order and without repeats. The IDs are not tied to the catalogue; an ID that names
  // no image stays and is written back. The list has no setters: once read it never changes and
  // keeps the element it built first. Its owner registers and unregisters it.
  class TImageListImpl : public TCopyProtected
  {
  public:
    // An empty list with a fresh IDRef, for an owner whose element has no ImageList.
    explicit TImageListImpl(TImageListManager* Owner);
    // Takes Element over and reads it; faults raise Translation::EInvalidFile.
    TImageListImpl(TImageListManager* Owner, std::unique_ptr<XML::TElement> Element);
    ~TImageListImpl() override;

    int GetIDRef() const;
    int Count() const;
    // The position of ID in the list, or -1 when the list does not hold it.
    int IndexOf(int ID) const;
    // Whether the image at Index has picture bytes in the project's catalogue.
    bool HasImageData(int Index) const;
    // The picture bytes of the image at Index, from the project's catalogue; it must have them.
    Translation::TImageData GetImageData(int Index) const;
    // Built on the first call and the same from then on; the list keeps it.
    XML::TElement* GetElement();

  private:
    void Initialize();
    void BuildElement();

    TImageListManager* MOwner;
    int MIDRef;
    std::unique_ptr<XML::TElement> MElement;
    std::vector<int> MIDs;
    // Image ID to position: the repeat test and IndexOf without a scan of the list.
    std::map<int, int> MPositions;
  };

  // The image list of a form's or text list's element (Kind names the owner's element in the
  // message): its first ImageList child, detached and read, or, when there is none and the
  // format lets it be missing, an empty list with a fresh IDRef.
  std::unique_ptr<TImageListImpl> ReadOwnedImageList(XML::TElement& Element, const char* Kind,
                                                     TImageListManager* Owner);
}

#endif
