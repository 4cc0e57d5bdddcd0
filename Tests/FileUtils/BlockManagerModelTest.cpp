// The block manager against a plain model: the file as a sequence of blocks and gaps, each
// block a byte string. Seeded random sequences of inserts, deletes, resizes and nested
// updates, some of them meeting a full disk, are run on both; after every step the manager's
// table must match the model, and whenever the file is not locked every block's bytes must
// stand at its position and the file must have the model's size.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BlockFile.h"
#include "Platform/FaultInjection.h"
#include "Support/TestHooks.h"

using Testing::END_ID;

namespace
{
  const int GAP = -1;

  struct TSegment
  {
    int ID; // GAP for bytes that belong to no block
    std::int64_t Size;
    std::string Known; // the block's first bytes whose content is known
  };

  typedef std::vector<TSegment> TSegments;

  class TModelRun
  {
  public:
    explicit TModelRun(unsigned Seed) : MRandom(Seed), MFixedLastBlock(false), MMoveLastBlockData(false)
    {
    }

    void Run(int Steps)
    {
      Setup();
      for (int Step = 0; Step < Steps && !testing::Test::HasFailure(); ++Step)
        RunStep();
      while (!testing::Test::HasFailure() && MManager->IsUpdating())
        End();
      if (testing::Test::HasFailure())
        ADD_FAILURE() << "steps:\n" << MLog.str();
    }

  private:
    int Pick(int Low, int High)
    {
      return std::uniform_int_distribution<int>(Low, High)(MRandom);
    }

    bool Chance(int Percent)
    {
      return Pick(1, 100) <= Percent;
    }

    std::string Pattern(std::int64_t n)
    {
      std::string Bytes(static_cast<std::size_t>(n), '\0');
      for (char& c : Bytes)
        c = static_cast<char>(Pick(0, 255));
      return Bytes;
    }

    void Setup()
    {
      MFixedLastBlock = Chance(50);
      MMoveLastBlockData = Chance(50);
      std::vector<int> IDs;
      for (int ID = MFixedLastBlock ? 1 : 0; ID < 16; ++ID)
        if (Chance(30))
          IDs.push_back(ID);
      std::shuffle(IDs.begin(), IDs.end(), MRandom);
      if (Chance(40) && !IDs.empty())
        IDs.push_back(END_ID);
      if (MFixedLastBlock)
        IDs.push_back(0);

      // IDs now stand in file order; block 0, when fixed, comes last.
      std::string Content;
      for (int ID : IDs)
      {
        if (Chance(40))
          AddSegment(GAP, Pick(1, 5), Content);
        AddSegment(ID, Pick(1, 24), Content);
      }
      if (Chance(30))
        AddSegment(GAP, Pick(1, 5), Content);

      MFile.reset(new Testing::TBlockFile(Content));
      std::unique_ptr<FileUtils::TBlockInfoTable> Table(new FileUtils::TBlockInfoTable);
      for (int ID : SortedIDs(MModel))
        Table->push_back(FileUtils::TBlockInfo(ID, PositionOf(MModel, ID), Find(MModel, ID)->Size));
      MLog << (MFixedLastBlock ? "fixed last block" : "no fixed block")
           << (MMoveLastBlockData ? ", moved" : ", not moved") << "; layout";
      for (const TSegment& Segment : MModel)
        MLog << " " << Segment.ID << ":" << Segment.Size;
      MLog << "\n";
      MManager.reset(
        new FileUtils::TBlockManager(MFile->Get(), std::move(Table), MFixedLastBlock, MMoveLastBlockData));
      Verify();
    }

    void AddSegment(int ID, std::int64_t Size, std::string& Content)
    {
      const std::string Bytes = Pattern(Size);
      MModel.push_back({ID, Size, ID == GAP ? std::string() : Bytes});
      Content += Bytes;
    }

    static TSegments::iterator Find(TSegments& Segments, int ID)
    {
      return std::find_if(Segments.begin(), Segments.end(), [ID](const TSegment& S) { return S.ID == ID; });
    }

    static std::int64_t PositionOf(const TSegments& Segments, int ID)
    {
      std::int64_t Position = 0;
      for (const TSegment& Segment : Segments)
      {
        if (Segment.ID == ID)
          return Position;
        Position += Segment.Size;
      }
      return -1;
    }

