#include <vector>

#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include "TreeNodes.h"

namespace
{
  QTreeWidgetItem* Child(QTreeWidgetItem* Parent)
  {
    return new QTreeWidgetItem(Parent);
  }
}

// The quick tests of a neighbour agree with the walk to it for every node: first and last
// siblings, a last child under a node that has a later sibling, the last node of all, and
// top-level nodes.
TEST(TreeNodesTest, NeighboursAreFoundExactlyWhereTheWalkFindsThem)
{
  QTreeWidget Tree;
  QTreeWidgetItem* First = new QTreeWidgetItem(&Tree);
  QTreeWidgetItem* List = Child(First);
  for (int i = 0; i < 5; ++i)
    Child(List);
  Child(Child(List->child(4)));
  Child(First);
  QTreeWidgetItem* Second = new QTreeWidgetItem(&Tree);
  Child(Child(Second));

  std::vector<QTreeWidgetItem*> Order;
  for (QTreeWidgetItem* Node = First; Node != nullptr; Node = NextNode(Node))
    Order.push_back(Node);
  ASSERT_EQ(Order.size(), 13u);
  for (std::size_t i = 0; i < Order.size(); ++i)
  {
    EXPECT_EQ(HasNextNode(Order[i]), i + 1 < Order.size()) << i;
    EXPECT_EQ(HasPreviousNode(Order[i]), i > 0) << i;
    EXPECT_EQ(PreviousNode(Order[i]), i > 0 ? Order[i - 1] : nullptr) << i;
    EXPECT_EQ(AbsoluteIndex(Order[i]), int(i));
  }

  QTreeWidgetItem Alone;
  EXPECT_FALSE(HasNextNode(&Alone));
  EXPECT_FALSE(HasPreviousNode(&Alone));
}
