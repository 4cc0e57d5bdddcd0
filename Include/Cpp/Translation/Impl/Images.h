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
      // False when DataID names no block of the file: a damaged file's dangling reference.
      bool HasData = true;
    };

    // An empty catalogue.
    explicit TImages(TTranslationProjectImpl* Owner);
    // Takes Element, the root of the Images record, over and reads the catalogue from it; a
    // faulty Image element raises Translation::EInvalidFile.
    TImages(TTranslationProjectImpl* Owner, std::unique_ptr<XML::TElement> Element);
    ~TImages() override;

    // Called while the project is loaded, so that fetching a picture later never meets a
    // missing block or one that a save changes. An image whose DataID names no block of
    // AddressTable is kept without data: only its picture is lost. It stays so, since a save
    // makes no new block while every record of the open project has its own, and the Images
    // record is never rewritten. Raises Translation::EInvalidFile for a DataID that names
    // the header, a block flagged as deleted (the next save erases it) or one too large for a
    // picture buffer.
    void CheckDataBlocks(const TAddressTable& AddressTable);

    bool Contains(int ImageID) const;
    // Whether the picture of ImageID, which must be in the catalogue, has a data block.
    bool HasImageData(int ImageID) const;
    // The blocks that the pictures are read from, each once.
    std::set<int> GetDataIDs() const;
    // A new buffer with the picture bytes of ImageID, read from the owner's file; the image
    // must have data.
    Translation::TImageData GetImageData(int ImageID) const;

  private:
    void Initialize();
    void ReadImage(const XML::TElement& Image);
    const TImageInfo& Find(int ImageID, const char* Function) const;

    TTranslationProjectImpl* MOwner;
    std::unique_ptr<XML::TElement> MElement;
    std::map<int, TImageInfo> MImages;
  };
}

#endif
