#ifndef VORLAIN_TRANSLATION_IMPL_IMAGES_H
#define VORLAIN_TRANSLATION_IMPL_IMAGES_H

#include <map>
#include <memory>
#include <set>

#include "StringUtils/Unicode.h"
#include "Translation/ImageData.h"
#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  class TAddressTable;
  class TTranslationProjectImpl;

  // The screenshot catalogue of one open project, read once from the Images record: image ID
  // to the data block that holds the picture bytes. Nothing changes it afterwards; the bytes
  // stay in the file and are read anew for every request.
  class TImages : public TCopyProtected
  {
  public:
    struct TImageInfo
    {
      int DataID;
      TUnicode Label;
    };

    // An empty catalogue.
    explicit TImages(TTranslationProjectImpl* Owner);
    // Takes Element, the root of the Images record, over and reads the catalogue from it; a
    // faulty Image element raises Translation::EInvalidFile.
    TImages(TTranslationProjectImpl* Owner, std::unique_ptr<XML::TElement> Element);
    ~TImages() override;

    // Raises Translation::EInvalidFile unless every DataID names a live data block of
    // AddressTable that a picture buffer can hold. Called while the project is loaded, so that
    // fetching a picture later never meets a missing block or one that the next save erases.
    void CheckDataBlocks(const TAddressTable& AddressTable) const;

    bool Contains(int ImageID) const;
    // The blocks that the pictures are read from, each once.
    std::set<int> GetDataIDs() const;
    // A new buffer with the picture bytes of ImageID, read from the owner's file.
    Translation::TImageData GetImageData(int ImageID) const;

  private:
    void Initialize();
    void ReadImage(const XML::TElement& Image);

    TTranslationProjectImpl* MOwner;
    std::unique_ptr<XML::TElement> MElement;
    std::map<int, TImageInfo> MImages;
  };
}

#endif
