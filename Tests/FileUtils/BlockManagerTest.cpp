/*
 * Checks the block manager, which keeps blocks of a file at positions listed in a table and moves
 * their bytes when blocks are inserted, deleted or resized. Each test builds a scratch file of
 * pattern bytes and a table over it, runs calls on a manager, then compares the reported layout,
 * the table's IDs and the file's bytes with values worked out by hand. Inside BeginUpdate and
 * EndUpdate the layout changes at once, while existing blocks' bytes move at the outermost end;
 * CancelUpdate takes everything back. Injected faults show what remains when the disk is full or a
 * commit breaks off.
 */
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BlockFile.h"
#include "Platform/FaultInjection.h"
#include "Support/TestHooks.h"

using FileUtils::TBlockInfo;
using FileUtils::TBlockManager;
using Testing::END_ID;
using Testing::MakeTable;
using Testing::PatternBytes;
using Testing::TBlockEntry;
using Testing::TBlockFile;

namespace
{
  // The message of the EBlockManagerError that Action raises, or "no error".
  std::string BlockError(const std::function<void()>& Action)
  {
    try
    {
      Action();
    }
    catch (const FileUtils::EBlockManagerError& E)
    {
      // A wrong function name adds a failure of its own but does not stop the message from being
      // returned and compared.
      EXPECT_EQ("TBlockManagerImpl::InvalidOp", E.GetExceptionInfo().GetFunction());
      return E.what();
    }
    return "no error";
  }

  // The current layout as the manager reports it, ID by ID.
  std::vector<TBlockEntry> LayoutOf(const TBlockManager& Manager, const std::vector<int>& IDs)
  {
    std::vector<TBlockEntry> Layout;
    for (int ID : IDs)
    {
      const TBlockInfo Info = Manager.GetBlockInfo(ID);
      Layout.push_back({ID, Info.GetPosition(), Info.GetSize()});
    }
    return Layout;
  }

  // Call this only outside an update, because GetBlockInfoTable asserts that none is open. The
  // table is sorted by ID, not by position in the file.
  std::vector<int> TableIDs(const TBlockManager& Manager)
  {
    std::vector<int> IDs;
    for (const TBlockInfo& Info : *Manager.GetBlockInfoTable())
      IDs.push_back(Info.GetID());
    return IDs;
  }
}

TEST(BlockInfo, NewValuesTakeOverWhileChangedAndStartFromTheCurrentOnes)
{
  TBlockInfo Info(4, 100, 10);
  EXPECT_FALSE(Info.IsChanged());
  Info.SetNewSize(25);
  EXPECT_TRUE(Info.IsChanged());
  // Setting one new value copies the other from the current ones: the position stays 100 though
  // only the size was set, and below, the size of Moved stays 3.
  EXPECT_EQ(100, Info.GetNewPosition());
  EXPECT_EQ(25, Info.GetSize());
  EXPECT_EQ(10, Info.GetOldSize());
  Info.SetNewPosition(140);
  EXPECT_EQ(140, Info.GetPosition());
  EXPECT_EQ(100, Info.GetOldPosition());
  // Clearing drops the new values instead of adopting them, so position and size fall back to 100
  // and 10.
  Info.ClearChanged();
  EXPECT_EQ(100, Info.GetPosition());
  EXPECT_EQ(10, Info.GetSize());

  TBlockInfo Moved(5, 7, 3);
  Moved.SetNewPosition(9);
  EXPECT_EQ(3, Moved.GetNewSize());

  const TBlockInfo Fresh(6);
  EXPECT_EQ(1, Fresh.GetSize());
  EXPECT_EQ(0, Fresh.GetPosition());
  EXPECT_TRUE(TBlockInfo(1) < TBlockInfo(2, 0, 50));
}

TEST(BlockInfo, BrokenPreconditionsGoToTheAssertionHook)
{
  EXPECT_ASSERTION(TBlockInfo(-1), "ID>=0");
  EXPECT_ASSERTION(TBlockInfo(-1, 0, 1), "ID>=0");
  EXPECT_ASSERTION(TBlockInfo(1, -1, 1), "Position>=0");
  EXPECT_ASSERTION(TBlockInfo(1, 0, 0), "Size>=1");
  TBlockInfo Info(1, 0, 1);
  EXPECT_ASSERTION(Info.SetNewSize(0), "Size>=1");
  EXPECT_ASSERTION(Info.SetNewPosition(-5), "Position>=0");
  // The two refused setters above left the entry unchanged, so there are still no new values to
  // ask for.
  EXPECT_ASSERTION(Info.GetNewSize(), "MChanged");
  EXPECT_ASSERTION(Info.GetNewPosition(), "MChanged");
}

