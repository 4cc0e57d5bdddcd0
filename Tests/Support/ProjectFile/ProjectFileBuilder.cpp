#include "Support/ProjectFile/ProjectFileBuilder.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "Compression/Huffman.h"
#include "Translation/ProjectFileHeader.h"

namespace Testing
{
  namespace
  {
    const int ENTRY_SIZE = 15;
    const int COUNT_OFFSET[3] = {Translation::HEADER_FORM_COUNT, Translation::HEADER_TEXT_LIST_COUNT,
                                 Translation::HEADER_MESSAGE_LIST_COUNT};
    const int LIST_OFFSET[3] = {Translation::HEADER_FORM_LIST, Translation::HEADER_TEXT_LIST_LIST,
                                Translation::HEADER_MESSAGE_LIST_LIST};

    void PutField(std::string& Bytes, std::int64_t Offset, int Width, std::uint64_t Value)
    {
      if (Width < 1 || Width > 8 || Offset < 0 || Offset + Width > std::int64_t(Bytes.size()))
        throw std::out_of_range("field outside the file");
      for (int i = 0; i < Width; ++i)
        Bytes[std::size_t(Offset + i)] = char((Value >> (8 * i)) & 0xFF);
    }

    std::string Field(int Width, std::uint64_t Value)
    {
      std::string Bytes(std::size_t(Width), '\0');
      PutField(Bytes, 0, Width, Value);
      return Bytes;
    }
  }

  std::string ProjectInfoElement(const std::string& DefaultLanguage, const std::vector<std::string>& Languages,
                                 const std::string& Label, const std::string& TestFile)
  {
    std::string Text = "<ProjectInfo";
    if (!Label.empty())
      Text += " Label=\"" + Label + "\"";
    if (!TestFile.empty())
      Text += " TestFile=\"" + TestFile + "\"";
    Text += ">\n<Languages Default=\"" + DefaultLanguage + "\">\n";
    for (const std::string& Language : Languages)
      Text += "<Lang Code=\"" + Language + "\"/>\n";
    return Text + "</Languages>\n</ProjectInfo>";
  }

  std::string CompressedBytes(const std::string& Text)
  {
    Compression::THuffman Huffman;
    int Size = 0;
    const std::unique_ptr<unsigned char[]> Block(Huffman.Compress(Text, &Size));
    return std::string(reinterpret_cast<const char*>(Block.get()), std::size_t(Size));
  }

  std::string XmlRecordBytes(const std::string& Element)
  {
    return CompressedBytes("<?xml version='1.0'?>" + Element);
  }

  std::string ListRecordBytes(const std::vector<int>& IDs)
  {
    std::string Bytes;
    for (int ID : IDs)
      Bytes += Field(4, std::uint32_t(ID));
    return Bytes;
  }

  std::uint64_t ProjectCheckSum(const std::string& Bytes)
  {
    std::uint64_t Sum = 0;
    std::size_t i = Translation::CHECK_SUM_OFFSET;
    for (; i + 4 <= Bytes.size(); i += 4)
      Sum += std::uint64_t(std::uint8_t(Bytes[i])) | std::uint64_t(std::uint8_t(Bytes[i + 1])) << 8 |
             std::uint64_t(std::uint8_t(Bytes[i + 2])) << 16 | std::uint64_t(std::uint8_t(Bytes[i + 3])) << 24;
    for (; i < Bytes.size(); ++i)
      Sum += std::uint8_t(Bytes[i]);
    return Sum;
  }

  TProjectFileImage::TProjectFileImage(const std::string& Bytes, int HeaderSize, std::int64_t TablePosition,
                                       const std::vector<TTableEntry>& Entries)
    : MBytes(Bytes), MHeaderSize(HeaderSize), MTablePosition(TablePosition), MEntries(Entries)
  {
  }

  const std::string& TProjectFileImage::GetBytes() const
  {
    return MBytes;
  }

  int TProjectFileImage::GetHeaderSize() const
  {
    return MHeaderSize;
  }

  std::int64_t TProjectFileImage::GetTablePosition() const
  {
    return MTablePosition;
  }

  const std::vector<TTableEntry>& TProjectFileImage::GetEntries() const
  {
    return MEntries;
  }

  const TTableEntry& TProjectFileImage::GetEntry(int ID) const
  {
    for (const TTableEntry& Entry : MEntries)
      if (Entry.ID == std::uint32_t(ID))
        return Entry;
    throw std::out_of_range("no block with this ID was built");
  }

