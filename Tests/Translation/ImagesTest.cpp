/*
 * Tests the image catalogue of a project, which leads from an image ID to the data block that
 * holds the picture. SetUp writes a project file and opens it; the tests then read catalogues from
 * XML text against that project and compare the pictures they get with the blocks that were
 * written. Faults of the file are expected as EInvalidFile and wrong calls as invariant failures,
 * and the count of hook calls is watched to keep the two apart. The last two tests write files of
 * their own, one with dangling references that is saved and reopened, one with a block too large
 * for a picture.
 */
#include <climits>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils/BlockManager.h"
#include "FileUtils/DataBuffer.h"
#include "FileUtils/File.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "ProjectOwner.h"
#include "Translation/ImageData.h"
#include "Translation/Impl/AddressTable.h"
#include "Translation/Impl/Images.h"
#include "Translation/Impl/TranslationProjectImpl.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/ProjectFileHeader.h"
#include "Translation/Form.h"
#include "Translation/ImageList.h"
#include "Translation/TranslationProject.h"
#include "Xml/XMLParser.h"

using Testing::PatternBytes;
using Testing::TProjectFileBuilder;
using Testing::TProjectFileImage;
using TranslationImpl::TAddressTable;
using TranslationImpl::TImages;
using TranslationImpl::TTranslationProjectImpl;

namespace
{
  std::string BytesOf(const Translation::TImageData& Data)
  {
    // The string gets its full size first because Read fills memory that is already there.
    std::string Bytes(std::size_t(Data->GetSize()), '\0');
    Data->Read(&Bytes[0], 0, Data->GetSize());
    return Bytes;
  }

  // A project whose file holds three pictures, a block flagged as deleted and a loose Images
  // record; the header names no Images record, so opening never reads the catalogue and each
  // test builds its own.
  class ImagesTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      TProjectFileBuilder Builder;
      // The three pictures differ in length and pattern, so a catalogue that mixed up its blocks
      // would show it in the size or in the bytes.
      LargePicture = Builder.AddPicture(PatternBytes(5000, 1));
      SmallPicture = Builder.AddPicture(PatternBytes(1, 2));
      OtherPicture = Builder.AddPicture(PatternBytes(300, 3));
      DeletedBlock = Builder.AddDeletedBlock("gone");
      ImagesRecord = Builder.AddRecord("<Images><Image ID=\"4\" DataID=\"" + std::to_string(SmallPicture) +
                                       "\" Label=\"Main window\"/></Images>");
      // Block() answers from this image in memory, not from the disk, so it still gives the
      // original bytes after a test has overwritten a block in the file.
      File = Builder.Write(Path);
      Project.reset(new TTranslationProjectImpl(Owner.Get(), Path));
    }

    static std::unique_ptr<XML::TElement> Parse(const std::string& Text)
    {
      // Text that is not XML fails the test and gives null, which the TImages constructor in turn
      // treats as a broken precondition.
      XML::TParser Parser;
      const std::unique_ptr<XML::TDocument> Document = Parser.ParseString(Text);
      EXPECT_TRUE(Document) << Text;
      return Document ? Document->ReleaseRootElement() : nullptr;
    }

    std::unique_ptr<TImages> Read(const std::string& Text)
    {
      return std::unique_ptr<TImages>(new TImages(Project.get(), Parse(Text)));
    }

    // The message of the EInvalidFile that reading Text raises; any other outcome fails.
    std::string Refusal(const std::string& Text)
    {
      // The count must not move: a fault of the file has to arrive as the exception alone, without
      // a precondition being reported on the way.
      const int HookCalls = Testing::HookCallCount();
      std::string Message = "accepted";
      try
      {
        Read(Text);
      }
      catch (const Translation::EInvalidFile& Error)
      {
        Message = Error.what();
      }
      EXPECT_EQ(HookCalls, Testing::HookCallCount()) << Text;
      return Message;
    }

    std::string Block(int ID) const
    {
      return File.GetBlock(ID);
    }

    // Members are destroyed in reverse order, so the project goes before its owner and before the
    // folder that holds its file.
    Testing::TScratchFolder Folder;
    const std::string Path = Folder.PathOf("project.vtrf");
    Testing::TProjectOwner Owner;
    int LargePicture = 0;
    int SmallPicture = 0;
    int OtherPicture = 0;
    int DeletedBlock = 0;
    int ImagesRecord = 0;
    // Only a placeholder until SetUp assigns the image of the written file.
    TProjectFileImage File{"", 0, 0, {}};
    std::unique_ptr<TTranslationProjectImpl> Project;
  };
}