TEST(BlockManager, InvalidTablesAreRefusedAndLeftToTheCaller)
{
  // The file has 100 bytes, so a block of 10 at 91 would end at 101. In the case beyond 64 bits,
  // 10 + INT64_MAX does not fit the type, so the bounds check must not rely on that sum. An
  // overlap is reported with the ID of the block that starts later: block 1 at 20 lies inside
  // block 2 at 0, and the message names 1.
  const struct
  {
    const char* Name;
    std::vector<TBlockEntry> Blocks;
    bool FixedLastBlock;
    std::string Message;
  } Cases[] = {
    {"duplicate", {{1, 0, 10}, {1, 10, 10}}, false, "Duplicating entries, ID=1."},
    {"unsorted", {{2, 0, 10}, {1, 10, 10}}, false, "BlockInfoTable has not been sorted."},
    {"one byte past the end", {{1, 0, 10}, {2, 91, 10}}, false, "Position(91) or Size(10) is out of bounds."},
    {"starting past the end", {{1, 101, 1}}, false, "Position(101) or Size(1) is out of bounds."},
    {"sum beyond 64 bits", {{1, 10, INT64_MAX}}, false,
     "Position(10) or Size(9223372036854775807) is out of bounds."},
    {"block 0 not last", {{0, 50, 10}, {3, 60, 10}}, true,
     "Block 0 was not the last block in the file. Violating block ID=3."},
    {"same bytes twice", {{1, 0, 10}, {2, 5, 10}}, false, "Blocks overlap. ID=2."},
    {"inside another", {{1, 20, 30}, {2, 0, 100}}, false, "Blocks overlap. ID=1."},
    {"block 0 over the header", {{0, 90, 10}, {END_ID, 0, 95}}, true, "Blocks overlap. ID=0."},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    TBlockFile File(PatternBytes(100));
    EXPECT_EQ(Case.Message, BlockError([&] {
                TBlockManager Manager(File.Get(), MakeTable(Case.Blocks), Case.FixedLastBlock, false);
              }));
  }

  TBlockFile File(PatternBytes(100));
  EXPECT_NO_THROW(TBlockManager(File.Get(), MakeTable({}), false, false));
  // Blocks that merely touch are no overlap: 0 to 50, 50 to 90 and 90 to 100 fill the file
  // exactly, and block 0 is the last.
  EXPECT_NO_THROW(TBlockManager(File.Get(), MakeTable({{0, 90, 10}, {1, 0, 50}, {END_ID, 50, 40}}), true, false));
}

TEST(BlockManager, CallerErrorsGoToTheAssertionHook)
{
  TBlockFile File(PatternBytes(100));
  std::unique_ptr<FileUtils::TBlockInfoTable> Deleted = MakeTable({{1, 0, 10}});
  Deleted->front().SetDeleted();
  EXPECT_ASSERTION(TBlockManager(File.Get(), std::move(Deleted), false, false), "!BlockInfo.IsDeleted()");
  EXPECT_ASSERTION(TBlockManager(nullptr, MakeTable({}), false, false), "File!=NULL");
  EXPECT_ASSERTION(TBlockManager(File.Get(), nullptr, false, false), "BlockInfoTable!=NULL");

  TBlockManager Manager(File.Get(), MakeTable({{0, 90, 10}, {1, 0, 10}, {2, 10, 10}}), true, false);
  EXPECT_ASSERTION(static_cast<void>(Manager.InsertBlock(-1, 5)), "BeforeID>=0");
  // An unknown BeforeID is an assertion, while an unknown ID given to GetBlockInfo, DeleteBlock or
  // SetBlockSize raises an EBlockManagerError.
  EXPECT_ASSERTION(static_cast<void>(Manager.InsertBlock(7, 5)), "i!=MBlockInfoTable->end()");
  EXPECT_ASSERTION(Manager.DeleteBlock(0), "ID!=0");
  // Unlike DeleteBlock, which also works on its own, DeleteBlocks needs an open update.
  EXPECT_ASSERTION(Manager.DeleteBlocks({1}), "IsUpdating()");
  Manager.BeginUpdate();
  EXPECT_ASSERTION(Manager.GetBlockInfoTable(), "!IsUpdating()");
  // The list is sorted first, so looking at its lowest ID is enough to find a block 0.
  EXPECT_ASSERTION(Manager.DeleteBlocks({0, 1}), "SortedIDList[0]>0");
  // Until the update ends, the entry stays in the table with a deleted mark, which the next three
  // calls run into.
  Manager.DeleteBlock(1);
  EXPECT_ASSERTION(static_cast<void>(Manager.InsertBlock(1, 5)), "!i->IsDeleted()");
  EXPECT_ASSERTION(static_cast<void>(Manager.SetBlockSize(1, 5)), "!BlockInfo.IsDeleted()");
  EXPECT_ASSERTION(Manager.DeleteBlocks({2, 1}), "!BlockInfo.IsDeleted()");
  Manager.CancelUpdate();
}

