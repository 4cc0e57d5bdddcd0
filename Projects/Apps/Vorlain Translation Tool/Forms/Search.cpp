/*
 * Searches the nodes of a project for a text, ignoring the case of the letters a to z, and steps
 * through the hits. SearchNodes first drops nodes by status, then gathers the requested fields of
 * each remaining one, upper-cased, in a buffer and looks for the upper-cased text there. Hits are
 * ascending indexes into the node vector, an order on which FindNextResult and FindPreviousResult
 * rely.
 */
#include "Search.h"

#include <algorithm>

#include "Conversion/Conversion.h"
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

  const std::string IDREF = "IDREF";

  // ToUpper's folding as a table of the 256 byte values.
  struct TUpperTable
  {
    TUpperTable()
    {
      // Only a to z change: 'a' (97) becomes 97 - 97 + 65 = 65, 'A'. Bytes from 128 up stay as
      // they are, so UTF-8 sequences survive, but an accented letter matches only in its own case.
      for (int i = 0; i < 256; ++i)
        Bytes[i] = static_cast<char>(i >= 'a' && i <= 'z' ? i - 'a' + 'A' : i);
    }

    char Bytes[256];
  };

  // Upper-cases as ToUpper does, while appending, so that a node's string is built once.
  void AppendUpper(std::string& Target, const std::string& Value)
  {
    static const TUpperTable Upper;
    // Value must not be Target itself, because the resize would change it while it is being read.
    const std::size_t Start = Target.size();
    Target.resize(Start + Value.size());
    char* Out = &Target[Start];
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    for (char Character : Value)
      *Out++ = Upper.Bytes[static_cast<unsigned char>(Character)];
  }

  template <typename TItemPointer>
  void AppendDescriptions(std::string& Target, const TItemPointer& Item)
  {
    AppendUpper(Target, Item->GetLabel());
    AppendUpper(Target, Item->GetComment());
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

TStatusClass GetStatusClass(bool InNeedsTranslation, bool InNeedsReview)
{
  // Needing translation outranks needing review: a node with both flags counts only as
  // NEEDS_TRANSLATION.
  if (InNeedsTranslation)
    return TStatusClass::NEEDS_TRANSLATION;
  return InNeedsReview ? TStatusClass::NEEDS_REVIEW : TStatusClass::TRANSLATION_OK;
}

bool IsStatusSearched(TStatusClass Status, const TSearchParams& Params)
{
  switch (Status)
  {
    case TStatusClass::NEEDS_TRANSLATION:
      return Params.NeedsTranslation;
    case TStatusClass::NEEDS_REVIEW:
      return Params.NeedsReview;
    case TStatusClass::TRANSLATION_OK:
      return Params.TranslationOK;
  }
  // Reached only by a value outside the three classes, which then counts as not searched.
  return false;
}

namespace
{
  // Kind picks both the lookup and the fields, so IDRef must belong to an item of that kind.
  // Target is added to, never cleared.
  void AppendItemString(std::string& Target, Translation::TTranslationProject& Project,
                        const std::string& Translation, TNodeKind Kind, int IDRef, const TSearchParams& Params)
  {
    switch (Kind)
    {
      case PROJECT_NODE:
      case STATISTICS_NODE:
        return;
      case FORM_NODE:
      {
        const Translation::TFormPointer Form = Project.GetFormFromIDRef(IDRef);
        AppendLanguages(Translation, Params, [&](const std::string& Language) {
          AppendUpper(Target, Form->GetCaption(Language));
        });
        if (Params.SearchDescriptions)
          AppendDescriptions(Target, Form);
        return;
      }
      // Lists contribute only their label and comment, so they are not even looked up unless
      // descriptions are searched.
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
        const Translation::TComponentPointer Component = Project.GetComponentFromIDRef(IDRef);
        // With everything asked for, the order is translation caption and hint, source caption and
        // hint, then label and comment.
        AppendLanguages(Translation, Params, [&](const std::string& Language) {
          AppendUpper(Target, Component->GetCaption(Language));
          AppendUpper(Target, Component->GetHint(Language));
        });
        if (Params.SearchDescriptions)
          AppendDescriptions(Target, Component);
        return;
      }
      case TEXT_NODE:
      {
        const Translation::TTextPointer Text = Project.GetTextFromIDRef(IDRef);
        AppendLanguages(Translation, Params, [&](const std::string& Language) {
          AppendUpper(Target, Text->GetText(Language));
        });
        if (Params.SearchDescriptions)
          AppendDescriptions(Target, Text);
        return;
      }
      case MESSAGE_NODE:
      {
        const Translation::TMessagePointer Message = Project.GetMessageFromIDRef(IDRef);
        AppendLanguages(Translation, Params, [&](const std::string& Language) {
          AppendUpper(Target, Message->GetTitle(Language));
          AppendUpper(Target, Message->GetMessage(Language));
        });
        if (Params.SearchDescriptions)
          AppendDescriptions(Target, Message);
        return;
      }
    }
  }
}

