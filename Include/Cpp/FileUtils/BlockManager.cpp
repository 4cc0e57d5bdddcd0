#include "FileUtils/BlockManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "Conversion/Conversion.h"
#include "FileUtils/File.h"
#include "Platform/File.h"
#include "Platform/LastError.h"

namespace FileUtils
{
  // ---- TBlockInfo ----

  TBlockInfo::TBlockInfo(int ID)
    : MID(ID), MSize(1), MPosition(0), MNewSize(0), MNewPosition(0), MChanged(false), MDeleted(false)
  {
    VORLAIN_ASSERT(ID>=0);
  }

  TBlockInfo::TBlockInfo(int ID, std::int64_t Position, std::int64_t Size)
    : MID(ID), MSize(1), MPosition(0), MNewSize(0), MNewPosition(0), MChanged(false), MDeleted(false)
  {
    VORLAIN_ASSERT(ID>=0);
    SetPosition(Position);
    SetSize(Size);
  }

  void TBlockInfo::SetSize(std::int64_t Size)
  {
    VORLAIN_ASSERT(Size>=1);
    MSize = Size;
  }

  void TBlockInfo::SetPosition(std::int64_t Position)
  {
    VORLAIN_ASSERT(Position>=0);
    MPosition = Position;
  }

  void TBlockInfo::SetNewSize(std::int64_t Size)
  {
    VORLAIN_ASSERT(Size>=1);
    if (!MChanged)
    {
      MNewPosition = MPosition;
      MChanged = true;
    }
    MNewSize = Size;
  }

  void TBlockInfo::SetNewPosition(std::int64_t Position)
  {
    VORLAIN_ASSERT(Position>=0);
    if (!MChanged)
    {
      MNewSize = MSize;
      MChanged = true;
    }
    MNewPosition = Position;
  }

  void TBlockInfo::ClearChanged()
  {
    MChanged = false;
  }

  void TBlockInfo::SetDeleted()
  {
    MDeleted = true;
  }

  void TBlockInfo::ClearDeleted()
  {
    MDeleted = false;
  }

  int TBlockInfo::GetID() const
  {
    return MID;
  }

  std::int64_t TBlockInfo::GetOldSize() const
  {
    return MSize;
  }

  std::int64_t TBlockInfo::GetOldPosition() const
  {
    return MPosition;
  }

  std::int64_t TBlockInfo::GetSize() const
  {
    return MChanged ? MNewSize : MSize;
  }

  std::int64_t TBlockInfo::GetPosition() const
  {
    return MChanged ? MNewPosition : MPosition;
  }

  std::int64_t TBlockInfo::GetNewSize() const
  {
    VORLAIN_ASSERT(MChanged);
    return MNewSize;
  }

  std::int64_t TBlockInfo::GetNewPosition() const
  {
    VORLAIN_ASSERT(MChanged);
    return MNewPosition;
  }

  bool TBlockInfo::IsChanged() const
  {
    return MChanged;
  }

  bool TBlockInfo::IsDeleted() const
  {
    return MDeleted;
  }

  bool TBlockInfo::operator<(const TBlockInfo& Other) const
  {
    return MID < Other.MID;
  }

  // ---- TBlockManagerImpl ----

  namespace
  {
    const int END_ENTRY_ID = 0x7FFFFFFF;

    // One run of deleted bytes from Position on; Increment is first minus the run's length,
    // later the running total of all runs up to this one.
    struct TIncPosInfo
    {
      std::int64_t Position;
      std::int64_t Increment;
    };
    typedef std::vector<TIncPosInfo> TIncPosInfoList;

    // One pending byte move of a commit.
    struct TCopyInfo
    {
      std::int64_t From;
      std::int64_t To;
      std::int64_t n;
    };
    typedef std::vector<TCopyInfo> TCopyInfoList;
  }

  class TBlockManagerImpl : public TCopyProtected
  {
  public:
    TBlockManagerImpl(TFile* File, std::unique_ptr<TBlockInfoTable> BlockInfoTable, bool FixedLastBlock,
                      bool MoveLastBlockData);

