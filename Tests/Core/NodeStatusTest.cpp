/*
 * Checks how the translation status of components, forms, texts and messages follows from their
 * values and versions, and how a status turns into a text and a tree style. The tests write small
 * projects as XML, open them through TToolProject, and ask the NeedsTranslation and NeedsReview
 * functions about items by position. The two answers are independent of each other; StatusOf then
 * merges them into one status, and StyleOf combines that status with whether the node is a search
 * hit. Components run as a parameterized test over a table, while the other kinds have a test
 * each.
 */
#include <gtest/gtest.h>

#include "NodeStatus.h"
#include "ToolProjects.h"

using Testing::BuilderWithForms;
using Testing::TToolProject;

// The status of items is derived from their values and versions in the source language and in
// the project's translation language ("de" here).
namespace
{
  struct TStatusCase
  {
    // Also becomes part of the test's name, so two names must still differ once their spaces and
    // punctuation have turned into underscores.
    const char* Name;
    // The item's element, inside a form whose caption has no translation.
    const char* Element;
    // The two flags are expected separately, because an item can have both; which one wins is
    // decided later by StatusOf.
    bool NeedsTranslation;
    bool NeedsReview;
  };

  // A caption or hint counts when it is shown, has a source text that is not blank, and lacks a
  // translation that is not blank; a hint that uses the caption is passed over. Review depends on
  // the versions alone: source 3 with translation 2 needs it, 3 with 3 does not, and a version on
  // just one side needs it as well. Attributes left out take their defaults, which show both the
  // caption and the hint.
  const TStatusCase COMPONENT_CASES[] = {
    {"translated caption", "<Component ID=\"C\" Type=\"T\"><Caption>OK</Caption><Caption Lang=\"de\">OK</Caption></Component>",
     false, false},
    {"caption without translation", "<Component ID=\"C\" Type=\"T\"><Caption>OK</Caption></Component>", true, false},
    {"translation of blanks, tabs and line ends",
     "<Component ID=\"C\" Type=\"T\" MultiLineCaption=\"TRUE\"><Caption>OK</Caption>"
     "<Caption Lang=\"de\"><![CDATA[ \t\r\n ]]></Caption></Component>",
     true, false},
    {"hidden caption", "<Component ID=\"C\" Type=\"T\" ShowCaption=\"FALSE\"><Caption>OK</Caption></Component>", false,
     false},
    {"own shown hint untranslated",
     "<Component ID=\"C\" Type=\"T\" ShowCaption=\"FALSE\"><Caption>OK</Caption><Hint>Accept</Hint></Component>", true,
     false},
    {"own shown hint translated",
     "<Component ID=\"C\" Type=\"T\" ShowCaption=\"FALSE\"><Hint>Accept</Hint><Hint Lang=\"de\">Annehmen</Hint></Component>",
     false, false},
    {"hint of blanks in the source",
     "<Component ID=\"C\" Type=\"T\" ShowCaption=\"FALSE\"><Hint>  </Hint></Component>", false, false},
    {"hint that uses the caption",
     "<Component ID=\"C\" Type=\"T\" ShowCaption=\"FALSE\" HintUsesCaption=\"TRUE\"><Hint>Accept</Hint></Component>",
     false, false},
    {"hint not shown", "<Component ID=\"C\" Type=\"T\" ShowCaption=\"FALSE\" ShowHint=\"FALSE\"><Hint>Accept</Hint></Component>",
     false, false},
    {"link and disabled are not looked at",
     "<Component ID=\"C\" Type=\"T\" Enabled=\"FALSE\"><Caption>OK</Caption></Component>", true, false},
    {"no versions", "<Component ID=\"C\" Type=\"T\"/>", false, false},
    {"equal versions", "<Component ID=\"C\" Type=\"T\"><Version Value=\"3\"/><Version Value=\"3\" Lang=\"de\"/></Component>",
     false, false},
    {"older translation", "<Component ID=\"C\" Type=\"T\"><Version Value=\"3\"/><Version Value=\"2\" Lang=\"de\"/></Component>",
     false, true},
    {"translation version without a source version",
     "<Component ID=\"C\" Type=\"T\"><Version Value=\"1\" Lang=\"de\"/></Component>", false, true},
    {"both", "<Component ID=\"C\" Type=\"T\"><Caption>OK</Caption><Version Value=\"2\"/></Component>", true, true},
  };