  std::string TProjectFileImage::GetBlock(int ID) const
  {
    const TTableEntry& Entry = GetEntry(ID);
    return MBytes.substr(std::size_t(Entry.Position), Entry.Size);
  }

  std::uint64_t TProjectFileImage::GetField(std::int64_t Offset, int Width) const
  {
    if (Width < 1 || Width > 8 || Offset < 0 || Offset + Width > std::int64_t(MBytes.size()))
      throw std::out_of_range("field outside the file");
    std::uint64_t Value = 0;
    for (int i = Width - 1; i >= 0; --i)
      Value = Value << 8 | std::uint8_t(MBytes[std::size_t(Offset + i)]);
    return Value;
  }

  int TProjectFileImage::GetListID(TListKind Kind) const
  {
    return int(GetField(LIST_OFFSET[Kind], 4));
  }

  void TProjectFileImage::Write(const std::string& Path) const
  {
    std::ofstream Stream(Path, std::ios::binary | std::ios::trunc);
    Stream.write(MBytes.data(), std::streamsize(MBytes.size()));
    if (!Stream.flush())
      throw std::runtime_error("cannot write " + Path);
  }

  TProjectFileImage& TProjectFileImage::SetField(std::int64_t Offset, int Width, std::uint64_t Value)
  {
    PutField(MBytes, Offset, Width, Value);
    return *this;
  }

  TProjectFileImage& TProjectFileImage::SetSignature(const std::string& SixBytes)
  {
    MBytes.replace(Translation::HEADER_SIGNATURE, Translation::HEADER_SIGNATURE_SIZE,
                   SixBytes.substr(0, Translation::HEADER_SIGNATURE_SIZE));
    return *this;
  }

  TProjectFileImage& TProjectFileImage::SetFormatTag(std::uint32_t Tag)
  {
    return SetField(Translation::HEADER_FORMAT_TAG, 4, Tag);
  }

  TProjectFileImage& TProjectFileImage::SetFormatVersion(std::uint32_t Version)
  {
    return SetField(Translation::HEADER_FORMAT_VERSION, 4, Version);
  }

  TProjectFileImage& TProjectFileImage::SetFileSize(std::uint64_t Size)
  {
    return SetField(Translation::HEADER_FILE_SIZE, 6, Size);
  }

  TProjectFileImage& TProjectFileImage::SetCheckSum(std::uint64_t CheckSum)
  {
    return SetField(Translation::HEADER_CHECK_SUM, 8, CheckSum);
  }

  TProjectFileImage& TProjectFileImage::SetVersion(std::uint32_t Version)
  {
    return SetField(Translation::HEADER_VERSION, 4, Version);
  }

  TProjectFileImage& TProjectFileImage::SetBackVersion(std::uint32_t Version)
  {
    return SetField(Translation::HEADER_BACK_VERSION, 4, Version);
  }

  TProjectFileImage& TProjectFileImage::SetVersionCounting(std::uint8_t Value)
  {
    return SetField(Translation::HEADER_VERSION_COUNTING, 1, Value);
  }

  TProjectFileImage& TProjectFileImage::SetFileType(std::uint8_t Type)
  {
    return SetField(Translation::HEADER_FILE_TYPE, 1, Type);
  }

  TProjectFileImage& TProjectFileImage::SetStatus(std::uint8_t Status)
  {
    return SetField(Translation::HEADER_STATUS, 1, Status);
  }

  TProjectFileImage& TProjectFileImage::SetTablePosition(std::uint64_t Position)
  {
    return SetField(Translation::HEADER_ADDRESS_TABLE, 6, Position);
  }

  TProjectFileImage& TProjectFileImage::SetProjectInfoID(std::uint32_t ID)
  {
    return SetField(Translation::HEADER_PROJECT_INFO_ID, 4, ID);
  }

  TProjectFileImage& TProjectFileImage::SetImagesID(std::uint32_t ID)
  {
    return SetField(Translation::HEADER_IMAGES_ID, 4, ID);
  }

  TProjectFileImage& TProjectFileImage::SetListCount(TListKind Kind, std::uint16_t Count)
  {
    return SetField(COUNT_OFFSET[Kind], 2, Count);
  }

  TProjectFileImage& TProjectFileImage::SetListID(TListKind Kind, std::uint32_t ID)
  {
    return SetField(LIST_OFFSET[Kind], 4, ID);
  }

  TProjectFileImage& TProjectFileImage::SetTableCount(std::uint32_t Count)
  {
    return SetField(MTablePosition, 4, Count);
  }

