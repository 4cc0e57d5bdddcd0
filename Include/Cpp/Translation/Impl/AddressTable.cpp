/*
 * Loads the block directory at the end of a project file into a block manager, changes the layout
 * through that manager and writes the directory back once the outermost update has committed. The
 * constructor reads the table; inserting, erasing and resizing then need an open update. The flags
 * for deleted blocks live outside the block manager, in two sets that erasing and cancelling pass
 * entries between. MTableUnwritten covers the gap between a committed layout and its table on
 * disk, which FinishLayout can close later.
 */
#include "Translation/Impl/AddressTable.h"

#include <algorithm>
#include <climits>

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "FileUtils/DataBuffer.h"
#include "Translation/ProjectFileErrors.h"

namespace TranslationImpl
{
  namespace
  {
    // Bytes of one stored entry: the block ID at 0 (4 bytes), its position at 4 (6 bytes), its
    // size at 10 (4 bytes) and the deleted flag at 14 (1 byte). ReadFromFile and WriteToFile both
    // use these offsets and must change together.
    const int ENTRY_SIZE = 15;
    // Entries per write: 139810 x 15 bytes stay below 2 MiB.
    const int ENTRIES_PER_CHUNK = 139810;
    // Spare room beyond the entries read, which also takes the two that ReadFromFile adds for
    // block 0 and the header.
    const int RESERVED_ENTRIES = 10000;
  }

  TAddressTable::TAddressTable(FileUtils::TFile* File, std::int64_t TablePosition, int FileHeaderSize)
    : MFile(File), MFileHeaderSize(FileHeaderSize), MTableUnwritten(false)
  {
    VORLAIN_INVARIANT(FileHeaderSize>1, "Invalid Paramter.", "TAddressTable::TAddressTable");
    ReadFromFile(TablePosition);
  }

  TAddressTable::~TAddressTable() = default;

  // Accepts only a table that fills the file exactly from Position to its end. With Count 2 the
  // table takes 4 + 15 x 2 = 34 bytes, so in a file of 1034 bytes it must start at 1000.
  void TAddressTable::CheckTableLayout(std::int64_t Position, std::uint32_t Count) const
  {
    // 64-bit throughout: Count comes from the file and 15 x Count overflows an int.
    const std::int64_t TableSize = 4 + ENTRY_SIZE * std::int64_t(Count);
    if (TableSize != MFile->GetSize() - Position)
      Translation::InvalidFile("The address table of " + ToString<std::uint32_t>(Count) +
                               " entries does not end at the end of the file.");
    // ReadFromFile loads all entries into one buffer whose size is an int, so Count may be at most
    // 143165576 (2147483640 bytes).
    if (TableSize - 4 > INT_MAX)
      Translation::InvalidFile("The address table of " + ToString<std::uint32_t>(Count) + " entries is too large.");
  }

