#ifndef VORLAIN_FILEUTILS_BLOCKMANAGER_H
#define VORLAIN_FILEUTILS_BLOCKMANAGER_H

#include <cstdint>
#include <memory>
#include <vector>

#include "Errors/Exceptions.h"
#include "Utils/CopyProtected.h"

namespace FileUtils
{
  class TFile;

  VORLAIN_DECLARE_EXCEPTION(EBlockManagerError);

  // One numbered byte block of a file. While an update has given it new values (Changed),
  // GetSize and GetPosition give the new ones; the first SetNew... call copies the other
  // current value, so both new values are always valid together.
  class TBlockInfo
  {
  public:
    // Size 1 at position 0.
    explicit TBlockInfo(int ID);
    TBlockInfo(int ID, std::int64_t Position, std::int64_t Size);

    void SetSize(std::int64_t Size);
    void SetPosition(std::int64_t Position);
    void SetNewSize(std::int64_t Size);
    void SetNewPosition(std::int64_t Position);
    void ClearChanged();
    void SetDeleted();
    void ClearDeleted();

    int GetID() const;
    // The values before the current update, whatever Changed says.
    std::int64_t GetOldSize() const;
    std::int64_t GetOldPosition() const;
    std::int64_t GetSize() const;
    std::int64_t GetPosition() const;
    std::int64_t GetNewSize() const;
    std::int64_t GetNewPosition() const;
    bool IsChanged() const;
    bool IsDeleted() const;

    // By ID alone.
    bool operator<(const TBlockInfo& Other) const;

  private:
    std::int32_t MID;
    std::int64_t MSize;
    std::int64_t MPosition;
    std::int64_t MNewSize;
    std::int64_t MNewPosition;
    bool MChanged;
    bool MDeleted;
  };

  // Strictly ascending by ID.
  typedef std::vector<TBlockInfo> TBlockInfoTable;

  class TBlockManagerImpl;

  // The layout of one file as a table of numbered blocks. Outside an update every change
  // moves the file's bytes at once; inside (nested) updates changes are only recorded, the
  // file grows when it needs room and is locked with its key, and the outermost EndUpdate
  // moves every block into place, truncates and flushes. With FixedLastBlock the block with
  // ID 0 (the first entry) stays the last block in the file, and with MoveLastBlockData
  // cleared its bytes are not moved at commit. A table whose last entry (of several) has the
  // ID 0x7FFFFFFF keeps that end entry last; new IDs stay below it.
  //
  // A commit or a cancel that fails after it began to change the file is unfinished: the
  // table holds the new layout, and the manager keeps what is left to do (the moves not made
  // yet, the chunk in flight, the cut and the flush), so that FinishLayout completes it once
  // the file can be written again, to the file a commit without the failure would have made.
  class TBlockManager : public TCopyProtected
  {
  public:
    // Takes the table over; a table that is refused (an EBlockManagerError) goes with the
    // attempt.
    TBlockManager(TFile* File, std::unique_ptr<TBlockInfoTable> BlockInfoTable, bool FixedLastBlock,
                  bool MoveLastBlockData);
    // Cancels an open update; never raises.
    ~TBlockManager() override;

    // Inserts a block of Size bytes at the current position of BeforeID, which moves up with
    // every block behind it. Returns the new ID, or -1, with nothing changed, when the disk is
    // full; any other refusal to grow raises EFileError with the system's reason, nothing
    // changed either.
    [[nodiscard]] int InsertBlock(int BeforeID, std::int64_t Size);
    void DeleteBlock(int ID);
    // Only inside an update. Every ID is looked up before anything changes.
    void DeleteBlocks(const std::vector<int>& IDs);
    // Resizes a block at its end; false, with nothing changed, when the disk is full, and
    // EFileError as for InsertBlock.
    [[nodiscard]] bool SetBlockSize(int ID, std::int64_t Size);

    void BeginUpdate();
    // A commit that fails before it changed the file leaves the update open as it was (it may
    // then be cancelled); one that fails later is unfinished.
    void EndUpdate();
    // Abandons the whole update, whatever its nesting depth; a cut of the file that fails
    // leaves the cancel unfinished.
    void CancelUpdate();
    // Whether a commit or a cancel broke off; no update may begin until it is finished.
    bool HasUnfinishedLayout() const;
    // Completes the unfinished commit or cancel; one that fails again stays unfinished.
    void FinishLayout();

    // Entries not deleted in the current update.
    int GetBlockCount() const;
    TBlockInfo GetBlockInfo(int ID) const;
    std::int64_t GetBlockPosition(int ID) const;
    // Still owned by the manager; only while no update is open.
    TBlockInfoTable* GetBlockInfoTable() const;
    bool IsUpdating() const;

  private:
    std::unique_ptr<TBlockManagerImpl> MImpl;
  };
}

#endif
