/*
 * Counts the fields and words of translation items by status and writes the sums as an HTML page
 * with one table for each language. CountFields turns an item into field counts and joined text
 * for source and translation, TStatistics::Add counts the words and adds them to the sums of the
 * given status, and MakeStatisticsPage prints those sums. Items must therefore all be added before
 * the page is made.
 */
#include "Statistics.h"

#include "Conversion/Conversion.h"
#include "HTMLPages.h"
#include "StringUtils/StringUtils.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/Message.h"
#include "Translation/Text.h"

namespace
{
  // Expects text that is already trimmed; a lone blank would count as a field.
  int FieldsOf(const std::string& Trimmed)
  {
    return Trimmed.empty() ? 0 : 1;
  }

  // One field in each language.
  TFieldCount OneField(const std::string& Source, const std::string& Translation)
  {
    // A source of " Open " with an empty translation gives one source field with the text "Open"
    // and no translation field.
    TFieldCount Count;
    Count.SourceText = Trim(Source);
    Count.TranslationText = Trim(Translation);
    Count.SourceFields = FieldsOf(Count.SourceText);
    Count.TranslationFields = FieldsOf(Count.TranslationText);
    return Count;
  }

  // Two fields in each language, joined with one blank.
  TFieldCount TwoFields(const std::string& SourceA, const std::string& SourceB, const std::string& TranslationA,
                        const std::string& TranslationB)
  {
    // Each part is trimmed and counted by itself before joining, so a blank part adds no field.
    // The blank between them keeps the last word of one from running into the first word of the
    // other.
    const TFieldCount A = OneField(SourceA, TranslationA);
    const TFieldCount B = OneField(SourceB, TranslationB);
    TFieldCount Count;
    Count.SourceFields = A.SourceFields + B.SourceFields;
    Count.TranslationFields = A.TranslationFields + B.TranslationFields;
    Count.SourceText = A.SourceText + " " + B.SourceText;
    Count.TranslationText = A.TranslationText + " " + B.TranslationText;
    return Count;
  }

  const char* const HEADER_ROW = "<tr><td nowrap><b>Type</b></td>"
                                 "<td nowrap align=\"right\"><b>Item Count</b></td>"
                                 "<td nowrap align=\"right\"><b>Word Count</b></td></tr>";

  void AddRow(std::string& Page, const char* Type, int Items, int Words)
  {
    Page += "<tr><td nowrap>";
    Page += Type;
    Page += "</td><td align=\"right\">" + ToString<int>(Items) + "</td><td align=\"right\">" + ToString<int>(Words) +
            "</td></tr>\n";
  }

  void AddTotalRow(std::string& Page, int Items, int Words)
  {
    Page += "<tr><td nowrap><b>Total</b></td><td align=\"right\"><b>" + ToString<int>(Items) +
            "</b></td><td align=\"right\"><b>" + ToString<int>(Words) + "</b></td></tr>\n";
  }

  // The table's opening and its header row, which shares its line with the first data row.
  void OpenTable(std::string& Page, const char* Heading)
  {
    // Leaves the table open; the caller adds its rows and then writes the closing tag.
    Page += "<h5>";
    Page += Heading;
    Page += "</h5>\n<table cellspacing=0 cellpadding=2 border=1>\n";
    Page += HEADER_ROW;
  }
}

TFieldCount CountFields(const Translation::TForm& Form, const std::string& TranslationLanguage)
{
  return OneField(Form.GetCaption(""), Form.GetCaption(TranslationLanguage));
}

// Caption and hint are both counted by their content alone; whether the component shows them, or
// takes its hint from the caption, plays no part.
TFieldCount CountFields(const Translation::TComponent& Component, const std::string& TranslationLanguage)
{
  return TwoFields(Component.GetCaption(""), Component.GetHint(""), Component.GetCaption(TranslationLanguage),
                   Component.GetHint(TranslationLanguage));
}

TFieldCount CountFields(const Translation::TText& Text, const std::string& TranslationLanguage)
{
  return OneField(Text.GetText(""), Text.GetText(TranslationLanguage));
}

// The source side counts as two fields even when title or message is blank, and its text is joined
// untrimmed, while the translation side is counted by content. Title "Error" with no message text,
// translated as "Fehler", gives two source fields and one translation field.
TFieldCount CountFields(const Translation::TMessage& Message, const std::string& TranslationLanguage)
{
  TFieldCount Count = TwoFields(Message.GetTitle(""), Message.GetMessage(""), Message.GetTitle(TranslationLanguage),
                                Message.GetMessage(TranslationLanguage));
  Count.SourceFields = 2;
  Count.SourceText = std::string(Message.GetTitle("")) + " " + std::string(Message.GetMessage(""));
  return Count;
}

void TStatistics::Add(TNodeStatus Status, const TFieldCount& Count)
{
  const int SourceWords = CountWords(Count.SourceText);
  const int TranslationWords = CountWords(Count.TranslationText);
  switch (Status)
  {
  // Translation counts are dropped for this status, so a partly translated item does not show up
  // in the translation table.
  case NEEDS_TRANSLATION:
    MNeedsTranslationSourceItems += Count.SourceFields;
    MNeedsTranslationSourceWords += SourceWords;
    return;
  case NEEDS_REVIEW:
    MNeedsReviewSourceItems += Count.SourceFields;
    MNeedsReviewTranslationItems += Count.TranslationFields;
    MNeedsReviewSourceWords += SourceWords;
    MNeedsReviewTranslationWords += TranslationWords;
    return;
  case TRANSLATION_OK:
    MTranslationOKSourceItems += Count.SourceFields;
    MTranslationOKTranslationItems += Count.TranslationFields;
    MTranslationOKSourceWords += SourceWords;
    MTranslationOKTranslationWords += TranslationWords;
    return;
  }
}

// Both tables draw on the same sums, and each total is added up here from the rows printed above
// it, so a new status needs a row and a place in the total.
std::string MakeStatisticsPage(const TStatistics& S)
{
  std::string Page = GetHTMLPageOpening();
  OpenTable(Page, "Source Language Statistics");
  AddRow(Page, StatusText(NEEDS_TRANSLATION), S.MNeedsTranslationSourceItems, S.MNeedsTranslationSourceWords);
  AddRow(Page, StatusText(NEEDS_REVIEW), S.MNeedsReviewSourceItems, S.MNeedsReviewSourceWords);
  AddRow(Page, StatusText(TRANSLATION_OK), S.MTranslationOKSourceItems, S.MTranslationOKSourceWords);
  AddTotalRow(Page, S.MNeedsTranslationSourceItems + S.MNeedsReviewSourceItems + S.MTranslationOKSourceItems,
              S.MNeedsTranslationSourceWords + S.MNeedsReviewSourceWords + S.MTranslationOKSourceWords);
  Page += "</table>\n<br />\n";
  OpenTable(Page, "Translation Language Statistics");
  // There is no row for texts that need translation, since Add keeps no translation sums for them;
  // the total below adds two statuses instead of three.
  AddRow(Page, StatusText(NEEDS_REVIEW), S.MNeedsReviewTranslationItems, S.MNeedsReviewTranslationWords);
  AddRow(Page, StatusText(TRANSLATION_OK), S.MTranslationOKTranslationItems, S.MTranslationOKTranslationWords);
  AddTotalRow(Page, S.MNeedsReviewTranslationItems + S.MTranslationOKTranslationItems,
              S.MNeedsReviewTranslationWords + S.MTranslationOKTranslationWords);
  Page += "</table>\n";
  Page += GetHTMLPageClosing();
  return Page;
}
