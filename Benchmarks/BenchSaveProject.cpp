// Saving a large translator's file as the tool's Save does: one translation changed, the
// project saved into its working copy, copied beside the user's file, synced and renamed over
// it. The file holds about 20,000 items and 50 MiB of screenshots (LargeProject.h); boxes go to
// the recorder, so a failed save shows as an error of the run.
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Components/Desktop/UiRecorder.h"
#include "FileUtils/FileUtils.h"
#include "LargeProject.h"
#include "ProjectFiles.h"
#include "Translation/Form.h"
#include "Translation/TranslationProject.h"

namespace
{
  using Bench::Project;
  using Bench::TLargeProject;

  void BM_SaveLargeProject(benchmark::State& State)
  {
    const TLargeProject& Large = Project();
    Desktop::TScopedUiRecorder Ui;
    const std::string Target = Large.Folder.PathOf("saved.vtrf");
    std::unique_ptr<Translation::TTranslationProject> Opened = OpenTranslationProject(Large.Source);
    if (!Opened)
    {
      State.SkipWithError("the project did not open");
      return;
    }
    int Round = 0;
    for (auto _ : State)
    {
      ++Round;
      Opened->GetForm(Round % Opened->FormCount())->SetCaption("de", TUnicode("Round " + std::to_string(Round)));
      if (!SaveTranslationProject(*Opened, Target))
      {
        State.SkipWithError("the save failed");
        break;
      }
    }
    const FileUtils::TFileName WorkFile = Opened->GetOpenFileName();
    Opened.reset();
    FileUtils::DeleteFile(WorkFile);
    State.counters["items"] = Large.ItemCount();
    State.counters["MB"] = double(Large.FileSize()) / 1e6;
  }
}

BENCHMARK(BM_SaveLargeProject)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
