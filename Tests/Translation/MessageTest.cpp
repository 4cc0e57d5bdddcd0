/*
 * Reads Message elements out of a message list, checks what the getters return, and compares the
 * element that would be saved with an exact text. The fixture wraps each message in a list, lets
 * an in-memory project read it, and rebuilds the record text from the implementation object.
 * Reading and building are thus checked together, so a value may look different in a getter and in
 * the record. Refused input is tried on a new project for each case, because IDs and IDRefs stay
 * taken once a list is read. The project also collects notices, which show whether a setter
 * changed anything.
 */
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "Support/TestHooks.h"
#include "Translation/Impl/MessageImpl.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/ProjectFileErrors.h"

namespace
{
  // The list itself takes IDRef 100, so the messages inside can use small numbers without
  // colliding with it.
  std::string ListOf(const std::string& Messages)
  {
    return "<MessageList IDRef=\"100\">" + Messages + "</MessageList>";
  }

  class MessageTest : public ::testing::Test
  {
  protected:
    // Returns the first message only; further messages in the string are read, but have to be
    // fetched through the list.
    Translation::TMessagePointer ReadMessage(const std::string& Message)
    {
      return Project.ReadMessageList(ListOf(Message))->GetImpl()->Get(0);
    }

    std::string Built(const Translation::TMessagePointer& Message)
    {
      return Testing::RecordText(*Message->GetImpl()->GetElement());
    }

    Testing::TItemProject Project;
  };
}

TEST_F(MessageTest, TitlesAndNotesComeBackOnOneLineMessageTextsAsStored)
{
  // The input mixes three things that reading treats differently: blanks around the ID, a "\r\n"
  // inside title and note, and a bare "\n" inside the message text.
  Translation::TMessagePointer Message =
    ReadMessage("<Message IDRef=\"1\" ID=\" Save \"><Title><![CDATA[Save\r\nfile]]></Title>"
                "<Msg><![CDATA[Saved\nat last]]></Msg><Note><![CDATA[first\r\nsecond]]></Note></Message>");
  EXPECT_EQ("Save", Message->GetID());
  EXPECT_EQ("Save file", std::string(Message->GetTitle("")));
  // The getter returns the stored "\n" as "\r\n", while the record below still holds the single
  // "\n".
  EXPECT_EQ("Saved\r\nat last", std::string(Message->GetMessage("")));
  EXPECT_EQ("first second", std::string(Message->GetNote("")));
  // What the file holds after the next save of the list: the flattened title and note.
  EXPECT_EQ("<Message IDRef=\"1\" ID=\"Save\">\n<Title>\nSave file\n</Title>\n<Msg>\n<![CDATA[Saved\nat last]]>\n</Msg>\n"
            "<Note>\nfirst second\n</Note>\n</Message>",
            Built(Message));
  // A title of carriage returns only is empty when read and not written, though its language
  // counts.
  Message->SetTitle("DE", TUnicode("\r\r"));
  // The title was set for "DE" and is asked for as "de", so languages are found without regard to
  // case.
  EXPECT_EQ("", std::string(Message->GetTitle("de")));
  // The empty name stands for the texts without a Lang attribute, which came from the file; "DE"
  // is there only because of the title just set.
  EXPECT_EQ((std::set<std::string>{"", "DE"}), Message->GetImpl()->GetLanguages());
  EXPECT_EQ(std::string::npos, Built(Message).find("Lang"));
}

