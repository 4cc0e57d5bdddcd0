/*
 * Reads small XML records into a test project, changes items through their public setters and
 * checks both what the project was told and which elements the items then build. A setter changes
 * a text, the notice goes up through its list into the project's Notices, and the next GetElement
 * call has to show the new state. RecordText turns an element into a string, so that two elements
 * can be compared or one can be read again by a second project. The fixture's tests start from one
 * list read anew for each test; the table at the end reads its own records.
 */
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/TextImpl.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"
#include "Xml/XMLUtils.h"

// The rules that every kind of item shares, shown on texts and text lists: the per-language
// setters, the change notices up to the owner, the cached elements, and elements that read back
// to the same values.
namespace
{
  // The first text starts with a value and version 2 for DE and with no source value; the second
  // has no values at all. The expected language sets and the IDRefs in the expected strings below
  // rest on this state.
  const char* const LIST = "<TextList IDRef=\"1\"><Text IDRef=\"2\" ID=\"A\"><Txt Lang=\"DE\">Hallo</Txt>"
                           "<Version Value=\"2\" Lang=\"DE\"/></Text><Text IDRef=\"3\" ID=\"B\"/>"
                           "<ImageList IDRef=\"4\"/></TextList>";

  class ItemModelTest : public ::testing::Test
  {
  protected:
    Translation::TTextPointer Text()
    {
      return List->GetImpl()->Get(0);
    }

    // Project has to stand before List: members are initialised in the order of their declaration,
    // and List is read through Project.
    Testing::TItemProject Project;
    const Translation::TTextListPointer List = Project.ReadTextList(LIST);
  };
}

TEST_F(ItemModelTest, SettersStoreEraseAndTellTheOwnerAsTheRulesSay)
{
  // The steps run in order on the same text, so each starts from what the one before left. "new
  // value" takes the set from DE to DE and FR, and "erased" takes it back to DE. A step put in
  // between changes the results of the later ones.
  const struct
  {
    const char* Name;
    std::function<void(Translation::TText&)> Set;
    bool Notifies;
    // The set after the step, with the codes in upper case and the empty code for the source. A
    // language stays in it while one of its values is left: "erased version" takes DE's version
    // away, but its text keeps DE in the set.
    std::set<std::string> Languages;
  } Steps[] = {
    // A new language with an empty value: nothing happens.
    {"empty text, new language", [](Translation::TText& T) { T.SetText("fr", TUnicode()); }, false, {"DE"}},
    {"version 0, new language", [](Translation::TText& T) { T.SetVersion("FR", 0); }, false, {"DE"}},
    {"new value", [](Translation::TText& T) { T.SetText("fr", TUnicode("Salut")); }, true, {"DE", "FR"}},
    // The same value again still counts as a change.
    {"same value", [](Translation::TText& T) { T.SetText("FR", TUnicode("Salut")); }, true, {"DE", "FR"}},
    {"de and DE are one", [](Translation::TText& T) { T.SetText("de", TUnicode("Guten Tag")); }, true, {"DE", "FR"}},
    {"erased", [](Translation::TText& T) { T.SetText("Fr", TUnicode()); }, true, {"DE"}},
    {"erased version", [](Translation::TText& T) { T.SetVersion("de", 0); }, true, {"DE"}},
    {"negative version", [](Translation::TText& T) { T.SetVersion("", -3); }, true, {"", "DE"}},
    {"source note", [](Translation::TText& T) { T.SetNote("", TUnicode(" ")); }, true, {"", "DE"}},
  };
  for (const auto& Step : Steps)
  {
    SCOPED_TRACE(Step.Name);
    // Asking for the element before the step makes sure that the list has one cached, which a step
    // without a notice must leave in place. After a step with a notice the pointers are not
    // compared, since a new element could lie at the address of the old one.
    XML::TElement* Before = List->GetImpl()->GetElement();
    const std::size_t Notices = Project.Notices.size();
    Step.Set(*Text());
    EXPECT_EQ(Step.Notifies ? Notices + 1 : Notices, Project.Notices.size());
    EXPECT_EQ(Step.Languages, Text()->GetImpl()->GetLanguages());
    if (!Step.Notifies)
    {
      EXPECT_EQ(Before, List->GetImpl()->GetElement());
    }
  }
  // The value was set under "de" and is read under "De", so the getters ignore case as the setters
  // do.
  EXPECT_EQ("Guten Tag", std::string(Text()->GetText("De")));
  EXPECT_EQ(-3, Text()->GetVersion(""));
  // An erased version reads as 0, which is why setting 0 is the way to erase one.
  EXPECT_EQ(0, Text()->GetVersion("DE"));
  // Every notice came from the list, one per change.
  for (const void* Notice : Project.Notices)
    EXPECT_EQ(List->GetImpl(), Notice);
}

