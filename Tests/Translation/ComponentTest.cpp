/*
 * Reads component markup as part of a form and checks the values it gives, the messages that
 * refuse it and the record built from it again. Most tests pass component markup through FormOf,
 * which wraps it in a form with an image list, let the project read that form, and then question
 * component 0 or turn its element into text with Built. The setter test also counts the entries in
 * the project's Notices, which show whether a change was reported. Refusals are tested from a
 * table, with a new project for each row.
 */
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "Support/TestHooks.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/Impl/ComponentImpl.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/ProjectFileErrors.h"

namespace
{
  // The image list takes IDRef + 1, so with the default of 100 the form uses up 100 and 101, and
  // the components need other numbers unless a clash is wanted. Two forms in one project need
  // different IDs as well as different IDRefs, as with First at 100 and Second at 200.
  std::string FormOf(const std::string& Components, const std::string& ID = "F", int IDRef = 100)
  {
    return "<Form IDRef=\"" + std::to_string(IDRef) + "\" ID=\"" + ID + "\">" + Components + "<ImageList IDRef=\"" +
           std::to_string(IDRef + 1) + "\"/></Form>";
  }

  class ComponentTest : public ::testing::Test
  {
  protected:
    // Returns the first component in document order. The form gets FormOf's default ID and IDRef,
    // so a second call on the same project would be refused as a duplicate.
    Translation::TComponentPointer ReadComponent(const std::string& Component)
    {
      return Project.ReadForm(FormOf(Component))->GetImpl()->GetComponent(0);
    }

    // Asks the component for its element at the time of the call, so the text shows the values as
    // the setters left them and not the markup that was read.
    std::string Built(const Translation::TComponentPointer& Component)
    {
      return Testing::RecordText(*Component->GetImpl()->GetElement());
    }

    // A new fixture object is made for each test, so registered IDs, IDRefs and Notices start
    // empty every time.
    Testing::TItemProject Project;
  };
}

TEST_F(ComponentTest, AnElementWithOnlyIDRefIDAndTypeGivesTheDefaults)
{
  // The spaces around ID and Type are there to be trimmed, and the unknown attribute and child to
  // be left out of the built record.
  Translation::TComponentPointer Component =
    ReadComponent("<Component IDRef=\"1\" ID=\" OkButton \" Type=\" TButton \" Other=\"x\"><Other/></Component>");
  EXPECT_EQ(1, Component->GetIDRef());
  EXPECT_EQ("OkButton", Component->GetID());
  EXPECT_TRUE(Component->GetEnabled());
  EXPECT_TRUE(Component->GetShowCaption());
  EXPECT_TRUE(Component->GetShowHint());
  EXPECT_FALSE(Component->GetMultiLineCaption());
  EXPECT_FALSE(Component->GetHintUsesCaption());
  EXPECT_FALSE(Component->HasLink());
  // -1 means that no image is set. It cannot be mistaken for a real one, because an Image
  // attribute of 0 is already refused as out of range.
  EXPECT_EQ(-1, Component->GetImage());
  EXPECT_FALSE(Component->HasImageRect());
  EXPECT_TRUE(Component->GetImpl()->GetLanguages().empty());
  // Values equal to their defaults are not written, so three attributes are all that remains.
  EXPECT_EQ("<Component IDRef=\"1\" ID=\"OkButton\" Type=\"TButton\"/>", Built(Component));
}