  // Empty, since it just carries the parameter; each test builds its own project.
  class ComponentStatus : public testing::TestWithParam<TStatusCase>
  {
  };

  TEST_P(ComponentStatus, FollowsValuesAndVersions)
  {
    // The form has no caption of its own, and the component under test is its first and sole
    // child, hence index 0 for both.
    TToolProject Project(BuilderWithForms({"<Form ID=\"F\">" + std::string(GetParam().Element) + "</Form>"}));
    const std::string Language = Project->GetTranslationLanguage();
    const Translation::TConstComponentPointer Component = Project->GetForm(0)->GetComponent(0);
    EXPECT_EQ(ComponentNeedsTranslation(Component, Language), GetParam().NeedsTranslation);
    EXPECT_EQ(ComponentNeedsReview(Component, Language), GetParam().NeedsReview);
  }

  // GoogleTest accepts only letters, digits and underscores in these names and wants them unique.
  // "hint not shown" becomes "hint_not_shown"; a comma followed by a space gives two underscores.
  INSTANTIATE_TEST_SUITE_P(Cases, ComponentStatus, testing::ValuesIn(COMPONENT_CASES),
                           [](const testing::TestParamInfo<TStatusCase>& Info) {
                             std::string Name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char may hold.
                             for (const char* p = Info.param.Name; *p != 0; ++p)
                               Name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return Name;
                           });
}

TEST(FormStatus, BlankSourceCaptionNeverNeedsTranslationOrReview)
{
  // A and B have the same versions, a translation version without a source version, and differ in
  // the caption alone. The blank caption of A therefore switches off review too, although its
  // versions do not match. C is the plain translated form.
  TToolProject Project(BuilderWithForms({
    "<Form ID=\"A\"><Caption> </Caption><Version Value=\"1\" Lang=\"de\"/></Form>",
    "<Form ID=\"B\"><Caption>Main</Caption><Version Value=\"1\" Lang=\"de\"/></Form>",
    "<Form ID=\"C\"><Caption>Main</Caption><Caption Lang=\"de\">Haupt</Caption></Form>",
  }));
  const std::string Language = Project->GetTranslationLanguage();
  EXPECT_FALSE(FormNeedsTranslation(Project->GetForm(0), Language));
  EXPECT_FALSE(FormNeedsReview(Project->GetForm(0), Language));
  EXPECT_TRUE(FormNeedsTranslation(Project->GetForm(1), Language));
  EXPECT_TRUE(FormNeedsReview(Project->GetForm(1), Language));
  EXPECT_FALSE(FormNeedsTranslation(Project->GetForm(2), Language));
  EXPECT_FALSE(FormNeedsReview(Project->GetForm(2), Language));
}

TEST(TextStatus, SourceTextDecides)
{
  Testing::TProjectFileBuilder Builder = Testing::ItemsBuilder();
  Builder.AddTextList("<TextList><Text ID=\"A\"><Txt>Open</Txt></Text>"
                      "<Text ID=\"B\"><Txt>Open</Txt><Txt Lang=\"de\">Öffnen</Txt><Version Value=\"2\"/></Text>"
                      "<Text ID=\"C\"><Txt>\t</Txt></Text>"
                      // A no-break space is a character, not white space: the translation is not blank.
                      "<Text ID=\"D\"><Txt>Open</Txt><Txt Lang=\"de\">\xC2\xA0</Txt></Text></TextList>");
  TToolProject Project(Builder);
  const std::string Language = Project->GetTranslationLanguage();
  // The indexes below follow the order in the XML: 0 is A, 1 is B, 2 is C and 3 is D.
  const Translation::TConstTextListPointer List = Project->GetTextList(0);
  EXPECT_TRUE(TextNeedsTranslation(List->Get(0), Language));
  EXPECT_FALSE(TextNeedsReview(List->Get(0), Language));
  EXPECT_FALSE(TextNeedsTranslation(List->Get(1), Language));
  // B is translated, but its source has version 2 and its translation has none, so it needs review
  // and no translation.
  EXPECT_TRUE(TextNeedsReview(List->Get(1), Language));
  // C has no translation at all, yet its source is just a tab, so there is nothing to translate.
  EXPECT_FALSE(TextNeedsTranslation(List->Get(2), Language));
  EXPECT_FALSE(TextNeedsTranslation(List->Get(3), Language));
}