// Fetches the translation language at each call; SearchNodes fetches it once and calls the helper
// directly.
void AppendSearchString(std::string& Target, Translation::TTranslationProject& Project, TNodeKind Kind, int IDRef,
                        const TSearchParams& Params)
{
  AppendItemString(Target, Project, Project.GetTranslationLanguage(), Kind, IDRef, Params);
}

std::vector<int> SearchNodes(const std::vector<TSearchNode>& Nodes, Utils::TNodeMap& NodeMap,
                             Translation::TTranslationProject& Project, const TSearchParams& Params)
{
  // An empty text would be found in every string, so it would hit each node that passes the
  // filters; CanConfirmSearch rejects such a text.
  const std::string Text = ToUpper(Params.SearchText);
  const std::string Translation = Project.GetTranslationLanguage();
  std::vector<int> Hits;
  // One buffer for every node's string, so that its memory is reused.
  std::string Values;
  for (std::size_t i = 0; i < Nodes.size(); ++i)
  {
    const TSearchNode& Node = Nodes[i];
    // A zero ID is skipped before the map is asked, and the status test spares unwanted nodes the
    // building of their string.
    if (Node.MappedNodeID == 0 || !IsStatusSearched(Node.Status, Params))
      continue;
    const Utils::TMappedNode& Mapped = NodeMap.GetMappedNode(Node.MappedNodeID);
    const TNodeKind Kind = static_cast<TNodeKind>(Mapped.GetType());
    // These kinds have no fields to search; skipped here, they cannot hit even on an empty text,
    // and their IDREF is not read.
    if (Kind == PROJECT_NODE || Kind == STATISTICS_NODE)
      continue;
    Values.clear();
    AppendItemString(Values, Project, Translation, Kind, Mapped.GetIntProperty(IDREF), Params);
    // The hit is the position in Nodes, not the MappedNodeID.
    if (Values.find(Text) != std::string::npos)
      Hits.push_back(static_cast<int>(i));
  }
  return Hits;
}

// Returns a position in Results, not the node index stored there, or -1 when no hit lies beyond
// Selected. With Results 2, 5, 9 and Selected 5 it gives 2, the place of 9; Selected need not be a
// hit itself.
int FindNextResult(const std::vector<int>& Results, int Selected)
{
  for (std::size_t i = 0; i < Results.size(); ++i)
    if (Results[i] > Selected)
      return static_cast<int>(i);
  return -1;
}

int FindPreviousResult(const std::vector<int>& Results, int Selected)
{
  // The unsigned i runs one ahead of the position, so the loop can end at zero without wrapping.
  // With 2, 5, 9 and Selected 5 the result is 0, the place of 2.
  for (std::size_t i = Results.size(); i > 0; --i)
    if (Results[i - 1] < Selected)
      return static_cast<int>(i - 1);
  return -1;
}

bool CanConfirmSearch(const TSearchParams& Params)
{
  const std::string& Text = Params.SearchText;
  // Spaces and control characters alone are no text. Without the cast, bytes above 127 would be
  // negative where char is signed, and a text made up only of non-ASCII letters would count as
  // blank.
  const bool HasText = std::find_if(Text.begin(), Text.end(), [](char Character) {
                         return static_cast<unsigned char>(Character) > 32;
                       }) != Text.end();
  // At least one field group and one status must be chosen too, as without either SearchNodes
  // would have nothing to look through.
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
