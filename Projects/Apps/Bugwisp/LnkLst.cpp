/*
 * Keeps file pointers in a singly linked list with one current node, which stepping, searching and
 * removing share. Find leaves the object it found current, so RemoveCurrent or DeleteCurrent can
 * follow directly. Head and tail are either both null or both set. Stepping back and unlinking
 * walk from the head, as nodes have no link backwards.
 */
#include "LnkLst.h"

#include "PFile.h"

namespace Bugwisp
{
  LnkLst::~LnkLst()
  {
    Clear();
  }

  void LnkLst::Append(PFILE* Object)
  {
    TNode* Node = new TNode{Object, nullptr};
    if (MTail == nullptr)
    {
      MHead = Node;
      MCurrent = Node;
    }
    else
      MTail->Next = Node;
    MTail = Node;
    ++MCount;
  }

  void LnkLst::DeleteCurrent()
  {
    // On an empty list this deletes null, which does nothing.
    delete RemoveCurrent();
  }

  PFILE* LnkLst::RemoveCurrent()
  {
    if (MHead == nullptr)
      return nullptr;
    TNode* Node = MCurrent != nullptr ? MCurrent : MTail;
    TNode* Prior = Before(Node);
    if (Prior == nullptr)
      MHead = Node->Next;
    else
      Prior->Next = Node->Next;
    // With nodes 1, 2, 3: removing 3 makes 2 both tail and current; removing 2 leaves no current
    // node, so the following Next starts at 1. For a sole node Prior is null, which empties tail
    // and current along with the head.
    if (Node == MTail)
    {
      MTail = Prior;
      MCurrent = Prior;
    }
    else
      MCurrent = nullptr;
    --MCount;
    PFILE* Object = Node->Object;
    delete Node;
    return Object;
  }

  void LnkLst::Clear()
  {
    // The list is empty before any object goes, so an object that takes itself out of the
    // list while it is deleted finds nothing to take.
    TNode* Node = MHead;
    MHead = nullptr;
    MTail = nullptr;
    MCurrent = nullptr;
    MCount = 0;
    while (Node != nullptr)
    {
      // Read before the node is deleted.
      TNode* Next = Node->Next;
      delete Node->Object;
      delete Node;
      Node = Next;
    }
  }

  bool LnkLst::Previous()
  {
    TNode* Prior = MCurrent != nullptr ? Before(MCurrent) : nullptr;
    if (Prior == nullptr)
      return false;
    MCurrent = Prior;
    return true;
  }

  void LnkLst::First()
  {
    MCurrent = MHead;
  }

  bool LnkLst::Next()
  {
    if (MHead == nullptr)
      return false;
    if (MCurrent == nullptr)
    {
      MCurrent = MHead;
      return true;
    }
    if (MCurrent->Next == nullptr)
      return false;
    MCurrent = MCurrent->Next;
    return true;
  }

  bool LnkLst::Find(const PFILE* Object)
  {
    First();
    if (MCurrent == nullptr)
      return false;
    do
      if (MCurrent->Object == Object)
        return true;
    while (Next());
    // The tail is now current, so a caller that ignores the result and calls RemoveCurrent would
    // take out the last node.
    return false;
  }

  PFILE* LnkLst::GetCurrent() const
  {
    return MCurrent != nullptr ? MCurrent->Object : nullptr;
  }

  LnkLst::TNode* LnkLst::Before(const TNode* Node) const
  {
    if (Node == MHead)
      return nullptr;
    TNode* Prior = MHead;
    while (Prior != nullptr && Prior->Next != Node)
      Prior = Prior->Next;
    return Prior;
  }
}
