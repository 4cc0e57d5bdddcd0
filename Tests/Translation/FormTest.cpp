/*
 * Reads whole form records and checks their values, refusals, change notices, registrations and
 * the text built from them. Most tests hand XML to the item project's ReadForm and compare getters
 * or the Built text, so they cover both the order in which parts are read and the order in which
 * they are written. One test constructs a form directly in order to watch its destruction. The
 * last uses a complete project file and then feeds the built record back in, to show that building
 * and reading agree.
 */
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "ProjectFixture.h"
#include "Support/TestHooks.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/ImageList.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"

namespace
{
  class FormTest : public ::testing::Test
  {
  protected:
    // Gives the record as it would be built now, after any setter calls, with its elements in the
    // order of the writer.
    std::string Built(const Translation::TFormPointer& Form)
    {
      return Testing::RecordText(*Form->GetImpl()->GetElement());
    }

    // Serves as the owner of the forms and also collects their notices. Each test starts with a
    // new one, so IDRefs such as 1 and 2 can be used again from test to test.
    Testing::TItemProject Project;
  };

  // The worked example of a form record: what a form writes for all that it holds.
  const char* const BUILT_EXAMPLE = "<Form IDRef=\"1\" ID=\"Main\" Label=\"Main window\" Image=\"4\">\n"
                                    "<Component IDRef=\"3\" ID=\"OkButton\" Type=\"TButton\" ShowHint=\"FALSE\">\n"
                                    "<Caption>\n&amp;OK\n</Caption>\n"
                                    "<Caption Lang=\"DE\">\n&amp;OK\n</Caption>\n"
                                    "<Version Value=\"2\"/>\n"
                                    "<Version Value=\"2\" Lang=\"DE\"/>\n"
                                    "<ImageRect Left=\"10\" Top=\"200\" Right=\"85\" Bottom=\"225\"/>\n"
                                    "</Component>\n"
                                    "<TextList IDRef=\"5\">\n"
                                    "<Text IDRef=\"7\" ID=\"Welcome\" MultiLine=\"FALSE\">\n"
                                    "<Txt>\nWelcome\n</Txt>\n"
                                    "</Text>\n"
                                    "<ImageList IDRef=\"6\"/>\n"
                                    "</TextList>\n"
                                    "<Caption>\nMain window\n</Caption>\n"
                                    "<Note Lang=\"DE\">\n<![CDATA[line one\nline two]]>\n</Note>\n"
                                    "<ImageList IDRef=\"2\">\n<Image ID=\"4\"/>\n</ImageList>\n"
                                    "</Form>";
}

TEST_F(FormTest, AMinimalFormHasNoItemsNoScreenshotAndIsBuiltAsRead)
{
  // The image list is part of even the smallest form: with required IDRefs, a form without one is
  // refused.
  const std::string Xml = "<Form IDRef=\"1\" ID=\" Main \">\n<ImageList IDRef=\"2\"/>\n</Form>";
  const Translation::TFormPointer Form = Project.ReadForm(Xml);
  EXPECT_EQ(1, Form->GetIDRef());
  EXPECT_EQ("Main", Form->GetID());
  EXPECT_EQ(0, Form->ComponentCount());
  EXPECT_EQ(0, Form->TextListCount());
  EXPECT_EQ(0, Form->MessageListCount());
  EXPECT_EQ(-1, Form->GetImage());
  EXPECT_FALSE(Form->HasImageRect());
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  Form->GetImageRect(Left, Top, Right, Bottom);
  // Without a rectangle each side is given as -1, which adds up to -4. The variables start at 0,
  // so the sum also shows that the call wrote to them.
  EXPECT_EQ(-4, Left + Top + Right + Bottom);
  // Not even the empty language is listed, since there is no caption, note or version to bring it
  // in.
  EXPECT_TRUE(Form->GetImpl()->GetLanguages().empty());
  EXPECT_EQ(2, Form->GetImageList()->GetIDRef());
  EXPECT_EQ("<Form IDRef=\"1\" ID=\"Main\">\n<ImageList IDRef=\"2\"/>\n</Form>", Built(Form));
  // The function named is that of TFormImpl, although the call goes through the form: the bounds
  // are tested there. With a count of 0, index 0 is already outside, and a negative index is
  // caught by the same condition.
  EXPECT_INVARIANT(Form->GetComponent(0), "Index>=0&&Index<ComponentCount()", "Index (0) out of bounds.",
                   "TFormImpl::GetComponent");
  EXPECT_INVARIANT(Form->GetTextList(-1), "Index>=0&&Index<TextListCount()", "Index (-1) out of bounds.",
                   "TFormImpl::GetTextList");
  EXPECT_INVARIANT(Form->GetMessageList(0), "Index>=0&&Index<MessageListCount()", "Index (0) out of bounds.",
                   "TFormImpl::GetMessageList");
}