TEST_F(MessageTest, EachFaultOfTheElementHasItsMessage)
{
  // Each row is one complete list content with the exact refusal text. Two rows depend on the list
  // read beforehand: IDRef 50 is taken by that list, so lists and messages share one number range,
  // and "SAVE" equals its " Save " after trimming and without regard to case. That refusal quotes
  // the new spelling, whereas the one for "1x" and "1X" quotes the first.
  const struct
  {
    const char* Messages;
    const char* Message;
  } Cases[] = {
    {"<Message ID=\"A\"/>", "Message element is missing IDRef attribute."},
    {"<Message IDRef=\"x\" ID=\"A\"/>", "The Message element's IDRef attribute was not a number."},
    {"<Message IDRef=\"0\" ID=\"A\"/>", "IDRef attribute (0) was out of range."},
    {"<Message IDRef=\"50\" ID=\"A\"/>", "Duplicating IDRef for Message. IDRef='50'."},
    {"<Message IDRef=\"1\"/>", "Message element is missing ID attribute."},
    {"<Message IDRef=\"1\" ID=\"\t\"/>", "Message ID is empty."},
    // Message IDs are unique in the whole project; they may start with anything.
    {"<Message IDRef=\"1\" ID=\"SAVE\"/>", "Duplicating Message ID. ID='SAVE'."},
    {"<Message IDRef=\"1\" ID=\"1x\"/><Message IDRef=\"2\" ID=\"1X\"/>", "Duplicating Message ID. ID='1x'."},
    {"<Message IDRef=\"1\" ID=\"A\" TitleLink=\"t\"/>", "The Message element's TitleLink attribute was not a number."},
    {"<Message IDRef=\"1\" ID=\"A\" TitleLink=\"0\"/>", "TitleLink attribute (0) was out of range."},
    {"<Message IDRef=\"1\" ID=\"A\" TitleLink=\"1\"/>", "TitleLink (1) can not link to itself."},
    {"<Message IDRef=\"1\" ID=\"A\" MsgLink=\"1 \"/>", "The Message element's MsgLink attribute was not a number."},
    {"<Message IDRef=\"1\" ID=\"A\" MsgLink=\"-2\"/>", "MsgLink attribute (-2) was out of range."},
    {"<Message IDRef=\"1\" ID=\"A\" TitleLink=\"2\" MsgLink=\"1\"/>", "MsgLink (1) can not link to itself."},
    {"<Message IDRef=\"1\" ID=\"A\"><Version Lang=\"DE\"/></Message>", "Version element is missing Value attribute."},
    {"<Message IDRef=\"1\" ID=\"A\"><Version Value=\"v\"/></Message>",
     "The Version element's Value attribute was not a number."},
    {"<Message IDRef=\"1\" ID=\"A\"><Version Value=\"-1\"/></Message>", "Value attribute (-1) was out of range."},
  };
  // The count is compared again after the loop: a faulty file has to be refused without a single
  // hook call, unlike the broken preconditions tested further down.
  const int HookCalls = Testing::HookCallCount();
  for (const auto& Case : Cases)
  {
    // A shared project would refuse the list with IDRef 50 as a duplicate from the second round
    // on, and hide the fault under test.
    Testing::TItemProject Fresh;
    // Takes the numbers 50 and 51 and the ID "Save" before the faulty list is read.
    Fresh.ReadMessageList("<MessageList IDRef=\"50\"><Message IDRef=\"51\" ID=\" Save \"/></MessageList>");
    EXPECT_EQ(Case.Message, Fresh.MessageListRefusal(ListOf(Case.Messages))) << Case.Messages;
  }
  EXPECT_EQ(HookCalls, Testing::HookCallCount());
}

TEST_F(MessageTest, LinksAreKeptAndComparedWithTheOwnIDRefOnly)
{
  // Covers no link, a message link alone, and both links. Number 77 belongs to no message in the
  // list.
  const Translation::TMessageListPointer List =
    Project.ReadMessageList(ListOf("<Message IDRef=\"1\" ID=\"A\"/><Message IDRef=\"2\" ID=\"B\" MsgLink=\"77\"/>"
                                   "<Message IDRef=\"3\" ID=\"C\" TitleLink=\"1\" MsgLink=\"2\"/>"));
  EXPECT_FALSE(List->Get(0)->HasTitleLink());
  EXPECT_FALSE(List->Get(0)->HasMessageLink());
  // An absent link reads as -1, a value that no link in a file can have, since 0 and negative
  // numbers are refused.
  EXPECT_EQ(-1, List->Get(0)->GetTitleLink());
  // A link to no message passes here; the project refuses it once every record is read.
  EXPECT_FALSE(List->Get(1)->HasTitleLink());
  EXPECT_TRUE(List->Get(1)->HasMessageLink());
  EXPECT_EQ(77, List->Get(1)->GetMessageLink());
  EXPECT_EQ(1, List->Get(2)->GetTitleLink());
  EXPECT_EQ("<Message IDRef=\"3\" ID=\"C\" TitleLink=\"1\" MsgLink=\"2\"/>",
            Testing::RecordText(*List->Get(2)->GetImpl()->GetElement()));

  // In a project made with false the elements carry no IDRef. The message here is given number 2,
  // so a MsgLink of 2 points at itself and is refused just as with a written IDRef.
  Testing::TItemProject Old(false);
  EXPECT_EQ("MsgLink (2) can not link to itself.",
            Old.MessageListRefusal("<MessageList><Message ID=\"A\" MsgLink=\"2\"/></MessageList>"));
}

