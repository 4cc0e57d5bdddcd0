/*
 * Compares the HTML text of the project page and the list page with literal strings, mostly whole
 * pages, so a changed tag, space or line break fails a test. The project tests start from one
 * shared sample record; the list tests pass a comment straight in.
 */
#include <string>

#include <gtest/gtest.h>

#include "HTMLPages.h"

namespace
{
  // A std::string, so that + can join it to the literals in the expectations.
  const std::string OPENING = "<font face=\"Arial Unicode MS, VERDANA, ARIAL, HELVETICA\" size=-2>\n";

  TProjectInformation SampleProject()
  {
    TProjectInformation Information;
    Information.Label = "Demo & \"Friends\"";
    Information.SourceLanguage = "English";
    Information.TranslationLanguage = "German";
    // The CR LF pair must give one <br/>, and the second of the two spaces an &nbsp;.
    Information.Comment = "First line\r\nSecond  line";
    Information.Identifier = "{8C1F-22}";
    // Above 2147483647, so printing it as a signed 32-bit number would show.
    Information.Version = 4000000000u;
    Information.BackVersion = 7;
    return Information;
  }
}

TEST(HTMLPagesTest, TheProjectPageHasOneLineForEachHeadingAndValue)
{
  EXPECT_EQ(OPENING +
              "<h5>Project Name</h5>\n"
              "Demo &amp; &quot;Friends&quot;<br/>\n"
              "<h5>Source Language</h5>\n"
              "English<br/>\n"
              "<h5>Translation Language</h5>\n"
              "German<br/>\n"
              "<h5>Description</h5>\n"
              "First line<br/>Second &nbsp;line<br/>\n"
              "<h5>Identifier</h5>\n"
              "{8C1F-22}<br/>\n"
              "<h5>Version</h5>\n"
              "4000000000<br/>\n"
              "<h5>Back Version</h5>\n"
              "7<br/>\n"
              "</font>\n",
            MakeProjectPage(SampleProject()));
}

TEST(HTMLPagesTest, AnEmptyLabelLeavesItsLineEmptyAndABlankCommentLeavesOutTheDescription)
{
  TProjectInformation Information = SampleProject();
  Information.Label = "";
  // Whitespace alone counts as blank, just like the empty string.
  for (const char* Comment : {"", " \n \r\n\t "})
  {
    Information.Comment = Comment;
    const std::string Page = MakeProjectPage(Information);
    EXPECT_NE(std::string::npos, Page.find("<h5>Project Name</h5>\n<br/>\n<h5>Source Language</h5>\n"));
    EXPECT_EQ(std::string::npos, Page.find("Description")) << Comment;
    // Identifier directly after the language shows that no empty line replaces the description.
    EXPECT_NE(std::string::npos, Page.find("German<br/>\n<h5>Identifier</h5>\n"));
  }
}

TEST(HTMLPagesTest, TheCommentIsShownAsStoredWithItsMarkupAsText)
{
  // Three leading spaces become one space and two &nbsp;, each \n its own <br/>; < is escaped
  // while > and the UTF-8 bytes pass unchanged.
  EXPECT_EQ(OPENING + "<h5>Description</h5>\n &nbsp;&nbsp;&lt;b>bold&lt;/b> a > b<br/><br/>end\xC3\xA9<br/>\n</font>\n",
            MakeListPage("   <b>bold</b> a > b\n\nend\xC3\xA9"));
}

TEST(HTMLPagesTest, AListWithoutCommentShowsOnlyTheFontTags)
{
  EXPECT_EQ(OPENING + "</font>\n", MakeListPage(""));
  // A blank comment drops the heading too.
  EXPECT_EQ(OPENING + "</font>\n", MakeListPage("  \n\t"));
}
