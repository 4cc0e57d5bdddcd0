// What a translator waits for after choosing a large file: the tool's checks, the copy to a
// working copy, the project opened on it and the project tree built in the main window (the
// whole road of opening), against the plain copy of the same file in the same run. The file is
// the large project of LargeProject.h (about 20,000 items, 50 MiB of screenshots). The window
// is made once, offscreen; each pass closes the project and deletes its working copy untimed.
#include <unistd.h>

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "Components/Desktop/SettingsStore.h"
#include "Components/Desktop/UiRecorder.h"
#include "LargeProject.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "ProjectShell.h"
#include "QtBenchmarkMain.h"

namespace
{
  void BM_CopyBaseline(benchmark::State& State)
  {
    const Bench::TLargeProject& Large = Bench::Project();
    for (auto _ : State)
    {
      if (!Bench::BaselineCopy(Large.Source, Large.Dest))
        State.SkipWithError("baseline copy failed");
      State.PauseTiming();
      unlink(Large.Dest.c_str());
      State.ResumeTiming();
    }
  }

  void BM_OpenProjectToTree(benchmark::State& State)
  {
    const Bench::TLargeProject& Large = Bench::Project();
    Desktop::TScopedSettings Settings;
    Desktop::TScopedUiRecorder Ui;
    TMainForm Form;
    int Nodes = 0;
    for (auto _ : State)
    {
      if (!OpenProject(Form, Large.Source) || !Ui->GetBoxes().empty())
        State.SkipWithError("the project did not open");
      State.PauseTiming();
      Nodes = 0;
      for (QTreeWidgetItem* Node = Form.Ui().ProjectView->topLevelItem(0); Node != nullptr; Node = NextNode(Node))
        ++Nodes;
      CloseProject(Form);
      State.ResumeTiming();
    }
    State.counters["items"] = Large.ItemCount();
    State.counters["nodes"] = Nodes;
    State.counters["MB"] = double(Large.FileSize()) / 1e6;
  }

  // The tree's share of the road: the project open, its tree built again each pass.
  void BM_BuildProjectView(benchmark::State& State)
  {
    const Bench::TLargeProject& Large = Bench::Project();
    Desktop::TScopedSettings Settings;
    Desktop::TScopedUiRecorder Ui;
    TMainForm Form;
    if (!OpenProject(Form, Large.Source))
      State.SkipWithError("the project did not open");
    for (auto _ : State)
      BuildProjectView(Form);
    CloseProject(Form);
  }
}

BENCHMARK(BM_CopyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenProjectToTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildProjectView)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
  // The working copies go beside the large file, on the same disk as the baseline's copy.
  return Bench::RunWithWindows(argc, argv, Bench::Project().Folder.PathOf(""));
}
