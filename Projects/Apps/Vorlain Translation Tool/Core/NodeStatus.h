#ifndef VORLAIN_TOOL_NODESTATUS_H
#define VORLAIN_TOOL_NODESTATUS_H

#include <string>

#include "Translation/ItemPointers.h"

// The status of forms, components, texts and messages, derived from their values and versions
// (nothing stores it), and how a tree node shows it. Free of any window, so that the tree, the
// edit handlers, the status boxes, search and statistics share one set of rules and tests reach
// them directly.
//
// Language is the project's translation language (TTranslationProject::GetTranslationLanguage);
// source values and versions are asked for with the empty code. A text is blank when Trim makes
// it empty. The two tests of a kind are independent: an item can need translation and review at
// once, and whoever shows one status gives "Needs Translation" precedence over "Needs Review"
// over "Translation OK".

// A form needs translation when its source caption is not blank and its translation caption
// is; it needs review when its source caption is not blank and the versions differ.
bool FormNeedsTranslation(Translation::TConstFormPointer Form, const std::string& Language);
bool FormNeedsReview(Translation::TConstFormPointer Form, const std::string& Language);

// A component needs translation when its shown caption has a source value and a blank
// translation, or when its own shown hint (HintUsesCaption off, ShowHint on) does; Link and
// Enabled are not looked at here. It needs review when the versions differ.
bool ComponentNeedsTranslation(Translation::TConstComponentPointer Component, const std::string& Language);
bool ComponentNeedsReview(Translation::TConstComponentPointer Component, const std::string& Language);

bool TextNeedsTranslation(Translation::TConstTextPointer Text, const std::string& Language);
bool TextNeedsReview(Translation::TConstTextPointer Text, const std::string& Language);

// A message needs translation when a part without a link (the title, the message text) has a
// blank translation, whatever its source value. It needs review when the versions differ.
bool MessageNeedsTranslation(Translation::TConstMessagePointer Message, const std::string& Language);
bool MessageNeedsReview(Translation::TConstMessagePointer Message, const std::string& Language);

// The status that a node in the given status sets shows, with its index in the status boxes.
// The one rule of precedence: the status boxes, the tree's drawing, search, the select-all
// commands and the statistics all ask StatusOf. A node that can be in no set (the project,
// "Statistics", the lists) is translation OK.
enum TNodeStatus
{
  NEEDS_TRANSLATION = 0,
  NEEDS_REVIEW = 1,
  TRANSLATION_OK = 2
};

TNodeStatus StatusOf(bool InNeedsTranslation, bool InNeedsReview);
// "Needs Translation", "Needs Review" or "Translation OK".
const char* StatusText(TNodeStatus Status);

// How the tree draws a node. A node that needs translation is bold in the tree's normal colour;
// one that needs review only is bold and pure blue; a search hit is dark green, bold or not as
// its status says; any other node keeps the tree's normal font.
struct TNodeStyle
{
  bool Bold = false;
  // False: the tree's normal text colour.
  bool HasColour = false;
  int Red = 0;
  int Green = 0;
  int Blue = 0;
};

bool operator==(const TNodeStyle& Left, const TNodeStyle& Right);

TNodeStyle StyleOf(TNodeStatus Status, bool InSearchResult);

#endif