TEST_F(ItemModelTest, ANoticeDropsTheCachedElementsOnItsWayUp)
{
  TranslationImpl::TTextImpl& Changed = *Text()->GetImpl();
  TranslationImpl::TTextImpl& Unchanged = *List->GetImpl()->Get(1)->GetImpl();
  // Asking twice with no change in between has to give the same pointer. These calls also fill the
  // caches that the change below must drop or keep, and they must not send a notice themselves.
  XML::TElement* ListElement = List->GetImpl()->GetElement();
  EXPECT_EQ(ListElement, List->GetImpl()->GetElement());
  XML::TElement* UnchangedElement = Unchanged.GetElement();
  EXPECT_EQ(UnchangedElement, Unchanged.GetElement());
  EXPECT_TRUE(Project.Notices.empty());

  Text()->SetText("DE", TUnicode("Servus"));
  // One change gives one notice in the project, although it passes from the text through the list.
  ASSERT_EQ(1u, Project.Notices.size());
  // The list and the text build again; the other text keeps its element.
  EXPECT_EQ(UnchangedElement, Unchanged.GetElement());
  // RecordText sets line breaks around children and text, hence those in the expected string.
  // Version 2 is still there, as the setter touched only the text.
  EXPECT_EQ("<Text IDRef=\"2\" ID=\"A\">\n<Txt Lang=\"DE\">\nServus\n</Txt>\n<Version Value=\"2\" Lang=\"DE\"/>\n</Text>",
            Testing::RecordText(*Changed.GetElement()));
  // The list is judged by its content and not by its pointer: finding the new word shows that its
  // element was built after the change.
  EXPECT_NE(std::string::npos, Testing::RecordText(*List->GetImpl()->GetElement()).find("Servus"));
}

TEST_F(ItemModelTest, SettersLeaveOutWhatXMLCannotHoldSoEveryElementParsesAgain)
{
  // Controls, a non-character and a byte that is no UTF-8.
  Text()->SetText("", TUnicode(std::string("a\x01" "b\x1F" "c\xEF\xBF\xBE" "d\xFF" "e\te")));
  // The controls 01 and 1F and the character U+FFFE are dropped, the lone byte FF becomes a
  // question mark, and the tab stays because XML allows it. The literal above is split into pieces
  // because a hex escape would take a following "b" or "c" as one more digit.
  EXPECT_EQ("abcd?e\te", std::string(Text()->GetText("")));
  // A value of nothing but such characters is an empty value.
  const std::size_t Notices = Project.Notices.size();
  Text()->SetNote("FR", TUnicode(std::string("\x02\x0B", 2)));
  EXPECT_EQ(Notices, Project.Notices.size());
  EXPECT_EQ("", std::string(Text()->GetNote("FR")));
  // A language code becomes a Lang attribute: it is cleaned alike.
  Text()->SetVersion(std::string("i\x01t"), 4);
  // The control drops out of the code, which leaves "it", and that is found as "IT".
  EXPECT_EQ(4, Text()->GetVersion("IT"));
  // The copy belongs to the caller, hence the unique_ptr; the list's own element is only borrowed.
  const std::unique_ptr<XML::TElement> Copy(XML::CloneElement(List->GetImpl()->GetElement()));
  EXPECT_EQ(Testing::RecordText(*List->GetImpl()->GetElement()), Testing::RecordText(*Copy));
}

