#ifndef VORLAIN_BENCHMARKS_BENCHFILES_H
#define VORLAIN_BENCHMARKS_BENCHFILES_H

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Platform/FileSystem.h"

namespace Bench
{
  // A new folder below the temporary folder, removed with its content at the end. A benchmark
  // cannot run without it, so failing to make it aborts.
  class TBenchFolder
  {
  public:
    TBenchFolder()
    {
      std::string Template = Platform::GetTemporaryFolder() + "/vorlain-bench-XXXXXX";
      if (mkdtemp(&Template[0]) == nullptr)
        std::abort();
      MPath = Template;
    }

    ~TBenchFolder()
    {
      std::error_code Ignored;
      std::filesystem::remove_all(MPath, Ignored);
    }

    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;

    std::string PathOf(const std::string& Name) const
    {
      return MPath + "/" + Name;
    }

  private:
    std::string MPath;
  };

  // Makes the new file Path of Size bytes (whole MiB) of a fixed pseudo-random pattern; aborts
  // when it cannot. With Sync the bytes are written back to the disk before it returns.
  inline void WritePatternFile(const std::string& Path, std::int64_t Size, bool Sync)
  {
    const int Handle = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (Handle < 0)
      std::abort();
    std::vector<char> Block(1024 * 1024);
    std::uint32_t State = 1;
    for (std::int64_t Written = 0; Written < Size; Written += static_cast<std::int64_t>(Block.size()))
    {
      for (char& Byte : Block)
      {
        State = State * 1103515245u + 12345u;
        Byte = static_cast<char>(State >> 16);
      }
      if (write(Handle, Block.data(), Block.size()) != static_cast<ssize_t>(Block.size()))
        std::abort();
    }
    if (Sync && fsync(Handle) != 0)
      std::abort();
    close(Handle);
  }
}

#endif
