/*
 * Checks how a message list is built from XML, written back as an element, and tied to the project
 * that owns it. The fixture's project supplies the IDRef bookkeeping and the ID registry, and
 * records the notices that reach it. Tests read lists through the project, then compare the
 * messages in order, the text of the element or the refusal. Since IDRefs are shared within a
 * project, tests that need a clean or differently configured one create their own.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "Support/TestHooks.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"

namespace
{
  // Gives each message as ID:IDRef and a space, so the expected texts end with a space too.
  std::string IDsOf(const Translation::TMessageListPointer& List)
  {
    std::string IDs;
    for (int i = 0; i < List->Count(); ++i)
      IDs += List->Get(i)->GetID() + ":" + std::to_string(List->Get(i)->GetIDRef()) + " ";
    return IDs;
  }

  class MessageListTest : public ::testing::Test
  {
  protected:
    Testing::TItemProject Project;
  };
}

TEST_F(MessageListTest, AListIsBuiltWithItsMessagesFirstAndItsCommentLast)
{
  const Translation::TMessageListPointer Empty =
    Project.ReadMessageList("<MessageList IDRef=\"1\" Label=\"Errors\"><Comment> c </Comment></MessageList>");
  EXPECT_EQ(0, Empty->Count());
  EXPECT_EQ("Errors", std::string(Empty->GetLabel()));
  EXPECT_EQ("<MessageList IDRef=\"1\" Label=\"Errors\">\n<Comment>\nc\n</Comment>\n</MessageList>",
            Testing::RecordText(*Empty->GetImpl()->GetElement()));
  // An empty list has no valid index, so even 0 goes to the invariant hook.
  EXPECT_INVARIANT(Empty->Get(0), "Index>=0&&Index<Count()", "Index (0) out of bounds.", "TMessageListImpl::Get");

  const Translation::TMessageListPointer List = Project.ReadMessageList(
    "<MessageList Label=\"\" IDRef=\"2\"><Comment>first</Comment><Message IDRef=\"3\" ID=\"A\"/><Other/>"
    "<Message IDRef=\"4\" ID=\"B\"/><Comment>second</Comment><Message IDRef=\"5\" ID=\"C\"/></MessageList>");
  EXPECT_EQ("A:3 B:4 C:5 ", IDsOf(List));
  // The messages keep their order and the first comment moves behind them. The second comment, the
  // unknown element and the empty label are not written back.
  EXPECT_EQ("<MessageList IDRef=\"2\">\n<Message IDRef=\"3\" ID=\"A\"/>\n<Message IDRef=\"4\" ID=\"B\"/>\n"
            "<Message IDRef=\"5\" ID=\"C\"/>\n<Comment>\nfirst\n</Comment>\n</MessageList>",
            Testing::RecordText(*List->GetImpl()->GetElement()));
}

TEST_F(MessageListTest, FaultsOfTheListComeBeforeThoseOfItsMessages)
{
  // Several cases hold two faults to pin down which one is reported: with IDRef 7a the message
  // lacks its attributes as well, but the list's fault wins. Message IDs that differ only in case
  // count as duplicates.
  const struct
  {
    const char* Xml;
    const char* Message;
  } Cases[] = {
    {"<messagelist IDRef=\"1\"/>", "MessageList element expected, got 'messagelist' element."},
    {"<MessageList/>", "MessageList element is missing IDRef attribute."},
    {"<MessageList IDRef=\"7a\"><Message/></MessageList>", "The MessageList element's IDRef attribute was not a number."},
    {"<MessageList IDRef=\"0\"/>", "IDRef attribute (0) was out of range."},
    {"<MessageList IDRef=\"-4\"/>", "IDRef attribute (-4) was out of range."},
    {"<MessageList IDRef=\"50\"/>", "Duplicating IDRef for MessageList. IDRef='50'."},
    {"<MessageList IDRef=\"1\"><Message IDRef=\"2\"/><Message ID=\"B\"/></MessageList>",
     "Message element is missing IDRef attribute."},
    {"<MessageList IDRef=\"1\"><Message IDRef=\"2\" ID=\"A\"/><Message IDRef=\"2\" ID=\"B\"/></MessageList>",
     "Duplicating IDRef for Message. IDRef='2'."},
    {"<MessageList IDRef=\"1\"><Message IDRef=\"2\" ID=\"a\"/><Message IDRef=\"3\" ID=\"A\"/></MessageList>",
     "Duplicating Message ID. ID='a'."},
    // A list whose IDRef one of its messages has is refused as well.
    {"<MessageList IDRef=\"3\"><Message IDRef=\"2\" ID=\"A\"/><Message IDRef=\"3\" ID=\"B\"/></MessageList>",
     "Duplicating IDRef for MessageList. IDRef='3'."},
  };
  // Faulty XML is an input error and must not reach the invariant hook, so the count has to stay
  // the same over all cases.
  const int HookCalls = Testing::HookCallCount();
  for (const auto& Case : Cases)
  {
    // A new project for each case keeps IDRefs from one case out of the next. IDRef 50 is taken
    // first for the case that duplicates it.
    Testing::TItemProject Fresh;
    Fresh.ReadMessageList("<MessageList IDRef=\"50\"/>");
    EXPECT_EQ(Case.Message, Fresh.MessageListRefusal(Case.Xml)) << Case.Xml;
  }
  EXPECT_EQ(HookCalls, Testing::HookCallCount());
}

TEST_F(MessageListTest, WithoutRequiredIDRefsTheListDrawsFirstThenItsMessagesFromTheLast)
{
  // Passing false lets elements without an IDRef be read; they are then given numbers.
  Testing::TItemProject Old(false);
  const Translation::TMessageListPointer List = Old.ReadMessageList(
    "<MessageList><Message ID=\"A\"/><Message ID=\"B\"/><Message ID=\"C\"/></MessageList>");
  EXPECT_EQ(1, List->GetIDRef());
  // The list takes 1, then the numbers go backwards through the messages: C gets 2, B 3 and A 4.
  EXPECT_EQ("A:4 B:3 C:2 ", IDsOf(List));
}

TEST_F(MessageListTest, ANoticeOfAMessageReachesTheOwnerOnceAndDropsTheCachedElement)
{
  const Translation::TMessageListPointer List =
    Project.ReadMessageList("<MessageList IDRef=\"1\"><Message IDRef=\"2\" ID=\"A\"/></MessageList>");
  XML::TElement* Element = List->GetImpl()->GetElement();
  // Without a change in between, the same cached element is returned.
  EXPECT_EQ(Element, List->GetImpl()->GetElement());
  List->GetImpl()->Get(0)->SetTitle("", TUnicode("Title"));
  // The change is made on the message, but the project gets a single notice, and it names the
  // list.
  ASSERT_EQ(1u, Project.Notices.size());
  EXPECT_EQ(List->GetImpl(), Project.Notices[0]);
  // The title can only appear if the element was built anew after the change. The earlier pointer
  // is not used again, as the cached element has been dropped.
  EXPECT_NE(std::string::npos, Testing::RecordText(*List->GetImpl()->GetElement()).find("Title"));
}

TEST_F(MessageListTest, DestructionWithdrawsTheMessagesAndTheirIDs)
{
  {
    // Owned by this block, so that the list is destroyed at its end while the project lives on to
    // be asked.
    const std::unique_ptr<Translation::TMessageList> List(new Translation::TMessageList(
      new TranslationImpl::TMessageListImpl(&Project, Testing::ParseElement("<MessageList IDRef=\"1\"><Message IDRef=\"2\" "
                                                                            "ID=\"A\"/></MessageList>"))));
    EXPECT_TRUE(Project.Context.IsIDRefUsed(2));
    // The registry ignores case: a finds the message A.
    EXPECT_TRUE(Project.Registries.ContainsMessage("a"));
  }
  EXPECT_FALSE(Project.Context.IsIDRefUsed(2));
  EXPECT_FALSE(Project.Registries.ContainsMessage("A"));
}