    static std::vector<int> SortedIDs(const TSegments& Segments)
    {
      std::vector<int> IDs;
      for (const TSegment& Segment : Segments)
        if (Segment.ID != GAP)
          IDs.push_back(Segment.ID);
      std::sort(IDs.begin(), IDs.end());
      return IDs;
    }

    // Blocks that the caller may delete or resize: not block 0 with a fixed last block (for
    // deleting), never the end entry, which the project never touches.
    std::vector<int> Candidates(bool ForDelete) const
    {
      std::vector<int> IDs;
      for (const TSegment& Segment : MModel)
        if (Segment.ID != GAP && Segment.ID != END_ID && !(ForDelete && MFixedLastBlock && Segment.ID == 0))
          IDs.push_back(Segment.ID);
      return IDs;
    }

    int ExpectedNewID() const
    {
      int Last = -1;
      for (const TSegment& Segment : MModel)
        if (Segment.ID != GAP && Segment.ID != END_ID)
          Last = std::max(Last, Segment.ID);
      for (int ID : MDeletedInUpdate)
        Last = std::max(Last, ID);
      return Last + 1;
    }

    void RunStep()
    {
      const bool Updating = MManager->IsUpdating();
      const int Choice = Pick(1, 100);
      if (Choice <= 12 && MDepth < 3)
        Begin();
      else if (Choice <= 24 && Updating)
        End();
      else if (Choice <= 28 && Updating)
        Cancel();
      else if (Choice <= 52)
        Insert();
      else if (Choice <= 67)
        Delete();
      else if (Choice <= 75 && Updating)
        DeleteSeveral();
      else
        Resize();
    }

    void Begin()
    {
      MLog << "BeginUpdate\n";
      if (MDepth == 0)
      {
        MSnapshot = MModel;
        MDeletedInUpdate.clear();
      }
      MManager->BeginUpdate();
      ++MDepth;
      Verify();
    }

    void End()
    {
      MLog << "EndUpdate\n";
      MManager->EndUpdate();
      if (--MDepth == 0)
      {
        // A fixed last block whose data is not moved holds what its owner writes anew.
        if (MFixedLastBlock && !MMoveLastBlockData && PositionOf(MSnapshot, 0) != PositionOf(MModel, 0))
          Find(MModel, 0)->Known.clear();
        MDeletedInUpdate.clear();
      }
      Verify();
    }

    void Cancel()
    {
      MLog << "CancelUpdate\n";
      MManager->CancelUpdate();
      MDepth = 0;
      MModel = MSnapshot;
      MDeletedInUpdate.clear();
      Verify();
    }

    // Runs a call that may have to grow the file, sometimes on a disk that is full: the call
    // must fail exactly when a growth failed, and then change nothing.
    template <typename TCall>
    bool Grow(TCall Call)
    {
      if (!Chance(15))
        return Call();
      Platform::TFaultInjection DiskFull;
      DiskFull.FailNth(Platform::FAULT_GROWTH, 1);
      const bool Done = Call();
      MLog << "  (disk full: " << (DiskFull.GetFailureCount() ? "met" : "not met") << ")\n";
      EXPECT_EQ(DiskFull.GetFailureCount() == 0, Done);
      return Done;
    }

    void Insert()
    {
      std::vector<int> IDs = Candidates(false);
      if (MFixedLastBlock)
        IDs.push_back(0);
      if (IDs.empty())
        return;
      const int BeforeID = IDs[Pick(0, static_cast<int>(IDs.size()) - 1)];
      const std::int64_t Size = Pick(1, 30);
      const int Expected = ExpectedNewID();
      MLog << "InsertBlock(" << BeforeID << ", " << Size << ")\n";
      int NewID = -1;
      if (Grow([&] { return (NewID = MManager->InsertBlock(BeforeID, Size)) != -1; }))
      {
        EXPECT_EQ(Expected, NewID);
        MModel.insert(Find(MModel, BeforeID), TSegment{NewID, Size, std::string()});
      }
      Verify();
    }

    void Delete()
    {
      const std::vector<int> IDs = Candidates(true);
      if (IDs.empty())
        return;
      const int ID = IDs[Pick(0, static_cast<int>(IDs.size()) - 1)];
      MLog << "DeleteBlock(" << ID << ")\n";
      MManager->DeleteBlock(ID);
      MModel.erase(Find(MModel, ID));
      if (MDepth > 0)
        MDeletedInUpdate.push_back(ID);
      Verify();
    }

