#ifndef VORLAIN_TOOL_PROJECTTREE_H
#define VORLAIN_TOOL_PROJECTTREE_H

#include <string>

#include "Translation/ItemPointers.h"
#include "Translation/TranslationProject.h"
#include "Utils/NodeMap.h"

// How the project tree is made from a project, free of any window: the build walks the
// project and hands each node to a sink, which the window backs with its tree control and
// tests with a plain record.
//
// The tree: the root (the project's label, "Translation Project" when it is empty), the
// "Statistics" node, then each form, project-level text list and project-level message list;
// below a form its components, text lists and message lists; below a list its texts or
// messages. Components, texts and messages get a node only by the rules of the *GetsNode
// functions; a form or list left without children is removed again. Each node's data is the ID
// of its entry in the node map, whose type is the node's kind (TNodeKind) and, for items, whose
// int property "IDREF" is the item's IDRef. Forms, components, texts and messages are marked as
// needing translation or review by the status rules (NodeStatus.h).

// The pictures of the node kinds in the window's node images.
enum TNodeImage
{
  PROJECT_IMAGE = 0,
  FORM_IMAGE = 3,
  LIST_IMAGE = 4,
  COMPONENT_IMAGE = 5,
  TEXT_IMAGE = 6,
  STATISTICS_IMAGE = 7,
  MESSAGE_IMAGE = 8
};

// Where the build puts its nodes. A node is an opaque handle of the sink; null stands for no
// parent (the tree's top level).
class AProjectTreeSink
{
public:
  typedef void* TNode;

  AProjectTreeSink() = default;
  AProjectTreeSink(const AProjectTreeSink&) = delete;
  AProjectTreeSink& operator=(const AProjectTreeSink&) = delete;
  virtual ~AProjectTreeSink();

  // Adds a node as the last child of Parent.
  virtual TNode AddNode(TNode Parent, const std::string& Text, int Data, TNodeImage Image) = 0;
  // Removes a node that has no children.
  virtual void DeleteNode(TNode Node) = 0;
  virtual int ChildCount(TNode Node) const = 0;
  // The item of the node made with the map entry EntryID needs translation, or review. Only
  // the document keeps these marks; a view may leave them alone.
  virtual void MarkNeedsTranslation(int EntryID);
  virtual void MarkNeedsReview(int EntryID);
};

// The name of the node map's int property that holds an item's IDRef.
extern const char* const IDREF_PROPERTY;

// Builds the nodes of Project below the top level of Sink, clearing Map first; returns the
// root. Map's entry IDs count from 1 in the order the nodes are made, the root first and the
// statistics node second; the entries of removed nodes are erased and their numbers not used
// again.
AProjectTreeSink::TNode BuildProjectTree(const Translation::TTranslationProject& Project, Utils::TNodeMap& Map,
                                         AProjectTreeSink& Sink);

// The inclusion rules. A component gets a node when it has no link, is enabled, and either
// shows a caption whose source value is not blank or has its own shown hint (HintUsesCaption
// off, ShowHint on) whose source value is not blank.
bool ComponentGetsNode(const Translation::TConstComponentPointer& Component);
// A text: no link, enabled, source text not blank.
bool TextGetsNode(const Translation::TConstTextPointer& Text);
// A message: unless both its title and its message text are linked.
bool MessageGetsNode(const Translation::TConstMessagePointer& Message);

// A node's text: the label (UTF-8), untrimmed; Fallback when the label is blank.
std::string ItemNodeText(const std::string& Label, const std::string& Fallback);
// The root's text: the label, or "Translation Project" only when the label is empty.
std::string RootNodeText(const std::string& Label);

#endif
