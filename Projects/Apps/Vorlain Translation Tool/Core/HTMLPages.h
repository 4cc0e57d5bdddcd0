#ifndef VORLAIN_TOOL_HTMLPAGES_H
#define VORLAIN_TOOL_HTMLPAGES_H

#include <cstdint>
#include <string>

#include "StringUtils/Unicode.h"

namespace Translation
{
  class TTranslationProject;
}

// The read-only HTML pages of the main window: the project page and the page of a text list or
// message list. A page is one text in the ANSI code page, one line per element or value, each
// line ended by a line feed, wrapped in one font element; every value passes through TextToHTML.

// The font faces of every HTML page of the main window.
std::string GetHTMLFontFace();
// The first and the last line of every page, each with its line feed.
std::string GetHTMLPageOpening();
std::string GetHTMLPageClosing();

// What the project page shows, read from the project; the two language names are display names.
struct TProjectInformation
{
  TUnicode Label;
  TUnicode SourceLanguage;
  TUnicode TranslationLanguage;
  TUnicode Comment;
  std::string Identifier;
  std::uint32_t Version = 0;
  std::uint32_t BackVersion = 0;
};

TProjectInformation GetProjectInformation(const Translation::TTranslationProject& Project,
                                          const TUnicode& SourceLanguageName, const TUnicode& TranslationLanguageName);
std::string MakeProjectPage(const TProjectInformation& Information);
// The page of a text list or a message list: its comment under "Description", or nothing at all
// when the comment is blank.
std::string MakeListPage(const TUnicode& Comment);

#endif