TEST_F(ComponentTest, EachFaultOfTheElementHasItsMessage)
{
  // Each row is read inside form 100, whose image list holds 101. The row with IDRef 101 therefore
  // clashes, which also shows that the image list is registered before the components. In the row
  // with Top -2 and Right x, Top is the one reported, so the sides are converted in the order
  // Left, Top, Right, Bottom and the first fault ends the reading.
  const struct
  {
    const char* Components;
    const char* Message;
  } Cases[] = {
    {"<Component ID=\"A\" Type=\"T\"/>", "Component element is missing IDRef attribute."},
    {"<Component IDRef=\"a\" ID=\"A\" Type=\"T\"/>", "The Component element's IDRef attribute was not a number."},
    {"<Component IDRef=\"-1\" ID=\"A\" Type=\"T\"/>", "IDRef attribute (-1) was out of range."},
    {"<Component IDRef=\"101\" ID=\"A\" Type=\"T\"/>", "Duplicating IDRef for Component. IDRef='101'."},
    // The ID is tested before the Type.
    {"<Component IDRef=\"1\"/>", "Component element is missing ID attribute."},
    {"<Component IDRef=\"1\" ID=\" \"/>", "Component ID is empty."},
    {"<Component IDRef=\"1\" ID=\"A\"/>", "Component element is missing Type attribute."},
    {"<Component IDRef=\"1\" ID=\"A\" Type=\" \"/>", "Component Type is empty."},
    // The last is read first, so the first of two equal IDs is refused.
    {"<Component IDRef=\"1\" ID=\"A\" Type=\"T\"/><Component IDRef=\"2\" ID=\"B\" Type=\"T\"/>"
     "<Component IDRef=\"3\" ID=\"a\" Type=\"T\"/>",
     "Duplicating Component ID. ID='A'."},
    {"<Component IDRef=\"1\" ID=\"A\" Type=\"T\" Link=\"l\"/>", "The Component element's Link attribute was not a number."},
    {"<Component IDRef=\"1\" ID=\"A\" Type=\"T\" Link=\"0\"/>", "Link attribute (0) was out of range."},
    {"<Component IDRef=\"1\" ID=\"A\" Type=\"T\" Link=\"1\"/>", "Link (1) can not link to itself."},
    {"<Component IDRef=\"1\" ID=\"A\" Type=\"T\" Image=\"\"/>", "The Component element's Image attribute was not a number."},
    {"<Component IDRef=\"1\" ID=\"A\" Type=\"T\" Image=\"0\"/>", "Image attribute (0) was out of range."},
    {"<Component IDRef=\"1\" ID=\"A\" Type=\"T\" Image=\"3\"/>", "There is no image with ID='3'."},
    {"<Component IDRef=\"1\" ID=\"A\" Type=\"T\"><ImageRect Left=\"1\" Top=\"2\" Right=\"3\"/></Component>",
     "ImageRect element is missing Bottom attribute."},
    {"<Component IDRef=\"1\" ID=\"A\" Type=\"T\"><ImageRect Left=\"1\" Top=\"-2\" Right=\"x\" Bottom=\"4\"/></Component>",
     "Top attribute (-2) was out of range."},
    {"<Component IDRef=\"1\" ID=\"A\" Type=\"T\"><Version Value=\"-7\" Lang=\"DE\"/></Component>",
     "Value attribute (-7) was out of range."},
  };
  // A fault in a file must be refused without calling the hooks. The count is compared with its
  // value before the loop, because tests that ran earlier in the same process can have raised it.
  const int HookCalls = Testing::HookCallCount();
  for (const auto& Case : Cases)
  {
    // The rows share the form's ID and IDRef, so a new project keeps what one row registered from
    // changing the message of the next.
    Testing::TItemProject Fresh;
    EXPECT_EQ(Case.Message, Fresh.FormRefusal(FormOf(Case.Components))) << Case.Components;
  }
  EXPECT_EQ(HookCalls, Testing::HookCallCount());
}

TEST_F(ComponentTest, OnlyTheExactTextOfTheOtherValueChangesAFlag)
{
  // None of these texts is exactly TRUE or FALSE, so each flag keeps its default: lower case does
  // not count, and neither do 0 and 1.
  Translation::TComponentPointer Loose =
    ReadComponent("<Component IDRef=\"1\" ID=\"A\" Type=\"T\" Enabled=\"false\" MultiLineCaption=\"true\" "
                  "ShowCaption=\"0\" ShowHint=\"false\" HintUsesCaption=\"1\"/>");
  EXPECT_TRUE(Loose->GetEnabled());
  EXPECT_FALSE(Loose->GetMultiLineCaption());
  EXPECT_TRUE(Loose->GetShowCaption());
  EXPECT_TRUE(Loose->GetShowHint());
  EXPECT_FALSE(Loose->GetHintUsesCaption());

  // A second project is needed because FormOf gives this form the same ID and IDRef as the one
  // above.
  Testing::TItemProject Other;
  Translation::TComponentPointer Exact =
    Other
      .ReadForm(FormOf("<Component HintUsesCaption=\"TRUE\" ShowHint=\"FALSE\" ShowCaption=\"FALSE\" "
                       "MultiLineCaption=\"TRUE\" Enabled=\"FALSE\" Label=\" l \" Link=\"5\" Type=\"TMenuItem\" "
                       "ID=\"A\" IDRef=\"1\"><ImageRect Left=\"0\" Top=\"0\" Right=\"0\" Bottom=\"0\"/></Component>"))
      ->GetImpl()
      ->GetComponent(0);
  EXPECT_FALSE(Exact->GetEnabled());
  EXPECT_TRUE(Exact->GetMultiLineCaption());
  EXPECT_FALSE(Exact->GetShowCaption());
  EXPECT_FALSE(Exact->GetShowHint());
  EXPECT_TRUE(Exact->GetHintUsesCaption());
  EXPECT_TRUE(Exact->HasImageRect());
  // The attributes were given in reverse and come out in the fixed order of the writer. Label
  // keeps its spaces, unlike ID. A rectangle of four zeros still counts as present, and Link 5 is
  // accepted although the form has no component with that IDRef.
  EXPECT_EQ("<Component IDRef=\"1\" ID=\"A\" Type=\"TMenuItem\" Link=\"5\" Label=\" l \" Enabled=\"FALSE\" "
            "MultiLineCaption=\"TRUE\" ShowCaption=\"FALSE\" ShowHint=\"FALSE\" HintUsesCaption=\"TRUE\">\n"
            "<ImageRect Left=\"0\" Top=\"0\" Right=\"0\" Bottom=\"0\"/>\n</Component>",
            Built(Exact));
}

