// FileUtils::CopyFile against a plain 1 MiB read/write loop, copying the same 256 MiB file
// in the same run. Both read the source from the page cache after the first pass and write a
// new file that is deleted, untimed, after each copy.
#include <unistd.h>

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "FileUtils/CopyFile.h"
#include "Utils/Progress.h"

namespace
{
  const std::int64_t FILE_SIZE = 256 * 1024 * 1024;

  // A folder below the temporary folder with the source file, removed at exit.
  class TCopyFiles
  {
  public:
    TCopyFiles() : Source(Folder.PathOf("source.vtrf")), Dest(Folder.PathOf("copy.vtrf"))
    {
      // Written back before any timing starts, so that neither copy pays for it.
      Bench::WritePatternFile(Source, FILE_SIZE, true);
    }

    Bench::TBenchFolder Folder;
    std::string Source;
    std::string Dest;
  };

  TCopyFiles& Files()
  {
    static TCopyFiles Instance;
    return Instance;
  }

  void BM_CopyBaseline(benchmark::State& State)
  {
    const TCopyFiles& Copy = Files();
    for (auto _ : State)
    {
      if (!Bench::BaselineCopy(Copy.Source, Copy.Dest))
        State.SkipWithError("baseline copy failed");
      State.PauseTiming();
      unlink(Copy.Dest.c_str());
      State.ResumeTiming();
    }
    State.SetBytesProcessed(State.iterations() * FILE_SIZE);
  }

  void BM_CopyFile(benchmark::State& State)
  {
    const TCopyFiles& Copy = Files();
    const FileUtils::TFileName Source(Copy.Source);
    const FileUtils::TFileName Dest(Copy.Dest);
    Memory::TShared<Progress::TProgress> Progress(new Progress::TProgress());
    for (auto _ : State)
    {
      if (!FileUtils::CopyFile(Source, Dest, Progress))
        State.SkipWithError("CopyFile failed");
      State.PauseTiming();
      unlink(Copy.Dest.c_str());
      State.ResumeTiming();
    }
    State.SetBytesProcessed(State.iterations() * FILE_SIZE);
  }
}

BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