TEST(BlockManager, ErrorsOfTheCallerRaiseBlockManagerErrors)
{
  TBlockFile File(PatternBytes(100));
  TBlockManager Manager(File.Get(), MakeTable({{1, 0, 10}, {3, 10, 10}}), false, false);
  // The actions share one manager and run in turn, so each refused call must leave it usable and
  // outside an update for the next.
  const struct
  {
    const char* Name;
    std::function<void()> Action;
    std::string Message;
  } Cases[] = {
    {"info of a missing block", [&] { Manager.GetBlockInfo(2); }, "Doesn't contain block with ID=2."},
    {"position of a missing block", [&] { Manager.GetBlockPosition(9); }, "Doesn't contain block with ID=9."},
    {"delete a missing block", [&] { Manager.DeleteBlock(4); }, "Doesn't contain block with ID=4."},
    {"resize a missing block", [&] { static_cast<void>(Manager.SetBlockSize(0, 4)); }, "Doesn't contain block with ID=0."},
    {"insert nothing", [&] { static_cast<void>(Manager.InsertBlock(1, 0)); }, "Size(0) out of bounds."},
    {"resize to nothing", [&] { static_cast<void>(Manager.SetBlockSize(1, -3)); }, "Size(-3) out of bounds."},
    {"end without begin", [&] { Manager.EndUpdate(); }, "EndUpdate called with no matching call to BeginUpdate."},
    {"cancel without begin", [&] { Manager.CancelUpdate(); }, "CancelUpdate called with no call to BeginUpdate."},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(Case.Message, BlockError(Case.Action));
  }
  Manager.BeginUpdate();
  Manager.DeleteBlock(3);
  // Inside an update a deleted block is still known, so the second delete gets this message and
  // not the one for a missing block.
  EXPECT_EQ("The block with ID=3 has already been deleted.", BlockError([&] { Manager.DeleteBlock(3); }));
  Manager.CancelUpdate();
}

TEST(BlockManager, InsertOutsideAnUpdateOpensAGapAndMovesLaterBlocksUp)
{
  const std::string Content = PatternBytes(180);
  TBlockFile File(Content);
  TBlockManager Manager(File.Get(), MakeTable({{1, 0, 100}, {2, 100, 50}, {5, 150, 30}}), false, false);
  // The highest ID in use is 5, so the new block gets 6. It takes the place of block 2 at 100, and
  // blocks 2 and 5 move up by 10 to 110 and 160.
  EXPECT_EQ(6, Manager.InsertBlock(2, 10));
  EXPECT_EQ((std::vector<TBlockEntry>{{1, 0, 100}, {6, 100, 10}, {2, 110, 50}, {5, 160, 30}}),
            LayoutOf(Manager, {1, 6, 2, 5}));
  EXPECT_EQ(190, File.Get()->GetSize());
  EXPECT_EQ(Content.substr(0, 100), File.Bytes(0, 100));
  // Blocks 2 and 5 lie next to each other, so one comparison of 50 + 30 bytes covers both.
  EXPECT_EQ(Content.substr(100), File.Bytes(110, 80));
  EXPECT_EQ((std::vector<int>{1, 2, 5, 6}), TableIDs(Manager));
}

TEST(BlockManager, DeleteOutsideAnUpdateOfABlockShorterThanItsPositionIsKept)
{
  // The block at 0 is longer than its position: its entry must go before the later blocks
  // move down, or it would be moved below the start of the file.
  const std::string Content = PatternBytes(60);
  TBlockFile File(Content);
  TBlockManager Manager(File.Get(), MakeTable({{1, 0, 40}, {2, 40, 20}}), false, false);
  Manager.DeleteBlock(1);
  EXPECT_EQ(1, Manager.GetBlockCount());
  EXPECT_EQ((std::vector<TBlockEntry>{{2, 0, 20}}), LayoutOf(Manager, {2}));
  EXPECT_EQ(Content.substr(40), File.Content());
}

