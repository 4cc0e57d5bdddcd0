#ifndef VORLAIN_TESTS_FILEUTILS_BLOCKFILE_H
#define VORLAIN_TESTS_FILEUTILS_BLOCKFILE_H

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "FileUtils/BlockManager.h"
#include "FileUtils/File.h"
#include "Support/ScratchFolder.h"

namespace Testing
{
  // A scratch file opened for reading and writing, for the block manager to work in.
  class TBlockFile
  {
  public:
    explicit TBlockFile(const std::string& Content)
    {
      WriteWholeFile(MFolder.PathOf("blocks.bin"), Content);
      MFile.reset(new FileUtils::TFile(MFolder.PathOf("blocks.bin"), FileUtils::TFile::READ_WRITE,
                                       FileUtils::TFile::SHARE_NONE));
    }

    FileUtils::TFile* Get()
    {
      return MFile.get();
    }

    std::string Content()
    {
      const std::int64_t Size = MFile->GetSize();
      return Size == 0 ? std::string() : MFile->ReadString(0, Size);
    }

    std::string Bytes(std::int64_t Position, std::int64_t n)
    {
      return MFile->ReadString(Position, n);
    }

  private:
    TScratchFolder MFolder;
    std::unique_ptr<FileUtils::TFile> MFile;
  };

  // The ID of the end entry that a table may keep last.
  const int END_ID = 0x7FFFFFFF;

  // One block of a table to build, or of a layout that the manager reports.
  struct TBlockEntry
  {
    int ID;
    std::int64_t Position;
    std::int64_t Size;

    bool operator==(const TBlockEntry& Other) const
    {
      return ID == Other.ID && Position == Other.Position && Size == Other.Size;
    }
  };

  inline std::ostream& operator<<(std::ostream& Stream, const TBlockEntry& Entry)
  {
    return Stream << Entry.ID << "@" << Entry.Position << "+" << Entry.Size;
  }

  inline std::unique_ptr<FileUtils::TBlockInfoTable> MakeTable(const std::vector<TBlockEntry>& Blocks)
  {
    std::unique_ptr<FileUtils::TBlockInfoTable> Table(new FileUtils::TBlockInfoTable);
    for (const TBlockEntry& Block : Blocks)
      Table->push_back(FileUtils::TBlockInfo(Block.ID, Block.Position, Block.Size));
    return Table;
  }
}

#endif
