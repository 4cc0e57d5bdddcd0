#ifndef VORLAIN_TESTS_SUPPORT_PROJECTFILE_PROJECTFILEBUILDER_H
#define VORLAIN_TESTS_SUPPORT_PROJECTFILE_PROJECTFILEBUILDER_H

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Writes translator's files for tests. A TProjectFileBuilder describes the file (header values,
// the ProjectInfo record, forms, lists, pictures and loose blocks); Build lays it out like the
// project writes it (header, data blocks in the order they were added, address table last) and
// returns a TProjectFileImage, whose setters damage any field of the finished bytes.
//
//   TProjectFileImage Image = TProjectFileBuilder(200602)
//                               .SetProjectInfo(ProjectInfoElement("en", {"de", "fr"}))
//                               .AddForm("<Form ID=\"Main\"/>")
//                               .Build();
//   Image.SetStatus(2).Write(Path);
namespace Testing
{
  // "<ProjectInfo ...><Languages Default=...><Lang Code=.../>...</Languages></ProjectInfo>";
  // Label and TestFile attributes only when not empty.
  std::string ProjectInfoElement(const std::string& DefaultLanguage, const std::vector<std::string>& Languages,
                                 const std::string& Label = "", const std::string& TestFile = "");

  // The block of an XML record: the library's Huffman code of "<?xml version='1.0'?>" and Element.
  std::string XmlRecordBytes(const std::string& Element);
  // The library's Huffman code of Text exactly as given.
  std::string CompressedBytes(const std::string& Text);
  // A list record: each ID as a little-endian uint32.
  std::string ListRecordBytes(const std::vector<int>& IDs);

  // The project's check sum over the bytes from offset 28 to the end.
  std::uint64_t ProjectCheckSum(const std::string& Bytes);

  // The three kinds of items that the header lists through a list record.
  enum TListKind
  {
    FORMS = 0,
    TEXT_LISTS = 1,
    MESSAGE_LISTS = 2
  };

  // Where a header field lies and how wide it is. The places are written out here instead of
  // taken from the library, so that the files the tests build check where the library looks.
  struct THeaderField
  {
    std::int64_t Offset;
    int Width;
  };

  namespace Header
  {
    // The header of formats 200602 and 200603, and the shorter one of 200601, which ends
    // before the message lists.
    const int SIZE = 256;
    const int SIZE_200601 = 129;

    const THeaderField SIGNATURE = {0, 6};
    const THeaderField FORMAT_TAG = {6, 4};
    const THeaderField FORMAT_VERSION = {10, 4};
    const THeaderField FILE_SIZE = {14, 6};
    const THeaderField CHECK_SUM = {20, 8};
    // Text; the check sum covers the file from here to its end.
    const THeaderField IDENTIFIER = {28, 64};
    const THeaderField VERSION = {92, 4};
    const THeaderField BACK_VERSION = {96, 4};
    const THeaderField VERSION_COUNTING = {100, 1};
    const THeaderField FILE_TYPE = {101, 1};
    const THeaderField STATUS = {102, 1};
    const THeaderField ADDRESS_TABLE = {103, 6};
    const THeaderField PROJECT_INFO_ID = {109, 4};
    const THeaderField IMAGES_ID = {113, 4};
    // The count and the list record ID of each TListKind.
    const THeaderField LIST_COUNT[3] = {{117, 2}, {123, 2}, {129, 2}};
    const THeaderField LIST_ID[3] = {{119, 4}, {125, 4}, {131, 4}};
  }

  // The little-endian value of Field (1 to 8 bytes) in the bytes of a file.
  std::uint64_t HeaderValue(const std::string& Bytes, THeaderField Field);

  // One entry of the stored address table.
  struct TTableEntry
  {
    std::uint32_t ID;
    std::int64_t Position;
    std::uint32_t Size;
    std::uint8_t Deleted;
  };

  class TProjectFileImage
  {
  public:
    TProjectFileImage(const std::string& Bytes, int HeaderSize, std::int64_t TablePosition,
                      const std::vector<TTableEntry>& Entries);

    const std::string& GetBytes() const;
    int GetHeaderSize() const;
    std::int64_t GetTablePosition() const;
    // The entries as built, in table order.
    const std::vector<TTableEntry>& GetEntries() const;
    const TTableEntry& GetEntry(int ID) const;
    std::string GetBlock(int ID) const;
    // A little-endian field of 1 to 8 bytes at Offset.
    std::uint64_t GetField(std::int64_t Offset, int Width) const;
    std::uint64_t GetField(THeaderField Field) const;
    // The list record's ID from the header.
    int GetListID(TListKind Kind) const;

    // Writes the bytes to a new or existing file.
    void Write(const std::string& Path) const;

