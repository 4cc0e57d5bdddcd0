#ifndef VORLAIN_TESTS_FILEUTILS_BLOCKFILE_H
#define VORLAIN_TESTS_FILEUTILS_BLOCKFILE_H

#include <cstdint>
#include <memory>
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

  struct TBlockEntry
  {
    int ID;
    std::int64_t Position;
    std::int64_t Size;
  };

  inline FileUtils::TBlockInfoTable* MakeTable(const std::vector<TBlockEntry>& Blocks)
  {
    FileUtils::TBlockInfoTable* Table = new FileUtils::TBlockInfoTable;
    for (const TBlockEntry& Block : Blocks)
      Table->push_back(FileUtils::TBlockInfo(Block.ID, Block.Position, Block.Size));
    return Table;
  }
}

#endif
