/*
 * Tests a map that hands out its own integer keys and stores a node record under each. Adding
 * returns a reference to the stored record, which callers may keep and change, so the tests check
 * that it stays the same object as the map grows, while copies of a record are separate. Looking
 * up or erasing a missing key, or reading a missing property, is reported through the invariant
 * hook with the key or name in the message.
 */
#include <utility>

#include <gtest/gtest.h>

#include "Support/TestHooks.h"
#include "Utils/NodeMap.h"

TEST(NodeMap, KeysRunFromOneAndAreNotReusedBeforeClear)
{
  Utils::TNodeMap Map;
  EXPECT_EQ(1, Map.AddMappedNode(0).GetID());
  EXPECT_EQ(2, Map.AddMappedNode(5).GetID());
  EXPECT_EQ(3, Map.AddMappedNode(7).GetID());
  Map.EraseMappedNode(2);
  // Key 2 is free again but the count goes on from 3, so an old key can't come to mean a new node.
  EXPECT_EQ(4, Map.AddMappedNode(0).GetID());
  EXPECT_EQ(7, Map.GetMappedNode(3).GetType());
  Map.Clear();
  // Clear is what starts the keys again at 1; keys kept from before it may then name other nodes.
  EXPECT_EQ(1, Map.AddMappedNode(3).GetID());
  EXPECT_EQ(3, Map.GetMappedNode(1).GetType());

  Utils::TNodeMap Empty;
  Empty.Clear();
  EXPECT_EQ(1, Empty.AddMappedNode(0).GetID());
}

TEST(NodeMap, StoredRecordIsTheOneHandedOut)
{
  Utils::TNodeMap Map;
  Utils::TMappedNode& Added = Map.AddMappedNode(1);
  // These take keys 2 to 101. Neither this growth nor the erasing of 50 may move the first record,
  // since Added still refers to it.
  for (int i = 0; i < 100; ++i)
    Map.AddMappedNode(2);
  Map.EraseMappedNode(50);
  Added.SetIntProperty("IDREF", 12);
  Utils::TMappedNode& Found = Map.GetMappedNode(1);
  EXPECT_EQ(&Added, &Found);
  Found.SetIntProperty("IDREF", 13);
  EXPECT_EQ(13, Added.GetIntProperty("IDREF"));
  // A reader of the map finds the same record.
  const Utils::TNodeMap& Reader = Map;
  EXPECT_EQ(&Added, &Reader.GetMappedNode(1));
}

TEST(NodeMap, PropertiesAreReplacedAndNamedByteForByte)
{
  Utils::TMappedNode Node(4, 2);
  Node.SetIntProperty("IDREF", 5);
  Node.SetIntProperty("IDREF", 9);
  Node.SetIntProperty("IdRef", -1);
  EXPECT_EQ(9, Node.GetIntProperty("IDREF"));
  EXPECT_EQ(-1, Node.GetIntProperty("IdRef"));
  // Names differ by case: "IDREF" and "IdRef" hold 9 and -1, and "idref" was never set.
  EXPECT_INVARIANT(Node.GetIntProperty("idref"), "IntIt!=MIntValueMap.end()",
                   "There is no int property with ID='idref'.", "TMappedNodeImpl::GetIntProperty");
}

TEST(NodeMap, CopiesAreIndependent)
{
  Utils::TNodeMap Map;
  Utils::TMappedNode& Stored = Map.AddMappedNode(6);
  Stored.SetIntProperty("IDREF", 1);

  Utils::TMappedNode Copy(Stored);
  EXPECT_EQ(1, Copy.GetID());
  EXPECT_EQ(6, Copy.GetType());
  Copy.SetIntProperty("IDREF", 2);
  Copy.SetIntProperty("Other", 3);
  // The stored record keeps its 1 and gains no "Other" from the copy.
  EXPECT_EQ(1, Stored.GetIntProperty("IDREF"));
  EXPECT_INVARIANT(Stored.GetIntProperty("Other"), "IntIt!=MIntValueMap.end()",
                   "There is no int property with ID='Other'.", "TMappedNodeImpl::GetIntProperty");

  Utils::TMappedNode Assigned(9, 9);
  Assigned = Copy;
  // Changed after the assignment, so Assigned must still hold 2; it took over ID and type as well
  // as the properties.
  Copy.SetIntProperty("IDREF", 4);
  EXPECT_EQ(1, Assigned.GetID());
  EXPECT_EQ(6, Assigned.GetType());
  EXPECT_EQ(2, Assigned.GetIntProperty("IDREF"));
  Assigned = Assigned;
  EXPECT_EQ(3, Assigned.GetIntProperty("Other"));
}

TEST(NodeMap, MissingKeysFailTheInvariant)
{
  Utils::TNodeMap Map;
  Map.AddMappedNode(0);
  Map.AddMappedNode(0);
  Map.EraseMappedNode(2);
  // Four ways to be missing: 0 lies below the first key, 2 was erased, 3 hasn't been handed out
  // yet, and -1 can't occur.
  for (int ID : {0, 2, 3, -1})
  {
    const std::string Message = "There is no mapped node with ID='" + std::to_string(ID) + "'.";
    EXPECT_INVARIANT(Map.GetMappedNode(ID), "it!=MMappedNodes.end()", Message, "TNodeMapImpl::GetMappedNode");
    EXPECT_INVARIANT(std::as_const(Map).GetMappedNode(ID), "it!=MMappedNodes.end()", Message,
                     "TNodeMapImpl::GetMappedNode");
    EXPECT_INVARIANT(Map.EraseMappedNode(ID), "it!=MMappedNodes.end()", Message, "TNodeMapImpl::EraseMappedNode");
  }
  // The failed calls left the remaining node in place.
  EXPECT_EQ(1, Map.GetMappedNode(1).GetID());
}
