/*
 * Checks the statistics page from the HTML down to the single word: the page made from a set of
 * counters, the fields and texts that CountFields takes from one item, the sums that Add builds
 * per status, and the word rule underneath. The page tests assemble their expected HTML from
 * shared row helpers. The item tests read items from XML into the fixture's project, then set
 * texts under the language "" for the source and a German code for the translation.
 */
#include <string>

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "NodeStatus.h"
#include "Statistics.h"
#include "StringUtils/StringUtils.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/Impl/ComponentImpl.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"

namespace
{
  const std::string PAGE_OPENING = "<font face=\"Arial Unicode MS, VERDANA, ARIAL, HELVETICA\" size=-2>\n";
  const std::string HEADER = "<tr><td nowrap><b>Type</b></td><td nowrap align=\"right\"><b>Item Count</b></td>"
                             "<td nowrap align=\"right\"><b>Word Count</b></td></tr>";

  // Ends with a newline, which HEADER does not, so the first row follows the header on the same
  // line of the page.
  std::string Row(const std::string& Type, int Items, int Words)
  {
    return "<tr><td nowrap>" + Type + "</td><td align=\"right\">" + std::to_string(Items) +
           "</td><td align=\"right\">" + std::to_string(Words) + "</td></tr>\n";
  }

  std::string Total(int Items, int Words)
  {
    return "<tr><td nowrap><b>Total</b></td><td align=\"right\"><b>" + std::to_string(Items) +
           "</b></td><td align=\"right\"><b>" + std::to_string(Words) + "</b></td></tr>\n";
  }

  class StatisticsTest : public ::testing::Test
  {
  protected:
    // Gives the first component of a new form. Each call uses three IDRefs: with NextIDRef at 100
    // the form gets 100, the component 101 and the image list 102, and the next call starts at
    // 103. Attributes goes into the element as raw XML, so it must bring its own quotes.
    Translation::TComponentPointer Component(const std::string& Caption, const std::string& Hint,
                                             const std::string& Attributes = "")
    {
      Translation::TFormPointer Form =
        Project.ReadForm("<Form IDRef=\"" + std::to_string(NextIDRef) + "\" ID=\"F" + std::to_string(NextIDRef) +
                         "\"><Component IDRef=\"" + std::to_string(NextIDRef + 1) + "\" ID=\"C\" Type=\"T\" " +
                         Attributes + "/><ImageList IDRef=\"" + std::to_string(NextIDRef + 2) + "\"/></Form>");
      NextIDRef += 3;
      Translation::TComponentPointer Result = Form->GetImpl()->GetComponent(0);
      Result->SetCaption("", Caption);
      Result->SetHint("", Hint);
      return Result;
    }

    // Takes two IDRefs, one for the list and one for its only message. Title and Text become the
    // source texts; a translation has to be set by the test.
    Translation::TMessagePointer Message(const std::string& Title, const std::string& Text)
    {
      Translation::TMessageListPointer List = Project.ReadMessageList(
        "<MessageList IDRef=\"" + std::to_string(NextIDRef) + "\"><Message IDRef=\"" + std::to_string(NextIDRef + 1) +
        "\" ID=\"M" + std::to_string(NextIDRef) + "\"/></MessageList>");
      NextIDRef += 2;
      Translation::TMessagePointer Result = List->GetImpl()->Get(0);
      Result->SetTitle("", Title);
      Result->SetMessage("", Text);
      return Result;
    }

    Testing::TItemProject Project;
    // The next free IDRef in Project, shared by both helpers so that their items never collide.
    // IDRefs written by hand in a test stay below 100 for the same reason.
    int NextIDRef = 100;
  };
}

