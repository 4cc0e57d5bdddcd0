#ifndef VORLAIN_TOOL_TREENODES_H
#define VORLAIN_TOOL_TREENODES_H

#include <vector>

#include "NodeKind.h"

class QTreeWidget;
class QTreeWidgetItem;

// The project tree's nodes as the window's units see them. Each node carries, as its data,
// the ID of its entry in the document's node map (0 for none), and the nodes have one full
// order: depth first, a parent before its children, whether a node is expanded or not.

int GetNodeData(const QTreeWidgetItem* Node);
void SetNodeData(QTreeWidgetItem* Node, int MappedNodeID);

// The node after Node in the full order, null after the last one.
QTreeWidgetItem* NextNode(QTreeWidgetItem* Node);
// The node before Node in the full order, null before the root.
QTreeWidgetItem* PreviousNode(QTreeWidgetItem* Node);
// Whether NextNode, or PreviousNode, would find a node; the cost grows with Node's depth
// only, not with its number of siblings.
bool HasNextNode(const QTreeWidgetItem* Node);
bool HasPreviousNode(const QTreeWidgetItem* Node);
// Node's place in the full order, from 0.
int AbsoluteIndex(const QTreeWidgetItem* Node);
// Every node of Tree in the full order.
std::vector<QTreeWidgetItem*> GetFlatNodes(QTreeWidget* Tree);

#endif