TEST(BlockManager, OnlyTheFixedLastBlockMovesWhenInsertingBeforeIt)
{
  for (bool MoveLastBlockData : {false, true})
  {
    SCOPED_TRACE(MoveLastBlockData);
    const std::string Content = PatternBytes(220);
    TBlockFile File(Content);
    TBlockManager Manager(File.Get(), MakeTable({{0, 200, 20}, {1, 0, 100}, {2, 100, 100}}), true, MoveLastBlockData);
    Manager.BeginUpdate();
    // Block 0 stands last in the file, so inserting before it appends after block 2: the new block
    // takes 200 to 230 and block 0 moves to 230. Blocks 1 and 2 keep their places.
    EXPECT_EQ(3, Manager.InsertBlock(0, 30));
    EXPECT_EQ((std::vector<TBlockEntry>{{0, 230, 20}, {1, 0, 100}, {2, 100, 100}, {3, 200, 30}}),
              LayoutOf(Manager, {0, 1, 2, 3}));
    EXPECT_TRUE(Manager.SetBlockSize(0, 25));

    // With no failure requested, the injection just counts calls. It is created after the insert
    // and the resize so that the commit alone is counted.
    Platform::TFaultInjection Counter;
    Manager.EndUpdate();
    // Without MoveLastBlockData the commit does not read the last block at all; its owner has to
    // write the data again at the new position.
    EXPECT_EQ(MoveLastBlockData ? 1 : 0, Counter.GetCallCount(Platform::FAULT_READ));
    EXPECT_EQ(255, File.Get()->GetSize());
    EXPECT_EQ(Content.substr(0, 200), File.Bytes(0, 200));
    if (MoveLastBlockData)
    {
      // Compares the 20 bytes the block had before; the 5 added by the resize have no content to
      // check.
      EXPECT_EQ(Content.substr(200, 20), File.Bytes(230, 20));
    }
    EXPECT_EQ((std::vector<TBlockEntry>{{0, 230, 25}, {1, 0, 100}, {2, 100, 100}, {3, 200, 30}}),
              LayoutOf(Manager, {0, 1, 2, 3}));
  }
}

TEST(BlockManager, NeighbouringBlocksMoveWithOneCopy)
{
  const std::string Content = PatternBytes(40);
  TBlockFile File(Content);
  TBlockManager Manager(File.Get(), MakeTable({{1, 0, 10}, {2, 10, 10}, {3, 20, 10}, {4, 30, 10}}), false, false);
  Manager.BeginUpdate();
  Manager.DeleteBlock(1);
  Platform::TFaultInjection Counter;
  Manager.EndUpdate();
  // Blocks 2, 3 and 4 all move down by 10 and touch each other, so their 30 bytes go in one read
  // and one write.
  EXPECT_EQ(1, Counter.GetCallCount(Platform::FAULT_READ));
  EXPECT_EQ(1, Counter.GetCallCount(Platform::FAULT_WRITE));
  EXPECT_EQ(Content.substr(10), File.Content());
  EXPECT_EQ((std::vector<int>{2, 3, 4}), TableIDs(Manager));
}

TEST(BlockManager, UpdateDeletesResizesAndInsertsThenCommitsOnceAtTheOutermostEnd)
{
  const std::string Content = PatternBytes(100);
  TBlockFile File(Content);
  TBlockManager Manager(File.Get(), MakeTable({{1, 0, 20}, {2, 20, 30}, {3, 50, 20}, {4, 70, 30}}), false, false);
  Manager.BeginUpdate();
  Manager.BeginUpdate();
  // Deleting block 2 brings block 3 to 20 and block 4 to 40; growing block 3 by 5 puts block 4 at
  // 45; inserting 7 bytes in front moves all of them up, to 7, 27 and 52. The file ends at 52 + 30
  // = 82.
  Manager.DeleteBlock(2);
  EXPECT_TRUE(Manager.SetBlockSize(3, 25));
  EXPECT_EQ(5, Manager.InsertBlock(1, 7));
  EXPECT_EQ(4, Manager.GetBlockCount());
  Manager.EndUpdate();
  EXPECT_TRUE(Manager.IsUpdating());
  // The inner end only lowers the nesting depth. The file stays locked for direct reads until the
  // outer end, so this read throws before the null buffer could matter.
  EXPECT_THROW(File.Get()->Read(0, nullptr, 1), FileUtils::EFileError);
  Manager.EndUpdate();
  EXPECT_FALSE(Manager.IsUpdating());

  EXPECT_EQ((std::vector<TBlockEntry>{{5, 0, 7}, {1, 7, 20}, {3, 27, 25}, {4, 52, 30}}), LayoutOf(Manager, {5, 1, 3, 4}));
  EXPECT_EQ(82, File.Get()->GetSize());
  EXPECT_EQ(Content.substr(0, 20), File.Bytes(7, 20));
  EXPECT_EQ(Content.substr(50, 20), File.Bytes(27, 20));
  EXPECT_EQ(Content.substr(70, 30), File.Bytes(52, 30));
  EXPECT_EQ((std::vector<int>{1, 3, 4, 5}), TableIDs(Manager));
  // The depth is back at zero, so one more end has no partner.
  EXPECT_EQ("EndUpdate called with no matching call to BeginUpdate.", BlockError([&] { Manager.EndUpdate(); }));
}