TEST_F(ItemModelTest, ABuiltElementReadsBackToTheSameValues)
{
  // Each value holds something that writing or reading XML could alter: blanks at an end or in a
  // row, a tab, a CR LF pair, the end mark of a CDATA section, markup characters, and characters
  // of three and four UTF-8 bytes.
  const std::string Values[] = {"Name: ", " ", "\tTab", "two  blanks", "line\r\nbreak", "a]]>b", "<&>\"'",
                                "\xE2\x82\xAC \xF0\x9F\x98\x80"};
  int i = 0;
  for (const std::string& Value : Values)
  {
    // The code takes i before the increment and the version takes it after: the first value goes
    // to L0 with version 1. So no version is 0, which would count as none.
    const std::string Language = "L" + std::to_string(i++);
    Text()->SetText(Language, TUnicode(Value));
    // The added mark makes the note differ from the text, so that a mix-up of the two would show.
    Text()->SetNote(Language, TUnicode(Value + "!"));
    Text()->SetVersion(Language, i);
  }
  Testing::TItemProject Reread;
  const Translation::TTextListPointer Copy = Reread.ReadTextList(Testing::RecordText(*List->GetImpl()->GetElement()));
  const Translation::TConstTextPointer Original = List->Get(0);
  const Translation::TConstTextPointer Read = Copy->Get(0);
  // The loop below walks the original's languages only, so a language too many in the copy would
  // go unseen without this check.
  ASSERT_EQ(Original->GetImpl()->GetLanguages(), Read->GetImpl()->GetLanguages());
  for (const std::string& Language : Original->GetImpl()->GetLanguages())
  {
    SCOPED_TRACE(Language);
    // The reference is what the original's getters give and not the table above, so that only the
    // way through XML is tested and not what a setter does to a value.
    EXPECT_EQ(std::string(Original->GetText(Language)), std::string(Read->GetText(Language)));
    EXPECT_EQ(std::string(Original->GetNote(Language)), std::string(Read->GetNote(Language)));
    EXPECT_EQ(Original->GetVersion(Language), Read->GetVersion(Language));
  }
  // The element read back builds the same element again.
  EXPECT_EQ(Testing::RecordText(*List->GetImpl()->GetElement()), Testing::RecordText(*Copy->GetImpl()->GetElement()));
}

