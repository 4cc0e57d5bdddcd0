/*
 * Finds the tree nodes whose joined, case-folded values contain the search text, and steps through
 * the hits. SearchNodes folds the search text once, then for each node checks the status, looks up
 * the map entry, gathers the item's values through its IDRef, folds them and looks for the text.
 * The hits are ascending positions in the node list, an order that the two functions for stepping
 * rely on. Text and values must go through the same folding, or equal words could fail to meet.
 */
#include "Search.h"

#include <algorithm>
#include <cstdint>

#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "ProjectTree.h"
#include "StringUtils/StringUtils.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"

namespace
{
  // The source language's values are kept under the empty code.
  const std::string SOURCE_LANGUAGE;

  // ICU counts in 32 bits; no value of a project comes near this.
  const std::size_t MAX_FOLDED_LENGTH = INT32_MAX / 4;

  // Folds Value onto the end of Target, whose memory is reused from node to node.
  void AppendFolded(std::string& Target, const std::string& Value)
  {
    // Keeps the 32-bit sums below from overflowing: at the limit of 536870911 bytes the first
    // guess is 671088646, well within range.
    VORLAIN_INVARIANT(Value.size()<=MAX_FOLDED_LENGTH, "Text too long to fold.", "AppendFolded");
    if (Value.empty())
      return;
    const std::size_t Start = Target.size();
    // Most text folds to as many bytes as it has; when it grows more, ICU tells how much.
    std::int32_t Room = static_cast<std::int32_t>(Value.size() + Value.size() / 4 + 8);
    // The first attempt uses the guess, the second the exact length that ICU reported. For a value
    // of 100 bytes the guess is 100 + 25 + 8 = 133.
    for (int Attempt = 0; Attempt < 2; ++Attempt)
    {
      // Resizing may move the string's memory, so the address of the write position is taken anew
      // in each attempt. What stands before Start is kept.
      Target.resize(Start + static_cast<std::size_t>(Room));
      UErrorCode Error = U_ZERO_ERROR;
      const std::int32_t Folded = icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, Value.data(),
                                                         static_cast<std::int32_t>(Value.size()), &Target[Start],
                                                         Room, nullptr, Error);
      if (U_SUCCESS(Error))
      {
        // Cuts off the unused part of the room, which would otherwise stay in the string as zero
        // bytes.
        Target.resize(Start + static_cast<std::size_t>(Folded));
        return;
      }
      // Only a buffer that is too small is worth another attempt. In that case ICU returns the
      // full length needed, which becomes the new room.
      VORLAIN_INVARIANT(Error==U_BUFFER_OVERFLOW_ERROR, "Case folding failed.", "AppendFolded");
      Room = Folded;
    }
    // Reached only if the buffer of the size ICU asked for was too small as well.
    VORLAIN_INVARIANT(false, "Case folding failed.", "AppendFolded");
  }

  // A template, so that it takes the pointer of any item that has a label and a comment.
  template <typename TItemPointer>
  void AppendDescriptions(std::string& Target, const TItemPointer& Item)
  {
    Target += Item->GetLabel();
    Target += Item->GetComment();
  }

  // Appends the language values of Item for each language that Params asks for, translation
  // language first.
  template <typename TAppendValues>
  void AppendLanguages(const std::string& TranslationLanguage, const TSearchParams& Params,
                       const TAppendValues& AppendValues)
  {
    if (Params.SearchTranslationLang)
      AppendValues(TranslationLanguage);
    if (Params.SearchSourceLang)
      AppendValues(SOURCE_LANGUAGE);
  }
}

std::string FoldCase(const std::string& Text)
{
  std::string Folded;
  AppendFolded(Folded, Text);
  return Folded;
}

bool IsStatusSearched(TNodeStatus Status, const TSearchParams& Params)
{
  switch (Status)
  {
    case NEEDS_TRANSLATION:
      return Params.NeedsTranslation;
    case NEEDS_REVIEW:
      return Params.NeedsReview;
    case TRANSLATION_OK:
      return Params.TranslationOK;
  }
  // A value outside the three statuses is not searched.
  return false;
}