    [[noreturn]] static void InvalidOp(const std::string& Message);

    [[nodiscard]] int InsertBlock(int BeforeID, std::int64_t Size);
    void DeleteBlock(int ID);
    void DeleteBlocks(const std::vector<int>& IDs);
    [[nodiscard]] bool SetBlockSize(int ID, std::int64_t Size);
    void BeginUpdate();
    void EndUpdate();
    void CancelUpdate();
    const TBlockInfo& GetBlockInfo(int ID) const;
    bool IsUpdating() const;

    TFile* MFile;
    std::unique_ptr<TBlockInfoTable> MBlockInfoTable;
    bool MHasMaxIDEntry;
    int MDeletedCount;
    bool MFixedLastBlock;
    bool MMoveLastBlockData;
    bool MOnlyLastBlockChanged;
    bool MTableChanged;
    std::int64_t MOldFileSize;
    std::int64_t MNewFileSize;
    int MFirstNewID;
    int MUpdateCount;
    int MLockKey;
    // What an unfinished commit or cancel still has to do: the moves from MNextMove on, the
    // progress of the move at MNextMove, then the cut to MNewFileSize and the flush.
    bool MUnfinished;
    TCopyInfoList MMoves;
    std::size_t MNextMove;
    TCopyProgress MMoveProgress;

    void FinishLayout();

  private:
    void ValidateBlockInfoTable();
    TBlockInfoTable::iterator Find(int ID) const;
    TBlockInfoTable::iterator FindExisting(int ID) const;
    std::int64_t GetInsertPosition(int BeforeID) const;
    void ShiftPositions(std::int64_t Position, std::int64_t Increment);
    int GetNextID() const;
    void AppendEntry(const TBlockInfo& BlockInfo);
    [[nodiscard]] bool GrowFile(std::int64_t Added);
    void RaiseUnlessDiskFull() const;
    static void CheckSize(std::int64_t Size);
    void CutFile(std::int64_t Size);
    bool IsOldBlock(const TBlockInfo& BlockInfo) const;
    bool IsMovable(const TBlockInfo& BlockInfo) const;
    void Commit();
    void PlanMoves();
    void ForgetUnfinished();
  };

  void TBlockManagerImpl::InvalidOp(const std::string& Message)
  {
    throw EBlockManagerError(VORLAIN_EXCEPTION_INFO(Message, "TBlockManagerImpl::InvalidOp"));
  }

  TBlockManagerImpl::TBlockManagerImpl(TFile* File, std::unique_ptr<TBlockInfoTable> BlockInfoTable,
                                       bool FixedLastBlock, bool MoveLastBlockData)
    : MFile(File), MHasMaxIDEntry(false), MDeletedCount(0),
      MFixedLastBlock(FixedLastBlock), MMoveLastBlockData(MoveLastBlockData), MOnlyLastBlockChanged(false),
      MTableChanged(false), MOldFileSize(0), MNewFileSize(0), MFirstNewID(-1), MUpdateCount(0), MLockKey(0),
      MUnfinished(false), MNextMove(0)
  {
    VORLAIN_ASSERT(File!=NULL);
    VORLAIN_ASSERT(BlockInfoTable!=NULL);
    MBlockInfoTable = std::move(BlockInfoTable);
    MHasMaxIDEntry = MBlockInfoTable->size() > 1 && MBlockInfoTable->back().GetID() == END_ENTRY_ID;
    ValidateBlockInfoTable();
  }

