/*
 * Reads TextList elements from XML into a project and checks the resulting list, the texts it
 * holds and the element it builds back out of them. The project owns an IDRef context and a
 * registry of text IDs, which fill while a list is read, so what one list registers decides
 * whether the next is accepted. The refusal cases therefore start from a new project each, and the
 * tests on drawn numbers use projects that do not require IDRefs. The last tests look at what
 * remains registered once a list is destroyed or refused.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "Support/TestHooks.h"
#include "Translation/ImageList.h"
#include "Translation/Impl/TextImpl.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"

using Translation::TTextListPointer;

namespace
{
  class TextListTest : public ::testing::Test
  {
  protected:
    Testing::TItemProject Project;
  };

  std::string IDsOf(const TTextListPointer& List)
  {
    // Gives "A:3 B:4 " for two texts, with a space after the last one too, so one comparison
    // covers order, IDs and numbers.
    std::string IDs;
    for (int i = 0; i < List->Count(); ++i)
      IDs += List->Get(i)->GetID() + ":" + std::to_string(List->Get(i)->GetIDRef()) + " ";
    return IDs;
  }
}

TEST_F(TextListTest, AnEmptyListIsBuiltWithItsIDRefAndImageListOnly)
{
  const TTextListPointer List =
    Project.ReadTextList("<TextList IDRef=\"3\" Label=\"\" Extra=\"1\"><Comment/><ImageList IDRef=\"4\"/></TextList>");
  EXPECT_EQ(3, List->GetIDRef());
  EXPECT_EQ(0, List->Count());
  EXPECT_EQ("", std::string(List->GetLabel()));
  EXPECT_EQ("", std::string(List->GetComment()));
  EXPECT_EQ(4, List->GetImageList()->GetIDRef());
  // The empty label, the empty comment and the unknown Extra attribute leave no trace in the built
  // element.
  EXPECT_EQ("<TextList IDRef=\"3\">\n<ImageList IDRef=\"4\"/>\n</TextList>", Testing::RecordText(*List->GetImpl()->GetElement()));
  EXPECT_TRUE(Project.Context.IsIDRefUsed(4));
  EXPECT_INVARIANT(List->Get(0), "Index>=0&&Index<Count()", "Index (0) out of bounds.", "TTextListImpl::Get");
}

TEST_F(TextListTest, TextsKeepTheirOrderAndTheBuiltElementItsOwn)
{
  const TTextListPointer List = Project.ReadTextList(
    "<TextList Label=\" Texts \" IDRef=\"1\"><ImageList IDRef=\"2\"><Image ID=\"5\"/></ImageList>"
    "<Comment>first</Comment><Text IDRef=\"3\" ID=\"A\"/><Other/><Text IDRef=\"4\" ID=\"B\"/>"
    "<ImageList IDRef=\"9\"/><Comment>second</Comment><Text IDRef=\"5\" ID=\"C\"/></TextList>");
  EXPECT_EQ("A:3 B:4 C:5 ", IDsOf(List));
  EXPECT_EQ(" Texts ", std::string(List->GetLabel()));
  EXPECT_EQ("first", std::string(List->GetComment()));
  // Only the first image list is read.
  EXPECT_FALSE(Project.Context.IsIDRefUsed(9));
  // The element is built from what the list holds: IDRef before Label, then texts, comment and
  // image list, whatever order the input had. Other and the second comment are gone.
  EXPECT_EQ("<TextList IDRef=\"1\" Label=\" Texts \">\n<Text IDRef=\"3\" ID=\"A\"/>\n<Text IDRef=\"4\" ID=\"B\"/>\n"
            "<Text IDRef=\"5\" ID=\"C\"/>\n<Comment>\nfirst\n</Comment>\n<ImageList IDRef=\"2\">\n<Image ID=\"5\"/>\n"
            "</ImageList>\n</TextList>",
            Testing::RecordText(*List->GetImpl()->GetElement()));
}

TEST_F(TextListTest, FaultsOfTheListComeBeforeThoseOfWhatItHolds)
{
  // Some entries carry two faults to fix the order of the checks: the text without an IDRef goes
  // unnoticed because the image list's IDRef "x" is refused first.
  const struct
  {
    const char* Xml;
    const char* Message;
  } Cases[] = {
    {"<textlist IDRef=\"1\"><ImageList IDRef=\"2\"/></textlist>", "TextList element expected, got 'textlist' element."},
    {"<TextList><ImageList IDRef=\"2\"/></TextList>", "TextList element is missing IDRef attribute."},
    {"<TextList IDRef=\"7a\"><ImageList IDRef=\"2\"/></TextList>",
     "The TextList element's IDRef attribute was not a number."},
    {"<TextList IDRef=\"0\"><ImageList IDRef=\"2\"/></TextList>", "IDRef attribute (0) was out of range."},
    {"<TextList IDRef=\"-4\"><ImageList IDRef=\"2\"/></TextList>", "IDRef attribute (-4) was out of range."},
    {"<TextList IDRef=\"1\"><Text IDRef=\"3\" ID=\"A\"/></TextList>", "TextList element is missing ImageList element."},
    {"<TextList IDRef=\"1\"><Text ID=\"A\"/><ImageList IDRef=\"x\"/></TextList>",
     "The ImageList element's IDRef attribute was not a number."},
    // The last text is read first.
    {"<TextList IDRef=\"1\"><Text IDRef=\"3\"/><Text IDRef=\"4\" ID=\"\"/><ImageList IDRef=\"2\"/></TextList>",
     "Text ID is empty."},
    // Of two texts with one IDRef, the earlier one is refused.
    {"<TextList IDRef=\"1\"><Text IDRef=\"5\" ID=\"A\"/><Text IDRef=\"5\" ID=\"B\"/><ImageList IDRef=\"2\"/>"
     "</TextList>",
     "Duplicating IDRef for Text. IDRef='5'."},
    // A list whose IDRef one of its texts or its image list has is refused as well.
    {"<TextList IDRef=\"5\"><Text IDRef=\"4\" ID=\"A\"/><Text IDRef=\"5\" ID=\"B\"/><ImageList IDRef=\"2\"/>"
     "</TextList>",
     "Duplicating IDRef for TextList. IDRef='5'."},
    {"<TextList IDRef=\"2\"><ImageList IDRef=\"2\"/></TextList>", "Duplicating IDRef for TextList. IDRef='2'."},
  };
  const int HookCalls = Testing::HookCallCount();
  for (const auto& Case : Cases)
  {
    // The entries reuse numbers such as 1 and 2, so nothing registered by one may reach the next.
    Testing::TItemProject Fresh;
    EXPECT_EQ(Case.Message, Fresh.TextListRefusal(Case.Xml)) << Case.Xml;
  }
  EXPECT_EQ(HookCalls, Testing::HookCallCount());
}

TEST_F(TextListTest, WithoutRequiredIDRefsTheListItsImageListAndItsTextsDrawInReadingOrder)
{
  Testing::TItemProject Old(false);
  const TTextListPointer List =
    Old.ReadTextList("<TextList><Text ID=\"A\"/><Text ID=\"B\" IDRef=\"9\"/><Text ID=\"C\"/><Text ID=\"D\"/></TextList>");
  // The list draws 1 and its image list 2, although the input has no ImageList element. The texts
  // follow from the last to the first: D gets 3, C gets 4, B keeps 9 and A gets 5.
  EXPECT_EQ(1, List->GetIDRef());
  EXPECT_EQ(2, List->GetImageList()->GetIDRef());
  EXPECT_EQ("A:5 B:9 C:4 D:3 ", IDsOf(List));
  EXPECT_EQ("<TextList IDRef=\"1\">\n<Text IDRef=\"5\" ID=\"A\"/>\n<Text IDRef=\"9\" ID=\"B\"/>\n"
            "<Text IDRef=\"4\" ID=\"C\"/>\n<Text IDRef=\"3\" ID=\"D\"/>\n<ImageList IDRef=\"2\"/>\n</TextList>",
            Testing::RecordText(*List->GetImpl()->GetElement()));
}

TEST_F(TextListTest, ExplicitIDRefsAnnouncedBeforeReadingAreNeverDrawn)
{
  const std::string Xml = "<TextList><Text ID=\"A\" IDRef=\"1\"/><Text ID=\"B\"/><ImageList IDRef=\"3\"/></TextList>";
  // Unannounced, the list draws 1 and its first text then brings a number that is taken.
  Testing::TItemProject Unannounced(false);
  EXPECT_EQ("Duplicating IDRef for Text. IDRef='1'.", Unannounced.TextListRefusal(Xml));

  Testing::TItemProject Announced(false);
  // Has to run before the list is read. With 1 and 3 set aside, the list draws 2 and B draws the
  // next free number, 4.
  Announced.Context.SkipExplicitIDRefs(*Testing::ParseElement(Xml));
  const TTextListPointer List = Announced.ReadTextList(Xml);
  EXPECT_EQ(2, List->GetIDRef());
  EXPECT_EQ("A:1 B:4 ", IDsOf(List));
  EXPECT_EQ(3, List->GetImageList()->GetIDRef());
}

TEST_F(TextListTest, DestructionWithdrawsEveryRegistration)
{
  {
    // Held by a unique_ptr in an inner block, so that the destructor has run when the
    // registrations are looked up again below.
    const std::unique_ptr<Translation::TTextList> List(new Translation::TTextList(new TranslationImpl::TTextListImpl(
      &Project, Testing::ParseElement("<TextList IDRef=\"1\"><Text IDRef=\"2\" ID=\"A\"/><Text IDRef=\"3\" ID=\"B\"/>"
                                      "<ImageList IDRef=\"4\"/></TextList>"))));
    for (const int IDRef : {2, 3, 4})
      EXPECT_TRUE(Project.Context.IsIDRefUsed(IDRef)) << IDRef;
    // Found as "a" although the text brought "A": the registry ignores case.
    EXPECT_TRUE(Project.Registries.ContainsText("a"));
  }
  for (const int IDRef : {2, 3, 4})
    EXPECT_FALSE(Project.Context.IsIDRefUsed(IDRef)) << IDRef;
  EXPECT_FALSE(Project.Registries.ContainsText("A"));
  EXPECT_FALSE(Project.Registries.ContainsText("B"));
}

TEST_F(TextListTest, AFailedListTakesItsTextsIDsWithIt)
{
  // B is the last text and so is registered first; only then does the ID "1" fail. Unless the
  // failing list withdraws it, B would stay taken.
  EXPECT_EQ("Text ID must start with a letter. ID='1'.",
            Project.TextListRefusal("<TextList IDRef=\"1\"><Text IDRef=\"2\" ID=\"1\"/><Text IDRef=\"3\" ID=\"B\"/>"
                                    "<ImageList IDRef=\"4\"/></TextList>"));
  EXPECT_FALSE(Project.Registries.ContainsText("B"));
}