    // Header fields.
    TProjectFileImage& SetSignature(const std::string& SixBytes);
    TProjectFileImage& SetFormatTag(std::uint32_t Tag);
    TProjectFileImage& SetFormatVersion(std::uint32_t Version);
    TProjectFileImage& SetFileSize(std::uint64_t Size);
    TProjectFileImage& SetCheckSum(std::uint64_t CheckSum);
    TProjectFileImage& SetVersion(std::uint32_t Version);
    TProjectFileImage& SetBackVersion(std::uint32_t Version);
    TProjectFileImage& SetVersionCounting(std::uint8_t Value);
    TProjectFileImage& SetFileType(std::uint8_t Type);
    TProjectFileImage& SetStatus(std::uint8_t Status);
    TProjectFileImage& SetTablePosition(std::uint64_t Position);
    TProjectFileImage& SetProjectInfoID(std::uint32_t ID);
    TProjectFileImage& SetImagesID(std::uint32_t ID);
    TProjectFileImage& SetListCount(TListKind Kind, std::uint16_t Count);
    TProjectFileImage& SetListID(TListKind Kind, std::uint32_t ID);
    // Any little-endian field of 1 to 8 bytes anywhere in the file.
    TProjectFileImage& SetField(std::int64_t Offset, int Width, std::uint64_t Value);
    TProjectFileImage& SetField(THeaderField Field, std::uint64_t Value);

    // Address table, by the ID an entry was built with.
    TProjectFileImage& SetTableCount(std::uint32_t Count);
    TProjectFileImage& SetEntryID(int ID, std::uint32_t NewID);
    TProjectFileImage& SetEntryPosition(int ID, std::uint64_t Position);
    TProjectFileImage& SetEntrySize(int ID, std::uint32_t Size);
    TProjectFileImage& SetEntryDeleted(int ID, std::uint8_t Flag);

    // Data blocks: one byte inside block ID, or the whole block replaced by bytes of equal length.
    TProjectFileImage& SetBlockByte(int ID, int Offset, std::uint8_t Value);
    TProjectFileImage& ReplaceBlock(int ID, const std::string& Bytes);

    TProjectFileImage& Truncate(std::int64_t Size);
    TProjectFileImage& Append(const std::string& Bytes);
    // Recomputes the check sum of the bytes as they are now and stores it.
    TProjectFileImage& StampCheckSum();

  private:
    std::int64_t EntryOffset(int ID) const;

    std::string MBytes;
    int MHeaderSize;
    std::int64_t MTablePosition;
    std::vector<TTableEntry> MEntries;
  };

  class TProjectFileBuilder
  {
  public:
    // Format 200603, 200602 or 200601 (129-byte header without message lists). The defaults:
    // a translator's file with status 0, Version 1, identifier "TEST" and the ProjectInfo of
    // ProjectInfoElement("en", {"de"}).
    explicit TProjectFileBuilder(int FormatVersion = 200603);

    TProjectFileBuilder& SetIdentifier(const std::string& Identifier);
    TProjectFileBuilder& SetVersion(std::uint32_t Version);
    TProjectFileBuilder& SetBackVersion(std::uint32_t Version);
    TProjectFileBuilder& SetVersionCounting(std::uint8_t Value);
    TProjectFileBuilder& SetFileType(std::uint8_t Type);
    TProjectFileBuilder& SetStatus(std::uint8_t Status);
    // A check sum over the finished file instead of 0 ("none stored").
    TProjectFileBuilder& WithCheckSum();

    // The root element text of the ProjectInfo record.
    TProjectFileBuilder& SetProjectInfo(const std::string& Element);
    // The root element text of the Images record; without it ImagesID is 0.
    TProjectFileBuilder& SetImages(const std::string& Element);
    // One record each, named in the form, text-list or message-list list in call order.
    TProjectFileBuilder& AddForm(const std::string& Element);
    TProjectFileBuilder& AddTextList(const std::string& Element);
    TProjectFileBuilder& AddMessageList(const std::string& Element);

    // Loose blocks; each returns its block ID (the next free one unless ID is given). A picture
    // block holds the bytes as given; a flagged block is marked deleted in the table.
    int AddPicture(const std::string& Bytes, int ID = 0);
    int AddRecord(const std::string& Element, int ID = 0);
    int AddBlock(const std::string& Bytes, int ID = 0);
    int AddDeletedBlock(const std::string& Bytes, int ID = 0);

    // Block IDs chosen so far: the ProjectInfo record is block 1 from the start; the list
    // records are numbered by Build after every other block.
    int GetProjectInfoID() const;
    int GetImagesID() const;
    std::vector<int> GetItemIDs(TListKind Kind) const;

    TProjectFileImage Build() const;
    // Build().Write(Path).
    TProjectFileImage Write(const std::string& Path) const;

  private:
    struct TBlock
    {
      int ID;
      std::string Bytes;
      bool Deleted;
    };

    int AddBlockOf(const std::string& Bytes, int ID, bool Deleted);

    int MFormatVersion;
    std::string MIdentifier;
    std::uint32_t MVersion;
    std::uint32_t MBackVersion;
    std::uint8_t MVersionCounting;
    std::uint8_t MFileType;
    std::uint8_t MStatus;
    bool MWithCheckSum;
    int MImagesID;
    std::vector<int> MItems[3];
    std::vector<TBlock> MBlocks;
    std::set<int> MUsedIDs;
    int MLastID;
  };
}

#endif
