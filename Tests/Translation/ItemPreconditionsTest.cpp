/*
 * Calls the items' constructors with one argument wrong at a time and checks which of two ways the
 * fault is reported. A null argument has to reach the invariant hook with the condition, message
 * and function of the check that caught it, while a wrongly named element has to throw
 * EInvalidFile. Each way has a table of lambdas and a test that walks it, with new owners for
 * every row.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ItemFixture.h"
#include "Support/TestHooks.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/ImageList.h"
#include "Translation/Impl/ComponentImpl.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/ImageListImpl.h"
#include "Translation/Impl/MessageImpl.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/TextImpl.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"

// The items' constructors refuse a missing implementation, owner or element as faults of the
// caller, and an element of another name as a fault of the file.
namespace
{
  using namespace TranslationImpl;

  // The owners the items of one kind have: a project, a form, a text list and a message list.
  struct TOwners
  {
    // Project comes first because the records after it are read through it as they are
    // initialised. Their IDRefs differ from each other and from the 1 that the refused elements
    // carry.
    Testing::TItemProject Project;
    Translation::TFormPointer Form =
      Project.ReadForm("<Form IDRef=\"100\" ID=\"F\"><ImageList IDRef=\"101\"/></Form>");
    Translation::TTextListPointer TextList =
      Project.ReadTextList("<TextList IDRef=\"200\"><ImageList IDRef=\"201\"/></TextList>");
    Translation::TMessageListPointer MessageList = Project.ReadMessageList("<MessageList IDRef=\"300\"/>");
  };

  std::unique_ptr<XML::TElement> Element(const char* Name)
  {
    // The element has a name and nothing else. That is enough for the rows that use it, since they
    // have to stop at the missing owner.
    return std::make_unique<XML::TElement>(XML::TName(Name));
  }

  struct TPreconditionCase
  {
    // A lambda delays the constructor call until the test runs it, so the fault arises where the
    // test can catch it and not while the table is built.
    std::function<void(TOwners&)> Make;
    // Compared with what the hook gets, so the spelling has to agree with the check in the
    // constructor, here without blanks around the operator.
    const char* Condition;
    const char* Message;
    const char* Function;
  };

  // The public classes report one text and the Impl classes the other; NO_OWNER therefore stands
  // in the rows with a missing element too.
  const char* const NO_IMPL = "Invalid parameter value.";
  const char* const NO_OWNER = "Invalid parameter.";

  // Each kind has a row for a missing implementation, one for a missing owner with an element
  // given, and one for a missing element with an owner given. As only one argument is null where
  // there are two, the reported condition is clear. The image list has a fourth row, for its
  // constructor that takes the owner alone.
  const TPreconditionCase PRECONDITION_CASES[] = {
    {[](TOwners&) { Translation::TForm(nullptr); }, "Impl!=NULL", NO_IMPL, "TForm::TForm"},
    {[](TOwners&) { TFormImpl(nullptr, Element("Form")); }, "Owner!=NULL", NO_OWNER, "TFormImpl::TFormImpl"},
    {[](TOwners& O) { TFormImpl(&O.Project, nullptr); }, "Element!=NULL", NO_OWNER, "TFormImpl::TFormImpl"},
    {[](TOwners&) { Translation::TComponent(nullptr); }, "Impl!=NULL", NO_IMPL, "TComponent::TComponent"},
    {[](TOwners&) { TComponentImpl(nullptr, Element("Component")); }, "Owner!=NULL", NO_OWNER,
     "TComponentImpl::TComponentImpl"},
    {[](TOwners& O) { TComponentImpl(O.Form->GetImpl(), nullptr); }, "Element!=NULL", NO_OWNER,
     "TComponentImpl::TComponentImpl"},
    {[](TOwners&) { Translation::TTextList(nullptr); }, "Impl!=NULL", NO_IMPL, "TTextList::TTextList"},
    {[](TOwners&) { TTextListImpl(nullptr, Element("TextList")); }, "Owner!=NULL", NO_OWNER,
     "TTextListImpl::TTextListImpl"},
    {[](TOwners& O) { TTextListImpl(&O.Project, nullptr); }, "Element!=NULL", NO_OWNER,
     "TTextListImpl::TTextListImpl"},
    {[](TOwners&) { Translation::TMessageList(nullptr); }, "Impl!=NULL", NO_IMPL, "TMessageList::TMessageList"},
    {[](TOwners&) { TMessageListImpl(nullptr, Element("MessageList")); }, "Owner!=NULL", NO_OWNER,
     "TMessageListImpl::TMessageListImpl"},
    {[](TOwners& O) { TMessageListImpl(&O.Project, nullptr); }, "Element!=NULL", NO_OWNER,
     "TMessageListImpl::TMessageListImpl"},
    {[](TOwners&) { Translation::TText(nullptr); }, "Impl!=NULL", NO_IMPL, "TText::TText"},
    {[](TOwners&) { TTextImpl(nullptr, Element("Text")); }, "Owner!=NULL", NO_OWNER, "TTextImpl::TTextImpl"},
    {[](TOwners& O) { TTextImpl(O.TextList->GetImpl(), nullptr); }, "Element!=NULL", NO_OWNER,
     "TTextImpl::TTextImpl"},
    {[](TOwners&) { Translation::TMessage(nullptr); }, "Impl!=NULL", NO_IMPL, "TMessage::TMessage"},
    {[](TOwners&) { TMessageImpl(nullptr, Element("Message")); }, "Owner!=NULL", NO_OWNER,
     "TMessageImpl::TMessageImpl"},
    {[](TOwners& O) { TMessageImpl(O.MessageList->GetImpl(), nullptr); }, "Element!=NULL", NO_OWNER,
     "TMessageImpl::TMessageImpl"},
    {[](TOwners&) { Translation::TImageList(nullptr); }, "Impl!=NULL", NO_IMPL, "TImageList::TImageList"},
    {[](TOwners&) { TImageListImpl(nullptr); }, "Owner!=NULL", NO_OWNER, "TImageListImpl::TImageListImpl"},
    {[](TOwners&) { TImageListImpl(nullptr, Element("ImageList")); }, "Owner!=NULL", NO_OWNER,
     "TImageListImpl::TImageListImpl"},
    {[](TOwners& O) { TImageListImpl(O.Form->GetImpl(), nullptr); }, "Element!=NULL", NO_OWNER,
     "TImageListImpl::TImageListImpl"},
  };

  TEST(ItemPreconditions, AMissingImplementationOwnerOrElementGoesToTheInvariantHook)
  {
    for (const TPreconditionCase& Case : PRECONDITION_CASES)
    {
      SCOPED_TRACE(std::string(Case.Function) + " " + Case.Condition);
      // New owners for each row, so that nothing a failed constructor did to an owner can reach
      // the next one.
      TOwners Owners;
      EXPECT_INVARIANT(Case.Make(Owners), Case.Condition, Case.Message, Case.Function);
    }
  }

  struct TRefusalCase
  {
    std::function<void(TOwners&)> Make;
    const char* Message;
  };

  // The elements have their attributes and differ from the expected name only in the case of the
  // first letter, so the name is the one cause of the refusal. The rows also show that names are
  // compared with case: 'text' is not 'Text'.
  const TRefusalCase REFUSAL_CASES[] = {
    {[](TOwners& O) {
       TComponentImpl(O.Form->GetImpl(), Testing::ParseElement("<component IDRef=\"1\" ID=\"A\" Type=\"T\"/>"));
     },
     "Component element expected, got 'component' element."},
    {[](TOwners& O) { TTextImpl(O.TextList->GetImpl(), Testing::ParseElement("<text IDRef=\"1\" ID=\"A\"/>")); },
     "Text element expected, got 'text' element."},
    {[](TOwners& O) {
       TMessageImpl(O.MessageList->GetImpl(), Testing::ParseElement("<message IDRef=\"1\" ID=\"A\"/>"));
     },
     "Message element expected, got 'message' element."},
  };

  // A list or form hands its items only the children of their own name; another name is a
  // fault of the file.
  TEST(ItemPreconditions, AnElementOfAnotherNameIsRefusedAsAFaultOfTheFile)
  {
    for (const TRefusalCase& Case : REFUSAL_CASES)
    {
      TOwners Owners;
      try
      {
        Case.Make(Owners);
        // Reached only when the constructor took the element. The failure is recorded without
        // leaving the loop, so the remaining rows still run.
        ADD_FAILURE() << "read: " << Case.Message;
      }
      catch (const Translation::EInvalidFile& Error)
      {
        EXPECT_STREQ(Case.Message, Error.what());
      }
    }
  }
}