TEST_F(ImagesTest, CatalogueWithoutImageElementsHoldsNothing)
{
  // The first catalogue is built without any element. The others hold elements that look like
  // images but do not count: the name is compared with its case, and an Image inside a Group is
  // not searched for.
  std::vector<std::unique_ptr<TImages>> Catalogues;
  Catalogues.emplace_back(new TImages(Project.get()));
  for (const char* Text : {"<Images/>", "<Images>text only</Images>",
                           "<Images><image ID=\"1\" DataID=\"1\"/><Images ID=\"2\" DataID=\"1\"/>"
                           "<Img ID=\"3\" DataID=\"1\"/><IMAGE ID=\"4\" DataID=\"1\"/></Images>",
                           "<Images><Group><Image ID=\"5\" DataID=\"1\"/></Group></Images>"})
    Catalogues.push_back(Read(Text));
  // IDs 1 to 5 are the ones the skipped elements carry. The extreme values show that Contains
  // takes any int and simply answers false.
  for (const std::unique_ptr<TImages>& Catalogue : Catalogues)
    for (const int ID : {INT_MIN, -1, 0, 1, 2, 3, 4, 5, INT_MAX})
      EXPECT_FALSE(Catalogue->Contains(ID)) << ID;
}

TEST_F(ImagesTest, EveryImageIsFoundWithItsOwnPictureWhateverItsOrder)
{
  // The IDs stand in the file as 7, 2, 5, 9, so a lookup that relied on ascending order would miss
  // some. 7 and 9 name the same block.
  const std::string Large = std::to_string(LargePicture);
  const std::string Small = std::to_string(SmallPicture);
  const std::string Other = std::to_string(OtherPicture);
  // The root's name plays no part; other children and attributes are skipped, Label is
  // optional, and two images may share a picture.
  const std::unique_ptr<TImages> Images =
    Read("<Pictures Count=\"9\"><Image ID=\"7\" DataID=\"" + Large + "\" Label=\"Fenster &amp; Knopf\"/>"
         "<Note ID=\"3\"/><Image DataID=\"" + Small + "\" Width=\"640\" ID=\"2\"/>"
         "<Image ID=\"5\" DataID=\"" + Other + "\" Label=\"\"/><Image ID=\"9\" DataID=\"" + Large + "\"/></Pictures>");

  for (const int ID : {2, 5, 7, 9})
    EXPECT_TRUE(Images->Contains(ID)) << ID;
  // 3 is the ID of the skipped Note; the others lie between and around the IDs that are held.
  for (const int ID : {0, 1, 3, 4, 6, 8, 10})
    EXPECT_FALSE(Images->Contains(ID)) << ID;

  const struct
  {
    int ImageID;
    int DataID;
  } Cases[] = {{7, LargePicture}, {2, SmallPicture}, {5, OtherPicture}, {9, LargePicture}};
  for (const auto& Case : Cases)
  {
    const Translation::TImageData Data = Images->GetImageData(Case.ImageID);
    EXPECT_EQ(int(Block(Case.DataID).size()), Data->GetSize()) << Case.ImageID;
    EXPECT_EQ(Block(Case.DataID), BytesOf(Data)) << Case.ImageID;
  }
}

TEST_F(ImagesTest, CatalogueIsReadFromTheImagesRecordOfTheFile)
{
  // Here the element comes from the project's file instead of a test string, and ID 4 must lead to
  // the one-byte picture that SetUp named in that record.
  const TImages Images(Project.get(), Project->ReadRecord(ImagesRecord));
  EXPECT_TRUE(Images.Contains(4));
  EXPECT_EQ(Block(SmallPicture), BytesOf(Images.GetImageData(4)));
}