TEST(BlockManager, CancelRestoresEveryBlockTheEndEntryAndTheFileSize)
{
  const std::string Content = PatternBytes(120);
  TBlockFile File(Content);
  const std::vector<TBlockEntry> Before{{0, 100, 20}, {1, 10, 40}, {2, 50, 50}, {END_ID, 0, 10}};
  TBlockManager Manager(File.Get(), MakeTable(Before), true, false);
  Manager.BeginUpdate();
  // The end entry does not count when the next ID is chosen: the highest other ID is 2, so the new
  // block gets 3.
  EXPECT_EQ(3, Manager.InsertBlock(2, 15));
  EXPECT_EQ(4, Manager.InsertBlock(1, 5));
  Manager.DeleteBlock(1);
  EXPECT_TRUE(Manager.SetBlockSize(2, 70));
  Manager.BeginUpdate();
  // One cancel ends the whole update, however deeply it is nested, so no second call is needed for
  // the outer begin.
  Manager.CancelUpdate();
  EXPECT_FALSE(Manager.IsUpdating());
  EXPECT_EQ(Before, LayoutOf(Manager, {0, 1, 2, END_ID}));
  EXPECT_EQ((std::vector<int>{0, 1, 2, END_ID}), TableIDs(Manager));
  EXPECT_EQ(Content, File.Content());

  // The IDs of the cancelled blocks are given out again, still below the end entry.
  EXPECT_EQ(3, Manager.InsertBlock(2, 1));
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, END_ID}), TableIDs(Manager));
}

TEST(BlockManager, DestroyingAManagerInAnUpdateCancelsIt)
{
  const std::string Content = PatternBytes(30);
  TBlockFile File(Content);
  {
    TBlockManager Manager(File.Get(), MakeTable({{1, 0, 30}}), false, false);
    Manager.BeginUpdate();
    EXPECT_EQ(2, Manager.InsertBlock(1, 100));
    // The insert has already grown the file from 30 to 130 bytes, before any commit, so the
    // destructor has to cut it back as well as drop the changes. The file object must therefore
    // outlive the manager.
    EXPECT_EQ(130, File.Get()->GetSize());
  }
  EXPECT_EQ(Content, File.Content());
}

TEST(BlockManager, NewIDsStayBelowTheEndEntryAndInsideTheIntRange)
{
  // In the first case the ID after END_ID - 1 is the end entry's own. In the second the end entry
  // stands alone, and the ID after 0x7FFFFFFF does not fit an int.
  const struct
  {
    const char* Name;
    std::vector<TBlockEntry> Blocks;
    int BeforeID;
  } Cases[] = {
    {"next ID would be the end entry's", {{5, 0, 10}, {END_ID - 1, 10, 10}, {END_ID, 20, 10}}, 5},
    {"next ID would overflow", {{END_ID, 0, 30}}, END_ID},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    const std::string Content = PatternBytes(30);
    TBlockFile File(Content);
    TBlockManager Manager(File.Get(), MakeTable(Case.Blocks), false, false);
    // The same manager is tried outside and then inside an update, so the first refusal must leave
    // nothing behind for the second.
    for (bool Update : {false, true})
    {
      if (Update)
        Manager.BeginUpdate();
      EXPECT_EQ("Block ID address space used up.", BlockError([&] { static_cast<void>(Manager.InsertBlock(Case.BeforeID, 10)); }));
      EXPECT_EQ(Case.Blocks.size(), static_cast<std::size_t>(Manager.GetBlockCount()));
      // In both cases BeforeID stands at the start of the file, so any position but 0 would mean
      // that the refused insert had moved it.
      EXPECT_EQ(0, Manager.GetBlockPosition(Case.BeforeID));
      if (Update)
        Manager.EndUpdate();
      EXPECT_EQ(Content, File.Content());
    }
  }
}

