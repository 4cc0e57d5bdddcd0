// Opening a large translator's file as the tool does, copying it to a working copy and opening
// a project on that copy, against the plain copy of the same file in the same run. The file
// holds about 20,000 items in several languages (forms with components, text lists and message
// lists of their own, project-level text and message lists) and 50 MiB of screenshots. Each
// copy is a new file; the project is closed and the copy deleted untimed after each pass.
#include <unistd.h>

#include <memory>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "FileUtils/CopyFile.h"
#include "LargeProject.h"
#include "Translation/TranslationProject.h"
#include "Utils/Progress.h"

namespace
{
  using Bench::Project;
  using Bench::TLargeProject;

  void BM_CopyBaseline(benchmark::State& State)
  {
    const TLargeProject& Large = Project();
    for (auto _ : State)
    {
      if (!Bench::BaselineCopy(Large.Source, Large.Dest))
        State.SkipWithError("baseline copy failed");
      State.PauseTiming();
      unlink(Large.Dest.c_str());
      State.ResumeTiming();
    }
  }

  void BM_OpenLargeProject(benchmark::State& State)
  {
    const TLargeProject& Large = Project();
    const FileUtils::TFileName Source(Large.Source);
    const FileUtils::TFileName Dest(Large.Dest);
    Memory::TShared<Progress::TProgress> Progress(new Progress::TProgress());
    for (auto _ : State)
    {
      if (!FileUtils::CopyFile(Source, Dest, Progress))
        State.SkipWithError("copy failed");
      std::unique_ptr<Translation::TTranslationProject> Opened(new Translation::TTranslationProject(Dest));
      State.PauseTiming();
      Opened.reset();
      unlink(Large.Dest.c_str());
      State.ResumeTiming();
    }
    State.counters["items"] = Large.ItemCount();
    State.counters["MB"] = double(Large.FileSize()) / 1e6;
  }
}

BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenLargeProject)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