  std::int64_t TProjectFileImage::EntryOffset(int ID) const
  {
    const TTableEntry& Entry = GetEntry(ID);
    return MTablePosition + 4 + ENTRY_SIZE * std::int64_t(&Entry - MEntries.data());
  }

  TProjectFileImage& TProjectFileImage::SetEntryID(int ID, std::uint32_t NewID)
  {
    return SetField(EntryOffset(ID), 4, NewID);
  }

  TProjectFileImage& TProjectFileImage::SetEntryPosition(int ID, std::uint64_t Position)
  {
    return SetField(EntryOffset(ID) + 4, 6, Position);
  }

  TProjectFileImage& TProjectFileImage::SetEntrySize(int ID, std::uint32_t Size)
  {
    return SetField(EntryOffset(ID) + 10, 4, Size);
  }

  TProjectFileImage& TProjectFileImage::SetEntryDeleted(int ID, std::uint8_t Flag)
  {
    return SetField(EntryOffset(ID) + 14, 1, Flag);
  }

  TProjectFileImage& TProjectFileImage::SetBlockByte(int ID, int Offset, std::uint8_t Value)
  {
    const TTableEntry& Entry = GetEntry(ID);
    if (Offset < 0 || std::uint32_t(Offset) >= Entry.Size)
      throw std::out_of_range("byte outside the block");
    return SetField(Entry.Position + Offset, 1, Value);
  }

  TProjectFileImage& TProjectFileImage::ReplaceBlock(int ID, const std::string& Bytes)
  {
    const TTableEntry& Entry = GetEntry(ID);
    if (Bytes.size() != Entry.Size)
      throw std::invalid_argument("a replacement must keep the block's size");
    MBytes.replace(std::size_t(Entry.Position), Bytes.size(), Bytes);
    return *this;
  }

  TProjectFileImage& TProjectFileImage::Truncate(std::int64_t Size)
  {
    MBytes.resize(std::size_t(Size));
    return *this;
  }

  TProjectFileImage& TProjectFileImage::Append(const std::string& Bytes)
  {
    MBytes += Bytes;
    return *this;
  }

  TProjectFileImage& TProjectFileImage::StampCheckSum()
  {
    return SetCheckSum(ProjectCheckSum(MBytes));
  }

  TProjectFileBuilder::TProjectFileBuilder(int FormatVersion)
    : MFormatVersion(FormatVersion), MIdentifier("TEST"), MVersion(1), MBackVersion(0), MVersionCounting(0),
      MFileType(1), MStatus(0), MWithCheckSum(false), MImagesID(0), MLastID(0)
  {
    AddRecord(ProjectInfoElement("en", {"de"}));
  }