TEST(BlockManager, DeleteBlocksChecksEveryIDBeforeChangingAnything)
{
  // The lists cover a missing ID between two blocks, past the last one and before the first one,
  // an ID given twice, and a valid ID that comes ahead of a bad one, which a check made while
  // deleting would already have removed.
  const std::vector<std::vector<int>> BadLists{{2, 5}, {4, 9}, {2, 2}, {3, 6, 2}, {8, 1}};
  for (const std::vector<int>& IDs : BadLists)
  {
    SCOPED_TRACE(testing::PrintToString(IDs));
    const std::string Content = PatternBytes(40);
    TBlockFile File(Content);
    TBlockManager Manager(File.Get(), MakeTable({{2, 0, 10}, {4, 10, 10}, {6, 20, 10}, {8, 30, 10}}), false, false);
    Manager.BeginUpdate();
    EXPECT_NE("no error", BlockError([&] { Manager.DeleteBlocks(IDs); }));
    EXPECT_EQ(4, Manager.GetBlockCount());
    EXPECT_EQ((std::vector<TBlockEntry>{{2, 0, 10}, {4, 10, 10}, {6, 20, 10}, {8, 30, 10}}),
              LayoutOf(Manager, {2, 4, 6, 8}));
    // The update is committed, not cancelled, so that a leftover mark or shift from the refused
    // call would show in the file.
    Manager.EndUpdate();
    EXPECT_EQ(Content, File.Content());
  }

  TBlockFile File(PatternBytes(40));
  TBlockManager Manager(File.Get(), MakeTable({{2, 0, 10}, {4, 10, 10}, {6, 20, 10}}), false, false);
  Manager.BeginUpdate();
  EXPECT_EQ("Doesn't contain block with ID=3.", BlockError([&] { Manager.DeleteBlocks({2, 3}); }));
  EXPECT_EQ("Doesn't contain block with ID=7.", BlockError([&] { Manager.DeleteBlocks({7}); }));
  Manager.CancelUpdate();
}

TEST(BlockManager, DeleteBlocksMovesEachBlockDownByTheDeletedBytesBeforeIt)
{
  const std::string Content = PatternBytes(70);
  TBlockFile File(Content);
  // In file order: 5, 1, 6, 2, 7, 3, 4 (each 10 bytes); 1, 2 and 3 go, and so does 4 at the end.
  TBlockManager Manager(File.Get(),
                        MakeTable({{1, 10, 10}, {2, 30, 10}, {3, 50, 10}, {4, 60, 10}, {5, 0, 10}, {6, 20, 10},
                                   {7, 40, 10}}),
                        false, false);
  Manager.BeginUpdate();
  // The list need not be sorted, and the file order differs from the ID order, so each shift must
  // follow positions. Block 6 at 20 has block 1 before it and moves to 10; block 7 at 40 has
  // blocks 1 and 2 before it and moves to 20; block 5 stays at 0.
  Manager.DeleteBlocks({3, 1, 4, 2});
  EXPECT_EQ(3, Manager.GetBlockCount());
  EXPECT_EQ((std::vector<TBlockEntry>{{5, 0, 10}, {6, 10, 10}, {7, 20, 10}}), LayoutOf(Manager, {5, 6, 7}));
  Manager.EndUpdate();
  EXPECT_EQ(Content.substr(0, 10) + Content.substr(20, 10) + Content.substr(40, 10), File.Content());
}

