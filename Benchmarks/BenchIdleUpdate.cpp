// What an idle main window costs: the update of its commands, which runs ten times a second,
// with one text of a list of 20,000 selected while every text is a search hit. The first and
// the last text must cost the same: nothing in the update may grow with the node's place. And
// what making all of them the search result, and clearing it, costs the tree.
#include <string>

#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "Components/Desktop/SettingsStore.h"
#include "Components/Desktop/UiRecorder.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "ProjectShell.h"
#include "QtBenchmarkMain.h"
#include "SearchCommands.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"

namespace
{
  const int TEXTS = 20000;

  // One text list of TEXTS texts without translations, so that every one needs translation.
  class TListProject
  {
  public:
    TListProject() : Path(Folder.PathOf("list.vtrf"))
    {
      std::string List = "<TextList IDRef=\"1\" Label=\"Texts\">";
      for (int i = 0; i < TEXTS; ++i)
        List += "<Text ID=\"T" + std::to_string(i) + "\" IDRef=\"" + std::to_string(i + 2) + "\"><Txt>Text " +
                std::to_string(i) + "</Txt></Text>";
      List += "<ImageList IDRef=\"" + std::to_string(TEXTS + 2) + "\"/></TextList>";
      Testing::TProjectFileBuilder Builder;
      Builder.AddTextList(List);
      Builder.Write(Path);
    }

    Bench::TBenchFolder Folder;
    const std::string Path;
  };

  TListProject& Project()
  {
    static TListProject Instance;
    return Instance;
  }

  // Arg 0 selects the first text, arg 1 the last.
  void BM_IdleUpdate(benchmark::State& State)
  {
    Desktop::TScopedSettings Settings;
    Desktop::TScopedUiRecorder Ui;
    TMainForm Form;
    if (!OpenProject(Form, Project().Path))
    {
      State.SkipWithError("the project did not open");
      return;
    }
    SelectAllNeedsTranslationActionExecute(Form);
    const std::vector<TProjectDocument::TSearchResListItem>& Hits = Form.GetDocument().GetSearchResultList();
    if (Hits.size() != std::size_t(TEXTS))
    {
      State.SkipWithError("the texts are not all hits");
      CloseProject(Form);
      return;
    }
    QTreeWidgetItem* List = ProjectViewNodeOf(Form, Hits.front().NodeID)->parent();
    Form.Ui().ProjectView->setCurrentItem(List->child(State.range(0) == 0 ? 0 : List->childCount() - 1));
    for (auto _ : State)
      Form.UpdateActions();
    State.counters["hits"] = double(Hits.size());
    CloseProject(Form);
  }

  // Selecting every one of the 20,000 texts that need translation and clearing the result
  // again: the tree repaints once for each, not node by node.
  void BM_SelectAllAndClear(benchmark::State& State)
  {
    Desktop::TScopedSettings Settings;
    Desktop::TScopedUiRecorder Ui;
    TMainForm Form;
    if (!OpenProject(Form, Project().Path))
    {
      State.SkipWithError("the project did not open");
      return;
    }
    for (auto _ : State)
    {
      SelectAllNeedsTranslationActionExecute(Form);
      ClearSearchResultActionExecute(Form);
    }
    CloseProject(Form);
  }
}

BENCHMARK(BM_SelectAllAndClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleUpdate)->ArgName("last")->Arg(0)->Arg(1);

int main(int argc, char** argv)
{
  return Bench::RunWithWindows(argc, argv, Project().Folder.PathOf(""));
}