// A value of CRs alone is written as nothing; an element for it would read back as no value,
// so the record would differ from what the read item builds. No kind of value leaves one.
TEST(ItemValuesWrittenAsNothing, LeaveNoElement)
{
  // The items in these records have no values, so a difference between two built records can only
  // come from the value that a case sets.
  static const char* const FORM =
    "<Form IDRef=\"1\" ID=\"F\"><Component IDRef=\"2\" ID=\"C\" Type=\"T\"/><ImageList IDRef=\"3\"/></Form>";
  static const char* const MESSAGES = "<MessageList IDRef=\"1\"><Message IDRef=\"2\" ID=\"M\"/></MessageList>";
  static const char* const TEXTS =
    "<TextList IDRef=\"1\"><Text IDRef=\"2\" ID=\"T\"/><ImageList IDRef=\"3\"/></TextList>";
  const struct
  {
    const char* Field;
    // Sets the field of the record's item and gives the record's element.
    std::function<XML::TElement*(Testing::TItemProject&, const std::string&, const TUnicode&)> Set;
  } Cases[] = {
    {"form caption",
     [](Testing::TItemProject& P, const std::string& L, const TUnicode& V) {
       // The returned element is used after F has gone out of scope, so the cases rely on P, which
       // the caller keeps, to hold the item and its element.
       Translation::TFormPointer F = P.ReadForm(FORM);
       F->SetCaption(L, V);
       return F->GetImpl()->GetElement();
     }},
    {"form note",
     [](Testing::TItemProject& P, const std::string& L, const TUnicode& V) {
       Translation::TFormPointer F = P.ReadForm(FORM);
       F->SetNote(L, V);
       return F->GetImpl()->GetElement();
     }},
    {"component caption",
     [](Testing::TItemProject& P, const std::string& L, const TUnicode& V) {
       Translation::TFormPointer F = P.ReadForm(FORM);
       // The value is set on the component but the element is taken from the form, as the whole
       // record is compared.
       F->GetImpl()->GetComponent(0)->SetCaption(L, V);
       return F->GetImpl()->GetElement();
     }},
    {"component hint",
     [](Testing::TItemProject& P, const std::string& L, const TUnicode& V) {
       Translation::TFormPointer F = P.ReadForm(FORM);
       F->GetImpl()->GetComponent(0)->SetHint(L, V);
       return F->GetImpl()->GetElement();
     }},
    {"component note",
     [](Testing::TItemProject& P, const std::string& L, const TUnicode& V) {
       Translation::TFormPointer F = P.ReadForm(FORM);
       F->GetImpl()->GetComponent(0)->SetNote(L, V);
       return F->GetImpl()->GetElement();
     }},
    {"text",
     [](Testing::TItemProject& P, const std::string& L, const TUnicode& V) {
       Translation::TTextListPointer T = P.ReadTextList(TEXTS);
       T->GetImpl()->Get(0)->SetText(L, V);
       return T->GetImpl()->GetElement();
     }},
    {"text note",
     [](Testing::TItemProject& P, const std::string& L, const TUnicode& V) {
       Translation::TTextListPointer T = P.ReadTextList(TEXTS);
       T->GetImpl()->Get(0)->SetNote(L, V);
       return T->GetImpl()->GetElement();
     }},
    {"message title",
     [](Testing::TItemProject& P, const std::string& L, const TUnicode& V) {
       Translation::TMessageListPointer M = P.ReadMessageList(MESSAGES);
       M->GetImpl()->Get(0)->SetTitle(L, V);
       return M->GetImpl()->GetElement();
     }},
    {"message",
     [](Testing::TItemProject& P, const std::string& L, const TUnicode& V) {
       Translation::TMessageListPointer M = P.ReadMessageList(MESSAGES);
       M->GetImpl()->Get(0)->SetMessage(L, V);
       return M->GetImpl()->GetElement();
     }},
    {"message note",
     [](Testing::TItemProject& P, const std::string& L, const TUnicode& V) {
       Translation::TMessageListPointer M = P.ReadMessageList(MESSAGES);
       M->GetImpl()->Get(0)->SetNote(L, V);
       return M->GetImpl()->GetElement();
     }},
  };
  // Ten fields, two languages and two values make 40 runs, each with projects of its own.
  for (const auto& Case : Cases)
    for (const char* Language : {"DE", ""})
      for (const std::string Value : {"\r", "\r\r\r"})
      {
        // The trace gives the value by its length, 1 or 3, because CRs would not show in it.
        SCOPED_TRACE(std::string(Case.Field) + " '" + Language + "' " + std::to_string(Value.size()));
        Testing::TItemProject Project;
        Testing::TItemProject Unchanged;
        const std::string Record = Testing::RecordText(*Case.Set(Project, Language, TUnicode(Value)));
        // The same setter with an empty value gives the record to compare with: if both strings
        // are equal, the CRs have left no trace in the element.
        EXPECT_EQ(Testing::RecordText(*Case.Set(Unchanged, Language, TUnicode())), Record);
      }
}