TEST_F(FormTest, EachFaultOfTheElementHasItsMessage)
{
  // The rows show the order of the checks, since only the first fault found is reported. IDRef 50
  // is refused although that row also lacks an image list, so the form's number is compared with
  // those in use before the list is looked for. The last four rows pass that check and fail on the
  // same number afterwards, because by then an item inside the form has taken it. Moving a check
  // changes which message a file with several faults gets.
  const struct
  {
    const char* Xml;
    const char* Message;
  } Cases[] = {
    {"<form IDRef=\"1\" ID=\"A\"/>", "Form element expected, got 'form' element."},
    {"<Form ID=\"A\"/>", "Form element is missing IDRef attribute."},
    {"<Form IDRef=\"12x\" ID=\"A\"/>", "The Form element's IDRef attribute was not a number."},
    {"<Form IDRef=\"0\" ID=\"A\"/>", "IDRef attribute (0) was out of range."},
    {"<Form IDRef=\"-4\" ID=\"A\"/>", "IDRef attribute (-4) was out of range."},
    {"<Form IDRef=\"50\" ID=\"A\"/>", "Duplicating IDRef for Form. IDRef='50'."},
    {"<Form IDRef=\"1\"/>", "Form element is missing ID attribute."},
    {"<Form IDRef=\"1\" ID=\" \"/>", "Form ID is empty."},
    {"<Form IDRef=\"1\" ID=\"MAIN\"/>", "Duplicating Form ID. ID='MAIN'."},
    {"<Form IDRef=\"1\" ID=\"A\" Image=\"i\"/>", "The Form element's Image attribute was not a number."},
    {"<Form IDRef=\"1\" ID=\"A\" Image=\"0\"/>", "Image attribute (0) was out of range."},
    {"<Form IDRef=\"1\" ID=\"A\" Image=\"4\"/>", "There is no image with ID='4'."},
    // All four attributes are looked for before any is read.
    {"<Form IDRef=\"1\" ID=\"A\"><ImageRect Left=\"x\"/></Form>", "ImageRect element is missing Top attribute."},
    {"<Form IDRef=\"1\" ID=\"A\"><ImageRect Left=\"-1\" Top=\"0\" Right=\"0\" Bottom=\"0\"/></Form>",
     "Left attribute (-1) was out of range."},
    {"<Form IDRef=\"1\" ID=\"A\"><Caption>c</Caption></Form>", "Form element is missing ImageList element."},
    {"<Form IDRef=\"1\" ID=\"A\"><ImageList IDRef=\"2\"><Image ID=\"0\"/></ImageList></Form>",
     "ID (0) was out of range."},
    {"<Form IDRef=\"1\" ID=\"A\"><ImageList IDRef=\"2\"/><Version Value=\"-2\"/></Form>",
     "Value attribute (-2) was out of range."},
    {"<Form IDRef=\"1\" ID=\"A\"><ImageList IDRef=\"2\"/><Version Lang=\"DE\"/></Form>",
     "Version element is missing Value attribute."},
    // The per-language children are read before the items.
    {"<Form IDRef=\"1\" ID=\"A\"><Component IDRef=\"3\"/><ImageList IDRef=\"2\"/><Version Value=\"x\"/></Form>",
     "The Version element's Value attribute was not a number."},
    // Components before text lists before message lists, whatever the document order.
    {"<Form IDRef=\"1\" ID=\"A\"><MessageList/><TextList/><Component IDRef=\"3\"/><ImageList IDRef=\"2\"/></Form>",
     "Component element is missing ID attribute."},
    {"<Form IDRef=\"1\" ID=\"A\"><MessageList/><TextList/><ImageList IDRef=\"2\"/></Form>",
     "TextList element is missing IDRef attribute."},
    // Whatever inside the form has the form's IDRef refuses the form.
    {"<Form IDRef=\"1\" ID=\"A\"><ImageList IDRef=\"1\"/></Form>", "Duplicating IDRef for Form. IDRef='1'."},
    {"<Form IDRef=\"1\" ID=\"A\"><Component IDRef=\"1\" ID=\"C\" Type=\"T\"/><ImageList IDRef=\"2\"/></Form>",
     "Duplicating IDRef for Form. IDRef='1'."},
    {"<Form IDRef=\"1\" ID=\"A\"><TextList IDRef=\"3\"><Text IDRef=\"1\" ID=\"T\"/><ImageList IDRef=\"4\"/></TextList>"
     "<ImageList IDRef=\"2\"/></Form>",
     "Duplicating IDRef for Form. IDRef='1'."},
    {"<Form IDRef=\"1\" ID=\"A\"><MessageList IDRef=\"3\"><Message IDRef=\"1\" ID=\"M\"/></MessageList>"
     "<ImageList IDRef=\"2\"/></Form>",
     "Duplicating IDRef for Form. IDRef='1'."},
  };
  // None of the rows may reach the hooks, as a faulty file is an expected case and not a broken
  // invariant.
  const int HookCalls = Testing::HookCallCount();
  for (const auto& Case : Cases)
  {
    Testing::TItemProject Fresh;
    // Puts the form into the project that the two duplicate rows need: IDRef 50 is taken, and the
    // ID is trimmed to Main, which MAIN matches because case is ignored. No images are set, so
    // Image 4 cannot be found.
    Fresh.ReadForm("<Form IDRef=\"50\" ID=\" Main\"><ImageList IDRef=\"51\"/></Form>");
    EXPECT_EQ(Case.Message, Fresh.FormRefusal(Case.Xml)) << Case.Xml;
  }
  EXPECT_EQ(HookCalls, Testing::HookCallCount());
}