TEST_F(ComponentTest, ASingleLineCaptionIsFlattenedWhileHintAndNoteKeepTheirLineBreaks)
{
  // MultiLineCaption is not set, so the line break in the caption becomes a space, while the hint
  // and the note get theirs as a carriage return and line feed.
  Translation::TComponentPointer Component =
    ReadComponent("<Component IDRef=\"1\" ID=\"A\" Type=\"T\"><Caption><![CDATA[a\nb]]></Caption>"
                  "<Hint><![CDATA[c\nd]]></Hint><Note Lang=\"fr\"><![CDATA[e\nf]]></Note></Component>");
  EXPECT_EQ("a b", std::string(Component->GetCaption("")));
  EXPECT_EQ("c\r\nd", std::string(Component->GetHint("")));
  EXPECT_EQ("e\r\nf", std::string(Component->GetNote("FR")));
  // Text that holds a line break is written as CDATA with a bare line feed; the flattened caption
  // needs none.
  EXPECT_EQ("<Component IDRef=\"1\" ID=\"A\" Type=\"T\">\n<Caption>\na b\n</Caption>\n<Hint>\n<![CDATA[c\nd]]>\n</Hint>\n"
            "<Note Lang=\"FR\">\n<![CDATA[e\nf]]>\n</Note>\n</Component>",
            Built(Component));
}

TEST_F(ComponentTest, SettersFollowTheRulesAndTellTheForm)
{
  Translation::TComponentPointer Component = ReadComponent("<Component IDRef=\"1\" ID=\"A\" Type=\"T\"/>");
  Component->SetCaption("de", TUnicode("Ja"));
  ASSERT_EQ(1u, Project.Notices.size());
  EXPECT_EQ("Ja", std::string(Component->GetCaption("DE")));
  // Empty text removes the caption, which is a change and brings the second notice. The same call
  // again finds nothing to remove, so the count stays at 2.
  Component->SetCaption("de", TUnicode());
  EXPECT_EQ(2u, Project.Notices.size());
  Component->SetCaption("de", TUnicode());
  EXPECT_EQ(2u, Project.Notices.size());
  Component->SetHint("DE", TUnicode("h"));
  Component->SetVersion("FR", 2);
  Component->SetVersion("", 3);
  // DE is still listed because of its hint, although its caption is gone. The empty string stands
  // for the version set without a language.
  EXPECT_EQ((std::set<std::string>{"", "DE", "FR"}), Component->GetImpl()->GetLanguages());
  // The version without a language comes before FR although it was set later, so the output
  // follows the order of the languages and not that of the calls.
  EXPECT_EQ("<Component IDRef=\"1\" ID=\"A\" Type=\"T\">\n<Hint Lang=\"DE\">\nh\n</Hint>\n<Version Value=\"3\"/>\n"
            "<Version Value=\"2\" Lang=\"FR\"/>\n</Component>",
            Built(Component));
  // Every notice ended at the form's record.
  for (const void* Notice : Project.Notices)
    EXPECT_EQ(Project.Registries.GetFormFromIDRef(100)->GetImpl(), Notice);
}

TEST_F(ComponentTest, ComponentIDsAreUniqueWithinTheirFormOnly)
{
  Project.ReadForm(FormOf("<Component IDRef=\"1\" ID=\"Ok\" Type=\"T\"/>", "First", 100));
  const Translation::TFormPointer Second =
    Project.ReadForm(FormOf("<Component IDRef=\"2\" ID=\"OK\" Type=\"T\"/>", "Second", 200));
  // The lookup ignores case but does not trim its argument, so the caller has to pass an ID
  // without spaces around it.
  EXPECT_TRUE(Second->GetImpl()->ContainsComponent("ok"));
  EXPECT_FALSE(Second->GetImpl()->ContainsComponent(" ok"));
}

TEST_F(ComponentTest, Preconditions)
{
  const Translation::TFormPointer Form = Project.ReadForm(FormOf(""));
  // The lambda turns the outcome into text: the message of the refusal, or "read" if nothing was
  // thrown. Element names are compared with case, so component is not Component.
  EXPECT_EQ("Component element expected, got 'component' element.", [&] {
    try
    {
      TranslationImpl::TComponentImpl(Form->GetImpl(),
                                      Testing::ParseElement("<component IDRef=\"1\" ID=\"A\" Type=\"T\"/>"));
    }
    catch (const Translation::EInvalidFile& Error)
    {
      return std::string(Error.what());
    }
    return std::string("read");
  }());
  // A null argument is a mistake of the caller and raises an invariant, whereas the wrong element
  // above is a fault of the file and throws EInvalidFile.
  EXPECT_INVARIANT(Translation::TComponent(nullptr), "Impl!=NULL", "Invalid parameter value.",
                   "TComponent::TComponent");
  EXPECT_INVARIANT(TranslationImpl::TComponentImpl(nullptr, std::make_unique<XML::TElement>(XML::TName("Component"))),
                   "Owner!=NULL", "Invalid parameter.", "TComponentImpl::TComponentImpl");
  EXPECT_INVARIANT(TranslationImpl::TComponentImpl(Form->GetImpl(), nullptr), "Element!=NULL", "Invalid parameter.",
                   "TComponentImpl::TComponentImpl");
}