TEST_F(MessageTest, TheBuiltElementGroupsTheChildrenByKind)
{
  // Children and attributes come in a mixed order, with languages in lower case, an empty Lang, an
  // empty text, a version of 0 and names that are not known.
  Translation::TMessagePointer Message = ReadMessage(
    "<Message Extra=\"x\" Label=\"L\" MsgLink=\"9\" ID=\"A\" IDRef=\"1\"><Comment>c</Comment><Version Value=\"3\" Lang=\"fr\"/>"
    "<Note Lang=\"de\">n</Note><Msg Lang=\"de\">m</Msg><Title Lang=\"fr\">t</Title><Title>s</Title><Msg Lang=\"\">x</Msg>"
    "<Msg Lang=\"FR\"/><Comment>second</Comment><Unknown/><Version Value=\"0\"/></Message>");
  // Attributes and children are written in a fixed order, and within a kind the text without
  // language comes first. Languages turn to upper case and Lang="" counts as none. The empty FR
  // message, the version 0, the second comment, Extra, Label's old place and Unknown leave no
  // trace.
  EXPECT_EQ("<Message IDRef=\"1\" ID=\"A\" MsgLink=\"9\" Label=\"L\">\n<Title>\ns\n</Title>\n<Title Lang=\"FR\">\nt\n</Title>\n"
            "<Msg>\nx\n</Msg>\n<Msg Lang=\"DE\">\nm\n</Msg>\n<Note Lang=\"DE\">\nn\n</Note>\n"
            "<Version Value=\"3\" Lang=\"FR\"/>\n<Comment>\nc\n</Comment>\n</Message>",
            Built(Message));
}

TEST_F(MessageTest, SettersFollowTheRulesAndTellTheList)
{
  Translation::TMessagePointer Message = ReadMessage("<Message IDRef=\"1\" ID=\"A\"/>");
  // Kept to see whether the following setters replace the element.
  XML::TElement* Element = Message->GetImpl()->GetElement();
  // An empty text and a version of 0 equal what a message without that language already has, so
  // neither call is a change: no notice is sent and the element stays the same object.
  Message->SetMessage("de", TUnicode());
  Message->SetVersion("de", 0);
  EXPECT_TRUE(Project.Notices.empty());
  EXPECT_EQ(Element, Message->GetImpl()->GetElement());
  // The four calls spell one language in four ways. Each changes a different kind of value and
  // therefore sends its own notice.
  Message->SetTitle("de", TUnicode("Titel"));
  Message->SetMessage("DE", TUnicode("Text"));
  Message->SetNote("De", TUnicode("Notiz"));
  Message->SetVersion("dE", -2);
  EXPECT_EQ(4u, Project.Notices.size());
  EXPECT_EQ("Text", std::string(Message->GetMessage("de")));
  EXPECT_EQ(-2, Message->GetVersion("DE"));
}

TEST_F(MessageTest, Preconditions)
{
  // The list is empty and only serves as a valid owner for the messages constructed below.
  const Translation::TMessageListPointer List = Project.ReadMessageList(ListOf(""));
  // The lambda turns the outcome into a string, so the comparison shows either the refusal text or
  // "read" when nothing was thrown. Element names are case sensitive, and a wrong one is an
  // invalid file rather than a broken precondition.
  EXPECT_EQ("Message element expected, got 'message' element.", [&] {
    try
    {
      TranslationImpl::TMessageImpl(List->GetImpl(), Testing::ParseElement("<message IDRef=\"1\" ID=\"A\"/>"));
    }
    catch (const Translation::EInvalidFile& Error)
    {
      return std::string(Error.what());
    }
    return std::string("read");
  }());
  EXPECT_INVARIANT(Translation::TMessage(nullptr), "Impl!=NULL", "Invalid parameter value.", "TMessage::TMessage");
  // The element is valid here and the owner is valid in the next check, so each time only the
  // named condition can fail.
  EXPECT_INVARIANT(TranslationImpl::TMessageImpl(nullptr, std::make_unique<XML::TElement>(XML::TName("Message"))),
                   "Owner!=NULL", "Invalid parameter.", "TMessageImpl::TMessageImpl");
  EXPECT_INVARIANT(TranslationImpl::TMessageImpl(List->GetImpl(), nullptr), "Element!=NULL", "Invalid parameter.",
                   "TMessageImpl::TMessageImpl");
}