TEST_F(FormTest, CaptionsAreOnOneLineNotesAsStoredAndTheLanguagesInByteOrder)
{
  // When a language comes twice the later element wins, whatever its case: the DE caption is first
  // x and then Fenster. An empty caption or a version of 0 cancels the earlier value, so ES and IT
  // leave nothing behind.
  const Translation::TFormPointer Form = Project.ReadForm(
    "<Form IDRef=\"1\" ID=\"A\"><Version Value=\"1\" Lang=\"DE\"/><Caption Lang=\"fr\">Fenetre</Caption>"
    "<Note Lang=\"de\"><![CDATA[n\r\no]]></Note><Caption><![CDATA[Main\r\nwindow]]></Caption><Caption Lang=\"de\">x</Caption>"
    "<Caption Lang=\"DE\">Fenster</Caption><Version Value=\"5\"/><Caption Lang=\"es\">y</Caption><Caption Lang=\"ES\"/>"
    "<Version Value=\"3\" Lang=\"it\"/><Version Value=\"0\" Lang=\"IT\"/><ImageList IDRef=\"2\"/></Form>");
  // The carriage return and line feed together become one space, not two.
  EXPECT_EQ("Main window", std::string(Form->GetCaption("")));
  EXPECT_EQ("Fenster", std::string(Form->GetCaption("de")));
  // The note keeps the line break exactly as it was stored; it is turned into a bare line feed
  // when the record is built.
  EXPECT_EQ("n\r\no", std::string(Form->GetNote("DE")));
  EXPECT_EQ(0, Form->GetVersion("it"));
  // DE comes from its caption, note and version, FR from its caption alone, and the empty language
  // from a caption and a version. ES and IT are gone, as their last values were empty.
  EXPECT_EQ((std::set<std::string>{"", "DE", "FR"}), Form->GetImpl()->GetLanguages());
  // Captions come first, then notes, then versions, each in the order of the languages. That is
  // why version 5, without a language, stands before DE although it was read after it.
  EXPECT_EQ("<Form IDRef=\"1\" ID=\"A\">\n<Caption>\nMain window\n</Caption>\n<Caption Lang=\"DE\">\nFenster\n</Caption>\n"
            "<Caption Lang=\"FR\">\nFenetre\n</Caption>\n<Note Lang=\"DE\">\n<![CDATA[n\no]]>\n</Note>\n"
            "<Version Value=\"5\"/>\n<Version Value=\"1\" Lang=\"DE\"/>\n<ImageList IDRef=\"2\"/>\n</Form>",
            Built(Form));
  // A caption of carriage returns only is stored but gives nothing.
  Translation::TFormPointer Editable = Form;
  // Form and Editable point to the same form, so a caption set through one is read through the
  // other. FR has no other value here, so the language disappears from the record altogether.
  Editable->SetCaption("FR", TUnicode("\r\r"));
  EXPECT_EQ("", std::string(Form->GetCaption("FR")));
  EXPECT_EQ(std::string::npos, Built(Form).find("Lang=\"FR\""));
}

