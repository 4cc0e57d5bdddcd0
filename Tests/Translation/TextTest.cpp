/*
 * Checks how a Text element becomes a text object and how that object is written back as an
 * element. ReadText and Refusal wrap texts in a small list and read it through the project; the
 * getters, the built element or the refusal message are then compared. Two kinds of fault are kept
 * apart: bad file content throws EInvalidFile, while a null argument is reported as a broken
 * invariant. A reference to an existing image needs a catalogue, so the last test opens a complete
 * project file instead.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "ProjectFixture.h"
#include "Support/TestHooks.h"
#include "Translation/Impl/TextImpl.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"

using Translation::TTextListPointer;

namespace
{
  // Texts inside a list that brings its own IDRef and image list.
  std::string ListOf(const std::string& Texts)
  {
    // 100 and 101 stay clear of the low numbers the tests give their texts. A text with 101 is
    // refused itself, since the image list registers first; one with 100 would have the list
    // refused.
    return "<TextList IDRef=\"100\">" + Texts + "<ImageList IDRef=\"101\"/></TextList>";
  }

  class TextTest : public ::testing::Test
  {
  protected:
    Translation::TConstTextPointer ReadText(const std::string& Text)
    {
      // Good for one call per project: a list that has been read keeps its IDRefs taken after this
      // pointer is gone, so a second call would bring 100 and 101 again.
      return Project.ReadTextList(ListOf(Text))->Get(0);
    }

    std::string Refusal(const std::string& Texts)
    {
      return Project.TextListRefusal(ListOf(Texts));
    }

    Testing::TItemProject Project;
  };
}

TEST_F(TextTest, AnElementWithOnlyIDRefAndIDGivesTheDefaults)
{
  // The leading space in IDRef is tolerated, while a trailing one, as in "12 ", is refused in the
  // next test. The ID loses its blanks on both sides.
  const Translation::TConstTextPointer Text = ReadText("<Text IDRef=\" 1\" ID=\" Abc\t\" Unknown=\"x\"><Other/></Text>");
  EXPECT_EQ(1, Text->GetIDRef());
  EXPECT_EQ("Abc", Text->GetID());
  EXPECT_FALSE(Text->HasLink());
  EXPECT_EQ(-1, Text->GetLink());
  EXPECT_EQ("", std::string(Text->GetLabel()));
  EXPECT_EQ("", std::string(Text->GetComment()));
  EXPECT_TRUE(Text->GetEnabled());
  EXPECT_TRUE(Text->GetMultiLine());
  EXPECT_EQ(-1, Text->GetImage());
  EXPECT_FALSE(Text->HasImageRect());
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  Text->GetImageRect(Left, Top, Right, Bottom);
  // Without an ImageRect the four edges are expected as -1: their sum is -4, and adding 3 gives
  // -1. The variables start at 0, so the call has to write them.
  EXPECT_EQ(-1, Left + Top + Right + Bottom + 3);
  EXPECT_TRUE(Text->GetImpl()->GetLanguages().empty());
  EXPECT_EQ("", std::string(Text->GetText("")));
  EXPECT_EQ(0, Text->GetVersion("DE"));
  EXPECT_EQ("<Text IDRef=\"1\" ID=\"Abc\"/>", Testing::RecordText(*Text->GetImpl()->GetElement()));
  EXPECT_TRUE(Project.Registries.ContainsText("ABC"));
}

TEST_F(TextTest, EachFaultOfTheElementHasItsMessage)
{
  // Texts holds one or more Text elements, which the loop puts into ListOf. The literals with
  // \xC3\x89 are split before "a", because that letter is a hex digit and would be taken into the
  // escape.
  const struct
  {
    const char* Texts;
    const char* Message;
  } Cases[] = {
    {"<Text ID=\"A\"/>", "Text element is missing IDRef attribute."},
    {"<Text IDRef=\"12 \" ID=\"A\"/>", "The Text element's IDRef attribute was not a number."},
    {"<Text IDRef=\"1.5\" ID=\"A\"/>", "The Text element's IDRef attribute was not a number."},
    {"<Text IDRef=\"0x10\" ID=\"A\"/>", "The Text element's IDRef attribute was not a number."},
    {"<Text IDRef=\"\" ID=\"A\"/>", "The Text element's IDRef attribute was not a number."},
    {"<Text IDRef=\"0\" ID=\"A\"/>", "IDRef attribute (0) was out of range."},
    {"<Text IDRef=\"-4\" ID=\"A\"/>", "IDRef attribute (-4) was out of range."},
    {"<Text IDRef=\"50\" ID=\"A\"/>", "Duplicating IDRef for Text. IDRef='50'."},
    // The list's image list is registered before its texts are read.
    {"<Text IDRef=\"101\" ID=\"A\"/>", "Duplicating IDRef for Text. IDRef='101'."},
    {"<Text IDRef=\"1\"/>", "Text element is missing ID attribute."},
    {"<Text IDRef=\"1\" ID=\" \t \"/>", "Text ID is empty."},
    // The last text is read first, so the earlier of two equal IDs is the one refused.
    {"<Text IDRef=\"1\" ID=\"abc\"/><Text IDRef=\"2\" ID=\"ABC\"/>", "Duplicating Text ID. ID='abc'."},
    // The registry is asked before the first letter is.
    {"<Text IDRef=\"1\" ID=\" 1taken \"/>", "Duplicating Text ID. ID='1taken'."},
    {"<Text IDRef=\"1\" ID=\"1abc\"/>", "Text ID must start with a letter. ID='1abc'."},
    {"<Text IDRef=\"1\" ID=\"_a\"/>", "Text ID must start with a letter. ID='_a'."},
    {"<Text IDRef=\"1\" ID=\"\xC3\x89" "a\"/>", "Text ID must start with a letter. ID='\xC3\x89" "a'."},
    {"<Text IDRef=\"1\" ID=\"A\" Link=\"x\"/>", "The Text element's Link attribute was not a number."},
    {"<Text IDRef=\"1\" ID=\"A\" Link=\"0\"/>", "Link attribute (0) was out of range."},
    {"<Text IDRef=\"1\" ID=\"A\" Link=\"1\"/>", "Link (1) can not link to itself."},
    {"<Text IDRef=\"1\" ID=\"A\" Image=\"a\"/>", "The Text element's Image attribute was not a number."},
    {"<Text IDRef=\"1\" ID=\"A\" Image=\"0\"/>", "Image attribute (0) was out of range."},
    {"<Text IDRef=\"1\" ID=\"A\" Image=\"4\"/>", "There is no image with ID='4'."},
    {"<Text IDRef=\"1\" ID=\"A\"><ImageRect Left=\"1\"/></Text>", "ImageRect element is missing Top attribute."},
    // Presence of all four is tested before any value.
    {"<Text IDRef=\"1\" ID=\"A\"><ImageRect Left=\"x\" Right=\"1\" Bottom=\"1\"/></Text>",
     "ImageRect element is missing Top attribute."},
    {"<Text IDRef=\"1\" ID=\"A\"><ImageRect Left=\"-1\" Top=\"0\" Right=\"0\" Bottom=\"0\"/></Text>",
     "Left attribute (-1) was out of range."},
    {"<Text IDRef=\"1\" ID=\"A\"><ImageRect Left=\"0\" Top=\"0\" Right=\"0\" Bottom=\"b\"/></Text>",
     "The ImageRect element's Bottom attribute was not a number."},
    {"<Text IDRef=\"1\" ID=\"A\"><Version Lang=\"DE\"/></Text>", "Version element is missing Value attribute."},
    {"<Text IDRef=\"1\" ID=\"A\"><Version Value=\"x\"/></Text>", "The Version element's Value attribute was not a number."},
    {"<Text IDRef=\"1\" ID=\"A\"><Version Value=\"-1\"/></Text>", "Value attribute (-1) was out of range."},
  };
  const int HookCalls = Testing::HookCallCount();
  for (const auto& Case : Cases)
  {
    // Known before the list is read: a text ID and the IDRef 50.
    Testing::TItemProject Fresh;
    // The ID is registered in upper case and tried as " 1taken ", so the refusal shows that blanks
    // are cut and case is ignored in the lookup.
    Fresh.Registries.AddTextID("1TAKEN");
    Fresh.ReadTextList("<TextList IDRef=\"50\"><ImageList IDRef=\"51\"/></TextList>");
    EXPECT_EQ(Case.Message, Fresh.TextListRefusal(ListOf(Case.Texts))) << Case.Texts;
  }
  EXPECT_EQ(HookCalls, Testing::HookCallCount());
}

TEST_F(TextTest, PerLanguageChildrenFollowTheSetterRules)
{
  // For one language the last child wins: "source" replaces "first" and "b" replaces "a", since no
  // Lang equals an empty Lang and de equals De. An empty Txt removes the "x" of es, and Version 0
  // removes the 2 before it.
  const Translation::TConstTextPointer Text = ReadText(
    "<Text IDRef=\"1\" ID=\"A\"><Txt>first</Txt><Txt Lang=\"\">source</Txt><Txt Lang=\"de\">a</Txt>"
    "<Txt Lang=\"De\">b</Txt><Note Lang=\"fr\">n</Note><Txt Lang=\"es\">x</Txt><Txt Lang=\"es\"/>"
    "<Version Value=\"0\" Lang=\"it\"/><Version Value=\"3\" Lang=\"fr\">ignored</Version><Version Value=\"2\"/>"
    "<Version Value=\"0\"/><Version Value=\"7\" Lang=\" de\"/></Text>");
  EXPECT_EQ("source", std::string(Text->GetText("")));
  EXPECT_EQ("b", std::string(Text->GetText("dE")));
  EXPECT_EQ("", std::string(Text->GetText("es")));
  EXPECT_EQ("n", std::string(Text->GetNote("FR")));
  EXPECT_EQ(3, Text->GetVersion("fr"));
  EXPECT_EQ(0, Text->GetVersion(""));
  EXPECT_EQ(0, Text->GetVersion("it"));
  // Lang is taken as it stands: " de" is a language of its own.
  EXPECT_EQ(7, Text->GetVersion(" DE"));
  // es and it are absent because an empty text and a version of 0 store nothing. The codes are
  // held in upper case, and " DE" sorts before "DE" because a space comes before the letters.
  EXPECT_EQ((std::set<std::string>{"", " DE", "DE", "FR"}), Text->GetImpl()->GetLanguages());
  // The empty language gets no Lang attribute, and the content of a Version element is dropped.
  EXPECT_EQ("<Text IDRef=\"1\" ID=\"A\">\n<Txt>\nsource\n</Txt>\n<Txt Lang=\"DE\">\nb\n</Txt>\n"
            "<Note Lang=\"FR\">\nn\n</Note>\n<Version Value=\"7\" Lang=\" DE\"/>\n<Version Value=\"3\" Lang=\"FR\"/>\n"
            "</Text>",
            Testing::RecordText(*Text->GetImpl()->GetElement()));
}

TEST_F(TextTest, OnlyTheValueOfASingleLineTextIsFlattened)
{
  const Translation::TConstTextPointer Single = ReadText(
    "<Text IDRef=\"1\" ID=\"A\" MultiLine=\"FALSE\" Enabled=\"0\"><Txt><![CDATA[a\nb\r\nc]]></Txt>"
    "<Note><![CDATA[d\ne]]></Note></Text>");
  EXPECT_FALSE(Single->GetMultiLine());
  EXPECT_TRUE(Single->GetEnabled());
  // Each line break becomes one space, and \r\n counts as one break, not two. The note keeps its
  // break and is handed out with \r\n.
  EXPECT_EQ("a b c", std::string(Single->GetText("")));
  EXPECT_EQ("d\r\ne", std::string(Single->GetNote("")));
  // What the file holds after the next save is the flattened value.
  EXPECT_EQ("<Text IDRef=\"1\" ID=\"A\" MultiLine=\"FALSE\">\n<Txt>\na b c\n</Txt>\n<Note>\n<![CDATA[d\ne]]>\n</Note>\n"
            "</Text>",
            Testing::RecordText(*Single->GetImpl()->GetElement()));

  // A second list in the same project needs IDRefs of its own, hence 200 and 201. Only the exact
  // word FALSE switches an attribute off, so "false" leaves this text multi-line, just as
  // Enabled="0" left the first one enabled.
  const Translation::TConstTextPointer Multi =
    Project.ReadTextList("<TextList IDRef=\"200\"><Text IDRef=\"2\" ID=\"B\" MultiLine=\"false\" Enabled=\"FALSE\">"
                         "<Txt><![CDATA[a\nb]]></Txt></Text><ImageList IDRef=\"201\"/></TextList>")
      ->Get(0);
  EXPECT_TRUE(Multi->GetMultiLine());
  EXPECT_FALSE(Multi->GetEnabled());
  EXPECT_EQ("a\r\nb", std::string(Multi->GetText("")));
}

TEST_F(TextTest, AllAttributesAndChildrenAreBuiltInTheirOrder)
{
  const Translation::TConstTextPointer Text =
    ReadText("<Text Label=\" Greeting \" Link=\"9\" ID=\"Hello\" Enabled=\"FALSE\" IDRef=\"1\" MultiLine=\"FALSE\">"
             "<ImageRect Bottom=\"4\" Right=\"1\" Top=\"30\" Left=\"0\"/><Comment>first</Comment><Comment>second</Comment>"
             "<ImageRect Left=\"5\" Top=\"5\" Right=\"5\" Bottom=\"5\"/><Version Value=\"1\" Lang=\"DE\"/>"
             "<Note Lang=\"DE\">note</Note><Txt Lang=\"DE\">Hallo</Txt></Text>");
  // No text with IDRef 9 exists here: reading tests a link for its range and against the text's
  // own IDRef, not for a target.
  EXPECT_EQ(9, Text->GetLink());
  EXPECT_TRUE(Text->HasLink());
  EXPECT_EQ(" Greeting ", std::string(Text->GetLabel()));
  // Of several Comment or ImageRect children the first one counts, unlike Txt, where a later one
  // replaces it.
  EXPECT_EQ("first", std::string(Text->GetComment()));
  ASSERT_TRUE(Text->HasImageRect());
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  // Top 30 is greater than Bottom 4 and is still accepted: the edges are not compared with each
  // other.
  Text->GetImageRect(Left, Top, Right, Bottom);
  EXPECT_EQ(0, Left);
  EXPECT_EQ(30, Top);
  EXPECT_EQ(1, Right);
  EXPECT_EQ(4, Bottom);
  EXPECT_EQ("<Text IDRef=\"1\" ID=\"Hello\" Link=\"9\" Label=\" Greeting \" Enabled=\"FALSE\" MultiLine=\"FALSE\">\n"
            "<Txt Lang=\"DE\">\nHallo\n</Txt>\n<Note Lang=\"DE\">\nnote\n</Note>\n<Version Value=\"1\" Lang=\"DE\"/>\n"
            "<Comment>\nfirst\n</Comment>\n<ImageRect Left=\"0\" Top=\"30\" Right=\"1\" Bottom=\"4\"/>\n</Text>",
            Testing::RecordText(*Text->GetImpl()->GetElement()));
}

TEST_F(TextTest, WithoutRequiredIDRefsATextDrawsOneAndItsLinkIsComparedWithIt)
{
  Project.Registries.SetIDRefRequired(false);
  // The text has no IDRef and draws 1, and only then can its Link of 1 be recognised as pointing
  // to itself.
  EXPECT_EQ("Link (1) can not link to itself.", Refusal("<Text ID=\"A\" Link=\"1\"/>"));
  Testing::TItemProject Old(false);
  const Translation::TConstTextPointer Text = Old.ReadTextList(ListOf("<Text ID=\"B\" Link=\"2\"/>"))->Get(0);
  EXPECT_EQ(1, Text->GetIDRef());
  EXPECT_EQ("<Text IDRef=\"1\" ID=\"B\" Link=\"2\"/>", Testing::RecordText(*Text->GetImpl()->GetElement()));
}

TEST_F(TextTest, IsLegalFirsIDCharTakesTheASCIILettersOnly)
{
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop. Where char is signed, bytes from 128 up arrive as negative values and must not pass for
  // letters.
  for (int Byte = 0; Byte < 256; ++Byte)
  {
    const bool Letter = (Byte >= 'A' && Byte <= 'Z') || (Byte >= 'a' && Byte <= 'z');
    EXPECT_EQ(Letter, Translation::TText::IsLegalFirsIDChar(char(Byte))) << Byte;
  }
}

TEST_F(TextTest, Preconditions)
{
  const Translation::TTextListPointer List = Project.ReadTextList(ListOf(""));
  // A list hands its texts only its Text children; another name is a fault of the caller's.
  try
  {
    TranslationImpl::TTextImpl(List->GetImpl(), Testing::ParseElement("<text IDRef=\"1\" ID=\"A\"/>"));
    ADD_FAILURE() << "read";
  }
  catch (const Translation::EInvalidFile& Error)
  {
    EXPECT_STREQ("Text element expected, got 'text' element.", Error.what());
  }
  EXPECT_INVARIANT(Translation::TText(nullptr), "Impl!=NULL", "Invalid parameter value.", "TText::TText");
  // Each call gets one null argument and one good one, so that the failing check is the one named.
  EXPECT_INVARIANT(TranslationImpl::TTextImpl(nullptr, std::make_unique<XML::TElement>(XML::TName("Text"))),
                   "Owner!=NULL", "Invalid parameter.", "TTextImpl::TTextImpl");
  EXPECT_INVARIANT(TranslationImpl::TTextImpl(List->GetImpl(), nullptr), "Element!=NULL", "Invalid parameter.",
                   "TTextImpl::TTextImpl");
}

class TextImageTest : public Testing::TProjectFixture
{
};

TEST_F(TextImageTest, AnImageOfTheCatalogueIsTakenWhetherTheListNamesItOrNot)
{
  Testing::TProjectFileBuilder Builder;
  const int Picture = Builder.AddPicture("JPEG");
  Builder.SetImages("<Images><Image ID=\"4\" DataID=\"" + std::to_string(Picture) + "\"/></Images>");
  // The image list's IDRef of 4 and the image's ID of 4 do not collide: they are numbered
  // separately.
  Builder.AddTextList("<TextList IDRef=\"1\"><Text IDRef=\"2\" ID=\"A\" Image=\"4\"/>"
                      "<Text IDRef=\"3\" ID=\"B\" Image=\"4\"/><ImageList IDRef=\"4\"><Image ID=\"4\"/></ImageList>"
                      "</TextList>");
  Builder.AddTextList("<TextList IDRef=\"5\"><Text IDRef=\"6\" ID=\"C\" Image=\"4\"/><ImageList IDRef=\"7\"/>"
                      "</TextList>");
  const auto Project = Open(Builder);
  const Translation::TConstTextPointer Shown = Project->GetTextList(0)->Get(1);
  EXPECT_EQ(4, Shown->GetImage());
  // IndexOf gives the place within the list's own image list, here the first, and -1 for an image
  // that is not named there.
  EXPECT_EQ(0, Project->GetTextList(0)->GetImageList()->IndexOf(Shown->GetImage()));
  EXPECT_EQ("<Text IDRef=\"3\" ID=\"B\" Image=\"4\"/>", Testing::RecordText(*Shown->GetImpl()->GetElement()));
  // The second list does not name the image: the display shows no screenshot for its text.
  const Translation::TConstTextPointer Unshown = Project->GetTextList(1)->Get(0);
  EXPECT_EQ(4, Unshown->GetImage());
  EXPECT_EQ(-1, Project->GetTextList(1)->GetImageList()->IndexOf(Unshown->GetImage()));
}
