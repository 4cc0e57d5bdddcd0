/*
 * Steps through a tree widget's items in depth-first order by following the item links, with no
 * list kept between calls. Three sibling helpers hide that a child's siblings hang under its
 * parent while a top-level item's belong to the tree widget; stepping, testing and counting all go
 * through them. Each result therefore reflects the tree as it stands at the call.
 */
#include "TreeNodes.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>

namespace
{
  // The siblings of Node: its parent's children, or the tree's top-level nodes.
  int SiblingCount(const QTreeWidgetItem* Node)
  {
    if (Node->parent() != nullptr)
      return Node->parent()->childCount();
    // An item in no tree counts as its own sole sibling, at index 0, although Sibling gives null
    // for it.
    return Node->treeWidget() != nullptr ? Node->treeWidget()->topLevelItemCount() : 1;
  }

  QTreeWidgetItem* Sibling(const QTreeWidgetItem* Node, int Index)
  {
    if (Node->parent() != nullptr)
      return Node->parent()->child(Index);
    return Node->treeWidget() != nullptr ? Node->treeWidget()->topLevelItem(Index) : nullptr;
  }

  int SiblingIndex(const QTreeWidgetItem* Node)
  {
    if (Node->parent() != nullptr)
      return Node->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(Node));
    return Node->treeWidget() != nullptr ? Node->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(Node))
                                         : 0;
  }

  void AddSubtree(QTreeWidgetItem* Node, std::vector<QTreeWidgetItem*>& Nodes)
  {
    Nodes.push_back(Node);
    for (int i = 0; i < Node->childCount(); ++i)
      AddSubtree(Node->child(i), Nodes);
  }

  int SubtreeSize(const QTreeWidgetItem* Node)
  {
    int Size = 1;
    for (int i = 0; i < Node->childCount(); ++i)
      Size += SubtreeSize(Node->child(i));
    return Size;
  }
}

int GetNodeData(const QTreeWidgetItem* Node)
{
  // An item whose data was never set yields an invalid QVariant, which toInt turns into 0.
  return Node->data(0, Qt::UserRole).toInt();
}

void SetNodeData(QTreeWidgetItem* Node, int MappedNodeID)
{
  Node->setData(0, Qt::UserRole, MappedNodeID);
}

QTreeWidgetItem* NextNode(QTreeWidgetItem* Node)
{
  if (Node->childCount() > 0)
    return Node->child(0);
  // With no child to enter, climb until some level has a later sibling; that sibling follows the
  // whole subtree just left.
  for (QTreeWidgetItem* Ancestor = Node; Ancestor != nullptr; Ancestor = Ancestor->parent())
  {
    const int Index = SiblingIndex(Ancestor);
    if (Index + 1 < SiblingCount(Ancestor))
      return Sibling(Ancestor, Index + 1);
  }
  return nullptr;
}

QTreeWidgetItem* PreviousNode(QTreeWidgetItem* Node)
{
  const int Index = SiblingIndex(Node);
  if (Index == 0)
    return Node->parent();
  QTreeWidgetItem* Last = Sibling(Node, Index - 1);
  // The node just before is the end of the previous sibling's subtree, reached by taking the last
  // child at each level.
  while (Last->childCount() > 0)
    Last = Last->child(Last->childCount() - 1);
  return Last;
}

bool HasNextNode(const QTreeWidgetItem* Node)
{
  if (Node->childCount() > 0)
    return true;
  // Only the last node of every level up from Node is followed by none; the last sibling is
  // found at once, where Node's place among its siblings would be searched for.
  for (const QTreeWidgetItem* Ancestor = Node; Ancestor != nullptr; Ancestor = Ancestor->parent())
  {
    const int Count = SiblingCount(Ancestor);
    // The count test comes first because Sibling gives null for an item in no tree, and null would
    // pass as a different node.
    if (Count > 1 && Sibling(Ancestor, Count - 1) != Ancestor)
      return true;
  }
  return false;
}

bool HasPreviousNode(const QTreeWidgetItem* Node)
{
  return Node->parent() != nullptr || (SiblingCount(Node) > 1 && Sibling(Node, 0) != Node);
}

int AbsoluteIndex(const QTreeWidgetItem* Node)
{
  int Index = 0;
  for (const QTreeWidgetItem* Ancestor = Node; Ancestor != nullptr; Ancestor = Ancestor->parent())
  {
    const int Place = SiblingIndex(Ancestor);
    // Earlier siblings precede Node with their whole subtrees, and each ancestor adds one. For the
    // root's second child, after a sibling with two leaves: 3 for that subtree plus 1 for the root
    // gives 4.
    for (int i = 0; i < Place; ++i)
      Index += SubtreeSize(Sibling(Ancestor, i));
    if (Ancestor->parent() != nullptr)
      ++Index;
  }
  return Index;
}

std::vector<QTreeWidgetItem*> GetFlatNodes(QTreeWidget* Tree)
{
  std::vector<QTreeWidgetItem*> Nodes;
  for (int i = 0; i < Tree->topLevelItemCount(); ++i)
    AddSubtree(Tree->topLevelItem(i), Nodes);
  return Nodes;
}