  // Runs once per object, as the block manager must not exist yet. The in-memory table starts with
  // block 0, the directory itself, followed by the stored entries in file order and the header as
  // the last entry; WriteToFile relies on those two ends. On a fault MBlockManager stays null.
  void TAddressTable::ReadFromFile(std::int64_t Position)
  {
    VORLAIN_INVARIANT(MBlockManager==NULL, "MBlockManager is already initialized.", "TAddressTable::ReadFromFile");
    if (Position < MFileHeaderSize)
      Translation::InvalidFile("The address table position(" + ToString<std::int64_t>(Position) +
                               ") lies inside the file header.");
    // Even a table without entries holds its 4-byte count, so that much must fit before the count
    // is read.
    if (Position + 4 > MFile->GetSize())
      Translation::InvalidFile("The address table position(" + ToString<std::int64_t>(Position) +
                               ") lies beyond the end of the file.");
    const std::uint32_t Count = FileUtils::TDataBuffer(MFile, Position, 4).Read_uint32(0);
    CheckTableLayout(Position, Count);

    std::unique_ptr<FileUtils::TBlockInfoTable> Table(new FileUtils::TBlockInfoTable);
    Table->reserve(std::size_t(Count) + RESERVED_ENTRIES);
    Table->push_back(FileUtils::TBlockInfo(0, Position, 4 + ENTRY_SIZE * std::int64_t(Count)));
    if (Count > 0)
    {
      // CheckTableLayout has limited 15 x Count to INT_MAX, so this size and the offsets in the
      // loop fit an int.
      const FileUtils::TDataBuffer Entries(MFile, Position + 4, int(ENTRY_SIZE * Count));
      for (std::uint32_t i = 0; i < Count; ++i)
      {
        const int Offset = int(ENTRY_SIZE * i);
        const std::uint32_t ID = Entries.Read_uint32(Offset);
        const std::uint32_t Size = Entries.Read_uint32(Offset + 10);
        // 0 belongs to the table and FILE_HEADER_ID to the header, neither of which is stored as
        // an entry. Larger values would not fit the int that IDs are kept in.
        if (ID < 1 || ID >= std::uint32_t(FILE_HEADER_ID))
          Translation::InvalidFile("The address table holds the invalid block ID=" + ToString<std::uint32_t>(ID) +
                                   ".");
        if (Size < 1)
          Translation::InvalidFile("The address table gives block ID=" + ToString<std::uint32_t>(ID) +
                                   " the size 0.");
        Table->push_back(FileUtils::TBlockInfo(int(ID), Entries.Read_uint48(Offset + 4), Size));
        // A flagged block still takes up its place in the file and in the table until
        // EraseDeletedBlocks removes it. Any value but 0 counts as set; it is written back as 1.
        if (Entries.Read_uint8(Offset + 14) != 0)
          MDeletedBlocks.insert(int(ID));
      }
    }
    Table->push_back(FileUtils::TBlockInfo(FILE_HEADER_ID, 0, MFileHeaderSize));

    try
    {
      // The manager takes the table over. A layout that it refuses is reported as an invalid file,
      // like the faults found above.
      MBlockManager.reset(new FileUtils::TBlockManager(MFile, std::move(Table), true, false));
    }
    catch (const FileUtils::EBlockManagerError& Error)
    {
      Translation::InvalidFile(Error.what());
    }
  }

  // Writes the count and then the entries at the position of block 0, in the order of the table. A
  // failure may leave the table partly written, so callers set MTableUnwritten first and clear it
  // only after a return.
  void TAddressTable::WriteToFile()
  {
    const FileUtils::TBlockInfoTable& Table = *MBlockManager->GetBlockInfoTable();
    const std::int64_t Position = Table.front().GetPosition();
    // Every entry between block 0 and the header entry.
    const int m = int(Table.size()) - 2;

    FileUtils::TDataBuffer Count(4);
    Count.Write_uint32(0, m);
    if (!Count.WriteToFile(MFile, Position))
      Translation::WriteFailed(MFile->GetFileName());

    for (int First = 0; First < m; First += ENTRIES_PER_CHUNK)
    {
      // The last chunk may be shorter: 139811 entries are written as 139810 and 1.
      const int n = std::min(ENTRIES_PER_CHUNK, m - First);
      FileUtils::TDataBuffer Chunk(ENTRY_SIZE * n);
      for (int i = 0; i < n; ++i)
      {
        // The 1 skips block 0, so the first stored entry is Table[1].
        const FileUtils::TBlockInfo& Block = Table[std::size_t(First + i + 1)];
        Chunk.Write_uint32(ENTRY_SIZE * i, Block.GetID());
        Chunk.Write_uint48(ENTRY_SIZE * i + 4, Block.GetPosition());
        Chunk.Write_uint32(ENTRY_SIZE * i + 10, Block.GetSize());
        Chunk.Write_uint8(ENTRY_SIZE * i + 14, MDeletedBlocks.count(Block.GetID()) > 0 ? 1 : 0);
      }
      // The 4 leaves room for the count. The second chunk starts at entry 139810, which is 2097150
      // bytes further on.
      if (!Chunk.WriteToFile(MFile, Position + 4 + std::int64_t(ENTRY_SIZE) * First))
        Translation::WriteFailed(MFile->GetFileName());
    }
  }

