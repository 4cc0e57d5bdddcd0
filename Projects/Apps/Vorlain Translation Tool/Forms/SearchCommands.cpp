/*
 * Runs the main window's searches over the project tree and moves the selection among their hits.
 * SearchProject and SelectAllOfStatus each hand WalkTree a function that picks positions from the
 * flattened tree. WalkTree turns these into pairs of position and node ID, stores them in the
 * document, opens the branches above them and selects the first. The next and previous commands
 * keep no cursor of their own: they start from the tree's current item and compare its position
 * with the stored ones.
 */
#include "SearchCommands.h"

#include <memory>

#include <QTreeWidget>

#include "BugwispParams/MessageBoxes.h"
#include "Components/Desktop/Ui.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "ProjectShell.h"
#include "SearchGUI.h"

namespace
{
  void ClearResult(TMainForm& Form)
  {
    Form.GetDocument().ClearSearchResult();
    Form.UpdateSearchResultPlace();
  }

  // Expands the ancestors of Node.
  void MakeVisible(QTreeWidgetItem* Node)
  {
    // Starts at the parent, so Node keeps its own expanded or collapsed state, and a top-level
    // node changes nothing.
    for (QTreeWidgetItem* Ancestor = Node->parent(); Ancestor != nullptr; Ancestor = Ancestor->parent())
      Ancestor->setExpanded(true);
  }

  void Select(TMainForm& Form, int NodeID)
  {
    // The node is looked up by its ID, not by its position. Making it current also sets the point
    // from which the next and previous commands go on.
    QTreeWidgetItem* Node = ProjectViewNodeOf(Form, NodeID);
    Form.Ui().ProjectView->setCurrentItem(Node);
    Form.Ui().ProjectView->scrollToItem(Node);
  }

  void SelectFirstResult(TMainForm& Form)
  {
    const std::vector<TProjectDocument::TSearchResListItem>& Result = Form.GetDocument().GetSearchResultList();
    // An empty result leaves the selection where it was.
    if (!Result.empty())
      Select(Form, Result.front().NodeID);
  }

  // Keeps the order of the result list, so a place found in these indices is also a place in that
  // list.
  std::vector<int> ResultIndices(const TMainForm& Form)
  {
    std::vector<int> Indices;
    Indices.reserve(Form.GetDocument().GetSearchResultList().size());
    for (const TProjectDocument::TSearchResListItem& Item : Form.GetDocument().GetSearchResultList())
      Indices.push_back(Item.AbsoluteIndex);
    return Indices;
  }

  // Walks the tree with its redrawing suspended under the hourglass: Walk gives the places of
  // the hits among the nodes, which become the result. The tree is repainted once.
  template <typename TWalk> void WalkTree(TMainForm& Form, const TWalk& Walk)
  {
    Desktop::TWaitCursor Wait;
    // Painting stays off until the result, the expansion and the selection are all in place. A
    // return added before the matching call below would leave the tree unpainted.
    Form.Ui().ProjectView->setUpdatesEnabled(false);
    const std::vector<QTreeWidgetItem*> Nodes = GetFlatNodes(Form.Ui().ProjectView);
    std::vector<TProjectDocument::TSearchResListItem> Hits;
    // Each Index is a place in Nodes: with node IDs 0, 5, 7 and a Walk that gives 2, the hit
    // stored is {2, 7}.
    for (int Index : Walk(Nodes))
      Hits.push_back({Index, GetNodeData(Nodes[static_cast<std::size_t>(Index)])});
    Form.GetDocument().SetSearchResult(std::move(Hits));
    // Hits has been moved from, so the loop reads the list the document now holds.
    for (const TProjectDocument::TSearchResListItem& Hit : Form.GetDocument().GetSearchResultList())
      MakeVisible(Nodes[static_cast<std::size_t>(Hit.AbsoluteIndex)]);
    SelectFirstResult(Form);
    Form.UpdateSearchResultPlace();
    Form.Ui().ProjectView->setUpdatesEnabled(true);
    Form.Ui().ProjectView->viewport()->update();
  }

  void SelectAllOfStatus(TMainForm& Form, TNodeStatus Status)
  {
    WalkTree(Form, [&](const std::vector<QTreeWidgetItem*>& Nodes) {
      std::vector<int> Places;
      // Nodes whose data is 0 are passed over before their status is asked for.
      for (std::size_t i = 0; i < Nodes.size(); ++i)
        if (GetNodeData(Nodes[i]) != 0 && Form.GetDocument().GetNodeStatus(GetNodeData(Nodes[i])) == Status)
          Places.push_back(static_cast<int>(i));
      return Places;
    });
  }
}