TEST_F(ImagesTest, FaultyImageElementsAreRefusedWithTheFirstFaultInCheckOrder)
{
  // The expected order for one image is: ID present, DataID present, ID a number, ID in range, ID
  // not yet used, DataID a number, DataID in range. So ID "x" without a DataID reports the missing
  // DataID, and a second 7 with DataID "x" reports the duplicate. 2147483648 is one above the
  // largest int, and 4294967297 would become 1 if it were cut to 32 bits, so both must fail as
  // numbers. Whether a DataID names a block is left to CheckDataBlocks.
  const struct
  {
    const char* Images;
    const char* Message;
  } Cases[] = {
    {"<Image DataID=\"1\"/>", "Image element is missing ID attribute."},
    {"<Image/>", "Image element is missing ID attribute."},
    {"<Image Id=\"1\" DataID=\"1\"/>", "Image element is missing ID attribute."},
    {"<Image ID=\"1\"/>", "Image element is missing DataID attribute."},
    {"<Image ID=\"x\"/>", "Image element is missing DataID attribute."},
    {"<Image ID=\"12a\" DataID=\"1\"/>", "ID was not a number."},
    {"<Image ID=\"\" DataID=\"1\"/>", "ID was not a number."},
    {"<Image ID=\"1.5\" DataID=\"1\"/>", "ID was not a number."},
    {"<Image ID=\"2147483648\" DataID=\"1\"/>", "ID was not a number."},
    {"<Image ID=\"12a\" DataID=\"x\"/>", "ID was not a number."},
    {"<Image ID=\"0\" DataID=\"1\"/>", "ID (0) was out of range."},
    {"<Image ID=\"-3\" DataID=\"1\"/>", "ID (-3) was out of range."},
    {"<Image ID=\"0\" DataID=\"x\"/>", "ID (0) was out of range."},
    {"<Image ID=\"7\" DataID=\"1\"/><Image ID=\"7\" DataID=\"2\"/>", "Multiple occurences of ID (7)."},
    {"<Image ID=\"7\" DataID=\"1\"/><Image ID=\"7\" DataID=\"x\"/>", "Multiple occurences of ID (7)."},
    {"<Image ID=\"1\" DataID=\"12a\"/>", "DataID was not a number."},
    {"<Image ID=\"1\" DataID=\"\"/>", "DataID was not a number."},
    {"<Image ID=\"1\" DataID=\"4294967297\"/>", "DataID was not a number."},
    {"<Image ID=\"1\" DataID=\"0\"/>", "DataID (0) was out of range."},
    {"<Image ID=\"1\" DataID=\"-3\"/>", "DataID (-3) was out of range."},
    // A fault after sound images refuses the whole record.
    {"<Image ID=\"1\" DataID=\"1\"/><Image ID=\"2\" DataID=\"2\"/><Image ID=\"3\"/>",
     "Image element is missing DataID attribute."},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Case.Message, Refusal(std::string("<Images>") + Case.Images + "</Images>")) << Case.Images;
}

TEST_F(ImagesTest, EachRequestReadsTheFileIntoItsOwnBuffer)
{
  const std::unique_ptr<TImages> Images =
    Read("<Images><Image ID=\"3\" DataID=\"" + std::to_string(OtherPicture) + "\"/></Images>");
  const Translation::TImageData First = Images->GetImageData(3);
  const Translation::TImageData Second = Images->GetImageData(3);
  // Compares the addresses of the buffers behind the handles, since equal bytes alone would not
  // show that there are two.
  EXPECT_NE(&*First, &*Second);
  EXPECT_EQ(BytesOf(First), BytesOf(Second));

  // A copy of the handle shares the bytes; another request does not.
  const Translation::TImageData Copy = First;
  EXPECT_EQ(&*First, &*Copy);
  // Flipping all bits of the first byte is sure to change it, whatever the picture holds. The copy
  // must show the change and the second request must not.
  First->Write_uint8(0, std::uint8_t(First->Read_uint8(0) ^ 0xFF));
  EXPECT_EQ(BytesOf(First), BytesOf(Copy));
  EXPECT_EQ(Block(OtherPicture), BytesOf(Second));

  // Nothing is cached: new bytes in the block are what the next request gets.
  const std::string NewBytes = PatternBytes(300, 99);
  // The new bytes have the same length, 300, as the old ones, so the block's size in the address
  // table still fits.
  ASSERT_TRUE(Project->GetFile()->Write(File.GetEntry(OtherPicture).Position, NewBytes));
  EXPECT_EQ(NewBytes, BytesOf(Images->GetImageData(3)));
  EXPECT_EQ(Block(OtherPicture), BytesOf(Second));
}

