/*
 * Checks the table that records where each block of a project file lies, by building small files
 * in memory, opening them through the table and comparing the resulting bytes. Every test works on
 * a file laid out as header, data blocks, then the table, which must end the file. The fixture
 * holds the open file and the table reading it; changes to blocks go between BeginUpdate and
 * either EndUpdate or CancelUpdate, and the file is then read back as plain bytes. The later tests
 * feed in misuse and malformed tables and expect an exact message for each.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FileUtils/File.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "Translation/Impl/AddressTable.h"
#include "Translation/ProjectFileErrors.h"

using FileUtils::TFile;
using TranslationImpl::FILE_HEADER_ID;
using TranslationImpl::TAddressTable;
namespace Header = Testing::Header;

namespace
{
  // Block 0 stands for the table itself and FILE_HEADER_ID for the header, so GetBlockInfo answers
  // for both just as it does for the data blocks.
  class AddressTableTest : public ::testing::Test
  {
  protected:
    // Opens Image as the project does and reads its table.
    void Open(const Testing::TProjectFileImage& Image)
    {
      // The table works on the raw pointer held by File, so it goes first. The old file must be
      // closed before Image.Write replaces the one at the same path, since it was opened with
      // SHARE_NONE.
      Table.reset();
      File.reset();
      Path = Folder.PathOf("table.vtrf");
      Image.Write(Path);
      File.reset(new TFile(Path, TFile::READ_WRITE, TFile::SHARE_NONE));
      // When the constructor raises, reset is never reached: Table stays null while File stays
      // open. The next call of Open closes it, which lets one test try many malformed images in a
      // row.
      Table.reset(new TAddressTable(File.get(), Image.GetTablePosition(), Image.GetHeaderSize()));
    }

    // The file's bytes as another reader sees them, after the table object wrote.
    std::string FileBytes()
    {
      // The bytes are read by path, not through File, so anything still buffered has to reach the
      // file first.
      File->Flush();
      return Testing::ReadWholeFile(Path);
    }

    // The stored table at the end of Bytes, as entries.
    static std::vector<Testing::TTableEntry> StoredEntries(const std::string& Bytes, std::int64_t TablePosition)
    {
      // The image serves only as a reader of fields at given offsets, so its own list of entries
      // can stay empty.
      const Testing::TProjectFileImage Image(Bytes, Header::SIZE, TablePosition, {});
      std::vector<Testing::TTableEntry> Entries;
      const std::uint32_t Count = std::uint32_t(Image.GetField(TablePosition, 4));
      for (std::uint32_t i = 0; i < Count; ++i)
      {
        // A four-byte count comes first, then 15 bytes for each entry: ID (4), position (6), size
        // (4) and the deleted flag (1). The third entry, i = 2, thus starts 4 + 30 = 34 bytes into
        // the table.
        const std::int64_t At = TablePosition + 4 + 15 * std::int64_t(i);
        Entries.push_back({std::uint32_t(Image.GetField(At, 4)), std::int64_t(Image.GetField(At + 4, 6)),
                           std::uint32_t(Image.GetField(At + 10, 4)), std::uint8_t(Image.GetField(At + 14, 1))});
      }
      return Entries;
    }

    // Members are destroyed in reverse order, so the table goes before the file it points to, and
    // the file is closed before the folder goes.
    Testing::TScratchFolder Folder;
    std::string Path;
    std::unique_ptr<TFile> File;
    std::unique_ptr<TAddressTable> Table;
  };

  // ProjectInfo (1), a picture (2), a flagged block (3) and another picture (4).
  Testing::TProjectFileImage FourBlocks(int FormatVersion = 200603)
  {
    // The builder supplies block 1 itself, and the three blocks added here take the IDs 2 to 4 in
    // order. The tests rely on these IDs, on block 3 being the flagged one and on 5 being the next
    // free ID.
    Testing::TProjectFileBuilder Builder(FormatVersion);
    Builder.AddPicture("picture two");
    Builder.AddDeletedBlock("deleted three");
    Builder.AddPicture("picture four");
    return Builder.Build();
  }

  // Returns the text of the EInvalidFile that Statement raises. Any other exception passes through
  // and fails the test, and the fixed text for no exception matches none of the expected messages.
  std::string Message(const std::function<void()>& Statement)
  {
    try
    {
      Statement();
    }
    catch (const Translation::EInvalidFile& Error)
    {
      return Error.what();
    }
    return "nothing raised";
  }
}

TEST_F(AddressTableTest, ReadsEveryBlockAndRemembersFlaggedOnes)
{
  const Testing::TProjectFileImage Image = FourBlocks();
  Open(Image);
  for (const Testing::TTableEntry& Entry : Image.GetEntries())
  {
    const FileUtils::TBlockInfo Block = Table->GetBlockInfo(int(Entry.ID));
    EXPECT_EQ(Entry.Position, Block.GetPosition()) << Entry.ID;
    EXPECT_EQ(std::int64_t(Entry.Size), Block.GetSize()) << Entry.ID;
    EXPECT_EQ(Entry.Deleted != 0, Table->IsDeletedBlock(int(Entry.ID))) << Entry.ID;
  }
  // The table's own size is the count plus four entries: 4 + 15 * 4 = 64 bytes.
  EXPECT_EQ(Image.GetTablePosition(), Table->GetBlockInfo(0).GetPosition());
  EXPECT_EQ(4 + 15 * 4, Table->GetBlockInfo(0).GetSize());
  EXPECT_EQ(0, Table->GetBlockInfo(FILE_HEADER_ID).GetPosition());
  EXPECT_EQ(Header::SIZE, Table->GetBlockInfo(FILE_HEADER_ID).GetSize());
  EXPECT_EQ(4 + 15 * 4, Table->GetTableSize());
  EXPECT_FALSE(Table->IsUpdating());
}

TEST_F(AddressTableTest, EmptyTableDirectlyFollowsTheHeader)
{
  std::string Bytes(Header::SIZE, '\0');
  Bytes += std::string(4, '\0');
  // The table position equals the header size, the lowest position that is accepted. With a count
  // of zero the table is just its four count bytes, and the file ends at 256 + 4 = 260.
  Open(Testing::TProjectFileImage(Bytes, Header::SIZE, Header::SIZE, {}));
  EXPECT_EQ(4, Table->GetTableSize());
  EXPECT_EQ(Header::SIZE, Table->GetBlockInfo(0).GetPosition());
  EXPECT_EQ(4, Table->GetBlockInfo(0).GetSize());
}

TEST_F(AddressTableTest, WriteToFileKeepsFlagsUntilTheDeletedBlocksAreErased)
{
  const Testing::TProjectFileImage Image = FourBlocks();
  Open(Image);
  // Blank the stored entries, so that only what the table writes shows.
  ASSERT_TRUE(File->Write(Image.GetTablePosition(), std::string(4 + 15 * 4, '\0')));
  // The entries were read when the table was opened, so it can restore the blanked bytes from
  // memory, including the deleted flag of block 3.
  Table->WriteToFile();
  EXPECT_EQ(Image.GetBytes(), FileBytes());

  const std::int64_t Size3 = Image.GetEntry(3).Size;
  Table->BeginUpdate();
  Table->EraseDeletedBlocks();
  Table->EndUpdate();
  EXPECT_FALSE(Table->IsDeletedBlock(3));
  const std::string After = FileBytes();
  const std::int64_t TablePosition = Table->GetBlockInfo(0).GetPosition();
  // The table moves down by the size of the erased block, while the file shrinks by that size and
  // by the 15 bytes of its entry. The remaining blocks keep their IDs, so 4 is not renumbered to
  // 3.
  EXPECT_EQ(Image.GetTablePosition() - Size3, TablePosition);
  EXPECT_EQ(std::int64_t(Image.GetBytes().size()) - Size3 - 15, std::int64_t(After.size()));
  const std::vector<Testing::TTableEntry> Stored = StoredEntries(After, TablePosition);
  ASSERT_EQ(3u, Stored.size());
  EXPECT_EQ(1u, Stored[0].ID);
  EXPECT_EQ(2u, Stored[1].ID);
  EXPECT_EQ(4u, Stored[2].ID);
  for (const Testing::TTableEntry& Entry : Stored)
  {
    EXPECT_EQ(0, Entry.Deleted);
    EXPECT_EQ(Image.GetBlock(int(Entry.ID)), After.substr(std::size_t(Entry.Position), Entry.Size)) << Entry.ID;
  }
}

TEST_F(AddressTableTest, InsertBeforeTheTableGrowsTheFileByTheBlockAndOneEntry)
{
  const Testing::TProjectFileImage Image = FourBlocks();
  Open(Image);
  Table->BeginUpdate();
  // Inserting before block 0 means directly before the table, behind all other data. The new ID is
  // one above the highest in use, and a flagged block still counts as in use.
  const int ID = Table->InsertDataBlock(0, 10);
  EXPECT_EQ(5, ID);
  Table->EndUpdate();
  // Inserting only makes room; the caller writes the ten bytes of content. The position is asked
  // for after EndUpdate, when the layout is final.
  ASSERT_TRUE(File->Write(Table->GetBlockInfo(ID).GetPosition(), std::string("new block!")));

  const std::string After = FileBytes();
  EXPECT_EQ(Image.GetBytes().size() + 10 + 15, After.size());
  // The new block takes the place where the table began, and the table moves up by 10. The file
  // grows by 25 bytes, ten for the content and 15 for the entry.
  EXPECT_EQ(Image.GetTablePosition(), Table->GetBlockInfo(ID).GetPosition());
  EXPECT_EQ(Image.GetTablePosition() + 10, Table->GetBlockInfo(0).GetPosition());
  EXPECT_EQ(4 + 15 * 5, Table->GetTableSize());

  // A second reader of the written table finds every block where it is.
  Table.reset();
  // The separate reset closes the old file first. With the next line alone, the new TFile would be
  // constructed on the same path while the old one was still open.
  File.reset();
  File.reset(new TFile(Path, TFile::READ_WRITE, TFile::SHARE_NONE));
  TAddressTable Reread(File.get(), Image.GetTablePosition() + 10, Header::SIZE);
  EXPECT_EQ("new block!", File->ReadString(Reread.GetBlockInfo(5).GetPosition(), 10));
  EXPECT_TRUE(Reread.IsDeletedBlock(3));
  EXPECT_EQ(Image.GetBlock(4), File->ReadString(Reread.GetBlockInfo(4).GetPosition(), Image.GetEntry(4).Size));
}

TEST_F(AddressTableTest, ResizeAndEraseMoveTheFollowingBlocks)
{
  const Testing::TProjectFileImage Image = FourBlocks();
  Open(Image);
  Table->BeginUpdate();
  EXPECT_TRUE(Table->ChangeBlockSize(2, int(Image.GetEntry(2).Size) + 5));
  Table->EraseDataBlock(4);
  Table->EndUpdate();
  const std::string After = FileBytes();
  EXPECT_EQ(Image.GetBytes().size() + 5 - Image.GetEntry(4).Size - 15, After.size());
  // Block 3 lies behind block 2 and moves up by its five added bytes, content included, although
  // it is flagged as deleted. Erasing block 4 does not move it, since that block lies behind it.
  EXPECT_EQ(Image.GetEntry(3).Position + 5, Table->GetBlockInfo(3).GetPosition());
  EXPECT_EQ(Image.GetBlock(3), After.substr(std::size_t(Table->GetBlockInfo(3).GetPosition()), Image.GetEntry(3).Size));
  EXPECT_EQ(4 + 15 * 3, Table->GetTableSize());
  // The table must still end exactly at the end of the file, or the file would be refused when
  // next opened.
  EXPECT_EQ(std::int64_t(After.size()), Table->GetBlockInfo(0).GetPosition() + Table->GetTableSize());
}

TEST_F(AddressTableTest, ExpandingA129ByteHeaderMovesEveryBlockUp)
{
  const Testing::TProjectFileImage Image = FourBlocks(200601);
  ASSERT_EQ(Header::SIZE_200601, Image.GetHeaderSize());
  Open(Image);
  Table->BeginUpdate();
  EXPECT_TRUE(Table->ExpandFileHeader(Header::SIZE));
  Table->EndUpdate();
  const std::string After = FileBytes();
  // The header grows from 129 to 256 bytes, so everything behind it moves up by 127. The number of
  // entries, and with it the size of the table, stays the same.
  EXPECT_EQ(Image.GetBytes().size() + 127, After.size());
  EXPECT_EQ(Image.GetTablePosition() + 127, Table->GetBlockInfo(0).GetPosition());
  EXPECT_EQ(Header::SIZE, Table->GetBlockInfo(FILE_HEADER_ID).GetSize());
  for (const Testing::TTableEntry& Entry : Image.GetEntries())
  {
    EXPECT_EQ(Entry.Position + 127, Table->GetBlockInfo(int(Entry.ID)).GetPosition()) << Entry.ID;
    EXPECT_EQ(Image.GetBlock(int(Entry.ID)), After.substr(std::size_t(Entry.Position + 127), Entry.Size))
      << Entry.ID;
  }
  // The old header bytes stay as they were; expanding only makes room behind them and does not
  // convert their content.
  EXPECT_EQ(Image.GetBytes().substr(0, Header::SIZE_200601), After.substr(0, Header::SIZE_200601));
}

TEST_F(AddressTableTest, CancelledUpdateLeavesFileAndTableAsTheyWere)
{
  const Testing::TProjectFileImage Image = FourBlocks();
  Open(Image);
  Table->BeginUpdate();
  // The insertion gives out an ID at once, yet after the cancel neither the new block nor the new
  // size of block 1 may show in the file or in the table.
  EXPECT_EQ(5, Table->InsertDataBlock(0, 100));
  EXPECT_TRUE(Table->ChangeBlockSize(1, 1000));
  Table->CancelUpdate();
  EXPECT_FALSE(Table->IsUpdating());
  EXPECT_EQ(Image.GetBytes(), FileBytes());
  EXPECT_EQ(4 + 15 * 4, Table->GetTableSize());
}

TEST_F(AddressTableTest, LargeTablesAreWrittenInChunksOf139810Entries)
{
  // The first count fills one chunk exactly; the second leaves a single entry for another chunk,
  // where a wrong offset or a lost remainder would show.
  for (const int Count : {139810, 139811})
  {
    Testing::TProjectFileBuilder Builder;
    // Starts at 1 because the builder already holds block 1: 139809 added blocks give 139810
    // entries.
    for (int i = 1; i < Count; ++i)
      Builder.AddBlock(std::string(1, char('a' + i % 26)));
    const Testing::TProjectFileImage Image = Builder.Build();
    ASSERT_EQ(std::size_t(Count), Image.GetEntries().size());
    Open(Image);
    ASSERT_TRUE(File->Write(Image.GetTablePosition(), std::string(4 + 15 * std::size_t(Count), '\0')));
    Table->WriteToFile();
    // Compared as a plain truth value, so a mismatch reports the count instead of printing two
    // strings of more than two million bytes.
    EXPECT_TRUE(Image.GetBytes() == FileBytes()) << Count;
  }
}

TEST_F(AddressTableTest, DataOperationsNeedAnOpenUpdateAndADataBlockID)
{
  Open(FourBlocks());
  EXPECT_INVARIANT(Table->InsertDataBlock(0, 1), "MBlockManager->IsUpdating()",
                   "Block mangager must be in update mode when allocating a data block.",
                   "TAddressTable::InsertDataBlock");
  EXPECT_INVARIANT(Table->EraseDataBlock(2), "MBlockManager->IsUpdating()",
                   "Block mangager must be in update mode when erasing a data block.", "TAddressTable::EraseDataBlock");
  EXPECT_INVARIANT(Table->EraseDataBlocks({2}), "MBlockManager->IsUpdating()",
                   "Block mangager must be in update mode when erasing data blocks.", "TAddressTable::EraseDataBlocks");
  EXPECT_INVARIANT(Table->ChangeBlockSize(2, 3), "MBlockManager->IsUpdating()",
                   "Block mangager must be in update mode when changing size of a data block.",
                   "TAddressTable::ChangeBlockSize");
  EXPECT_INVARIANT(Table->EraseDeletedBlocks(), "MBlockManager->IsUpdating()",
                   "Block mangager must be in update mode when erasing deleted blocks.",
                   "TAddressTable::EraseDeletedBlocks");
  EXPECT_INVARIANT(Table->ExpandFileHeader(300), "MBlockManager->IsUpdating()",
                   "Block mangager must be in update mode when expanding file header.",
                   "TAddressTable::ExpandFileHeader");

  // With an update open, the first check of each operation passes and the checks of its arguments
  // are reached.
  Table->BeginUpdate();
  EXPECT_INVARIANT(Table->InsertDataBlock(FILE_HEADER_ID, 1), "BeforeID!=FILE_HEADER_ID",
                   "Cannot insert anything before the file header.", "TAddressTable::InsertDataBlock");
  for (const int ID : {0, FILE_HEADER_ID})
  {
    EXPECT_INVARIANT(Table->EraseDataBlock(ID), "ID>0&&ID<FILE_HEADER_ID",
                     "Cannot delete file header or address table block.", "TAddressTable::EraseDataBlock");
    EXPECT_INVARIANT(Table->ChangeBlockSize(ID, 3), "ID>0&&ID<FILE_HEADER_ID",
                     "Method cannot be used on file header or address table block.", "TAddressTable::ChangeBlockSize");
    // The valid ID 2 comes first, so the check has to look past the first element of the list.
    EXPECT_INVARIANT(Table->EraseDataBlocks({2, ID}), "IDList[i]>0&&IDList[i]<FILE_HEADER_ID",
                     "Method cannot be used on file header or address table block.", "TAddressTable::EraseDataBlocks");
  }
  // The header already has this size, which shows that an equal size is refused as well as a
  // smaller one.
  EXPECT_INVARIANT(Table->ExpandFileHeader(Header::SIZE), "NewSize>MFileHeaderSize",
                   "NewSize must be larger than the old size.", "TAddressTable::ExpandFileHeader");
  Table->CancelUpdate();
  // Still four entries: none of the refused calls left a change behind.
  EXPECT_EQ(4 + 15 * 4, Table->GetTableSize());

  File.reset(new TFile(Folder.PathOf("other.vtrf"), TFile::READ_WRITE, TFile::SHARE_NONE));
  EXPECT_INVARIANT(TAddressTable(File.get(), 0, 1), "FileHeaderSize>1", "Invalid Paramter.",
                   "TAddressTable::TAddressTable");
}

TEST_F(AddressTableTest, TheLastPossibleBlockIDCannotBeFollowed)
{
  Testing::TProjectFileBuilder Builder;
  // The next ID after 0x7FFFFFFE would be 0x7FFFFFFF, which is FILE_HEADER_ID and can never name a
  // data block.
  Builder.AddBlock("top", 0x7FFFFFFE);
  Open(Builder.Build());
  Table->BeginUpdate();
  try
  {
    const int ID = Table->InsertDataBlock(0, 1);
    ADD_FAILURE() << "block " << ID << " was inserted";
  }
  catch (const FileUtils::EBlockManagerError& Error)
  {
    EXPECT_STREQ("Block ID address space used up.", Error.what());
  }
  Table->CancelUpdate();
  // Two entries remain, the builder's block 1 and the one added here: 4 + 15 * 2 = 34 bytes.
  EXPECT_EQ(4 + 15 * 2, Table->GetTableSize());
}

TEST_F(AddressTableTest, HostileTablesAreRefusedAsInvalidFiles)
{
  const Testing::TProjectFileImage Image = FourBlocks();
  const std::int64_t TablePosition = Image.GetTablePosition();
  const std::int64_t End = std::int64_t(Image.GetBytes().size());
  const std::int64_t Position1 = Image.GetEntry(1).Position;
  const std::uint32_t Size4 = Image.GetEntry(4).Size;
  // Each case alters a copy of the valid image, and its text shows which check catches it. With a
  // count of 3 the table would take 49 of its 64 bytes and stop 15 short of the end. An overlap is
  // reported for the block that starts later: block 1 moved to 255 cuts into the last byte of the
  // 256-byte header and is named itself, while block 4 made one byte longer runs into the table,
  // so ID 0 is named.
  const struct
  {
    const char* Case;
    Testing::TProjectFileImage File;
    std::string Expected;
  } Cases[] = {
    {"huge count", Testing::TProjectFileImage(Image).SetTableCount(0xFFFFFFFF),
     "The address table of 4294967295 entries does not end at the end of the file."},
    {"count one less", Testing::TProjectFileImage(Image).SetTableCount(3),
     "The address table of 3 entries does not end at the end of the file."},
    {"bytes after the table", Testing::TProjectFileImage(Image).Append("x"),
     "The address table of 4 entries does not end at the end of the file."},
    {"file cut inside the table", Testing::TProjectFileImage(Image).Truncate(TablePosition + 2),
     "The address table position(" + std::to_string(TablePosition) + ") lies beyond the end of the file."},
    {"ID 0", Testing::TProjectFileImage(Image).SetEntryID(1, 0),
     "The address table holds the invalid block ID=0."},
    {"header ID", Testing::TProjectFileImage(Image).SetEntryID(4, 0x7FFFFFFF),
     "The address table holds the invalid block ID=2147483647."},
    {"top bit set", Testing::TProjectFileImage(Image).SetEntryID(4, 0x80000000),
     "The address table holds the invalid block ID=2147483648."},
    {"size 0", Testing::TProjectFileImage(Image).SetEntrySize(2, 0),
     "The address table gives block ID=2 the size 0."},
    {"unsorted", Testing::TProjectFileImage(Image).SetEntryID(1, 5), "BlockInfoTable has not been sorted."},
    {"duplicate", Testing::TProjectFileImage(Image).SetEntryID(3, 2), "Duplicating entries, ID=2."},
    {"block beyond the end", Testing::TProjectFileImage(Image).SetEntryPosition(4, std::uint64_t(End)),
     "Position(" + std::to_string(End) + ") or Size(" + std::to_string(Size4) + ") is out of bounds."},
    {"block behind the table", Testing::TProjectFileImage(Image).SetEntryPosition(4, std::uint64_t(TablePosition + 1)).SetEntrySize(4, 1),
     "Block 0 was not the last block in the file. Violating block ID=4."},
    {"two blocks overlap", Testing::TProjectFileImage(Image).SetEntryPosition(2, std::uint64_t(Position1 + 1)),
     "Blocks overlap. ID=2."},
    {"block over the header", Testing::TProjectFileImage(Image).SetEntryPosition(1, 255),
     "Blocks overlap. ID=1."},
    {"block into the table", Testing::TProjectFileImage(Image).SetEntrySize(4, Size4 + 1),
     "Blocks overlap. ID=0."},
  };
  for (const auto& Case : Cases)
  {
    // A malformed file has to be refused by the exception alone. An unchanged hook count shows
    // that no hook was called on the way, as bad content is an error of the input and not of the
    // program.
    const int HookCalls = Testing::HookCallCount();
    EXPECT_EQ(Case.Expected, Message([&] { Open(Case.File); })) << Case.Case;
    EXPECT_EQ(HookCalls, Testing::HookCallCount()) << Case.Case;
  }
}

TEST_F(AddressTableTest, TablePositionInsideTheHeaderIsRefused)
{
  const Testing::TProjectFileImage Image = FourBlocks();
  // Open would pass the image's own, valid table position, so the steps are done by hand here. The
  // file itself is well formed and only the position argument is wrong: 255 is the last byte of
  // the header, and a negative position gets the same message.
  Path = Folder.PathOf("table.vtrf");
  Image.Write(Path);
  File.reset(new TFile(Path, TFile::READ_WRITE, TFile::SHARE_NONE));
  EXPECT_EQ("The address table position(255) lies inside the file header.",
            Message([&] { TAddressTable(File.get(), Header::SIZE - 1, Header::SIZE); }));
  EXPECT_EQ("The address table position(-1) lies inside the file header.",
            Message([&] { TAddressTable(File.get(), -1, Header::SIZE); }));
}

TEST_F(AddressTableTest, ErasingNothingOnlyRewritesTheTable)
{
  const Testing::TProjectFileImage Image = FourBlocks();
  Open(Image);
  // Blanks the 60 bytes of entries but leaves the count. The original bytes can return only if
  // EndUpdate writes the table even though no block changed, and the flag of block 3 must survive,
  // unlike after EraseDeletedBlocks.
  ASSERT_TRUE(File->Write(Image.GetTablePosition() + 4, std::string(15 * 4, '\0')));
  Table->BeginUpdate();
  Table->EraseDataBlocks({});
  Table->EndUpdate();
  EXPECT_TRUE(Image.GetBytes() == FileBytes());
  EXPECT_TRUE(Table->IsDeletedBlock(3));
}
