#ifndef VORLAIN_TOOL_NODEKIND_H
#define VORLAIN_TOOL_NODEKIND_H

// The kinds of the project tree's nodes: the type of a node's entry in the node map.
enum TNodeKind
{
  PROJECT_NODE = 0,
  STATISTICS_NODE = 1,
  FORM_NODE = 2,
  TEXT_LIST_NODE = 3,
  MESSAGE_LIST_NODE = 4,
  COMPONENT_NODE = 5,
  TEXT_NODE = 6,
  MESSAGE_NODE = 7
};

#endif