  void TBlockManagerImpl::ValidateBlockInfoTable()
  {
    const std::int64_t FileSize = MFile->GetSize();
    int PreviousID = -1;
    for (const TBlockInfo& BlockInfo : *MBlockInfoTable)
    {
      VORLAIN_ASSERT(!BlockInfo.IsDeleted());
      if (BlockInfo.GetID() == PreviousID)
        InvalidOp("Duplicating entries, ID=" + ToString<int>(BlockInfo.GetID()) + ".");
      if (BlockInfo.GetID() < PreviousID)
        InvalidOp("BlockInfoTable has not been sorted.");
      // Written so that no sum can overflow: positions and sizes are never negative.
      if (BlockInfo.GetPosition() > FileSize || BlockInfo.GetSize() > FileSize - BlockInfo.GetPosition())
        InvalidOp("Position(" + ToString<std::int64_t>(BlockInfo.GetPosition()) + ") or Size(" +
                  ToString<std::int64_t>(BlockInfo.GetSize()) + ") is out of bounds.");
      if (MFixedLastBlock && &BlockInfo != &MBlockInfoTable->front() &&
          BlockInfo.GetPosition() >= MBlockInfoTable->front().GetPosition())
        InvalidOp("Block 0 was not the last block in the file. Violating block ID=" +
                  ToString<int>(BlockInfo.GetID()) + ".");
      PreviousID = BlockInfo.GetID();
    }

    // Blocks sharing bytes would overwrite each other's data when they move or grow.
    std::vector<const TBlockInfo*> ByPosition;
    for (const TBlockInfo& BlockInfo : *MBlockInfoTable)
      ByPosition.push_back(&BlockInfo);
    std::sort(ByPosition.begin(), ByPosition.end(), [](const TBlockInfo* a, const TBlockInfo* b) {
      return a->GetPosition() < b->GetPosition();
    });
    for (std::size_t i = 1; i < ByPosition.size(); ++i)
      if (ByPosition[i - 1]->GetPosition() + ByPosition[i - 1]->GetSize() > ByPosition[i]->GetPosition())
        InvalidOp("Blocks overlap. ID=" + ToString<int>(ByPosition[i]->GetID()) + ".");
  }

  TBlockInfoTable::iterator TBlockManagerImpl::Find(int ID) const
  {
    const TBlockInfoTable::iterator i = std::lower_bound(
      MBlockInfoTable->begin(), MBlockInfoTable->end(), ID,
      [](const TBlockInfo& BlockInfo, int SoughtID) { return BlockInfo.GetID() < SoughtID; });
    return i != MBlockInfoTable->end() && i->GetID() == ID ? i : MBlockInfoTable->end();
  }

  TBlockInfoTable::iterator TBlockManagerImpl::FindExisting(int ID) const
  {
    const TBlockInfoTable::iterator i = Find(ID);
    if (i == MBlockInfoTable->end())
      InvalidOp("Doesn't contain block with ID=" + ToString<int>(ID) + ".");
    return i;
  }

  const TBlockInfo& TBlockManagerImpl::GetBlockInfo(int ID) const
  {
    return *FindExisting(ID);
  }

  bool TBlockManagerImpl::IsUpdating() const
  {
    return MUpdateCount > 0;
  }

  std::int64_t TBlockManagerImpl::GetInsertPosition(int BeforeID) const
  {
    const TBlockInfoTable::iterator i = Find(BeforeID);
    VORLAIN_ASSERT(i!=MBlockInfoTable->end());
    VORLAIN_ASSERT(!i->IsDeleted());
    return i->GetPosition();
  }

  void TBlockManagerImpl::ShiftPositions(std::int64_t Position, std::int64_t Increment)
  {
    if (MBlockInfoTable->empty())
      return;
    const bool Updating = IsUpdating();
    auto Shift = [Updating, Increment](TBlockInfo& BlockInfo) {
      if (Updating)
        BlockInfo.SetNewPosition(BlockInfo.GetPosition() + Increment);
      else
        BlockInfo.SetPosition(BlockInfo.GetPosition() + Increment);
    };
    if (MFixedLastBlock)
    {
      // Block 0 is the last block: a change at its position moves it alone, and nothing lies
      // behind it to move.
      TBlockInfo& LastBlock = MBlockInfoTable->front();
      if (LastBlock.GetPosition() == Position)
      {
        Shift(LastBlock);
        return;
      }
      if (LastBlock.GetPosition() < Position)
        return;
    }
    for (TBlockInfo& BlockInfo : *MBlockInfoTable)
      if (!BlockInfo.IsDeleted() && BlockInfo.GetPosition() >= Position)
        Shift(BlockInfo);
  }