TEST_F(FormTest, ItemsOfEachKindKeepTheirOrderAndAreBuiltKindByKind)
{
  // The kinds are mixed on purpose, and Comment, ImageRect and ImageList appear twice. For these
  // the first one counts, unlike captions, where the last one does.
  const Translation::TFormPointer Form = Project.ReadForm(
    "<Form IDRef=\"1\" ID=\"A\"><MessageList IDRef=\"10\"/><Component IDRef=\"3\" ID=\"C1\" Type=\"T\"/>"
    "<TextList IDRef=\"5\"><ImageList IDRef=\"6\"/></TextList><Comment>first</Comment><Component IDRef=\"4\" ID=\"C2\" "
    "Type=\"T\"/><ImageRect Left=\"50\" Top=\"1\" Right=\"10\" Bottom=\"2\"/><MessageList IDRef=\"11\"/><Unknown/>"
    "<ImageList IDRef=\"2\"/><TextList IDRef=\"7\"><ImageList IDRef=\"8\"/></TextList><Comment>second</Comment>"
    "<ImageRect Left=\"0\" Top=\"0\" Right=\"0\" Bottom=\"0\"/><ImageList IDRef=\"9\"/></Form>");
  ASSERT_EQ(2, Form->ComponentCount());
  EXPECT_EQ("C1", Form->GetComponent(0)->GetID());
  EXPECT_EQ("C2", Form->GetComponent(1)->GetID());
  // Index 1 is the second text list of the document, whatever stands between the two.
  EXPECT_EQ(7, Form->GetTextList(1)->GetIDRef());
  EXPECT_EQ(11, Form->GetMessageList(1)->GetIDRef());
  EXPECT_EQ("first", std::string(Form->GetComment()));
  // Only the first image list is read.
  EXPECT_FALSE(Project.Context.IsIDRefUsed(9));
  // The writer's order is components, text lists, message lists, comment, rectangle, image list,
  // and within a kind the items stay in document order. Unknown is dropped. A rectangle whose Left
  // of 50 is greater than its Right of 10 is kept as it is, so the sides are not compared with
  // each other.
  EXPECT_EQ("<Form IDRef=\"1\" ID=\"A\">\n<Component IDRef=\"3\" ID=\"C1\" Type=\"T\"/>\n"
            "<Component IDRef=\"4\" ID=\"C2\" Type=\"T\"/>\n<TextList IDRef=\"5\">\n<ImageList IDRef=\"6\"/>\n"
            "</TextList>\n<TextList IDRef=\"7\">\n<ImageList IDRef=\"8\"/>\n</TextList>\n<MessageList IDRef=\"10\"/>\n"
            "<MessageList IDRef=\"11\"/>\n<Comment>\nfirst\n</Comment>\n"
            "<ImageRect Left=\"50\" Top=\"1\" Right=\"10\" Bottom=\"2\"/>\n<ImageList IDRef=\"2\"/>\n</Form>",
            Built(Form));
}

