#ifndef VORLAIN_TOOL_STATISTICS_H
#define VORLAIN_TOOL_STATISTICS_H

#include <string>

#include "NodeStatus.h"

namespace Translation
{
  class TForm;
  class TComponent;
  class TText;
  class TMessage;
}

// The statistics of a project: for each status, how many fields (texts of items) and words
// its items hold in the source language, and how many filled fields and words in the
// translation language. A field is the caption of a form, the caption or the hint of a
// component, the value of a text, the title or the text of a message.

// What one item adds: its fields and the joined texts whose words count, per language.
struct TFieldCount
{
  int SourceFields = 0;
  int TranslationFields = 0;
  std::string SourceText;
  std::string TranslationText;
};

// Blank fields (nothing but white space) do not count, and the texts are trimmed; a message
// has two source fields whatever they hold, and its source texts are joined untrimmed.
TFieldCount CountFields(const Translation::TForm& Form, const std::string& TranslationLanguage);
TFieldCount CountFields(const Translation::TComponent& Component, const std::string& TranslationLanguage);
TFieldCount CountFields(const Translation::TText& Text, const std::string& TranslationLanguage);
TFieldCount CountFields(const Translation::TMessage& Message, const std::string& TranslationLanguage);

// The ten counters, named as the main window names them.
struct TStatistics
{
  int MNeedsTranslationSourceItems = 0;
  int MNeedsTranslationSourceWords = 0;
  int MNeedsReviewSourceItems = 0;
  int MNeedsReviewTranslationItems = 0;
  int MNeedsReviewSourceWords = 0;
  int MNeedsReviewTranslationWords = 0;
  int MTranslationOKSourceItems = 0;
  int MTranslationOKTranslationItems = 0;
  int MTranslationOKSourceWords = 0;
  int MTranslationOKTranslationWords = 0;

  // Adds the fields and words of one node to the counters of its status, which StatusOf gives
  // for its membership in the two node sets. A node that needs translation adds nothing to the
  // translation side.
  void Add(TNodeStatus Status, const TFieldCount& Count);
};

// The statistics page: a table for the source language and one for the translation language.
std::string MakeStatisticsPage(const TStatistics& Statistics);

#endif