  TProjectFileBuilder& TProjectFileBuilder::SetIdentifier(const std::string& Identifier)
  {
    MIdentifier = Identifier;
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::SetVersion(std::uint32_t Version)
  {
    MVersion = Version;
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::SetBackVersion(std::uint32_t Version)
  {
    MBackVersion = Version;
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::SetVersionCounting(std::uint8_t Value)
  {
    MVersionCounting = Value;
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::SetFileType(std::uint8_t Type)
  {
    MFileType = Type;
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::SetStatus(std::uint8_t Status)
  {
    MStatus = Status;
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::WithCheckSum()
  {
    MWithCheckSum = true;
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::SetProjectInfo(const std::string& Element)
  {
    MBlocks.front().Bytes = XmlRecordBytes(Element);
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::SetImages(const std::string& Element)
  {
    if (MImagesID == 0)
      MImagesID = AddRecord(Element);
    else
      for (TBlock& Block : MBlocks)
        if (Block.ID == MImagesID)
          Block.Bytes = XmlRecordBytes(Element);
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::AddForm(const std::string& Element)
  {
    MItems[FORMS].push_back(AddRecord(Element));
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::AddTextList(const std::string& Element)
  {
    MItems[TEXT_LISTS].push_back(AddRecord(Element));
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::AddMessageList(const std::string& Element)
  {
    if (MFormatVersion == Translation::FORMAT_VERSION_200601)
      throw std::logic_error("a 200601 header has no message lists");
    MItems[MESSAGE_LISTS].push_back(AddRecord(Element));
    return *this;
  }

  int TProjectFileBuilder::AddPicture(const std::string& Bytes, int ID)
  {
    return AddBlockOf(Bytes, ID, false);
  }

  int TProjectFileBuilder::AddRecord(const std::string& Element, int ID)
  {
    return AddBlockOf(XmlRecordBytes(Element), ID, false);
  }

  int TProjectFileBuilder::AddBlock(const std::string& Bytes, int ID)
  {
    return AddBlockOf(Bytes, ID, false);
  }

  int TProjectFileBuilder::AddDeletedBlock(const std::string& Bytes, int ID)
  {
    return AddBlockOf(Bytes, ID, true);
  }

  int TProjectFileBuilder::AddBlockOf(const std::string& Bytes, int ID, bool Deleted)
  {
    if (Bytes.empty())
      throw std::invalid_argument("a block holds at least one byte");
    if (ID == 0)
      ID = MLastID + 1;
    if (!MUsedIDs.insert(ID).second)
      throw std::invalid_argument("block ID used twice");
    MBlocks.push_back({ID, Bytes, Deleted});
    MLastID = std::max(MLastID, ID);
    return ID;
  }

  int TProjectFileBuilder::GetProjectInfoID() const
  {
    return MBlocks.front().ID;
  }

  int TProjectFileBuilder::GetImagesID() const
  {
    return MImagesID;
  }

  std::vector<int> TProjectFileBuilder::GetItemIDs(TListKind Kind) const
  {
    return MItems[Kind];
  }

  TProjectFileImage TProjectFileBuilder::Build() const
  {
    std::vector<TBlock> Blocks = MBlocks;
    int ListIDs[3] = {0, 0, 0};
    int NextID = MLastID;
    for (int Kind = FORMS; Kind <= MESSAGE_LISTS; ++Kind)
      if (!MItems[Kind].empty())
      {
        ListIDs[Kind] = ++NextID;
        Blocks.push_back({ListIDs[Kind], ListRecordBytes(MItems[Kind]), false});
      }

    const int HeaderSize = MFormatVersion == Translation::FORMAT_VERSION_200601 ? Translation::FILE_HEADER_SIZE_200601
                                                                                : Translation::FILE_HEADER_SIZE;
    std::string Bytes(std::size_t(HeaderSize), '\0');
    std::vector<TTableEntry> Entries;
    for (const TBlock& Block : Blocks)
    {
      Entries.push_back({std::uint32_t(Block.ID), std::int64_t(Bytes.size()), std::uint32_t(Block.Bytes.size()),
                         std::uint8_t(Block.Deleted ? 1 : 0)});
      Bytes += Block.Bytes;
    }
    std::sort(Entries.begin(), Entries.end(),
              [](const TTableEntry& Left, const TTableEntry& Right) { return Left.ID < Right.ID; });

    const std::int64_t TablePosition = std::int64_t(Bytes.size());
    Bytes += Field(4, Entries.size());
    for (const TTableEntry& Entry : Entries)
      Bytes += Field(4, Entry.ID) + Field(6, std::uint64_t(Entry.Position)) + Field(4, Entry.Size) +
               Field(1, Entry.Deleted);

    TProjectFileImage Image(Bytes, HeaderSize, TablePosition, Entries);
    Image.SetSignature(Translation::FILE_SIGNATURE)
      .SetFormatTag(Translation::FILE_FORMAT_TAG)
      .SetFormatVersion(std::uint32_t(MFormatVersion))
      .SetFileSize(Bytes.size())
      .SetVersion(MVersion)
      .SetBackVersion(MBackVersion)
      .SetVersionCounting(MVersionCounting)
      .SetFileType(MFileType)
      .SetStatus(MStatus)
      .SetTablePosition(std::uint64_t(TablePosition))
      .SetProjectInfoID(std::uint32_t(GetProjectInfoID()))
      .SetImagesID(std::uint32_t(MImagesID));
    const std::string Identifier = MIdentifier.substr(0, Translation::HEADER_IDENTIFIER_SIZE);
    for (std::size_t i = 0; i < Identifier.size(); ++i)
      Image.SetField(Translation::HEADER_IDENTIFIER + std::int64_t(i), 1, std::uint8_t(Identifier[i]));
    for (int Kind = FORMS; Kind <= MESSAGE_LISTS; ++Kind)
      if (!MItems[Kind].empty())
        Image.SetListCount(TListKind(Kind), std::uint16_t(MItems[Kind].size()))
          .SetListID(TListKind(Kind), std::uint32_t(ListIDs[Kind]));
    if (MWithCheckSum)
      Image.StampCheckSum();
    return Image;
  }

  TProjectFileImage TProjectFileBuilder::Write(const std::string& Path) const
  {
    const TProjectFileImage Image = Build();
    Image.Write(Path);
    return Image;
  }
}