TEST(BlockManager, FullDiskAtAGrowingStepChangesNothing)
{
  const struct
  {
    const char* Name;
    bool Update;
    // Brings both calls to one result: InsertBlock reports a full disk with -1, SetBlockSize with
    // false.
    std::function<bool(TBlockManager&)> Grow;
  } Cases[] = {
    {"insert", false, [](TBlockManager& M) { return M.InsertBlock(2, 10) != -1; }},
    {"insert in an update", true, [](TBlockManager& M) { return M.InsertBlock(2, 10) != -1; }},
    {"insert before the last block", true, [](TBlockManager& M) { return M.InsertBlock(0, 10) != -1; }},
    {"grow", false, [](TBlockManager& M) { return M.SetBlockSize(1, 25); }},
    {"grow in an update", true, [](TBlockManager& M) { return M.SetBlockSize(1, 25); }},
    {"grow the last block", true, [](TBlockManager& M) { return M.SetBlockSize(0, 25); }},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    const std::string Content = PatternBytes(60);
    TBlockFile File(Content);
    TBlockManager Manager(File.Get(), MakeTable({{0, 40, 20}, {1, 0, 20}, {2, 20, 20}}), true, true);
    const std::vector<TBlockEntry> Before = LayoutOf(Manager, {0, 1, 2});
    if (Case.Update)
      Manager.BeginUpdate();
    {
      Platform::TFaultInjection DiskFull;
      DiskFull.FailFromNth(Platform::FAULT_GROWTH, 1);
      EXPECT_FALSE(Case.Grow(Manager));
      // Every growth from the first on would fail, so a count of 1 shows that the call gives up at
      // once and does not try again.
      EXPECT_EQ(1, DiskFull.GetFailureCount());
    }
    EXPECT_EQ(Before, LayoutOf(Manager, {0, 1, 2}));
    EXPECT_EQ(3, Manager.GetBlockCount());
    if (Case.Update)
    {
      // The size the commit cuts to was not raised by the failed call.
      EXPECT_TRUE(Manager.SetBlockSize(2, 19));
      Manager.EndUpdate();
      // Shrinking block 2 by one byte moves block 0 from 40 to 39 and cuts 60 bytes to 59. Had a
      // refused insert of 10 still been counted, the size would be 69.
      EXPECT_EQ(59, File.Get()->GetSize());
      EXPECT_EQ(Content.substr(40), File.Bytes(39, 20));
    }
    else
    {
      EXPECT_EQ(Content, File.Content());
    }
  }
}

// A commit that breaks off before its first write leaves the update open, so that cancelling
// it gives back the file and the layout as they were. One that breaks off after it began to
// change the file is unfinished, and is finished later, even after a second failure, to the bytes
// and layout of a commit that never failed: on a layout whose commit moves a block of more than
// one copy chunk up by less than a chunk (each chunk's write overlaps its own source), moves
// another block down over an erased one, and cuts the file.
TEST(BlockManager, AnUnfinishedCommitIsFinishedToTheCommitThatDidNotFail)
{
  const std::int64_t Big = 3 * 1024 * 1024 + 17;
  const std::vector<TBlockEntry> Before{{0, 10 + 1000 + Big + 5000 + 20000, 100},
                                        {1, 10, 1000},
                                        {2, 1010, Big},
                                        {3, 1010 + Big, 5000},
                                        {4, 1010 + Big + 5000, 20000},
                                        {END_ID, 0, 10}};
  const std::string Content = PatternBytes(10 + 1000 + Big + 5000 + 20000 + 100);
  // Block 3 is left out because the update deletes it, and asking for its position would raise an
  // error.
  const std::vector<int> IDs{0, 1, 2, 4, END_ID};
  // Growing block 1 by 500 moves the big block up by 500. Deleting the 5000 bytes of block 3 then
  // brings blocks 4 and 0 down by 4500. With 30 more bytes for block 0 the file gets 4470 bytes
  // shorter, which is why the commit also has to cut it.
  const auto Update = [](TBlockManager& Manager)
  {
    Manager.BeginUpdate();
    EXPECT_TRUE(Manager.SetBlockSize(1, 1500));
    Manager.DeleteBlock(3);
    EXPECT_TRUE(Manager.SetBlockSize(0, 130));
    Manager.EndUpdate();
  };

  TBlockFile Reference(Content);
  TBlockManager ReferenceManager(Reference.Get(), MakeTable(Before), true, true);
  Update(ReferenceManager);
  const std::string Expected = Reference.Content();
  const std::vector<TBlockEntry> ExpectedLayout = LayoutOf(ReferenceManager, IDs);

  struct TCase
  {
    const char* Name;
    Platform::TFaultPoint Point;
    bool Torn;
  };
  const TCase Cases[] = {{"read", Platform::FAULT_READ, false},
                         {"write", Platform::FAULT_WRITE, false},
                         {"torn write", Platform::FAULT_WRITE, true},
                         {"cut", Platform::FAULT_CUT, false}};
  for (const TCase& Case : Cases)
  {
    int Unfinished = 0;
    // Each round starts from a fresh file and fails the Nth call of the chosen kind. The loop ends
    // when N is past the last such call and the update goes through.
    for (int N = 1;; ++N)
    {
      SCOPED_TRACE(std::string(Case.Name) + " " + std::to_string(N));
      TBlockFile File(Content);
      TBlockManager Manager(File.Get(), MakeTable(Before), true, true);
      bool Failed = false;
      {
        Platform::TFaultInjection Fault;
        if (Case.Torn)
          Fault.TearFailingWrites();
        Fault.FailNth(Case.Point, N);
        try
        {
          Update(Manager);
        }
        catch (const FileUtils::EFileError&)
        {
          Failed = true;
        }
      }
      if (!Failed)
        break;
      // An update that is still open means the file's blocks were not touched yet, so cancelling
      // must give back the original bytes. Such a round does not count as unfinished.
      if (Manager.IsUpdating())
      {
        Manager.CancelUpdate();
        EXPECT_EQ(Content, File.Content());
        continue;
      }
      ++Unfinished;
      ASSERT_TRUE(Manager.HasUnfinishedLayout());
      // The layout is the new one already; a finish that fails again stays unfinished.
      EXPECT_EQ(ExpectedLayout, LayoutOf(Manager, IDs));
      {
        Platform::TFaultInjection Fault;
        // Finishing may have no call of this kind left to make; then nothing is thrown, the layout
        // is already finished here, and the call below is skipped.
        Fault.FailNth(Case.Point, 1);
        try
        {
          Manager.FinishLayout();
        }
        catch (const FileUtils::EFileError&)
        {
          EXPECT_TRUE(Manager.HasUnfinishedLayout());
        }
      }
      if (Manager.HasUnfinishedLayout())
        Manager.FinishLayout();
      EXPECT_FALSE(Manager.HasUnfinishedLayout());
      EXPECT_EQ(ExpectedLayout, LayoutOf(Manager, IDs));
      // Compared as a plain condition, since EXPECT_EQ would print two strings of over 3 MB when
      // they differ.
      EXPECT_TRUE(Expected == File.Content());
    }
    // Keeps the test from passing emptily: at least one failure of each kind must have hit the
    // commit after it began to change the file.
    EXPECT_GT(Unfinished, 0);
  }
}

