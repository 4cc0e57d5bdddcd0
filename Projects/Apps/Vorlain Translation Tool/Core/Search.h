#ifndef VORLAIN_TOOL_SEARCH_H
#define VORLAIN_TOOL_SEARCH_H

#include <string>
#include <vector>

#include "NodeKind.h"
#include "NodeStatus.h"
#include "Translation/TranslationProject.h"
#include "Utils/NodeMap.h"

// What a search looks at and what it finds, free of any window: the dialog fills the
// parameters, the main window hands over its tree as a flat list, and the answer is the list
// of hits in tree order.
//
// A node's search string joins, with nothing between them, the values the flags ask for in the
// fixed order translation language, source language, descriptions, as the items' getters
// return them (untrimmed, whatever the item's show, link and enabled flags say). Both it and
// the search text are case-folded in full by Unicode's rules (FoldCase), so that "ß" meets
// "SS" and a final sigma any other sigma. A node is a hit when the search text occurs in its
// string at any byte position. IDs, language codes and file names keep ToUpper's ASCII rule:
// stored files rely on it.

struct TSearchParams
{
  // As typed, blanks around it kept; UTF-8.
  std::string SearchText;
  bool SearchTranslationLang = true;
  bool SearchSourceLang = true;
  bool SearchDescriptions = true;
  bool NeedsTranslation = true;
  bool NeedsReview = true;
  bool TranslationOK = true;
};

// Text case-folded in full by Unicode's rules, UTF-8 in and out; bytes that are no valid UTF-8
// stay as they are. A folded letter may be longer ("ß" becomes "ss"). Folding is free of
// context, so a node's string is folded once, whole, after its values are joined.
std::string FoldCase(const std::string& Text);

// Whether the box of Status is checked.
bool IsStatusSearched(TNodeStatus Status, const TSearchParams& Params);

// One node of the tree in its full order.
struct TSearchNode
{
  // The node's entry in the node map; 0 for a node without one, which is never a hit.
  int MappedNodeID;
  // As StatusOf gives it for the node's status sets.
  TNodeStatus Status;
};

// Appends the search string of the item that a node of Kind stands for (through IDRef) to
// Target, not yet folded. Nothing is appended for the project and statistics nodes.
void AppendSearchString(std::string& Target, const Translation::TTranslationProject& Project, TNodeKind Kind,
                        int IDRef, const TSearchParams& Params);

// The positions in Nodes of every hit, ascending. Every mapped node of a kind from form to
// message must carry the "IDREF" of an item of its kind in Project.
std::vector<int> SearchNodes(const std::vector<TSearchNode>& Nodes, const Utils::TNodeMap& NodeMap,
                             const Translation::TTranslationProject& Project, const TSearchParams& Params);

// The place in Results (ascending tree positions) of the first result after Selected, or of
// the last one before it; -1 when there is none. The selected node itself is never the target.
int FindNextResult(const std::vector<int>& Results, int Selected);
int FindPreviousResult(const std::vector<int>& Results, int Selected);

// Whether the dialog may be confirmed: the text without the bytes of code 32 and below around
// it is not empty, and at least one box of each group is checked.
bool CanConfirmSearch(const TSearchParams& Params);

// The text of the box that reports how many fields a search found.
std::string SearchResultText(std::size_t Count);

#endif
