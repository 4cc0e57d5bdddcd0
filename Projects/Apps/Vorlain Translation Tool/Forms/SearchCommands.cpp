#include "SearchCommands.h"

#include <memory>

#include <QTreeWidget>

#include "BugwispParams/MessageBoxes.h"
#include "Components/Desktop/Ui.h"
#include "MainGUI.h"
#include "SearchGUI.h"

namespace
{
  void AddSubtree(QTreeWidgetItem* Node, std::vector<QTreeWidgetItem*>& Nodes)
  {
    Nodes.push_back(Node);
    for (int i = 0; i < Node->childCount(); ++i)
      AddSubtree(Node->child(i), Nodes);
  }

  void ClearResult(TMainForm& Form)
  {
    Form.MSearchResultNodes.clear();
    Form.MSearchResultList.clear();
    Form.UpdateSearchResultPlace();
  }

  // Expands the ancestors of Node.
  void MakeVisible(QTreeWidgetItem* Node)
  {
    for (QTreeWidgetItem* Ancestor = Node->parent(); Ancestor != nullptr; Ancestor = Ancestor->parent())
      Ancestor->setExpanded(true);
  }

  void AddResult(TMainForm& Form, int Index, QTreeWidgetItem* Node)
  {
    Form.MSearchResultNodes.insert(Node);
    Form.MSearchResultList.push_back({Index, Node});
    MakeVisible(Node);
  }

  void Select(TMainForm& Form, QTreeWidgetItem* Node)
  {
    Form.ProjectView->setCurrentItem(Node);
    Form.ProjectView->scrollToItem(Node);
  }

  void SelectFirstResult(TMainForm& Form)
  {
    if (!Form.MSearchResultList.empty())
      Select(Form, Form.MSearchResultList.front().Node);
  }

  std::vector<int> ResultIndices(const TMainForm& Form)
  {
    std::vector<int> Indices;
    Indices.reserve(Form.MSearchResultList.size());
    for (const TMainForm::TSearchResListItem& Item : Form.MSearchResultList)
      Indices.push_back(Item.AbsoluteIndex);
    return Indices;
  }

  // Walks the tree with its redrawing suspended under the hourglass, and repaints it once.
  template <typename TWalk> void WalkTree(TMainForm& Form, const TWalk& Walk)
  {
    Desktop::TWaitCursor Wait;
    Form.ProjectView->setUpdatesEnabled(false);
    ClearResult(Form);
    Walk(GetFlatNodes(Form.ProjectView));
    SelectFirstResult(Form);
    Form.UpdateSearchResultPlace();
    Form.ProjectView->setUpdatesEnabled(true);
    Form.ProjectView->viewport()->update();
  }

  void SelectAllOfStatus(TMainForm& Form, TNodeStatus Status)
  {
    WalkTree(Form, [&](const std::vector<QTreeWidgetItem*>& Nodes) {
      for (std::size_t i = 0; i < Nodes.size(); ++i)
        if (GetNodeData(Nodes[i]) != 0 && Form.GetNodeStatus(Nodes[i]) == Status)
          AddResult(Form, static_cast<int>(i), Nodes[i]);
    });
  }
}

std::vector<QTreeWidgetItem*> GetFlatNodes(QTreeWidget* Tree)
{
  std::vector<QTreeWidgetItem*> Nodes;
  for (int i = 0; i < Tree->topLevelItemCount(); ++i)
    AddSubtree(Tree->topLevelItem(i), Nodes);
  return Nodes;
}

void SearchActionExecute(TMainForm& Form, TSearchForm& Dialog)
{
  if (Dialog.exec() != QDialog::Accepted)
    return;
  SearchProject(Form, Dialog.GetSearchParams());
}

void SearchProject(TMainForm& Form, const TSearchParams& Params)
{
  WalkTree(Form, [&](const std::vector<QTreeWidgetItem*>& Nodes) {
    std::vector<TSearchNode> SearchNodesList;
    SearchNodesList.reserve(Nodes.size());
    for (QTreeWidgetItem* Node : Nodes)
      SearchNodesList.push_back({GetNodeData(Node), Form.GetNodeStatus(Node)});
    for (int Index : SearchNodes(SearchNodesList, Form.MNodeMap, *Form.MTranslationProject, Params))
      AddResult(Form, Index, Nodes[static_cast<std::size_t>(Index)]);
  });
  ShowInformationMessage(SearchResultText(Form.MSearchResultNodes.size()), "Search Result");
}

void ClearSearchResultActionExecute(TMainForm& Form)
{
  ClearResult(Form);
  Form.ProjectView->viewport()->update();
}

void GoToNextSearchResultActionExecute(TMainForm& Form)
{
  QTreeWidgetItem* Selected = Form.ProjectView->currentItem();
  if (Selected == nullptr)
    return;
  const int Next = FindNextResult(ResultIndices(Form), AbsoluteIndex(Selected));
  if (Next >= 0)
    Select(Form, Form.MSearchResultList[static_cast<std::size_t>(Next)].Node);
}

void GoToPreviousSearchResultActionExecute(TMainForm& Form)
{
  QTreeWidgetItem* Selected = Form.ProjectView->currentItem();
  if (Selected == nullptr)
    return;
  const int Previous = FindPreviousResult(ResultIndices(Form), AbsoluteIndex(Selected));
  if (Previous >= 0)
    Select(Form, Form.MSearchResultList[static_cast<std::size_t>(Previous)].Node);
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