namespace
{
  // Takes the translation language as an argument so that SearchNodes can fetch it once for all
  // nodes. IDRef must belong to an item of Kind, because Kind decides which lookup is made.
  void AppendItemString(std::string& Target, const Translation::TTranslationProject& Project,
                        const std::string& Translation, TNodeKind Kind, int IDRef, const TSearchParams& Params)
  {
    switch (Kind)
    {
      case PROJECT_NODE:
      case STATISTICS_NODE:
        return;
      case FORM_NODE:
      {
        const Translation::TConstFormPointer Form = Project.GetFormFromIDRef(IDRef);
        AppendLanguages(Translation, Params, [&](const std::string& Language) {
          Target += Form->GetCaption(Language);
        });
        if (Params.SearchDescriptions)
          AppendDescriptions(Target, Form);
        return;
      }
      // Lists have no values in a language, so with SearchDescriptions off their string stays
      // empty.
      case TEXT_LIST_NODE:
        if (Params.SearchDescriptions)
          AppendDescriptions(Target, Project.GetTextListFromIDRef(IDRef));
        return;
      case MESSAGE_LIST_NODE:
        if (Params.SearchDescriptions)
          AppendDescriptions(Target, Project.GetMessageListFromIDRef(IDRef));
        return;
      case COMPONENT_NODE:
      {
        const Translation::TConstComponentPointer Component = Project.GetComponentFromIDRef(IDRef);
        // The lambda runs before AppendLanguages returns, so capturing by reference is sound.
        // Caption "Save" and hint "File" join to "SaveFile", in which a search for "vef" succeeds
        // across the seam.
        AppendLanguages(Translation, Params, [&](const std::string& Language) {
          Target += Component->GetCaption(Language);
          Target += Component->GetHint(Language);
        });
        if (Params.SearchDescriptions)
          AppendDescriptions(Target, Component);
        return;
      }
      case TEXT_NODE:
      {
        const Translation::TConstTextPointer Text = Project.GetTextFromIDRef(IDRef);
        AppendLanguages(Translation, Params, [&](const std::string& Language) {
          Target += Text->GetText(Language);
        });
        if (Params.SearchDescriptions)
          AppendDescriptions(Target, Text);
        return;
      }
      case MESSAGE_NODE:
      {
        const Translation::TConstMessagePointer Message = Project.GetMessageFromIDRef(IDRef);
        AppendLanguages(Translation, Params, [&](const std::string& Language) {
          Target += Message->GetTitle(Language);
          Target += Message->GetMessage(Language);
        });
        if (Params.SearchDescriptions)
          AppendDescriptions(Target, Message);
        return;
      }
    }
  }
}

void AppendSearchString(std::string& Target, const Translation::TTranslationProject& Project, TNodeKind Kind,
                        int IDRef, const TSearchParams& Params)
{
  AppendItemString(Target, Project, Project.GetTranslationLanguage(), Kind, IDRef, Params);
}

std::vector<int> SearchNodes(const std::vector<TSearchNode>& Nodes, const Utils::TNodeMap& NodeMap,
                             const Translation::TTranslationProject& Project, const TSearchParams& Params)
{
  // An empty text would be found at position 0 of every string and make each searched node a hit;
  // CanConfirmSearch refuses such a text.
  const std::string Text = FoldCase(Params.SearchText);
  const std::string Translation = Project.GetTranslationLanguage();
  std::vector<int> Hits;
  // One buffer for every node's string and one for it folded, so that their memory is reused.
  std::string Values;
  std::string Folded;
  for (std::size_t i = 0; i < Nodes.size(); ++i)
  {
    const TSearchNode& Node = Nodes[i];
    // The ID must be tested before the map is asked, as 0 stands for no entry. The status test
    // here also spares unwanted nodes the cost of gathering and folding.
    if (Node.MappedNodeID == 0 || !IsStatusSearched(Node.Status, Params))
      continue;
    const Utils::TMappedNode& Mapped = NodeMap.GetMappedNode(Node.MappedNodeID);
    const TNodeKind Kind = static_cast<TNodeKind>(Mapped.GetType());
    // BuildProjectTree gives these two entries no "IDREF", so they have to be passed over before
    // the property is read.
    if (Kind == PROJECT_NODE || Kind == STATISTICS_NODE)
      continue;
    Values.clear();
    AppendItemString(Values, Project, Translation, Kind, Mapped.GetIntProperty(IDREF_PROPERTY), Params);
    Folded.clear();
    AppendFolded(Folded, Values);
    // What is kept is the position in Nodes, not the map ID.
    if (Folded.find(Text) != std::string::npos)
      Hits.push_back(static_cast<int>(i));
  }
  return Hits;
}

// Returns an index into Results, not a tree position. With results 2, 5, 9 and 5 selected it gives
// 2, the place of 9; with -1 selected it gives 0.
int FindNextResult(const std::vector<int>& Results, int Selected)
{
  for (std::size_t i = 0; i < Results.size(); ++i)
    if (Results[i] > Selected)
      return static_cast<int>(i);
  return -1;
}

int FindPreviousResult(const std::vector<int>& Results, int Selected)
{
  // Counts from one past the index, because an unsigned i that ran down to 0 as an index could
  // never fall below it to end the loop.
  for (std::size_t i = Results.size(); i > 0; --i)
    if (Results[i - 1] < Selected)
      return static_cast<int>(i - 1);
  return -1;
}

bool CanConfirmSearch(const TSearchParams& Params)
{
  const std::string& Text = Params.SearchText;
  // The cast matters where char is signed: the bytes of a letter such as "ß" would be negative
  // there, and a text made of such letters would count as blank.
  const bool HasText = std::find_if(Text.begin(), Text.end(), [](char Character) {
                         return static_cast<unsigned char>(Character) > 32;
                       }) != Text.end();
  return HasText && (Params.SearchTranslationLang || Params.SearchSourceLang || Params.SearchDescriptions) &&
         (Params.NeedsTranslation || Params.NeedsReview || Params.TranslationOK);
}

std::string SearchResultText(std::size_t Count)
{
  if (Count == 0)
    return "No fields were found.";
  if (Count == 1)
    return "1 field was found.";
  return ToString<unsigned int>(static_cast<unsigned int>(Count)) + " fields were found.";
}