TEST_F(ImagesTest, UnknownImageIDIsABrokenPrecondition)
{
  const std::unique_ptr<TImages> Images =
    Read("<Images><Image ID=\"3\" DataID=\"" + std::to_string(OtherPicture) + "\"/></Images>");
  // The lookup itself refuses an ID that is not held, so a caller has to ask Contains first. A
  // negative ID has no check of its own and fails in the same way, and so does any ID on an empty
  // catalogue.
  EXPECT_INVARIANT(Images->GetImageData(4), "it!=MImages.end()", "No image exists with ID=4.", "TImages::GetImageData");
  EXPECT_INVARIANT(Images->GetImageData(-1), "it!=MImages.end()", "No image exists with ID=-1.",
                   "TImages::GetImageData");
  EXPECT_INVARIANT(TImages(Project.get()).GetImageData(3), "it!=MImages.end()", "No image exists with ID=3.",
                   "TImages::GetImageData");
}

TEST_F(ImagesTest, MissingOwnerOrElementIsABrokenPrecondition)
{
  // Each of these calls breaks just one precondition, so the reported condition tells which check
  // fired.
  EXPECT_INVARIANT(TImages(nullptr), "Owner!=NULL", "Invalid parameter.", "TImages::TImages");
  // The element handed over is freed although the catalogue never comes to be.
  EXPECT_INVARIANT(TImages(nullptr, Parse("<Images/>")), "Owner!=NULL", "Invalid parameter.", "TImages::TImages");
  EXPECT_INVARIANT(TImages(Project.get(), nullptr), "Element!=NULL", "Invalid parameter.", "TImages::TImages");
}

TEST_F(ImagesTest, ADataIDWithoutBlockLosesOnlyItsPicture)
{
  // The table is read from the file that SetUp wrote, so its entries match the block IDs used in
  // the cases.
  const TAddressTable Table(Project->GetFile(), File.GetTablePosition(), Translation::FILE_HEADER_SIZE);
  // Two images with sound blocks, put in front of some cases to show that a fault in a later image
  // leaves them their pictures.
  const std::string Live = "<Image ID=\"1\" DataID=\"" + std::to_string(LargePicture) + "\"/><Image ID=\"2\" DataID=\"" +
                           std::to_string(SmallPicture) + "\"/>";
  const std::string Deleted = std::to_string(DeletedBlock);
  // The Images record is the last block that SetUp adds, and the ID after it names no block.
  const std::string Missing = std::to_string(ImagesRecord + 1);
  // A DataID has three outcomes: a data block gives a picture, an ID without a block leaves the
  // image listed but without data, and the header's ID or a deleted block refuses the catalogue.
  // 2147483646 is just a missing block, while 2147483647, one higher, is refused.
  const struct
  {
    std::string Images;
    std::string Message;
    // The images of ID 3 and 4 (when the case holds them) have picture bytes.
    bool ThreeHasData;
    bool FourHasData;
  } Cases[] = {
    {"", "", false, false},
    {Live, "", false, false},
    // A record block is a data block; what it holds is the picture viewer's concern.
    {"<Image ID=\"3\" DataID=\"" + std::to_string(ImagesRecord) + "\"/>", "", true, false},
    {Live + "<Image ID=\"3\" DataID=\"" + Missing + "\"/>", "", false, false},
    {"<Image ID=\"3\" DataID=\"2147483646\"/><Image ID=\"4\" DataID=\"" + std::to_string(OtherPicture) + "\"/>", "",
     false, true},
    {"<Image ID=\"3\" DataID=\"" + std::to_string(SmallPicture) + "\"/><Image ID=\"4\" DataID=\"" + Missing + "\"/>",
     "", true, false},
    // The header is rewritten by every save, a flagged block erased by the next.
    {"<Image ID=\"3\" DataID=\"2147483647\"/>", "DataID (2147483647) names no data block.", false, false},
    {Live + "<Image ID=\"3\" DataID=\"" + Deleted + "\"/>", "DataID (" + Deleted + ") names a block marked as deleted.",
     false, false},
  };
  for (const auto& Case : Cases)
  {
    // Every case gets a new catalogue because the check below changes what its images report.
    const std::unique_ptr<TImages> Images = Read("<Images>" + Case.Images + "</Images>");
    const int HookCalls = Testing::HookCallCount();
    std::string Message;
    try
    {
      // Until this call an image that was read counts as having data, which is why the tests above
      // can fetch pictures without it. The call takes that away from images whose block is
      // missing.
      Images->CheckDataBlocks(Table);
    }
    catch (const Translation::EInvalidFile& Error)
    {
      Message = Error.what();
    }
    EXPECT_EQ(Case.Message, Message) << Case.Images;
    EXPECT_EQ(HookCalls, Testing::HookCallCount()) << Case.Images;
    // A refused catalogue has no further state to compare.
    if (!Message.empty())
      continue;
    for (const int ID : {1, 2})
    {
      // Contains comes first because HasImageData on an unknown ID is a broken precondition, and
      // not every case holds these images.
      if (Images->Contains(ID))
      {
        EXPECT_TRUE(Images->HasImageData(ID)) << Case.Images;
      }
    }
    if (Images->Contains(3))
    {
      EXPECT_EQ(Case.ThreeHasData, Images->HasImageData(3)) << Case.Images;
    }
    if (Images->Contains(4))
    {
      EXPECT_EQ(Case.FourHasData, Images->HasImageData(4)) << Case.Images;
    }
  }
  // An image without data has no bytes to hand out; asking is a broken precondition.
  const std::unique_ptr<TImages> Images = Read("<Images><Image ID=\"3\" DataID=\"" + Missing + "\"/></Images>");
  // Without this call the image would still count as having data, and the precondition tested next
  // would not be the one to fail.
  Images->CheckDataBlocks(Table);
  EXPECT_INVARIANT(Images->GetImageData(3), "Info.HasData", "The image with ID=3 has no data.",
                   "TImages::GetImageData");
  EXPECT_INVARIANT(Images->HasImageData(5), "it!=MImages.end()", "No image exists with ID=5.",
                   "TImages::HasImageData");
}