TEST_F(StatisticsTest, NoItemsGiveBothTablesWithEveryRowAtZero)
{
  // Compares the whole page, so even a changed line break fails here. The translation table has no
  // "Needs Translation" row.
  EXPECT_EQ(PAGE_OPENING + "<h5>Source Language Statistics</h5>\n<table cellspacing=0 cellpadding=2 border=1>\n" +
              HEADER + Row("Needs Translation", 0, 0) + Row("Needs Review", 0, 0) + Row("Translation OK", 0, 0) +
              Total(0, 0) + "</table>\n<br />\n" +
              "<h5>Translation Language Statistics</h5>\n<table cellspacing=0 cellpadding=2 border=1>\n" + HEADER +
              Row("Needs Review", 0, 0) + Row("Translation OK", 0, 0) + Total(0, 0) + "</table>\n</font>\n",
            MakeStatisticsPage(TStatistics()));
}

TEST_F(StatisticsTest, TheTotalsAreTheSumsOfTheRowsShown)
{
  // The source counters fill different decimal places, so a missing or swapped one shows in the
  // total: 1 + 300 + 70 = 371 items and 20 + 50000 + 9000 = 59020 words.
  TStatistics Statistics;
  Statistics.MNeedsTranslationSourceItems = 1;
  Statistics.MNeedsTranslationSourceWords = 20;
  Statistics.MNeedsReviewSourceItems = 300;
  Statistics.MNeedsReviewTranslationItems = 4000;
  Statistics.MNeedsReviewSourceWords = 50000;
  Statistics.MNeedsReviewTranslationWords = 6;
  Statistics.MTranslationOKSourceItems = 70;
  Statistics.MTranslationOKTranslationItems = 800;
  Statistics.MTranslationOKSourceWords = 9000;
  Statistics.MTranslationOKTranslationWords = 1;
  const std::string Page = MakeStatisticsPage(Statistics);
  EXPECT_NE(std::string::npos, Page.find(HEADER + Row("Needs Translation", 1, 20) + Row("Needs Review", 300, 50000) +
                                         Row("Translation OK", 70, 9000) + Total(371, 59020) + "</table>\n"));
  // The closing font tag ties this match to the second table, whose totals add two rows only: 4000
  // + 800 and 6 + 1.
  EXPECT_NE(std::string::npos, Page.find(HEADER + Row("Needs Review", 4000, 6) + Row("Translation OK", 800, 1) +
                                         Total(4800, 7) + "</table>\n</font>\n"));
}

TEST_F(StatisticsTest, AComponentCountsItsNonBlankCaptionAndHintInEachLanguage)
{
  // Whether caption and hint are shown does not matter: only the texts do.
  Translation::TComponentPointer Both =
    Component(" Open file ", "Opens a file.", "ShowCaption=\"FALSE\" HintUsesCaption=\"TRUE\"");
  // The literal is split because the hex escape would otherwise swallow the following "ff" as more
  // hex digits.
  Both->SetCaption("de", "Datei \xC3\xB6" "ffnen");
  Both->SetHint("de", "   ");
  const TFieldCount Count = CountFields(*Both, "de");
  EXPECT_EQ(2, Count.SourceFields);
  EXPECT_EQ(1, Count.TranslationFields);
  EXPECT_EQ("Open file Opens a file.", Count.SourceText);
  // The blank hint is not counted, but the space that joins caption and hint stays. It adds no
  // word.
  EXPECT_EQ("Datei \xC3\xB6" "ffnen ", Count.TranslationText);

  Translation::TComponentPointer BlankHint = Component("Cancel", " \t ");
  // Without a translation the count is 0; the source text does not stand in for it.
  EXPECT_EQ(1, CountFields(*BlankHint, "DE").SourceFields);
  EXPECT_EQ(0, CountFields(*BlankHint, "DE").TranslationFields);
}

TEST_F(StatisticsTest, AMessageHasTwoSourceFieldsWhateverTheyHold)
{
  Translation::TMessagePointer Empty = Message("", "  ");
  EXPECT_EQ(2, CountFields(*Empty, "DE").SourceFields);
  EXPECT_EQ(0, CountFields(*Empty, "DE").TranslationFields);

  Translation::TMessagePointer Full = Message(" Error ", "Disk\nfull ");
  Full->SetMessage("DE", " Platte voll ");
  const TFieldCount Count = CountFields(*Full, "DE");
  EXPECT_EQ(2, Count.SourceFields);
  EXPECT_EQ(1, Count.TranslationFields);
  // The source texts are joined as they are, the translations trimmed.
  EXPECT_EQ(" Error  Disk\nfull ", Count.SourceText);
  // The leading space is the joint after the untranslated, empty title.
  EXPECT_EQ(" Platte voll", Count.TranslationText);
}