  // Block 0 and the header are counted by the manager but not stored: 5 blocks give 4 + 15 x 3 =
  // 49 bytes, and the 2 of an empty project give 4.
  int TAddressTable::GetTableSize() const
  {
    return 4 + ENTRY_SIZE * (MBlockManager->GetBlockCount() - 2);
  }

  FileUtils::TBlockInfo TAddressTable::GetBlockInfo(int ID) const
  {
    return MBlockManager->GetBlockInfo(ID);
  }

  bool TAddressTable::IsDeletedBlock(int ID) const
  {
    return MDeletedBlocks.count(ID) > 0;
  }

  void TAddressTable::BeginUpdate()
  {
    MBlockManager->BeginUpdate();
  }

  void TAddressTable::EndUpdate()
  {
    try
    {
      MBlockManager->EndUpdate();
    }
    catch (...)
    {
      // The erased blocks left the table with a commit that broke off after changing the file.
      if (MBlockManager->HasUnfinishedLayout())
      {
        MErasedBlocks.clear();
        MTableUnwritten = true;
      }
      // When the layout is not left unfinished, MErasedBlocks is kept, so that CancelUpdate can
      // still restore the flags.
      throw;
    }
    // The table can only be taken from an idle block manager, after the outermost update.
    if (!MBlockManager->IsUpdating())
    {
      MErasedBlocks.clear();
      // Set before the write, so that an exception from WriteToFile leaves HasUnfinishedLayout
      // true and FinishLayout can write the table again.
      MTableUnwritten = true;
      WriteToFile();
      MTableUnwritten = false;
    }
  }

  void TAddressTable::CancelUpdate()
  {
    // The erased blocks are in the table again, flagged as deleted as they were. Nothing is
    // flagged after the erase of an update, so they come back without allocating: memory that
    // ran out is a usual reason to cancel.
    if (MDeletedBlocks.empty())
      MDeletedBlocks.swap(MErasedBlocks);
    else
      MDeletedBlocks.insert(MErasedBlocks.begin(), MErasedBlocks.end());
    MErasedBlocks.clear();
    MBlockManager->CancelUpdate();
  }

  bool TAddressTable::HasUnfinishedLayout() const
  {
    return MTableUnwritten || MBlockManager->HasUnfinishedLayout();
  }

  // The layout has to be finished first, because the table is written from the block manager's
  // entries and at the position it gives for block 0.
  void TAddressTable::FinishLayout()
  {
    if (MBlockManager->HasUnfinishedLayout())
      MBlockManager->FinishLayout();
    // After a cancel the table is the one the file holds already: writing it again is harmless.
    MTableUnwritten = true;
    WriteToFile();
    MTableUnwritten = false;
  }

  bool TAddressTable::IsUpdating() const
  {
    return MBlockManager->IsUpdating();
  }

  void TAddressTable::ResizeTable()
  {
    // Only called in an update after entries went: the table shrinks, which takes no room
    // and cannot fail.
    const bool Resized = MBlockManager->SetBlockSize(0, GetTableSize());
    VORLAIN_ASSERT(Resized);
  }

  // A new block also needs a new entry, so the table grows by 15 bytes in the same update. Either
  // step can fail for lack of room.
  int TAddressTable::InsertDataBlock(int BeforeID, int Size)
  {
    VORLAIN_INVARIANT(BeforeID!=FILE_HEADER_ID, "Cannot insert anything before the file header.",
                      "TAddressTable::InsertDataBlock");
    VORLAIN_INVARIANT(MBlockManager->IsUpdating(),
                      "Block mangager must be in update mode when allocating a data block.",
                      "TAddressTable::InsertDataBlock");
    const int ID = MBlockManager->InsertBlock(BeforeID, Size);
    VORLAIN_INVARIANT(ID!=FILE_HEADER_ID, "Block ID address space used up.", "TAddressTable::InsertDataBlock");
    // The block is already part of the open update when the table cannot grow, so -1 calls for
    // cancelling the update and not for carrying on with it.
    if (ID > 0 && !MBlockManager->SetBlockSize(0, GetTableSize()))
      return -1;
    return ID;
  }