void SearchActionExecute(TMainForm& Form, TSearchForm& Dialog)
{
  if (Dialog.exec() != QDialog::Accepted)
    return;
  SearchProject(Form, Dialog.GetSearchParams());
}

void SearchProject(TMainForm& Form, const TSearchParams& Params)
{
  const TProjectDocument& Document = Form.GetDocument();
  WalkTree(Form, [&](const std::vector<QTreeWidgetItem*>& Nodes) {
    std::vector<TSearchNode> SearchNodesList;
    SearchNodesList.reserve(Nodes.size());
    // One entry for each tree node in the same order, so that the places SearchNodes gives back
    // fit Nodes.
    for (QTreeWidgetItem* Node : Nodes)
      SearchNodesList.push_back({GetNodeData(Node), Document.GetNodeStatus(GetNodeData(Node))});
    return SearchNodes(SearchNodesList, Document.GetNodeMap(), Document.GetProject(), Params);
  });
  // The box waits until WalkTree has turned painting on again, so the tree can show the hits
  // behind it.
  ShowInformationMessage(SearchResultText(Document.GetSearchResultNodes().size()), "Search Result");
}

void ClearSearchResultActionExecute(TMainForm& Form)
{
  Form.Ui().ProjectView->setUpdatesEnabled(false);
  ClearResult(Form);
  Form.Ui().ProjectView->setUpdatesEnabled(true);
  Form.Ui().ProjectView->viewport()->update();
}

void GoToNextSearchResultActionExecute(TMainForm& Form)
{
  QTreeWidgetItem* Selected = Form.Ui().ProjectView->currentItem();
  if (Selected == nullptr)
    return;
  // The answer is a place in the result list, negative for none: 2 means the third hit, whose
  // NodeID is then selected.
  const int Next = FindNextResult(ResultIndices(Form), AbsoluteIndex(Selected));
  if (Next >= 0)
    Select(Form, Form.GetDocument().GetSearchResultList()[static_cast<std::size_t>(Next)].NodeID);
}

void GoToPreviousSearchResultActionExecute(TMainForm& Form)
{
  QTreeWidgetItem* Selected = Form.Ui().ProjectView->currentItem();
  if (Selected == nullptr)
    return;
  const int Previous = FindPreviousResult(ResultIndices(Form), AbsoluteIndex(Selected));
  if (Previous >= 0)
    Select(Form, Form.GetDocument().GetSearchResultList()[static_cast<std::size_t>(Previous)].NodeID);
}

void SelectAllNeedsTranslationActionExecute(TMainForm& Form)
{
  SelectAllOfStatus(Form, NEEDS_TRANSLATION);
}

void SelectAllNeedsReviewActionExecute(TMainForm& Form)
{
  SelectAllOfStatus(Form, NEEDS_REVIEW);
}

void RegisterSearchCommands(TMainForm& Form, TCommandTable& Table)
{
  // The program's search dialog (SearchForm), or the commands' own where the program's start
  // made none (a window made by tests).
  auto OwnDialog = std::make_shared<std::unique_ptr<TSearchForm>>();
  // The shared pointer lets copies of this function use one dialog; a captured unique_ptr would
  // make it impossible to copy. SearchForm is tested at each run, so a dialog made after the
  // registration is still preferred. Form is held by reference and must outlive the commands.
  Table.Register(TMainAction::SEARCH, [&Form, OwnDialog] {
    if (SearchForm == nullptr && !*OwnDialog)
      *OwnDialog = std::make_unique<TSearchForm>();
    SearchActionExecute(Form, SearchForm != nullptr ? *SearchForm : **OwnDialog);
  });
  Table.Register(TMainAction::CLEAR_SEARCH_RESULT, [&Form] { ClearSearchResultActionExecute(Form); });
  Table.Register(TMainAction::GO_TO_NEXT_SEARCH_RESULT, [&Form] { GoToNextSearchResultActionExecute(Form); });
  Table.Register(TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT, [&Form] { GoToPreviousSearchResultActionExecute(Form); });
  Table.Register(TMainAction::SELECT_ALL_NEEDS_TRANSLATION,
                 [&Form] { SelectAllNeedsTranslationActionExecute(Form); });
  Table.Register(TMainAction::SELECT_ALL_NEEDS_REVIEW, [&Form] { SelectAllNeedsReviewActionExecute(Form); });
}