TEST(MessageStatus, PartsWithoutLinkNeedATranslationWhateverTheirSource)
{
  // Unlike forms and texts, a message part with a blank source is not excused; only a link excuses
  // it. BlankSource has a German message but no title and no title link, so it needs translation,
  // while TitleLinked differs from it by the link alone and does not. The links carry 50, the
  // IDRef of the first message.
  Testing::TProjectFileBuilder Builder = Testing::ItemsBuilder();
  Builder.AddMessageList(
    "<MessageList><Message ID=\"Source\" IDRef=\"50\"><Title>T</Title><Title Lang=\"de\">T</Title><Msg>M</Msg>"
    "<Msg Lang=\"de\">M</Msg></Message>"
    "<Message ID=\"BlankSource\"><Msg Lang=\"de\">M</Msg></Message>"
    "<Message ID=\"TitleLinked\" TitleLink=\"50\"><Msg Lang=\"de\">M</Msg></Message>"
    "<Message ID=\"BothLinked\" TitleLink=\"50\" MsgLink=\"50\"/>"
    "<Message ID=\"Older\" TitleLink=\"50\" MsgLink=\"50\"><Version Value=\"1\"/></Message></MessageList>");
  TToolProject Project(Builder);
  const std::string Language = Project->GetTranslationLanguage();
  const Translation::TConstMessageListPointer List = Project->GetMessageList(0);
  EXPECT_FALSE(MessageNeedsTranslation(List->Get(0), Language));
  EXPECT_TRUE(MessageNeedsTranslation(List->Get(1), Language));
  EXPECT_FALSE(MessageNeedsTranslation(List->Get(2), Language));
  EXPECT_FALSE(MessageNeedsTranslation(List->Get(3), Language));
  EXPECT_FALSE(MessageNeedsReview(List->Get(3), Language));
  // Links excuse the parts from translation but not the versions from review: source version 1
  // stands without a translation version.
  EXPECT_TRUE(MessageNeedsReview(List->Get(4), Language));
}

TEST(NodeStatus, NeedsTranslationComesBeforeNeedsReview)
{
  // With both flags set, the missing translation wins, so review shows up once the item is
  // translated.
  EXPECT_EQ(StatusOf(true, true), NEEDS_TRANSLATION);
  EXPECT_EQ(StatusOf(true, false), NEEDS_TRANSLATION);
  EXPECT_EQ(StatusOf(false, true), NEEDS_REVIEW);
  EXPECT_EQ(StatusOf(false, false), TRANSLATION_OK);
  EXPECT_STREQ(StatusText(NEEDS_TRANSLATION), "Needs Translation");
  EXPECT_STREQ(StatusText(NEEDS_REVIEW), "Needs Review");
  EXPECT_STREQ(StatusText(TRANSLATION_OK), "Translation OK");
}

TEST(NodeStyle, BoldForStatusBlueForReviewGreenForSearchHits)
{
  // The expected styles are built up from a default one, which is neither bold nor coloured. Bold
  // comes from the status, the colour from review or from a search hit.
  TNodeStyle Normal;
  TNodeStyle Bold;
  Bold.Bold = true;
  TNodeStyle BoldBlue = Bold;
  BoldBlue.HasColour = true;
  BoldBlue.Blue = 255;
  TNodeStyle Green;
  Green.HasColour = true;
  Green.Green = 128;
  TNodeStyle BoldGreen = Green;
  BoldGreen.Bold = true;

  EXPECT_EQ(StyleOf(StatusOf(false, false), false), Normal);
  EXPECT_EQ(StyleOf(StatusOf(true, false), false), Bold);
  EXPECT_EQ(StyleOf(StatusOf(true, true), false), Bold);
  EXPECT_EQ(StyleOf(StatusOf(false, true), false), BoldBlue);
  EXPECT_EQ(StyleOf(StatusOf(false, false), true), Green);
  // A hit replaces the blue of review by green but keeps the bold, so a status other than OK still
  // stands out among the hits.
  EXPECT_EQ(StyleOf(StatusOf(false, true), true), BoldGreen);
  EXPECT_EQ(StyleOf(StatusOf(true, true), true), BoldGreen);
}
