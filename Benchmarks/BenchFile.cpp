// Reads of 4 KiB at random positions of a 64 MiB file through TFile, against the same reads
// made with pread on a plain descriptor, in the same run. The file stays in the page cache,
// so the figures compare the cost that TFile adds to each system read.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "FileUtils/File.h"

namespace
{
  const std::int64_t FILE_SIZE = 64 * 1024 * 1024;
  const std::int64_t READ_SIZE = 4096;
  const std::size_t POSITION_COUNT = 1 << 16;

  // A folder below the temporary folder with the file to read, removed at exit.
  class TReadFile
  {
  public:
    TReadFile() : Path(Folder.PathOf("random.bin"))
    {
      Bench::WritePatternFile(Path, FILE_SIZE, false);
      // The same positions for both readers.
      std::mt19937_64 Random(42);
      std::uniform_int_distribution<std::int64_t> Position(0, FILE_SIZE - READ_SIZE);
      for (std::size_t i = 0; i < POSITION_COUNT; ++i)
        Positions.push_back(Position(Random));
    }

    Bench::TBenchFolder Folder;
    std::string Path;
    std::vector<std::int64_t> Positions;
  };

  TReadFile& File()
  {
    static TReadFile Instance;
    return Instance;
  }

  void BM_FileRandomRead(benchmark::State& State)
  {
    const TReadFile& Source = File();
    FileUtils::TFile Reader(FileUtils::TFileName(Source.Path), FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ);
    std::vector<char> Buffer(READ_SIZE);
    std::size_t Next = 0;
    for (auto _ : State)
    {
      Reader.Read(Source.Positions[Next], Buffer.data(), READ_SIZE);
      benchmark::DoNotOptimize(Buffer.data());
      Next = (Next + 1) % POSITION_COUNT;
    }
    State.SetBytesProcessed(State.iterations() * READ_SIZE);
  }

  void BM_PreadRandomRead(benchmark::State& State)
  {
    const TReadFile& Source = File();
    const int Handle = open(Source.Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Handle < 0)
    {
      State.SkipWithError("cannot open the file");
      return;
    }
    std::vector<char> Buffer(READ_SIZE);
    std::size_t Next = 0;
    for (auto _ : State)
    {
      if (pread(Handle, Buffer.data(), READ_SIZE, Source.Positions[Next]) != READ_SIZE)
        State.SkipWithError("short read");
      benchmark::DoNotOptimize(Buffer.data());
      Next = (Next + 1) % POSITION_COUNT;
    }
    close(Handle);
    State.SetBytesProcessed(State.iterations() * READ_SIZE);
  }
}

BENCHMARK(BM_PreadRandomRead);
BENCHMARK(BM_FileRandomRead);

BENCHMARK_MAIN();