  void TAddressTable::EraseDataBlock(int ID)
  {
    VORLAIN_INVARIANT(ID>0&&ID<FILE_HEADER_ID, "Cannot delete file header or address table block.",
                      "TAddressTable::EraseDataBlock");
    VORLAIN_INVARIANT(MBlockManager->IsUpdating(), "Block mangager must be in update mode when erasing a data block.",
                      "TAddressTable::EraseDataBlock");
    MBlockManager->DeleteBlock(ID);
    ResizeTable();
  }

  void TAddressTable::EraseDataBlocks(const std::vector<int>& IDList)
  {
    VORLAIN_INVARIANT(MBlockManager->IsUpdating(), "Block mangager must be in update mode when erasing data blocks.",
                      "TAddressTable::EraseDataBlocks");
    // All IDs are checked before the first block goes, so a wrong one is found while the layout is
    // still untouched.
    for (std::size_t i = 0; i < IDList.size(); ++i)
      VORLAIN_INVARIANT(IDList[i]>0&&IDList[i]<FILE_HEADER_ID,
                        "Method cannot be used on file header or address table block.",
                        "TAddressTable::EraseDataBlocks");
    MBlockManager->DeleteBlocks(IDList);
    ResizeTable();
  }

  // The number of entries stays the same, so block 0 needs no resizing here.
  bool TAddressTable::ChangeBlockSize(int ID, int Size)
  {
    VORLAIN_INVARIANT(ID>0&&ID<FILE_HEADER_ID, "Method cannot be used on file header or address table block.",
                      "TAddressTable::ChangeBlockSize");
    VORLAIN_INVARIANT(MBlockManager->IsUpdating(),
                      "Block mangager must be in update mode when changing size of a data block.",
                      "TAddressTable::ChangeBlockSize");
    return MBlockManager->SetBlockSize(ID, Size);
  }

  void TAddressTable::EraseDeletedBlocks()
  {
    VORLAIN_INVARIANT(MBlockManager->IsUpdating(),
                      "Block mangager must be in update mode when erasing deleted blocks.",
                      "TAddressTable::EraseDeletedBlocks");
    // Erased first and moved between the sets afterwards: if the erase raises, the blocks are
    // still flagged as deleted.
    EraseDataBlocks(std::vector<int>(MDeletedBlocks.begin(), MDeletedBlocks.end()));
    // Remembers the flags for CancelUpdate. The swap needs no memory; the merge is for a further
    // call before the outermost update has ended.
    if (MErasedBlocks.empty())
      MErasedBlocks.swap(MDeletedBlocks);
    else
    {
      MErasedBlocks.insert(MDeletedBlocks.begin(), MDeletedBlocks.end());
      MDeletedBlocks.clear();
    }
  }

  bool TAddressTable::ExpandFileHeader(int NewSize)
  {
    VORLAIN_INVARIANT(MFileHeaderSize>1, "File header block has not been added.", "TAddressTable::ExpandFileHeader");
    VORLAIN_INVARIANT(NewSize>MFileHeaderSize, "NewSize must be larger than the old size.",
                      "TAddressTable::ExpandFileHeader");
    VORLAIN_INVARIANT(MBlockManager->IsUpdating(),
                      "Block mangager must be in update mode when expanding file header.",
                      "TAddressTable::ExpandFileHeader");
    // The header has no entry in the stored table, so the size of block 0 does not depend on this
    // change.
    return MBlockManager->SetBlockSize(FILE_HEADER_ID, NewSize);
  }
}
