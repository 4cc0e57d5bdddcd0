#ifndef VORLAIN_TRANSLATION_IMPL_ADDRESSTABLE_H
#define VORLAIN_TRANSLATION_IMPL_ADDRESSTABLE_H

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "FileUtils/BlockManager.h"
#include "FileUtils/File.h"
#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  // Block 0 is the address table itself; the header is the block with this ID.
  const int FILE_HEADER_ID = 0x7FFFFFFF;

  // The block directory of a project file: the table stored at the end of the file, kept by a
  // block manager in which block 0 (the table) stays the last block and the header is the block
  // FILE_HEADER_ID at offset 0. The table is written back after every update.
  class TAddressTable : public TCopyProtected
  {
  public:
    // Reads the table at TablePosition; a table that cannot belong to a sound project file is
    // refused with Translation::EInvalidFile.
    TAddressTable(FileUtils::TFile* File, std::int64_t TablePosition, int FileHeaderSize);
    ~TAddressTable() override;

    void ReadFromFile(std::int64_t Position);
    void WriteToFile();
    int GetTableSize() const;
    FileUtils::TBlockInfo GetBlockInfo(int ID) const;
    // Flagged as deleted in the table as read and not erased yet.
    bool IsDeletedBlock(int ID) const;

    void BeginUpdate();
    // A commit that broke off after it changed the file, or a table that could not be written
    // after it, leaves the update unfinished.
    void EndUpdate();
    // A cancel whose cut of the file fails is unfinished.
    void CancelUpdate();
    bool IsUpdating() const;
    // Whether an update broke off after it began to change the file; FinishLayout completes
    // it, table included, or raises and leaves it unfinished.
    bool HasUnfinishedLayout() const;
    void FinishLayout();

    // -1 when the file cannot grow.
    [[nodiscard]] int InsertDataBlock(int BeforeID, int Size);
    void EraseDataBlock(int ID);
    void EraseDataBlocks(const std::vector<int>& IDList);
    // False when the file cannot grow.
    [[nodiscard]] bool ChangeBlockSize(int ID, int Size);
    void EraseDeletedBlocks();
    // False when the file cannot grow.
    [[nodiscard]] bool ExpandFileHeader(int NewSize);

  private:
    void ResizeTable();
    void CheckTableLayout(std::int64_t Position, std::uint32_t Count) const;

    FileUtils::TFile* MFile;
    int MFileHeaderSize;
    std::unique_ptr<FileUtils::TBlockManager> MBlockManager;
    std::set<int> MDeletedBlocks;
    // Erased by the open update; a cancelled update gives them back to MDeletedBlocks.
    std::set<int> MErasedBlocks;
    // The layout is committed, but the table at the end of the file does not hold it yet.
    bool MTableUnwritten;
  };
}

#endif