  int TBlockManagerImpl::GetNextID() const
  {
    const TBlockInfoTable& Table = *MBlockInfoTable;
    const std::size_t LastIndex = MHasMaxIDEntry ? Table.size() - 1 : Table.size();
    if (LastIndex == 0)
      return 0;
    // A new ID must stay below the end entry's, and may not run past the int range.
    const int LastID = Table[LastIndex - 1].GetID();
    if (LastID >= (MHasMaxIDEntry ? END_ENTRY_ID - 1 : INT_MAX))
      InvalidOp("Block ID address space used up.");
    return LastID + 1;
  }

  void TBlockManagerImpl::AppendEntry(const TBlockInfo& BlockInfo)
  {
    MBlockInfoTable->push_back(BlockInfo);
    if (MHasMaxIDEntry)
      std::swap(MBlockInfoTable->back(), *(MBlockInfoTable->end() - 2));
  }

  bool TBlockManagerImpl::GrowFile(std::int64_t Added)
  {
    MNewFileSize += Added;
    if (MNewFileSize <= MFile->GetSize())
      return true;
    MFile->Unlock(MLockKey);
    bool Grown;
    try
    {
      Grown = MFile->SetSize(MNewFileSize);
    }
    catch (const Exceptions::EException&)
    {
      MNewFileSize -= Added;
      MLockKey = MFile->Lock();
      throw;
    }
    MLockKey = MFile->Lock();
    if (!Grown)
    {
      MNewFileSize -= Added;
      RaiseUnlessDiskFull();
    }
    return Grown;
  }

  void TBlockManagerImpl::RaiseUnlessDiskFull() const
  {
    // Only a full disk is the "no room" that callers answer by keeping their changes for
    // later; any other refusal is a failing disk, told with its reason.
    if (!Platform::IsOutOfDiskSpace(Platform::GetLastError()))
      RaiseFileSystemError(MFile->GetFileName());
  }

  void TBlockManagerImpl::CheckSize(std::int64_t Size)
  {
    if (Size < 1)
      InvalidOp("Size(" + ToString<std::int64_t>(Size) + ") out of bounds.");
  }

  int TBlockManagerImpl::InsertBlock(int BeforeID, std::int64_t Size)
  {
    VORLAIN_ASSERT(BeforeID>=0);
    CheckSize(Size);
    const std::int64_t Position = GetInsertPosition(BeforeID);
    const int NewID = GetNextID();
    if (IsUpdating())
    {
      if (!GrowFile(Size))
        return -1;
      ShiftPositions(Position, Size);
      if (MFirstNewID == -1)
        MFirstNewID = NewID;
      AppendEntry(TBlockInfo(NewID, Position, Size));
      if (BeforeID != 0)
        MOnlyLastBlockChanged = false;
      MTableChanged = true;
      return NewID;
    }
    if (!MFile->Insert(Position, Size))
    {
      RaiseUnlessDiskFull();
      return -1;
    }
    ShiftPositions(Position, Size);
    AppendEntry(TBlockInfo(NewID, Position, Size));
    return NewID;
  }

  void TBlockManagerImpl::DeleteBlock(int ID)
  {
    if (MFixedLastBlock)
      VORLAIN_ASSERT(ID!=0);
    const TBlockInfoTable::iterator i = FindExisting(ID);
    if (i->IsDeleted())
      InvalidOp("The block with ID=" + ToString<int>(ID) + " has already been deleted.");
    const std::int64_t Position = i->GetPosition();
    const std::int64_t Size = i->GetSize();
    if (IsUpdating())
    {
      i->SetDeleted();
      ++MDeletedCount;
      MNewFileSize -= Size;
      MOnlyLastBlockChanged = false;
      MTableChanged = true;
      ShiftPositions(Position, -Size);
      return;
    }
    MFile->Erase(Position, Size);
    // The entry goes before the shift, which would otherwise move it below its own start.
    MBlockInfoTable->erase(i);
    ShiftPositions(Position, -Size);
  }

