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

  // Writes the file's bytes back to the disk; aborts when it cannot.
  inline void SyncFile(const std::string& Path)
  {
    const int Handle = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Handle < 0 || fsync(Handle) != 0)
      std::abort();
    close(Handle);
  }

  // The plain copy that the library's copy is measured against: a 1 MiB read/write loop into a
  // new file. False when any call fails.
  inline bool BaselineCopy(const std::string& From, const std::string& To)
  {
    const int Source = open(From.c_str(), O_RDONLY | O_CLOEXEC);
    const int Target = open(To.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    bool Ok = Source >= 0 && Target >= 0;
    std::vector<char> Buffer(1024 * 1024);
    while (Ok)
    {
      const ssize_t Read = read(Source, Buffer.data(), Buffer.size());
      if (Read <= 0)
      {
        Ok = Read == 0;
        break;
      }
      Ok = write(Target, Buffer.data(), static_cast<std::size_t>(Read)) == Read;
    }
    if (Source >= 0)
      close(Source);
    if (Target >= 0 && close(Target) != 0)
      Ok = false;
    return Ok;
  }
}

#endif
