#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../BlockFile.h"
#include "Support/OperatorNew/AllocationCountdown.h"
#include "Support/OperatorNew/FailingOperatorNew.h"

using FileUtils::TBlockManager;
using Testing::END_ID;
using Testing::MakeTable;
using Testing::PatternBytes;
using Testing::TBlockEntry;
using Testing::TBlockFile;

using Testing::GAllocationsLeft;

void* Testing::AllocateForTest(std::size_t Size)
{
  return AllocateCountingDown(Size);
}

// Memory running out at any allocation of a commit leaves the update either open, so that a
// cancel gives back the file and the layout as they were, or unfinished, so that a finish
// makes the commit's file: never a layout that neither can take back or complete.
TEST(BlockManagerOutOfMemory, ACommitThatRunsOutOfMemoryCanBeCancelledOrFinished)
{
  const std::vector<TBlockEntry> Before{{0, 100, 20}, {1, 10, 40}, {2, 50, 50}, {END_ID, 0, 10}};
  const std::string Content = PatternBytes(120);
  const auto Change = [](TBlockManager& Manager)
  {
    Manager.BeginUpdate();
    Manager.DeleteBlock(1);
    EXPECT_TRUE(Manager.SetBlockSize(2, 60));
    EXPECT_TRUE(Manager.SetBlockSize(0, 30));
  };
  TBlockFile Reference(Content);
  TBlockManager ReferenceManager(Reference.Get(), MakeTable(Before), true, true);
  Change(ReferenceManager);
  ReferenceManager.EndUpdate();
  const std::string Expected = Reference.Content();

  bool Completed = false;
  int Cancelled = 0;
  for (long Failing = 0; !Completed; ++Failing)
  {
    SCOPED_TRACE(Failing);
    ASSERT_LT(Failing, 1000);
    TBlockFile File(Content);
    TBlockManager Manager(File.Get(), MakeTable(Before), true, true);
    Change(Manager);
    try
    {
      GAllocationsLeft = Failing;
      Manager.EndUpdate();
      GAllocationsLeft = -1;
      Completed = true;
    }
    catch (const std::bad_alloc&)
    {
      GAllocationsLeft = -1;
      ASSERT_TRUE(Manager.IsUpdating() || Manager.HasUnfinishedLayout());
      if (Manager.IsUpdating())
      {
        ++Cancelled;
        Manager.CancelUpdate();
        EXPECT_EQ(Content, File.Content());
        EXPECT_EQ(Before[2].Size, Manager.GetBlockInfo(2).GetSize());
        continue;
      }
      Manager.FinishLayout();
    }
    EXPECT_FALSE(Manager.HasUnfinishedLayout());
    EXPECT_EQ(Expected, File.Content());
  }
  // The copy of the table is the first allocation of the commit.
  EXPECT_GT(Cancelled, 0);
}