    void DeleteSeveral()
    {
      std::vector<int> IDs = Candidates(true);
      std::shuffle(IDs.begin(), IDs.end(), MRandom);
      IDs.resize(std::min<std::size_t>(IDs.size(), Pick(0, 4)));
      MLog << "DeleteBlocks(" << testing::PrintToString(IDs) << ")\n";
      MManager->DeleteBlocks(IDs);
      for (int ID : IDs)
      {
        MModel.erase(Find(MModel, ID));
        MDeletedInUpdate.push_back(ID);
      }
      Verify();
    }

    void Resize()
    {
      const std::vector<int> IDs = Candidates(false);
      if (IDs.empty())
        return;
      const int ID = IDs[Pick(0, static_cast<int>(IDs.size()) - 1)];
      const std::int64_t Size = Pick(1, 30);
      MLog << "SetBlockSize(" << ID << ", " << Size << ")\n";
      if (Grow([&] { return MManager->SetBlockSize(ID, Size); }))
      {
        TSegment& Block = *Find(MModel, ID);
        Block.Size = Size;
        if (static_cast<std::int64_t>(Block.Known.size()) > Size)
          Block.Known.resize(static_cast<std::size_t>(Size));
      }
      Verify();
    }

    void Verify()
    {
      EXPECT_EQ(static_cast<int>(SortedIDs(MModel).size()), MManager->GetBlockCount());
      std::int64_t Position = 0;
      for (const TSegment& Segment : MModel)
      {
        if (Segment.ID != GAP)
        {
          const FileUtils::TBlockInfo Info = MManager->GetBlockInfo(Segment.ID);
          EXPECT_EQ(Position, Info.GetPosition()) << "block " << Segment.ID;
          EXPECT_EQ(Segment.Size, Info.GetSize()) << "block " << Segment.ID;
        }
        Position += Segment.Size;
      }
      if (MManager->IsUpdating() || testing::Test::HasFailure())
        return;

      std::vector<int> TableIDs;
      for (const FileUtils::TBlockInfo& Info : *MManager->GetBlockInfoTable())
      {
        TableIDs.push_back(Info.GetID());
        EXPECT_FALSE(Info.IsChanged() || Info.IsDeleted()) << "block " << Info.GetID();
      }
      EXPECT_EQ(SortedIDs(MModel), TableIDs);
      EXPECT_EQ(Position, MFile->Get()->GetSize());

      // Every known byte is in place; the rest of each block is filled with fresh bytes so
      // that later moves of it show too.
      Position = 0;
      for (TSegment& Segment : MModel)
      {
        if (Segment.ID != GAP)
        {
          if (!Segment.Known.empty())
          {
            EXPECT_EQ(Segment.Known, MFile->Bytes(Position, static_cast<std::int64_t>(Segment.Known.size())))
              << "block " << Segment.ID;
          }
          const std::int64_t Missing = Segment.Size - static_cast<std::int64_t>(Segment.Known.size());
          if (Missing > 0)
          {
            const std::string Bytes = Pattern(Missing);
            ASSERT_TRUE(MFile->Get()->Write(Position + Segment.Size - Missing, Bytes.data(), Missing));
            Segment.Known += Bytes;
          }
        }
        Position += Segment.Size;
      }
    }

    std::mt19937 MRandom;
    bool MFixedLastBlock;
    bool MMoveLastBlockData;
    std::unique_ptr<Testing::TBlockFile> MFile;
    std::unique_ptr<FileUtils::TBlockManager> MManager;
    TSegments MModel;
    TSegments MSnapshot;
    std::vector<int> MDeletedInUpdate;
    int MDepth = 0;
    std::ostringstream MLog;
  };

  void RunSequences(unsigned FirstSeed, int Count, int Steps)
  {
    for (int i = 0; i < Count && !testing::Test::HasFailure(); ++i)
    {
      SCOPED_TRACE(testing::Message() << "seed " << FirstSeed + i);
      TModelRun(FirstSeed + i).Run(Steps);
    }
  }
}

TEST(BlockManagerModel, RandomSequencesKeepEveryBlockInPlace)
{
  RunSequences(1, 3000, 30);
}

// Long run, not part of the regular tests: FileUtilsTests --gtest_also_run_disabled_tests
// --gtest_filter='BlockManagerModel.DISABLED_*'
TEST(BlockManagerModel, DISABLED_ManyLongRandomSequences)
{
  RunSequences(1000000, 100000, 80);
}