TEST(BlockManager, ACommitThatFailsBeforeChangingTheFileCanStillBeCancelled)
{
  const std::vector<TBlockEntry> Before{{0, 100, 20}, {1, 10, 40}, {2, 50, 50}, {END_ID, 0, 10}};
  const std::string Content = PatternBytes(120);
  for (const Platform::TFaultPoint Point : {Platform::FAULT_READ, Platform::FAULT_WRITE})
  {
    bool SawOpen = false;
    bool SawOver = false;
    for (int N = 1;; ++N)
    {
      SCOPED_TRACE(std::string(Point == Platform::FAULT_READ ? "read " : "write ") + std::to_string(N));
      TBlockFile File(Content);
      TBlockManager Manager(File.Get(), MakeTable(Before), true, true);
      Manager.BeginUpdate();
      // Deleting 40 bytes and inserting 15 brings blocks 2 and 0 down by 25, to 25 and 75, so the
      // commit has both something to read and something to write.
      Manager.DeleteBlock(1);
      EXPECT_NE(-1, Manager.InsertBlock(2, 15));
      EXPECT_TRUE(Manager.SetBlockSize(0, 30));
      bool Failed = false;
      {
        // Created after the update's calls, so that N counts the reads or writes of the commit
        // alone.
        Platform::TFaultInjection Fault;
        Fault.FailNth(Point, N);
        try
        {
          Manager.EndUpdate();
        }
        catch (const FileUtils::EFileError&)
        {
          Failed = true;
        }
      }
      if (!Failed)
        break;
      if (Manager.IsUpdating())
      {
        SawOpen = true;
        Manager.CancelUpdate();
        EXPECT_EQ(Before, LayoutOf(Manager, {0, 1, 2, END_ID}));
        EXPECT_EQ(Content, File.Content());
      }
      else
      {
        SawOver = true;
      }
    }
    // A failed write has begun a change, whatever it wrote.
    EXPECT_EQ(Point == Platform::FAULT_READ, SawOpen);
    // A failed write must have closed the update at least once. For reads no such round is
    // required, because a commit may do all its reading before its first write.
    EXPECT_TRUE(SawOver || Point == Platform::FAULT_READ);
  }
}