  void TBlockManagerImpl::DeleteBlocks(const std::vector<int>& IDs)
  {
    VORLAIN_ASSERT(IsUpdating());
    if (IDs.empty())
      return;
    std::vector<int> SortedIDList(IDs);
    std::sort(SortedIDList.begin(), SortedIDList.end());
    if (MFixedLastBlock)
      VORLAIN_ASSERT(SortedIDList[0]>0);
    else
      VORLAIN_ASSERT(SortedIDList[0]>=0);

    // Every ID is looked up before the first entry changes, so a bad list leaves the update
    // as it was.
    for (std::size_t Index = 0; Index < SortedIDList.size(); ++Index)
    {
      if (Index > 0 && SortedIDList[Index] == SortedIDList[Index - 1])
        InvalidOp("Doesn't contain block with ID=" + ToString<int>(SortedIDList[Index]) + ".");
      const TBlockInfo& BlockInfo = *FindExisting(SortedIDList[Index]);
      VORLAIN_ASSERT(!BlockInfo.IsDeleted());
    }

    TIncPosInfoList IncPosInfoList;
    bool RunOpen = false;
    TIncPosInfo Run = {0, 0};
    int IDListIndex = 0;
    for (TBlockInfo& BlockInfo : *MBlockInfoTable)
    {
      if (BlockInfo.GetID() != SortedIDList[IDListIndex])
        continue;
      BlockInfo.SetDeleted();
      ++MDeletedCount;
      MNewFileSize -= BlockInfo.GetSize();
      if (RunOpen && BlockInfo.GetPosition() == Run.Position - Run.Increment)
        Run.Increment -= BlockInfo.GetSize();
      else
      {
        if (RunOpen)
          IncPosInfoList.push_back(Run);
        Run = {BlockInfo.GetPosition(), -BlockInfo.GetSize()};
        RunOpen = true;
      }
      if (IDListIndex == static_cast<int>(SortedIDList.size()) - 1)
        break;
      ++IDListIndex;
    }
    IncPosInfoList.push_back(Run);
    VORLAIN_ASSERT(IDListIndex==(int)SortedIDList.size()-1);
    MOnlyLastBlockChanged = false;
    MTableChanged = true;

    std::sort(IncPosInfoList.begin(), IncPosInfoList.end(),
              [](const TIncPosInfo& a, const TIncPosInfo& b) { return a.Position < b.Position; });
    for (std::size_t Index = 1; Index < IncPosInfoList.size(); ++Index)
      IncPosInfoList[Index].Increment += IncPosInfoList[Index - 1].Increment;

    for (TBlockInfo& BlockInfo : *MBlockInfoTable)
    {
      if (BlockInfo.IsDeleted() || BlockInfo.GetPosition() < IncPosInfoList.front().Position)
        continue;
      TIncPosInfoList::iterator it =
        std::lower_bound(IncPosInfoList.begin(), IncPosInfoList.end(), BlockInfo.GetPosition(),
                         [](const TIncPosInfo& Info, std::int64_t Position) { return Info.Position < Position; });
      if (it == IncPosInfoList.end())
        --it;
      else if (it->Position != BlockInfo.GetPosition())
      {
        VORLAIN_ASSERT(it!=IncPosInfoList.begin());
        --it;
      }
      BlockInfo.SetNewPosition(BlockInfo.GetPosition() + it->Increment);
    }
  }

  bool TBlockManagerImpl::SetBlockSize(int ID, std::int64_t Size)
  {
    CheckSize(Size);
    const TBlockInfoTable::iterator i = FindExisting(ID);
    const TBlockInfo& BlockInfo = *i;
    VORLAIN_ASSERT(!BlockInfo.IsDeleted());
    const std::int64_t P = i->GetPosition();
    const std::int64_t S = i->GetSize();
    if (Size == S)
      return true;
    if (IsUpdating())
    {
      if (Size > S && !GrowFile(Size - S))
        return false;
      i->SetNewSize(Size);
      ShiftPositions(P + S, Size - S);
      if (Size < S)
        MNewFileSize -= S - Size;
      if (ID != 0)
        MOnlyLastBlockChanged = false;
      MTableChanged = true;
      return true;
    }
    if (Size < S)
    {
      i->SetSize(Size);
      MFile->Erase(P + Size, S - Size);
    }
    else
    {
      if (!MFile->Insert(P + S, Size - S))
      {
        RaiseUnlessDiskFull();
        return false;
      }
      i->SetSize(Size);
    }
    ShiftPositions(P + S, Size - S);
    return true;
  }