TEST_F(StatisticsTest, FormsAndTextsCountTheirOneTrimmedValue)
{
  Translation::TFormPointer Form =
    Project.ReadForm("<Form IDRef=\"10\" ID=\"F\"><ImageList IDRef=\"11\"/></Form>");
  Form->SetCaption("", "  Settings\n");
  EXPECT_EQ(1, CountFields(*Form, "DE").SourceFields);
  EXPECT_EQ("Settings", CountFields(*Form, "DE").SourceText);
  EXPECT_EQ(0, CountFields(*Form, "DE").TranslationFields);

  Translation::TTextListPointer List =
    Project.ReadTextList("<TextList IDRef=\"20\"><Text IDRef=\"21\" ID=\"T\"/><ImageList IDRef=\"22\"/></TextList>");
  Translation::TTextPointer Text = List->GetImpl()->Get(0);
  // Set as "DE" and counted as "de": the case of the language code must not matter.
  Text->SetText("DE", "Hallo Welt");
  const TFieldCount Count = CountFields(*Text, "de");
  EXPECT_EQ(0, Count.SourceFields);
  EXPECT_EQ(1, Count.TranslationFields);
  EXPECT_EQ("Hallo Welt", Count.TranslationText);
}

TEST_F(StatisticsTest, EachStatusAddsToItsOwnCountersAndNeedsTranslationAddsNoTranslation)
{
  // Filled by hand, so that only Add is tested. Both texts have three words: Send, e, mail and
  // can't, 3, 5.
  TFieldCount Count;
  Count.SourceFields = 2;
  Count.TranslationFields = 1;
  Count.SourceText = "Send e-mail";
  Count.TranslationText = "can't 3.5";

  TStatistics Statistics;
  // With both flags set, the item counts as needing translation, not review.
  Statistics.Add(StatusOf(true, true), Count);
  EXPECT_EQ(2, Statistics.MNeedsTranslationSourceItems);
  EXPECT_EQ(3, Statistics.MNeedsTranslationSourceWords);
  Statistics.Add(StatusOf(false, true), Count);
  Statistics.Add(StatusOf(false, false), Count);
  // The second addition of the same status shows that counters accumulate: 2 + 2 source items, 1 +
  // 1 translation items, 3 + 3 words.
  Statistics.Add(StatusOf(false, false), Count);
  EXPECT_EQ(2, Statistics.MNeedsReviewSourceItems);
  EXPECT_EQ(1, Statistics.MNeedsReviewTranslationItems);
  EXPECT_EQ(3, Statistics.MNeedsReviewSourceWords);
  EXPECT_EQ(3, Statistics.MNeedsReviewTranslationWords);
  EXPECT_EQ(4, Statistics.MTranslationOKSourceItems);
  EXPECT_EQ(2, Statistics.MTranslationOKTranslationItems);
  EXPECT_EQ(6, Statistics.MTranslationOKSourceWords);
  EXPECT_EQ(6, Statistics.MTranslationOKTranslationWords);
  // Still 2 after the three later additions, which belong to other statuses.
  EXPECT_EQ(2, Statistics.MNeedsTranslationSourceItems);
}

TEST(StatisticsWordsTest, WordsAreRunsBetweenWhiteSpaceAndPunctuation)
{
  // Hyphen and full stop split a word, an apostrophe does not. Punctuation followed by a space is
  // one gap, so "a, b; c: d." gives 4 and not more.
  const struct
  {
    const char* Text;
    int Words;
  } Cases[] = {{"e-mail", 2}, {"3.5", 2}, {"can't", 1}, {" \t\n ", 0}, {"", 0}, {"a, b; c: d.", 4}, {"Open file Opens", 3}};
  for (const auto& Case : Cases)
    EXPECT_EQ(Case.Words, CountWords(Case.Text)) << Case.Text;
}
