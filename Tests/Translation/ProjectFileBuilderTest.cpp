/*
 * Checks the builder and the image class that make project files for other tests, so that a
 * failure there can be blamed on the code under test. The first test reads header, blocks and
 * table back from the built bytes and checks that they agree with each other. The others cover the
 * check sum helper, the refusal of message lists in the oldest format, and the setters that damage
 * one field of an image.
 */
#include <cstdint>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Compression/Huffman.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"

using Testing::TProjectFileBuilder;
using Testing::TProjectFileImage;
namespace Header = Testing::Header;

TEST(ProjectFileBuilder, LaysOutHeaderGaplessBlocksAndTheTableLast)
{
  // Format 200601 has a shorter header and takes no message lists, hence the two conditions on it
  // below.
  for (const int Format : {200603, 200602, 200601})
  {
    TProjectFileBuilder Builder(Format);
    Builder.SetImages("<Images/>").AddForm("<Form ID=\"A\"/>").AddForm("<Form ID=\"B\"/>").AddTextList("<TextList/>");
    const int Picture = Builder.AddPicture("JPEG", 40);
    if (Format != 200601)
      Builder.AddMessageList("<MessageList/>");
    const TProjectFileImage Image = Builder.Build();
    const std::string& Bytes = Image.GetBytes();
    const int HeaderSize = Format == 200601 ? Header::SIZE_200601 : Header::SIZE;

    EXPECT_EQ(HeaderSize, Image.GetHeaderSize());
    EXPECT_EQ("VTRPRJ", Bytes.substr(0, 6));
    EXPECT_EQ(0x01304703u, Image.GetField(Header::FORMAT_TAG));
    EXPECT_EQ(std::uint64_t(Format), Image.GetField(Header::FORMAT_VERSION));
    EXPECT_EQ(Bytes.size(), Image.GetField(Header::FILE_SIZE));
    EXPECT_EQ(std::uint64_t(Image.GetTablePosition()), Image.GetField(Header::ADDRESS_TABLE));
    // The table is a 4-byte count followed by 15 bytes per entry: ID 4, position 6, size 4 and
    // flag 1. Three entries take 4 + 45 = 49 bytes, and nothing follows them.
    EXPECT_EQ(Bytes.size(), std::size_t(Image.GetTablePosition()) + 4 + 15 * Image.GetEntries().size());
    EXPECT_EQ(Image.GetEntries().size(), Image.GetField(Image.GetTablePosition(), 4));

    // Blocks follow the header without gaps; the table lists them in ascending ID order.
    std::int64_t End = HeaderSize;
    // Starting at 0 also demands that the first ID is at least 1.
    std::uint32_t PreviousID = 0;
    std::int64_t Total = 0;
    for (const Testing::TTableEntry& Entry : Image.GetEntries())
    {
      EXPECT_LT(PreviousID, Entry.ID);
      PreviousID = Entry.ID;
      Total += Entry.Size;
      // End becomes the furthest end of a block, Total the sum of the sizes. With a 256-byte
      // header and blocks of 10 and 20 bytes both ways lead to 286; a gap of 5 bytes would move
      // End to 291 and leave the other at 286.
      End = std::max(End, Entry.Position + std::int64_t(Entry.Size));
    }
    EXPECT_EQ(Image.GetTablePosition(), End);
    EXPECT_EQ(Image.GetTablePosition(), HeaderSize + Total);

    // Picture bytes are stored as given, whereas the XML records are compressed and get an XML
    // declaration in front.
    EXPECT_EQ("JPEG", Image.GetBlock(Picture));
    EXPECT_EQ("<?xml version='1.0'?><Images/>",
              Compression::THuffman().Decompress(Image.GetBlock(int(Image.GetField(Header::IMAGES_ID)))));
    EXPECT_EQ(2u, Image.GetField(Header::LIST_COUNT[Testing::FORMS]));
    // The list record holds the IDs of the forms in the order in which they were added.
    EXPECT_EQ(Testing::ListRecordBytes(Builder.GetItemIDs(Testing::FORMS)), Image.GetBlock(Image.GetListID(Testing::FORMS)));
    EXPECT_EQ(1u, Image.GetField(Header::LIST_COUNT[Testing::TEXT_LISTS]));
    if (Format != 200601)
    {
      EXPECT_EQ(1u, Image.GetField(Header::LIST_COUNT[Testing::MESSAGE_LISTS]));
    }
  }
}