// A DataID that names no block, and an image list entry that names no image of the catalogue.
TEST_F(ImagesTest, AFileWithDanglingImageReferencesOpensSavesAndReopensWithItsCatalogueAsItWas)
{
  TProjectFileBuilder Builder;
  const int Picture = Builder.AddPicture("JPEG bytes");
  // Far enough above the few blocks of this file to stay free even if the save adds some; the
  // check after the save confirms it.
  const int Dangling = Picture + 60;
  Builder.SetImages("<Images><Image ID=\"4\" DataID=\"" + std::to_string(Picture) + "\"/><Image ID=\"8\" DataID=\"" +
                    std::to_string(Dangling) + "\"/></Images>");
  // The three entries cover a sound image (4), an image whose block is missing (8) and an ID that
  // the catalogue lacks (555). The form's own Image attribute names the one with the missing
  // block.
  Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\" Image=\"8\"><ImageList IDRef=\"2\"><Image ID=\"4\"/><Image ID=\"8\"/>"
                  "<Image ID=\"555\"/></ImageList><Caption>Main</Caption></Form>");
  const std::string DanglingPath = Folder.PathOf("dangling.vtrf");
  const TProjectFileImage Written = Builder.Write(DanglingPath);
  const std::string Catalogue = Written.GetBlock(Builder.GetImagesID());

  // Run on the first opening and again on the reopened file, so that both must show the same
  // state. A failed ASSERT inside leaves only the lambda, and the rest of the test goes on.
  const auto Check = [&](const Translation::TTranslationProject& Opened) {
    const Translation::TConstImageListPointer List = Opened.GetForm(0)->GetImageList();
    EXPECT_EQ(8, Opened.GetForm(0)->GetImage());
    ASSERT_EQ(3, List->Count());
    EXPECT_TRUE(List->HasImageData(List->IndexOf(4)));
    EXPECT_EQ("JPEG bytes", BytesOf(List->GetImageData(List->IndexOf(4))));
    // 8 and 555 lack a picture for different reasons, yet the list answers false for both. The
    // catalogue's own HasImageData would treat 555 as a broken precondition.
    EXPECT_FALSE(List->HasImageData(List->IndexOf(8)));
    EXPECT_FALSE(List->HasImageData(List->IndexOf(555)));
  };
  {
    Translation::TTranslationProject Opened{FileUtils::TFileName(DanglingPath)};
    Check(Opened);
    // Gives the project something to save; the Images record is not touched by it.
    Opened.GetForm(0)->SetCaption("de", "Haupt");
    Opened.Close();
  }
  const std::string Saved = Testing::ReadWholeFile(DanglingPath);
  // Shows that a save took place. If the file were unchanged, finding the same Images record in it
  // would prove nothing.
  EXPECT_NE(Written.GetBytes(), Saved);
  {
    // The save left the Images record where it was, byte for byte.
    FileUtils::TFile SavedFile(DanglingPath, FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ);
    // The position of the table is taken from the saved header, because the save may have put the
    // table elsewhere.
    const TAddressTable Table(&SavedFile, std::int64_t(Testing::HeaderValue(Saved, Testing::Header::ADDRESS_TABLE)),
                              Translation::FILE_HEADER_SIZE);
    const int ImagesID = int(Testing::HeaderValue(Saved, Testing::Header::IMAGES_ID));
    EXPECT_EQ(Builder.GetImagesID(), ImagesID);
    const FileUtils::TBlockInfo Block = Table.GetBlockInfo(ImagesID);
    EXPECT_EQ(Catalogue, Saved.substr(std::size_t(Block.GetPosition()), std::size_t(Block.GetSize())));
    // The save must not have given the dangling ID to a block, or image 8 would suddenly show
    // foreign bytes.
    EXPECT_THROW(Table.GetBlockInfo(Dangling), FileUtils::EBlockManagerError);
  }
  Translation::TTranslationProject Reopened{FileUtils::TFileName(DanglingPath)};
  Check(Reopened);
  EXPECT_EQ("Haupt", std::string(Reopened.GetForm(0)->GetCaption("de")));
}

