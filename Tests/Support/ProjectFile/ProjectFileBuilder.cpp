/*
 * Builds project files in memory for tests, well-formed at first and then damaged on purpose.
 * TProjectFileBuilder collects blocks and header values; its Build lays out the header, the blocks
 * and the address table and hands them to a TProjectFileImage. The image's setters patch single
 * fields in the bytes and adjust nothing else, so a test can make one value disagree with the
 * rest. The image finds blocks and table entries by the layout as built, not by the patched
 * values. A checksum has to be stamped after the other changes.
 */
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
    // Bytes of one table entry: ID 4, position 6, size 4, deleted flag 1.
    const int ENTRY_SIZE = 15;

    // Writes the lowest byte first and drops the bits above Width: 0x12345 in two bytes is stored
    // as 45 23. A field that does not fit throws, so a patch cannot make the file longer.
    void PutField(std::string& Bytes, std::int64_t Offset, int Width, std::uint64_t Value)
    {
      if (Width < 1 || Width > 8 || Offset < 0 || Offset + Width > std::int64_t(Bytes.size()))
        throw std::out_of_range("field outside the file");
      for (int i = 0; i < Width; ++i)
        Bytes[std::size_t(Offset + i)] = char((Value >> (8 * i)) & 0xFF);
    }

    std::uint64_t GetValue(const std::string& Bytes, std::int64_t Offset, int Width)
    {
      if (Width < 1 || Width > 8 || Offset < 0 || Offset + Width > std::int64_t(Bytes.size()))
        throw std::out_of_range("field outside the file");
      std::uint64_t Value = 0;
      // Starts at the highest byte, the last one stored: 34 12 reads as 0x1234.
      for (int i = Width - 1; i >= 0; --i)
        Value = Value << 8 | std::uint8_t(Bytes[std::size_t(Offset + i)]);
      return Value;
    }

    std::string Field(int Width, std::uint64_t Value)
    {
      std::string Bytes(std::size_t(Width), '\0');
      PutField(Bytes, 0, Width, Value);
      return Bytes;
    }
  }

  // The texts go in unescaped, so the caller must pass valid attribute values, or broken ones on
  // purpose. An empty Label or TestFile leaves its attribute out.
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
    // Compress hands over an array that must be freed with delete[], and its length in Size. The
    // length goes to the string's constructor because the bytes may contain zeros.
    const std::unique_ptr<unsigned char[]> Block(Huffman.Compress(Text, &Size));
    return std::string(reinterpret_cast<const char*>(Block.get()), std::size_t(Size));
  }

  std::string XmlRecordBytes(const std::string& Element)
  {
    return CompressedBytes("<?xml version='1.0'?>" + Element);
  }

  // Four bytes per ID, without a count in front: {5, 6} gives 05 00 00 00 06 00 00 00. The count
  // stands in the header instead.
  std::string ListRecordBytes(const std::vector<int>& IDs)
  {
    std::string Bytes;
    for (int ID : IDs)
      Bytes += Field(4, std::uint32_t(ID));
    return Bytes;
  }

  std::uint64_t HeaderValue(const std::string& Bytes, THeaderField Field)
  {
    return GetValue(Bytes, Field.Offset, Field.Width);
  }

  // Adds up the file from the identifier field to its end as little-endian 32-bit words, then the
  // up to three bytes left over one by one. The bytes 01 00 00 00 02 03 give 1 + 2 + 3 = 6. Bytes
  // before the identifier do not count.
  std::uint64_t ProjectCheckSum(const std::string& Bytes)
  {
    std::uint64_t Sum = 0;
    std::size_t i = std::size_t(Header::IDENTIFIER.Offset);
    for (; i + 4 <= Bytes.size(); i += 4)
      Sum += std::uint64_t(std::uint8_t(Bytes[i])) | std::uint64_t(std::uint8_t(Bytes[i + 1])) << 8 |
             std::uint64_t(std::uint8_t(Bytes[i + 2])) << 16 | std::uint64_t(std::uint8_t(Bytes[i + 3])) << 24;
    for (; i < Bytes.size(); ++i)
      Sum += std::uint8_t(Bytes[i]);
    return Sum;
  }

  // Entries must be in the order of the table in Bytes, since EntryOffset takes an entry's place
  // in the table from its index here.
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

  // Looks the ID up among the entries as built, so a block keeps its old ID here after SetEntryID.
  // The result refers into MEntries, which EntryOffset needs.
  const TTableEntry& TProjectFileImage::GetEntry(int ID) const
  {
    for (const TTableEntry& Entry : MEntries)
      if (Entry.ID == std::uint32_t(ID))
        return Entry;
    throw std::out_of_range("no block with this ID was built");
  }

  // Uses the position and size as built, whatever the table says now, but reads the current bytes.
  // After Truncate the block may come back shorter, or substr throws when it began past the new
  // end.
  std::string TProjectFileImage::GetBlock(int ID) const
  {
    const TTableEntry& Entry = GetEntry(ID);
    return MBytes.substr(std::size_t(Entry.Position), Entry.Size);
  }

  std::uint64_t TProjectFileImage::GetField(std::int64_t Offset, int Width) const
  {
    return GetValue(MBytes, Offset, Width);
  }

  std::uint64_t TProjectFileImage::GetField(THeaderField Field) const
  {
    return GetField(Field.Offset, Field.Width);
  }

  int TProjectFileImage::GetListID(TListKind Kind) const
  {
    return int(GetField(Header::LIST_ID[Kind]));
  }

  void TProjectFileImage::Write(const std::string& Path) const
  {
    std::ofstream Stream(Path, std::ios::binary | std::ios::trunc);
    Stream.write(MBytes.data(), std::streamsize(MBytes.size()));
    // Flushing here brings out a write error while it can still be reported; a file that could not
    // be opened fails here too.
    if (!Stream.flush())
      throw std::runtime_error("cannot write " + Path);
  }

  // The basis of the other field setters. It returns the image so that calls can be chained.
  TProjectFileImage& TProjectFileImage::SetField(std::int64_t Offset, int Width, std::uint64_t Value)
  {
    PutField(MBytes, Offset, Width, Value);
    return *this;
  }

  TProjectFileImage& TProjectFileImage::SetField(THeaderField Field, std::uint64_t Value)
  {
    return SetField(Field.Offset, Field.Width, Value);
  }

  // Needs the field's full width: a longer text is cut, but a shorter one would shrink the file
  // and move everything behind it.
  TProjectFileImage& TProjectFileImage::SetSignature(const std::string& SixBytes)
  {
    MBytes.replace(std::size_t(Header::SIGNATURE.Offset), std::size_t(Header::SIGNATURE.Width),
                   SixBytes.substr(0, std::size_t(Header::SIGNATURE.Width)));
    return *this;
  }

  TProjectFileImage& TProjectFileImage::SetFormatTag(std::uint32_t Tag)
  {
    return SetField(Header::FORMAT_TAG, Tag);
  }

  TProjectFileImage& TProjectFileImage::SetFormatVersion(std::uint32_t Version)
  {
    return SetField(Header::FORMAT_VERSION, Version);
  }

  // Changes only what the header claims; Truncate and Append change the real length and leave this
  // field alone.
  TProjectFileImage& TProjectFileImage::SetFileSize(std::uint64_t Size)
  {
    return SetField(Header::FILE_SIZE, Size);
  }

  TProjectFileImage& TProjectFileImage::SetCheckSum(std::uint64_t CheckSum)
  {
    return SetField(Header::CHECK_SUM, CheckSum);
  }

  TProjectFileImage& TProjectFileImage::SetVersion(std::uint32_t Version)
  {
    return SetField(Header::VERSION, Version);
  }

  TProjectFileImage& TProjectFileImage::SetBackVersion(std::uint32_t Version)
  {
    return SetField(Header::BACK_VERSION, Version);
  }

  TProjectFileImage& TProjectFileImage::SetVersionCounting(std::uint8_t Value)
  {
    return SetField(Header::VERSION_COUNTING, Value);
  }

  TProjectFileImage& TProjectFileImage::SetFileType(std::uint8_t Type)
  {
    return SetField(Header::FILE_TYPE, Type);
  }

  TProjectFileImage& TProjectFileImage::SetStatus(std::uint8_t Status)
  {
    return SetField(Header::STATUS, Status);
  }

  // Points the header elsewhere without moving the table. MTablePosition stays, so the entry
  // setters still reach the real table.
  TProjectFileImage& TProjectFileImage::SetTablePosition(std::uint64_t Position)
  {
    return SetField(Header::ADDRESS_TABLE, Position);
  }

  TProjectFileImage& TProjectFileImage::SetProjectInfoID(std::uint32_t ID)
  {
    return SetField(Header::PROJECT_INFO_ID, ID);
  }

  TProjectFileImage& TProjectFileImage::SetImagesID(std::uint32_t ID)
  {
    return SetField(Header::IMAGES_ID, ID);
  }

  // The list block itself stays as it is, so the count can be made to disagree with the IDs stored
  // there.
  TProjectFileImage& TProjectFileImage::SetListCount(TListKind Kind, std::uint16_t Count)
  {
    return SetField(Header::LIST_COUNT[Kind].Offset, Header::LIST_COUNT[Kind].Width, Count);
  }

  TProjectFileImage& TProjectFileImage::SetListID(TListKind Kind, std::uint32_t ID)
  {
    return SetField(Header::LIST_ID[Kind].Offset, Header::LIST_ID[Kind].Width, ID);
  }

  // The table starts with its count, followed directly by the entries.
  TProjectFileImage& TProjectFileImage::SetTableCount(std::uint32_t Count)
  {
    return SetField(MTablePosition, 4, Count);
  }

  // The address difference is the entry's index, which works only because GetEntry returns a
  // reference into MEntries. The third entry has index 2 and begins 4 + 15 * 2 = 34 bytes into the
  // table.
  std::int64_t TProjectFileImage::EntryOffset(int ID) const
  {
    const TTableEntry& Entry = GetEntry(ID);
    return MTablePosition + 4 + ENTRY_SIZE * std::int64_t(&Entry - MEntries.data());
  }

  // ID is the one the block was built with, also after an earlier change, so further setters still
  // find the entry by it.
  TProjectFileImage& TProjectFileImage::SetEntryID(int ID, std::uint32_t NewID)
  {
    return SetField(EntryOffset(ID), 4, NewID);
  }

  // The position follows the 4 bytes of the ID and keeps only the low 48 bits of the value.
  TProjectFileImage& TProjectFileImage::SetEntryPosition(int ID, std::uint64_t Position)
  {
    return SetField(EntryOffset(ID) + 4, 6, Position);
  }

  // Behind the ID and the position, 4 + 6 bytes in.
  TProjectFileImage& TProjectFileImage::SetEntrySize(int ID, std::uint32_t Size)
  {
    return SetField(EntryOffset(ID) + 10, 4, Size);
  }

  // The last byte of the entry, 4 + 6 + 4 bytes in.
  TProjectFileImage& TProjectFileImage::SetEntryDeleted(int ID, std::uint8_t Flag)
  {
    return SetField(EntryOffset(ID) + 14, 1, Flag);
  }

  TProjectFileImage& TProjectFileImage::SetBlockByte(int ID, int Offset, std::uint8_t Value)
  {
    const TTableEntry& Entry = GetEntry(ID);
    // Keeps the change inside this block, away from its neighbours and the table. Negative offsets
    // are ruled out first, as the cast would turn them into large numbers.
    if (Offset < 0 || std::uint32_t(Offset) >= Entry.Size)
      throw std::out_of_range("byte outside the block");
    return SetField(Entry.Position + Offset, 1, Value);
  }

  TProjectFileImage& TProjectFileImage::ReplaceBlock(int ID, const std::string& Bytes)
  {
    const TTableEntry& Entry = GetEntry(ID);
    // Another size would shift the later blocks and the table away from the positions recorded for
    // them.
    if (Bytes.size() != Entry.Size)
      throw std::invalid_argument("a replacement must keep the block's size");
    MBytes.replace(std::size_t(Entry.Position), Bytes.size(), Bytes);
    return *this;
  }

  // Leaves the header and the recorded layout alone, so setters for fields that were cut off throw
  // from then on. A Size above the current one pads with zeros.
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

  // Call it last: a later change from the identifier field onwards leaves the stored sum out of
  // date.
  TProjectFileImage& TProjectFileImage::StampCheckSum()
  {
    return SetCheckSum(ProjectCheckSum(MBytes));
  }

  TProjectFileBuilder::TProjectFileBuilder(int FormatVersion)
    : MFormatVersion(FormatVersion), MIdentifier("TEST"), MVersion(1), MBackVersion(0), MVersionCounting(0),
      MFileType(1), MStatus(0), MWithCheckSum(false), MImagesID(0), MLastID(0)
  {
    // The project info must be the first block, because SetProjectInfo and GetProjectInfoID take
    // the front of MBlocks. With MLastID at 0 it gets ID 1.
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

  // Exchanges the bytes and keeps the ID, so the header's reference still holds.
  TProjectFileBuilder& TProjectFileBuilder::SetProjectInfo(const std::string& Element)
  {
    MBlocks.front().Bytes = XmlRecordBytes(Element);
    return *this;
  }

  TProjectFileBuilder& TProjectFileBuilder::SetImages(const std::string& Element)
  {
    // ID 0 means no images record yet. The first call adds one; later calls replace its bytes
    // under the same ID.
    if (MImagesID == 0)
      MImagesID = AddRecord(Element);
    else
      for (TBlock& Block : MBlocks)
        if (Block.ID == MImagesID)
          Block.Bytes = XmlRecordBytes(Element);
    return *this;
  }

  // The form's place in the list record follows the order of these calls.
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

  // Stores the bytes as given, not compressed as AddRecord does. No list names the picture, so the
  // caller needs the returned ID to refer to it.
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

  // The bytes still go into the file and the block keeps its table entry; only the flag there
  // differs.
  int TProjectFileBuilder::AddDeletedBlock(const std::string& Bytes, int ID)
  {
    return AddBlockOf(Bytes, ID, true);
  }

  // ID 0 asks for the next one after the highest used so far. After the project info's 1, a block
  // with ID 10 and then one with 0 get 10 and 11. A later block may still take 5, which leaves the
  // highest at 10.
  int TProjectFileBuilder::AddBlockOf(const std::string& Bytes, int ID, bool Deleted)
  {
    if (Bytes.empty())
      throw std::invalid_argument("a block holds at least one byte");
    if (ID == 0)
      ID = MLastID + 1;
    // Checked before the block is stored, so a refused ID adds nothing to MBlocks.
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
    // The list records go into a copy, so the builder stays unchanged and can be built again, also
    // after more items were added.
    std::vector<TBlock> Blocks = MBlocks;
    int ListIDs[3] = {0, 0, 0};
    int NextID = MLastID;
    for (int Kind = FORMS; Kind <= MESSAGE_LISTS; ++Kind)
      if (!MItems[Kind].empty())
      {
        // List IDs continue after the highest one used: with 4 as the last ID, forms and message
        // lists without text lists get 5 and 6.
        ListIDs[Kind] = ++NextID;
        Blocks.push_back({ListIDs[Kind], ListRecordBytes(MItems[Kind]), false});
      }

    const int HeaderSize = MFormatVersion == Translation::FORMAT_VERSION_200601 ? Header::SIZE_200601 : Header::SIZE;
    // The blank header comes first so that the length of Bytes is a block's position in the file.
    // Its values can only be filled in once the layout is known.
    std::string Bytes(std::size_t(HeaderSize), '\0');
    std::vector<TTableEntry> Entries;
    for (const TBlock& Block : Blocks)
    {
      // Must come before the bytes are appended, while the length still marks where the block
      // starts.
      Entries.push_back({std::uint32_t(Block.ID), std::int64_t(Bytes.size()), std::uint32_t(Block.Bytes.size()),
                         std::uint8_t(Block.Deleted ? 1 : 0)});
      Bytes += Block.Bytes;
    }
    // Sorts the table by ID; the blocks themselves stay in the order they were added. The image
    // gets the entries in this same order.
    std::sort(Entries.begin(), Entries.end(),
              [](const TTableEntry& Left, const TTableEntry& Right) { return Left.ID < Right.ID; });

    const std::int64_t TablePosition = std::int64_t(Bytes.size());
    Bytes += Field(4, Entries.size());
    for (const TTableEntry& Entry : Entries)
      Bytes += Field(4, Entry.ID) + Field(6, std::uint64_t(Entry.Position)) + Field(4, Entry.Size) +
               Field(1, Entry.Deleted);

    TProjectFileImage Image(Bytes, HeaderSize, TablePosition, Entries);
    // Each of these overwrites bytes in place, so the size and the table position taken before
    // stay right.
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
    // A long identifier is cut to the field's width; a short one leaves the rest of the field zero
    // from the blank header.
    const std::string Identifier = MIdentifier.substr(0, std::size_t(Header::IDENTIFIER.Width));
    for (std::size_t i = 0; i < Identifier.size(); ++i)
      Image.SetField(Header::IDENTIFIER.Offset + std::int64_t(i), 1, std::uint8_t(Identifier[i]));
    // Kinds without items are skipped. So message list fields are not written into a 200601
    // header, since AddMessageList refuses that format.
    for (int Kind = FORMS; Kind <= MESSAGE_LISTS; ++Kind)
      if (!MItems[Kind].empty())
        Image.SetListCount(TListKind(Kind), std::uint16_t(MItems[Kind].size()))
          .SetListID(TListKind(Kind), std::uint32_t(ListIDs[Kind]));
    // Comes after the other fields, because the sum covers those from the identifier on.
    if (MWithCheckSum)
      Image.StampCheckSum();
    return Image;
  }

  // Returns the image that was written, so that a test can look up positions and IDs in it or
  // patch it and write it again.
  TProjectFileImage TProjectFileBuilder::Write(const std::string& Path) const
  {
    const TProjectFileImage Image = Build();
    Image.Write(Path);
    return Image;
  }
}