TEST(ProjectFileBuilder, MessageListsNeedThe256ByteHeader)
{
  // A wrong use of the builder is a logic_error, which cannot be mistaken for the refusal of a
  // file.
  EXPECT_THROW(TProjectFileBuilder(200601).AddMessageList("<MessageList/>"), std::logic_error);
}

TEST(ProjectFileBuilder, CheckSumCoversEverythingAfterItsField)
{
  // The first 28 bytes must not count. After them come the little-endian words 1 and 2 and a
  // single byte 255, which add up to 258. The length 9 is passed because the text contains NUL
  // characters.
  const std::string Bytes = std::string(28, '\xFF') + std::string("\x01\0\0\0\x02\0\0\0\xFF", 9);
  EXPECT_EQ(258u, Testing::ProjectCheckSum(Bytes));
  const TProjectFileImage Image = TProjectFileBuilder().WithCheckSum().Build();
  EXPECT_NE(0u, Image.GetField(Header::CHECK_SUM));
  // The sum can be computed again from the finished bytes, because its own field lies before the
  // range it covers.
  EXPECT_EQ(Testing::ProjectCheckSum(Image.GetBytes()), Image.GetField(Header::CHECK_SUM));
}

TEST(ProjectFileBuilder, DamageSettersChangeExactlyTheirField)
{
  TProjectFileBuilder Builder;
  const int Picture = Builder.AddPicture("0123456789");
  const TProjectFileImage Image = Builder.Build();
  // The picture has the second entry of the table: behind the 4-byte count and one entry of 15
  // bytes. The offsets 4, 10 and 14 in the cases are those of position, size and flag within an
  // entry.
  const std::int64_t EntryAt = Image.GetTablePosition() + 4 + 15;
  // Each row holds its own damaged copy of the image, with the place and width the setter should
  // have written. The entry position needs more than 32 bits, to show that all of its 6 bytes are
  // used, and block byte 9 is the last of the picture's ten.
  const struct
  {
    const char* Case;
    TProjectFileImage Damaged;
    std::int64_t Offset;
    int Width;
    std::uint64_t Value;
  } Cases[] = {
    {"status", TProjectFileImage(Image).SetStatus(2), Header::STATUS.Offset, Header::STATUS.Width, 2},
    {"version", TProjectFileImage(Image).SetFormatVersion(200604), Header::FORMAT_VERSION.Offset,
     Header::FORMAT_VERSION.Width, 200604},
    {"check sum", TProjectFileImage(Image).SetCheckSum(0x0102030405060708), Header::CHECK_SUM.Offset,
     Header::CHECK_SUM.Width, 0x0102030405060708},
    {"table count", TProjectFileImage(Image).SetTableCount(0xFFFFFFFF), Image.GetTablePosition(), 4, 0xFFFFFFFF},
    {"entry ID", TProjectFileImage(Image).SetEntryID(Picture, 9), EntryAt, 4, 9},
    {"entry position", TProjectFileImage(Image).SetEntryPosition(Picture, 0x123456789A), EntryAt + 4, 6, 0x123456789A},
    {"entry size", TProjectFileImage(Image).SetEntrySize(Picture, 0), EntryAt + 10, 4, 0},
    {"entry flag", TProjectFileImage(Image).SetEntryDeleted(Picture, 1), EntryAt + 14, 1, 1},
    {"block byte", TProjectFileImage(Image).SetBlockByte(Picture, 9, 'X'), Image.GetEntry(Picture).Position + 9, 1, 'X'},
  };
  for (const auto& Case : Cases)
  {
    EXPECT_EQ(Case.Value, Case.Damaged.GetField(Case.Offset, Case.Width)) << Case.Case;
    // Puts the original bytes back over the one field. If the result equals the original image,
    // the setter touched nothing outside that field.
    std::string Restored = Case.Damaged.GetBytes();
    Restored.replace(std::size_t(Case.Offset), std::size_t(Case.Width),
                     Image.GetBytes().substr(std::size_t(Case.Offset), std::size_t(Case.Width)));
    EXPECT_TRUE(Restored == Image.GetBytes()) << Case.Case << ": other bytes changed";
  }
}