TEST_F(ImagesTest, DataBlockLargerThanAPictureBufferIsRefused)
{
  // A sparse file whose only data block is 2 GiB long, directly followed by the table.
  const std::int64_t BlockSize = std::int64_t(INT_MAX) + 1;
  // BlockSize is 2147483648, one more than an int can hold. The cast before the addition makes the
  // sum 64 bits wide, so it does not overflow.
  const std::int64_t TablePosition = Translation::FILE_HEADER_SIZE + BlockSize;
  // A single table entry of 19 bytes, with the block's position in 48 bits at offset 8 and its
  // size in 32 bits at offset 14.
  FileUtils::TDataBuffer Entry(19);
  Entry.Write_uint32(0, 1);
  Entry.Write_uint32(4, 1);
  Entry.Write_uint48(8, Translation::FILE_HEADER_SIZE);
  // The size still fits the unsigned 32-bit field, although it is too large for an int.
  Entry.Write_uint32(14, BlockSize);
  std::string TableBytes(19, '\0');
  Entry.Read(&TableBytes[0], 0, 19);
  const std::string LargePath = Folder.PathOf("large.vtrf");
  {
    std::ofstream Stream(LargePath, std::ios::binary);
    // Seeking past the end and writing there leaves a gap that reads as zeros, so the 2 GiB need
    // not be written. The header stays empty too, which does no harm because the table is given
    // its position directly.
    Stream.seekp(TablePosition);
    Stream.write(TableBytes.data(), std::streamsize(TableBytes.size()));
    ASSERT_TRUE(Stream.good());
  }
  // The stream was closed at the end of its block, so the table bytes are on disk before the file
  // is opened for reading.
  FileUtils::TFile LargeFile(LargePath, FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ);
  const TAddressTable Table(&LargeFile, TablePosition, Translation::FILE_HEADER_SIZE);

  // The catalogue belongs to the project of the fixture, but the blocks are judged by the table
  // passed to CheckDataBlocks, here that of the large file.
  const std::unique_ptr<TImages> Images = Read("<Images><Image ID=\"1\" DataID=\"1\"/></Images>");
  try
  {
    Images->CheckDataBlocks(Table);
    ADD_FAILURE() << "accepted";
  }
  catch (const Translation::EInvalidFile& Error)
  {
    EXPECT_STREQ("DataID (1) names a block too large for a picture.", Error.what());
  }
}
