/*
 * Builds each page as one string that only grows: the opening line, then headings with their
 * values, then the closing line. GetProjectInformation first copies what the project page shows
 * into a plain struct, so MakeProjectPage works without a project at hand. Both page makers share
 * the helpers of the unnamed namespace, and these append to the caller's string in call order.
 */
#include "HTMLPages.h"

#include "StringUtils/StringUtils.h"
#include "Translation/TranslationProject.h"

namespace
{
  // Heading goes in as it is, without TextToHTML, so only fixed text belongs here; text from the
  // project goes through AddValue.
  void AddHeading(std::string& Page, const char* Heading)
  {
    Page += "<h5>";
    Page += Heading;
    Page += "</h5>\n";
  }

  // An empty Text still gets its line break, so a heading is followed by a line even when its
  // value is missing.
  void AddValue(std::string& Page, const std::string& Text)
  {
    Page += TextToHTML(Text);
    Page += "<br/>\n";
  }

  // A description is left out whole when it holds nothing but white space; otherwise it is
  // shown as stored.
  void AddDescription(std::string& Page, const std::string& Comment)
  {
    if (Trim(Comment).empty())
      return;
    AddHeading(Page, "Description");
    AddValue(Page, Comment);
  }
}

std::string GetHTMLFontFace()
{
  return "Arial Unicode MS, VERDANA, ARIAL, HELVETICA";
}

std::string GetHTMLPageOpening()
{
  return "<font face=\"" + GetHTMLFontFace() + "\" size=-2>\n";
}

std::string GetHTMLPageClosing()
{
  return "</font>\n";
}

TProjectInformation GetProjectInformation(const Translation::TTranslationProject& Project,
                                          const TUnicode& SourceLanguageName, const TUnicode& TranslationLanguageName)
{
  TProjectInformation Information;
  Information.Label = Project.GetLabel();
  Information.SourceLanguage = SourceLanguageName;
  Information.TranslationLanguage = TranslationLanguageName;
  Information.Comment = Project.GetComment();
  Information.Identifier = Project.GetIdentifier();
  Information.Version = Project.GetVersion();
  Information.BackVersion = Project.GetBackVersion();
  return Information;
}

std::string MakeProjectPage(const TProjectInformation& Information)
{
  std::string Page = GetHTMLPageOpening();
  AddHeading(Page, "Project Name");
  AddValue(Page, Information.Label);
  AddHeading(Page, "Source Language");
  AddValue(Page, Information.SourceLanguage);
  AddHeading(Page, "Translation Language");
  AddValue(Page, Information.TranslationLanguage);
  AddDescription(Page, Information.Comment);
  AddHeading(Page, "Identifier");
  AddValue(Page, Information.Identifier);
  AddHeading(Page, "Version");
  // Decimal digits mean nothing special in HTML, so the number is appended without AddValue.
  Page += ToString<unsigned int>(Information.Version) + "<br/>\n";
  AddHeading(Page, "Back Version");
  Page += ToString<unsigned int>(Information.BackVersion) + "<br/>\n";
  Page += GetHTMLPageClosing();
  return Page;
}

// With a blank comment the result is still the opening and closing lines, not an empty string.
std::string MakeListPage(const TUnicode& Comment)
{
  std::string Page = GetHTMLPageOpening();
  AddDescription(Page, Comment);
  Page += GetHTMLPageClosing();
  return Page;
}