TEST_F(FormTest, WithoutRequiredIDRefsItemsRegisterAndDrawInReadingOrder)
{
  // With false, a record may leave out its IDRefs and the project draws new ones, here counting up
  // from 1. Each number therefore tells when its item was read.
  Testing::TItemProject Old(false);
  const Translation::TFormPointer Form = Old.ReadForm(
    "<Form ID=\"F\"><MessageList><Message ID=\"M1\"/><Message ID=\"M2\"/></MessageList><Component ID=\"A\" Type=\"T\"/>"
    "<TextList><Text ID=\"T1\"/><Text ID=\"T2\"/></TextList><Component ID=\"B\" Type=\"T\"/><TextList/></Form>");
  EXPECT_EQ(1, Form->GetIDRef());
  // The markup has no image list for the form, yet there is one with IDRef 2. In this mode a
  // missing list is made, where otherwise the form would be refused.
  EXPECT_EQ(2, Form->GetImageList()->GetIDRef());
  // Components are read from last to first, so B draws 3 and A draws 4, while their positions in
  // the form stay as in the document.
  EXPECT_EQ(4, Form->GetComponent(0)->GetIDRef());
  EXPECT_EQ(3, Form->GetComponent(1)->GetIDRef());
  // Text lists are also read backwards. Each draws its own number, then one for its image list,
  // then those for its texts: the empty second list takes 5 and 6, and the first one takes 7 and
  // 8.
  EXPECT_EQ(5, Form->GetTextList(1)->GetIDRef());
  EXPECT_EQ(6, Form->GetTextList(1)->GetImageList()->GetIDRef());
  EXPECT_EQ(7, Form->GetTextList(0)->GetIDRef());
  EXPECT_EQ(8, Form->GetTextList(0)->GetImageList()->GetIDRef());
  // The texts go backwards too: T2 draws 9 and T1 draws 10.
  EXPECT_EQ(10, Form->GetTextList(0)->Get(0)->GetIDRef());
  EXPECT_EQ(9, Form->GetTextList(0)->Get(1)->GetIDRef());
  // Message lists come last, with 11 for the list, 12 for M2 and 13 for M1. A change to the
  // direction or order of the reading loops would shift these numbers.
  EXPECT_EQ(11, Form->GetMessageList(0)->GetIDRef());
  EXPECT_EQ(13, Form->GetMessageList(0)->Get(0)->GetIDRef());
  EXPECT_EQ(12, Form->GetMessageList(0)->Get(1)->GetIDRef());
}