  void TBlockManagerImpl::BeginUpdate()
  {
    VORLAIN_ASSERT(!MUnfinished);
    if (MUpdateCount == 0)
    {
      MLockKey = MFile->Lock();
      MTableChanged = false;
      MOnlyLastBlockChanged = true;
      MFirstNewID = -1;
      MDeletedCount = 0;
      MOldFileSize = MFile->GetSize();
      MNewFileSize = MOldFileSize;
    }
    ++MUpdateCount;
  }

  void TBlockManagerImpl::EndUpdate()
  {
    if (MUpdateCount == 0)
      InvalidOp("EndUpdate called with no matching call to BeginUpdate.");
    if (MUpdateCount > 1 || !MTableChanged)
    {
      if (--MUpdateCount == 0)
        MFile->Unlock(MLockKey);
      return;
    }
    // A commit sets the new places in the table before it moves the bytes. One that fails
    // before it changed the file is taken back whole, so that the update can still be
    // cancelled and the file stays as it was; one that fails later is unfinished. The copy is
    // made while the update is still open, so that memory running out here leaves it open.
    TBlockInfoTable Before = *MBlockInfoTable;
    const int DeletedBefore = MDeletedCount;
    MUpdateCount = 0;
    MFile->Unlock(MLockKey);
    const std::int64_t ChangesBefore = MFile->GetChangeCount();
    try
    {
      Commit();
    }
    catch (...)
    {
      if (MFile->GetChangeCount() == ChangesBefore)
      {
        ForgetUnfinished();
        MBlockInfoTable->swap(Before);
        MDeletedCount = DeletedBefore;
        MUpdateCount = 1;
        MLockKey = MFile->Lock();
      }
      throw;
    }
  }

  void TBlockManagerImpl::CancelUpdate()
  {
    if (MUpdateCount == 0)
      InvalidOp("CancelUpdate called with no call to BeginUpdate.");
    TBlockInfoTable& Table = *MBlockInfoTable;
    if (MFirstNewID != -1)
      Table.erase(std::remove_if(Table.begin(), Table.end(),
                                 [this](const TBlockInfo& BlockInfo) { return !IsOldBlock(BlockInfo); }),
                  Table.end());
    for (TBlockInfo& BlockInfo : Table)
    {
      BlockInfo.ClearDeleted();
      BlockInfo.ClearChanged();
    }
    MUpdateCount = 0;
    MDeletedCount = 0;
    MFile->Unlock(MLockKey);
    // Only the room that the update grew the file by goes; a cut that fails is done later.
    MNewFileSize = MOldFileSize;
    MUnfinished = true;
    FinishLayout();
  }

  void TBlockManagerImpl::FinishLayout()
  {
    VORLAIN_ASSERT(MUnfinished);
    // The moves run in an order in which none overwrites bytes that a later one still reads,
    // and a move's written chunks never overlap the source of its later ones: taking up the
    // move that broke off, with its chunk in flight, finishes the layout.
    for (; MNextMove < MMoves.size(); ++MNextMove)
    {
      const TCopyInfo& Move = MMoves[MNextMove];
      MFile->Copy(Move.From, Move.To, Move.n, MMoveProgress);
      MMoveProgress.Chunks = 0;
      MMoveProgress.Held = false;
    }
    CutFile(MNewFileSize);
    MFile->Flush();
    ForgetUnfinished();
  }

  void TBlockManagerImpl::ForgetUnfinished()
  {
    MUnfinished = false;
    MMoves.clear();
    MNextMove = 0;
    MMoveProgress = TCopyProgress();
  }

