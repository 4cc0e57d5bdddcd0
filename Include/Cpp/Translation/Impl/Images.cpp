/*
 * Loads the project's image catalogue from its element and fetches picture bytes from the project
 * file on demand. Construction validates each Image child and stores its data block number;
 * CheckDataBlocks then compares those numbers with the file's address table. Until that has run,
 * every image claims to have data, so it must come before pictures are requested. GetImageData
 * looks up the block through the owner and reads it into a new buffer.
 */
#include "Translation/Impl/Images.h"

#include <climits>
#include <cstdint>
#include <string>

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "FileUtils/BlockManager.h"
#include "Translation/Impl/AddressTable.h"
#include "Translation/Impl/Records.h"
#include "Translation/Impl/TranslationProjectImpl.h"
#include "Translation/ProjectFileErrors.h"

namespace TranslationImpl
{
  using Translation::InvalidFile;

  namespace
  {
    const char* const CONSTRUCTOR = "TImages::TImages";
  }

  TImages::TImages(TTranslationProjectImpl* Owner) : MOwner(Owner)
  {
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", CONSTRUCTOR);
  }

  TImages::TImages(TTranslationProjectImpl* Owner, std::unique_ptr<XML::TElement> Element) : MOwner(Owner)
  {
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", CONSTRUCTOR);
    VORLAIN_INVARIANT(Element!=NULL, "Invalid parameter.", CONSTRUCTOR);
    MElement = std::move(Element);
    Initialize();
  }

  TImages::~TImages() = default;

  // Children other than Image are ignored. The element is freed at the end, as the map holds all
  // that is needed later.
  void TImages::Initialize()
  {
    VORLAIN_INVARIANT(MElement!=NULL, "Cannot initialize.", "TImages::Initialize");
    for (int i = 0; i < MElement->ElementCount(); ++i)
    {
      const XML::TElement& Child = *MElement->GetElement(i);
      if (Child.GetName() == "Image")
        ReadImage(Child);
    }
    MElement.reset();
  }

  // The entry is inserted only after every check has passed, so a faulty element adds nothing.
  // Image IDs must be unique, but DataIDs are not compared: two images may share one block.
  void TImages::ReadImage(const XML::TElement& Image)
  {
    if (!Image.HasAttribute(XML::TName("ID")))
      InvalidFile("Image element is missing ID attribute.");
    if (!Image.HasAttribute(XML::TName("DataID")))
      InvalidFile("Image element is missing DataID attribute.");
    int ID;
    if (!FromString<int>(AttributeText(Image, "ID"), ID))
      InvalidFile("ID was not a number.");
    if (ID < 1)
      InvalidFile("ID (" + ToString<int>(ID) + ") was out of range.");
    if (MImages.count(ID) > 0)
      InvalidFile("Multiple occurences of ID (" + ToString<int>(ID) + ").");
    int DataID;
    if (!FromString<int>(AttributeText(Image, "DataID"), DataID))
      InvalidFile("DataID was not a number.");
    if (DataID < 1)
      InvalidFile("DataID (" + ToString<int>(DataID) + ") was out of range.");

    // HasData keeps its default of true here, and a missing Label leaves the text empty.
    TImageInfo Info;
    Info.DataID = DataID;
    if (Image.HasAttribute(XML::TName("Label")))
      Info.Label = AttributeText(Image, "Label");
    MImages.insert(std::make_pair(ID, Info));
  }

  // An unknown block is tolerated and costs only its picture, while a block of the wrong sort
  // raises an error and ends the loading.
  void TImages::CheckDataBlocks(const TAddressTable& AddressTable)
  {
    for (std::pair<const int, TImageInfo>& Entry : MImages)
    {
      const int DataID = Entry.second.DataID;
      const std::string Name = "DataID (" + ToString<int>(DataID) + ")";
      // The header is a block of the table too, but no data block, and every save rewrites it.
      if (DataID >= FILE_HEADER_ID)
        InvalidFile(Name + " names no data block.");
      std::int64_t Size = 0;
      // Only the lookup sits in the try block. When it fails there is no block to test, so the
      // continue skips the deletion and size checks.
      try
      {
        Size = AddressTable.GetBlockInfo(DataID).GetSize();
      }
      catch (const FileUtils::EBlockManagerError&)
      {
        Entry.second.HasData = false;
        continue;
      }
      // The next save erases the flagged blocks.
      if (AddressTable.IsDeletedBlock(DataID))
        InvalidFile(Name + " names a block marked as deleted.");
      // GetImageData narrows the size to int, so this limit keeps that cast exact: with a 32-bit
      // int, 2147483647 bytes pass and one more is refused.
      if (Size > INT_MAX)
        InvalidFile(Name + " names a block too large for a picture.");
    }
  }

  bool TImages::Contains(int ImageID) const
  {
    return MImages.count(ImageID) > 0;
  }

  bool TImages::HasImageData(int ImageID) const
  {
    return Find(ImageID, "TImages::HasImageData").HasData;
  }

  // Images 1 and 2 that both name block 12 yield a single 12. HasData is not consulted, so a
  // DataID without a block is in the set too.
  std::set<int> TImages::GetDataIDs() const
  {
    std::set<int> DataIDs;
    for (const std::pair<const int, TImageInfo>& Entry : MImages)
      DataIDs.insert(Entry.second.DataID);
    return DataIDs;
  }

  // Function is the name of the calling method, so that a failure is reported under it. The
  // reference points into the map and holds as long as the entry does.
  const TImages::TImageInfo& TImages::Find(int ImageID, const char* Function) const
  {
    const std::map<int, TImageInfo>::const_iterator it = MImages.find(ImageID);
    VORLAIN_INVARIANT(it!=MImages.end(), "No image exists with ID=" + ToString<int>(ImageID) + ".", Function);
    return it->second;
  }

  Translation::TImageData TImages::GetImageData(int ImageID) const
  {
    const TImageInfo& Info = Find(ImageID, "TImages::GetImageData");
    VORLAIN_INVARIANT(Info.HasData, "The image with ID=" + ToString<int>(ImageID) + " has no data.",
                      "TImages::GetImageData");
    // The position is asked of the owner at every call and not remembered, so the read follows the
    // owner's current block table.
    const FileUtils::TBlockInfo Block = MOwner->GetBlockInfo(Info.DataID);
    std::unique_ptr<FileUtils::TDataBuffer> Buffer(
      new FileUtils::TDataBuffer(MOwner->GetFile(), Block.GetPosition(), int(Block.GetSize())));
    Translation::TImageData Data(Buffer.get());
    // Released only after Data has been constructed from the pointer, so that a throwing
    // constructor does not leak the buffer.
    Buffer.release();
    return Data;
  }
}