TEST_F(FormTest, EveryNoticeFromInsideTheFormMarksItsRecordOnce)
{
  Translation::TFormPointer Form = Project.ReadForm(
    "<Form IDRef=\"1\" ID=\"F\"><Component IDRef=\"3\" ID=\"C\" Type=\"T\"/><TextList IDRef=\"4\"><Text IDRef=\"5\" "
    "ID=\"T\"/><ImageList IDRef=\"6\"/></TextList><MessageList IDRef=\"7\"><Message IDRef=\"8\" ID=\"M\"/></MessageList>"
    "<ImageList IDRef=\"2\"/></Form>");
  TranslationImpl::TFormImpl& Impl = *Form->GetImpl();
  TranslationImpl::TTextListImpl& List = *Impl.GetTextList(0)->GetImpl();
  // Remembered before any edit, to be compared in the first round of the loop below.
  XML::TElement* Unchanged = Impl.GetMessageList(0)->GetImpl()->GetElement();
  // The edits run in this order on one form, so each works on what the earlier ones left. The
  // first three change items below the form and the last three use the form's own setters.
  const struct
  {
    const char* Name;
    std::function<void()> Edit;
  } Edits[] = {
    {"text", [&] { List.Get(0)->SetText("DE", TUnicode("Text")); }},
    {"component", [&] { Impl.GetComponent(0)->SetHint("DE", TUnicode("Hint")); }},
    {"message", [&] { Impl.GetMessageList(0)->GetImpl()->Get(0)->SetMessage("DE", TUnicode("Msg")); }},
    // The form's own setters mark the record also when they change nothing.
    {"empty caption", [&] { Form->SetCaption("FR", TUnicode()); }},
    {"version 0", [&] { Form->SetVersion("FR", 0); }},
    {"note", [&] { Form->SetNote("", TUnicode("Note")); }},
  };
  std::size_t Expected = 0;
  for (const auto& Edit : Edits)
  {
    SCOPED_TRACE(Edit.Name);
    // Building before each edit means that the edit meets a finished record. Two calls with no
    // edit between them return the same element, so an unchanged record is not built again.
    XML::TElement* Before = Impl.GetElement();
    EXPECT_EQ(Before, Impl.GetElement());
    if (std::string(Edit.Name) == "text")
    {
      // Compared in the first round only, before the edit runs, because a later row changes a
      // message and this pointer would then no longer be a fair measure. Building the form must
      // leave the element of its message list in place.
      EXPECT_EQ(Unchanged, Impl.GetMessageList(0)->GetImpl()->GetElement());
    }
    Edit.Edit();
    // Each edit has to add exactly one notice, even though a change to a text passes through its
    // list on the way to the form. The assertion ends the test on a wrong count, so back() is not
    // called on an empty vector.
    ASSERT_EQ(++Expected, Project.Notices.size());
    // The owner is told about the form and not about the item that changed, since the form is the
    // record that gets saved.
    EXPECT_EQ(&Impl, Project.Notices.back());
  }
  const std::string Record = Built(Form);
  // The line breaks around each value matter: Text and Note are also names of elements, so a
  // search for the bare word would succeed without the edit.
  for (const char* Value : {"Text", "Hint", "Msg", "Note"})
    EXPECT_NE(std::string::npos, Record.find(std::string("\n") + Value + "\n")) << Value;
  // An edit that changes nothing in an item below the form sends nothing.
  List.Get(0)->SetText("IT", TUnicode());
  // Here an empty text for a language that has none is dropped, in contrast to the form's own
  // empty caption in the table, which did send a notice.
  EXPECT_EQ(Expected, Project.Notices.size());
}

TEST_F(FormTest, DestructionWithdrawsEverythingTheFormRegistered)
{
  {
    // Made directly and not through ReadForm, so the unique_ptr is its one owner and the end of
    // the block destroys it.
    const std::unique_ptr<Translation::TForm> Form(new Translation::TForm(new TranslationImpl::TFormImpl(
      &Project, Testing::ParseElement("<Form IDRef=\"1\" ID=\"F\"><Component IDRef=\"3\" ID=\"C\" Type=\"T\"/>"
                                      "<TextList IDRef=\"4\"><Text IDRef=\"5\" ID=\"T\"/><ImageList IDRef=\"6\"/></TextList>"
                                      "<MessageList IDRef=\"7\"><Message IDRef=\"8\" ID=\"M\"/></MessageList>"
                                      "<ImageList IDRef=\"2\"/></Form>"))));
    // These are the numbers of everything inside the form: its image list, the component, the text
    // list with its text and image list, and the message list with its message.
    for (const int IDRef : {2, 3, 4, 5, 6, 7, 8})
      EXPECT_TRUE(Project.Context.IsIDRefUsed(IDRef)) << IDRef;
    // The project registers the form itself.
    EXPECT_FALSE(Project.Context.IsIDRefUsed(1));
  }
  // The same numbers must be free again, or a form read later with any of them would be refused as
  // a duplicate.
  for (const int IDRef : {2, 3, 4, 5, 6, 7, 8})
    EXPECT_FALSE(Project.Context.IsIDRefUsed(IDRef)) << IDRef;
  // The IDs of texts and messages are kept apart from the IDRefs, so their withdrawal is tested
  // separately.
  EXPECT_FALSE(Project.Registries.ContainsText("T"));
  EXPECT_FALSE(Project.Registries.ContainsMessage("M"));
}