  // Cutting the file needs no space, so a refusal is an I/O fault: it must not pass for
  // success, since the file would keep bytes that the layout no longer counts.
  void TBlockManagerImpl::CutFile(std::int64_t Size)
  {
    if (MFile->GetSize() > Size && !MFile->SetSize(Size))
      RaiseFileSystemError(MFile->GetFileName());
  }

  // Blocks inserted in the current update have the IDs from MFirstNewID on, except the end
  // entry, which was there before.
  bool TBlockManagerImpl::IsOldBlock(const TBlockInfo& BlockInfo) const
  {
    return MFirstNewID == -1 || BlockInfo.GetID() < MFirstNewID ||
           (MHasMaxIDEntry && BlockInfo.GetID() == END_ENTRY_ID);
  }

  // Whether a commit moves the block's bytes: not those of new blocks, and not those of the
  // fixed last block when its data is written anew by its owner.
  bool TBlockManagerImpl::IsMovable(const TBlockInfo& BlockInfo) const
  {
    return IsOldBlock(BlockInfo) &&
           !(MFixedLastBlock && !MMoveLastBlockData && &BlockInfo == &MBlockInfoTable->front());
  }

  void TBlockManagerImpl::Commit()
  {
    PlanMoves();
    // The deleted entries are gone from the table now, whatever happens to the file.
    MDeletedCount = 0;
    MUnfinished = true;
    FinishLayout();
  }

  // Gives every changed entry its new values and lists the moves of the bytes in the order in
  // which they must run.
  void TBlockManagerImpl::PlanMoves()
  {
    VORLAIN_ASSERT(MMoves.empty());
    TBlockInfoTable& Table = *MBlockInfoTable;
    auto Apply = [](TBlockInfo& BlockInfo) {
      const std::int64_t NewPosition = BlockInfo.GetNewPosition();
      const std::int64_t NewSize = BlockInfo.GetNewSize();
      BlockInfo.SetPosition(NewPosition);
      BlockInfo.SetSize(NewSize);
      BlockInfo.ClearChanged();
    };
    auto MoveOf = [](const TBlockInfo& BlockInfo) {
      return TCopyInfo{BlockInfo.GetOldPosition(), BlockInfo.GetNewPosition(),
                       std::min(BlockInfo.GetOldSize(), BlockInfo.GetNewSize())};
    };

    if (MOnlyLastBlockChanged && MFixedLastBlock)
    {
      if (!Table.empty() && Table.front().IsChanged())
      {
        if (MMoveLastBlockData)
          MMoves.push_back(MoveOf(Table.front()));
        Apply(Table.front());
      }
      return;
    }

    Table.erase(std::remove_if(Table.begin(), Table.end(), [](const TBlockInfo& BlockInfo) { return BlockInfo.IsDeleted(); }),
                Table.end());

    // Moves towards the start of the file, merged where blocks follow each other.
    TCopyInfoList DownList;
    bool Pending = false;
    TCopyInfo Move = {0, 0, 0};
    for (TBlockInfo& BlockInfo : Table)
    {
      if (!BlockInfo.IsChanged() || BlockInfo.GetNewPosition() >= BlockInfo.GetOldPosition())
        continue;
      if (IsMovable(BlockInfo))
      {
        const TCopyInfo This = MoveOf(BlockInfo);
        if (Pending && Move.From + Move.n == This.From && Move.To + Move.n == This.To)
          Move.n += This.n;
        else
        {
          if (Pending)
            DownList.push_back(Move);
          Move = This;
          Pending = true;
        }
      }
      Apply(BlockInfo);
    }
    if (Pending)
      DownList.push_back(Move);

    // Moves towards the end, merged the same way from the other side.
    TCopyInfoList UpList;
    Pending = false;
    for (TBlockInfoTable::reverse_iterator i = Table.rbegin(); i != Table.rend(); ++i)
    {
      TBlockInfo& BlockInfo = *i;
      if (!BlockInfo.IsChanged())
        continue;
      if (IsMovable(BlockInfo) && BlockInfo.GetNewPosition() > BlockInfo.GetOldPosition())
      {
        const TCopyInfo This = MoveOf(BlockInfo);
        if (Pending && This.From + This.n == Move.From && This.To + This.n == Move.To)
        {
          Move.From = This.From;
          Move.To = This.To;
          Move.n += This.n;
        }
        else
        {
          if (Pending)
            UpList.push_back(Move);
          Move = This;
          Pending = true;
        }
      }
      Apply(BlockInfo);
    }
    if (Pending)
      UpList.push_back(Move);

    auto ByFrom = [](const TCopyInfo& a, const TCopyInfo& b) { return a.From < b.From; };
    std::sort(DownList.begin(), DownList.end(), ByFrom);
    std::sort(UpList.begin(), UpList.end(), ByFrom);

    // Downs from the lowest address, then ups from the highest: no move overwrites bytes
    // that a later one still reads.
    for (std::size_t Index = 0; Index < DownList.size();)
    {
      TCopyInfo Joined = DownList[Index++];
      while (Index < DownList.size() && Joined.From + Joined.n == DownList[Index].From &&
             Joined.To + Joined.n == DownList[Index].To)
        Joined.n += DownList[Index++].n;
      MMoves.push_back(Joined);
    }
    for (std::size_t Index = UpList.size(); Index > 0;)
    {
      TCopyInfo Joined = UpList[--Index];
      while (Index > 0 && UpList[Index - 1].From + UpList[Index - 1].n == Joined.From &&
             UpList[Index - 1].To + UpList[Index - 1].n == Joined.To)
      {
        const TCopyInfo& Before = UpList[--Index];
        Joined = {Before.From, Before.To, Joined.n + Before.n};
      }
      MMoves.push_back(Joined);
    }
  }

