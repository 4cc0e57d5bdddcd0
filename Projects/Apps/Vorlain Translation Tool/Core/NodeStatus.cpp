/*
 * Derives an item's status from its values and versions, and turns that status into a text and a
 * drawing style. For each kind one test looks for blank translations and another compares
 * versions; StatusOf then folds the two answers into the single status that StatusText and StyleOf
 * take. Nothing is stored or changed here, so callers must ask again after an edit.
 */
#include "NodeStatus.h"

#include "StringUtils/StringUtils.h"

namespace
{
  bool IsBlank(const std::string& Text)
  {
    return Trim(Text).empty();
  }

  // Source value present, translation missing.
  bool Untranslated(const std::string& Source, const std::string& Translation)
  {
    // A source of "OK" with a translation of two spaces counts as untranslated; a blank source
    // never does, whatever the translation holds.
    return !IsBlank(Source) && IsBlank(Translation);
  }
}

bool FormNeedsTranslation(Translation::TConstFormPointer Form, const std::string& Language)
{
  return Untranslated(Form->GetCaption(""), Form->GetCaption(Language));
}

bool FormNeedsReview(Translation::TConstFormPointer Form, const std::string& Language)
{
  // Without a source caption there is nothing to review, so the versions count only when it is
  // present. The other kinds compare versions alone.
  return !IsBlank(Form->GetCaption("")) && Form->GetVersion(Language) != Form->GetVersion("");
}

bool ComponentNeedsTranslation(Translation::TConstComponentPointer Component, const std::string& Language)
{
  if (Component->GetShowCaption() && Untranslated(Component->GetCaption(""), Component->GetCaption(Language)))
    return true;
  // A hint that uses the caption has no translation of its own to miss, so it is left out.
  return !Component->GetHintUsesCaption() && Component->GetShowHint() &&
         Untranslated(Component->GetHint(""), Component->GetHint(Language));
}

bool ComponentNeedsReview(Translation::TConstComponentPointer Component, const std::string& Language)
{
  // Any difference counts, not just an older version: against source version 4, both 3 and 5 need
  // review.
  return Component->GetVersion(Language) != Component->GetVersion("");
}

bool TextNeedsTranslation(Translation::TConstTextPointer Text, const std::string& Language)
{
  return Untranslated(Text->GetText(""), Text->GetText(Language));
}

bool TextNeedsReview(Translation::TConstTextPointer Text, const std::string& Language)
{
  return Text->GetVersion(Language) != Text->GetVersion("");
}

bool MessageNeedsTranslation(Translation::TConstMessagePointer Message, const std::string& Language)
{
  if (!Message->HasTitleLink() && IsBlank(Message->GetTitle(Language)))
    return true;
  // Reached when the title is linked or filled in; the message text alone decides then.
  return !Message->HasMessageLink() && IsBlank(Message->GetMessage(Language));
}

bool MessageNeedsReview(Translation::TConstMessagePointer Message, const std::string& Language)
{
  return Message->GetVersion(Language) != Message->GetVersion("");
}

TNodeStatus StatusOf(bool InNeedsTranslation, bool InNeedsReview)
{
  if (InNeedsTranslation)
    return NEEDS_TRANSLATION;
  return InNeedsReview ? NEEDS_REVIEW : TRANSLATION_OK;
}

const char* StatusText(TNodeStatus Status)
{
  switch (Status)
  {
  case NEEDS_TRANSLATION:
    return "Needs Translation";
  case NEEDS_REVIEW:
    return "Needs Review";
  case TRANSLATION_OK:
    break;
  }
  return "Translation OK";
}

bool operator==(const TNodeStyle& Left, const TNodeStyle& Right)
{
  // The colour parts are compared even when HasColour is false. StyleOf leaves them at 0 in that
  // case, so its uncoloured styles still compare equal.
  return Left.Bold == Right.Bold && Left.HasColour == Right.HasColour && Left.Red == Right.Red &&
         Left.Green == Right.Green && Left.Blue == Right.Blue;
}

TNodeStyle StyleOf(TNodeStatus Status, bool InSearchResult)
{
  TNodeStyle Style;
  switch (Status)
  {
  case NEEDS_TRANSLATION:
    Style.Bold = true;
    break;
  case NEEDS_REVIEW:
    Style.Bold = true;
    Style.HasColour = true;
    Style.Blue = 255;
    break;
  case TRANSLATION_OK:
    break;
  }
  // A hit replaces the colour but keeps Bold. Blue must be reset: a node that needs review arrives
  // with 255 and would otherwise be drawn as 0, 128, 255.
  if (InSearchResult)
  {
    Style.HasColour = true;
    Style.Red = 0;
    Style.Green = 128;
    Style.Blue = 0;
  }
  return Style;
}