// A class of its own is needed because all tests of one suite must share the same fixture class,
// and this one opens a complete project file.
class FormRecordTest : public Testing::TProjectFixture
{
};

TEST_F(FormRecordTest, AFormRecordHoldingEveryKindOfItemIsBuiltInTheWriterFormAndReadsBackToIt)
{
  Testing::TProjectFileBuilder Builder;
  // The returned number links the image to its picture through DataID. Image 4 has to exist in the
  // project, because both the form and its image list refer to it.
  const int Picture = Builder.AddPicture("JPEG");
  Builder.SetImages("<Images><Image ID=\"4\" DataID=\"" + std::to_string(Picture) + "\"/></Images>");
  // The same content as BUILT_EXAMPLE, but written differently: attributes and children in another
  // order, languages in lower case, spaces around the ID, and IDRefs of 001 and +3, which are read
  // as 1 and 3. The built record must show none of these differences.
  Builder.AddForm("<Form Image=\"4\" Label=\"Main window\" ID=\" Main \" IDRef=\"001\">"
                  "<Note Lang=\"de\"><![CDATA[line one\r\nline two]]></Note><Caption>Main window</Caption>"
                  "<TextList IDRef=\"5\"><ImageList IDRef=\"6\"/><Text IDRef=\"7\" ID=\"Welcome\" MultiLine=\"FALSE\">"
                  "<Txt>Welcome</Txt></Text></TextList>"
                  "<Component ShowHint=\"FALSE\" Type=\"TButton\" ID=\"OkButton\" IDRef=\"+3\"><Caption>&amp;OK</Caption>"
                  "<Version Value=\"2\" Lang=\"DE\"/><ImageRect Left=\"10\" Top=\"200\" Right=\"85\" Bottom=\"225\"/>"
                  "<Caption Lang=\"de\">&amp;OK</Caption><Version Value=\"2\"/></Component>"
                  "<ImageList IDRef=\"2\"><Image ID=\"4\"/></ImageList></Form>");
  const auto Project = Open(Builder);
  const Translation::TConstFormPointer Form = Project->GetForm(0);
  EXPECT_EQ(BUILT_EXAMPLE, Testing::RecordText(*Form->GetImpl()->GetElement()));
  // The image list holds image 4 as its first entry, so the form's image is at position 0.
  EXPECT_EQ(0, Form->GetImageList()->IndexOf(Form->GetImage()));
  // The component has no image, so -1 goes in and, being in no list, gives -1 back.
  EXPECT_EQ(-1, Form->GetImageList()->IndexOf(Form->GetComponent(0)->GetImage()));

  // The built record read again gives the same values, so it builds the same record.
  Testing::TItemProject Reread;
  // The images have to be set before the form is read, or its Image attribute of 4 would be
  // refused as unknown.
  Reread.Context.SetImages(Project->GetImages());
  EXPECT_EQ(BUILT_EXAMPLE, Testing::RecordText(*Reread.ReadForm(BUILT_EXAMPLE)->GetImpl()->GetElement()));
}