  // ---- TBlockManager ----

  TBlockManager::TBlockManager(TFile* File, std::unique_ptr<TBlockInfoTable> BlockInfoTable, bool FixedLastBlock,
                               bool MoveLastBlockData)
    : MImpl(new TBlockManagerImpl(File, std::move(BlockInfoTable), FixedLastBlock, MoveLastBlockData))
  {
  }

  TBlockManager::~TBlockManager()
  {
    if (MImpl->IsUpdating())
    {
      // A destructor must not raise: a file error while rolling back is dropped here, and
      // the table is freed all the same.
      try
      {
        MImpl->CancelUpdate();
      }
      catch (const Exceptions::EException&)
      {
      }
    }
  }

  int TBlockManager::InsertBlock(int BeforeID, std::int64_t Size)
  {
    return MImpl->InsertBlock(BeforeID, Size);
  }

  void TBlockManager::DeleteBlock(int ID)
  {
    MImpl->DeleteBlock(ID);
  }

  void TBlockManager::DeleteBlocks(const std::vector<int>& IDs)
  {
    MImpl->DeleteBlocks(IDs);
  }

  bool TBlockManager::SetBlockSize(int ID, std::int64_t Size)
  {
    return MImpl->SetBlockSize(ID, Size);
  }

  void TBlockManager::BeginUpdate()
  {
    MImpl->BeginUpdate();
  }

  void TBlockManager::EndUpdate()
  {
    MImpl->EndUpdate();
  }

  void TBlockManager::CancelUpdate()
  {
    MImpl->CancelUpdate();
  }

  int TBlockManager::GetBlockCount() const
  {
    return static_cast<int>(MImpl->MBlockInfoTable->size()) - MImpl->MDeletedCount;
  }

  TBlockInfo TBlockManager::GetBlockInfo(int ID) const
  {
    return MImpl->GetBlockInfo(ID);
  }

  std::int64_t TBlockManager::GetBlockPosition(int ID) const
  {
    return GetBlockInfo(ID).GetPosition();
  }

  TBlockInfoTable* TBlockManager::GetBlockInfoTable() const
  {
    VORLAIN_ASSERT(!IsUpdating());
    return MImpl->MBlockInfoTable.get();
  }

  bool TBlockManager::IsUpdating() const
  {
    return MImpl->IsUpdating();
  }

  bool TBlockManager::HasUnfinishedLayout() const
  {
    return MImpl->MUnfinished;
  }

  void TBlockManager::FinishLayout()
  {
    MImpl->FinishLayout();
  }
}
