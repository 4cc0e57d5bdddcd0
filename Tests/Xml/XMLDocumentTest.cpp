/*
 * Builds XML trees by hand, with no parser involved, and checks what elements, attributes, comment
 * sequences and documents store, refuse and hand back. A tree is judged in two ways: through its
 * accessors, and through the text it writes, which also shows where comments and character data
 * lie between the child elements. Refused calls go through one helper that compares the
 * exception's message and the function name it carries. Several tests pass nodes in by pointer and
 * take them out again, so they also pin down who owns a node at each moment.
 */
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Support/TestHooks.h"
#include "Support/Text.h"
#include "Xml/XMLDocument.h"

using namespace XML;
using Testing::Text;

namespace
{
  std::string Name(const TName& Value)
  {
    return Value;
  }

  // Runs Statement and expects ExceptionClass with Message raised by Function.
  template <typename ExceptionClass, typename TStatement>
  void ExpectRaise(TStatement Statement, const std::string& Message, const std::string& Function)
  {
    try
    {
      Statement();
      // ADD_FAILURE records the failure and carries on, so later checks in the same test still
      // run. An exception of another type isn't caught here and ends the calling test.
      ADD_FAILURE() << "nothing was raised, expected " << Message;
    }
    catch (const ExceptionClass& E)
    {
      EXPECT_EQ(Message, E.what());
      EXPECT_EQ(Function, E.GetExceptionInfo().GetFunction());
    }
  }

  // The content nodes of an element are reached through its text and by writing it.
  std::string Written(const TStreamableNode& Node)
  {
    std::ostringstream Stream;
    Stream << Node;
    return Stream.str();
  }
}

// Which texts an element keeps verbatim in a CDATA section and which become normalised
// character data.
TEST(XmlElementText, CdataOrCharacterData)
{
  struct TCase
  {
    const char* Given;
    bool Cdata;
    const char* Stored;
  };
  // Text goes into a CDATA section when normalising would lose white space: double blanks, tabs,
  // line feeds, or a blank at either end. A lone carriage return doesn't count, so "a\rb" stays
  // character data and reads back as "a b". Markup characters and bytes beyond ASCII don't call
  // for a section either.
  const TCase Cases[] = {
    {"plain", false, "plain"},
    {"a b", false, "a b"},
    {"a  b", true, "a  b"},
    {"x\ny", true, "x\ny"},
    {"a\tb", true, "a\tb"},
    {"Name: ", true, "Name: "},
    {" x", true, " x"},
    {" ", true, " "},
    {"\n", true, "\n"},
    {"a\rb", false, "a b"},
    {"l1\r\nl2", true, "l1\r\nl2"},
    {"caf\xC3\xA9 au lait", false, "caf\xC3\xA9 au lait"},
    {"1 < 2 & 3", false, "1 < 2 & 3"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Given);
    TElement Element("E", TUnicode(Case.Given));
    EXPECT_EQ(Case.Stored, Text(Element.GetText()));
    EXPECT_EQ(0, Element.ElementCount());
    const std::string Layout = Written(Element);
    EXPECT_EQ(Case.Cdata, Layout.find("<![CDATA[") != std::string::npos) << Layout;
  }
}

TEST(XmlElementText, EmptyTextAddsNoContent)
{
  TElement Element("E", TUnicode(""));
  EXPECT_EQ("", Text(Element.GetText()));
  EXPECT_EQ("<E/>", Written(Element));
}

TEST(XmlElementText, CharacterDataNormalisesItsText)
{
  EXPECT_EQ("a b", Text(TCharData(TUnicode("  a \n\t b  ")).GetText()));
  // A single blank given straight to TCharData is normalised away, whereas an element given the
  // same text keeps it by choosing a CDATA section.
  EXPECT_EQ("", Text(TCharData(TUnicode(" ")).GetText()));
  EXPECT_EQ(" a\r\n b ", Text(TCdataSection(TUnicode(" a\r\n b ")).GetText()));
}

TEST(XmlElementText, GetTextJoinsCharacterDataInContentOrder)
{
  TElement Element("E");
  Element.AddContent(std::make_unique<TCharData>(TUnicode("one")));
  Element.AddElement("Child", TUnicode("not mine"));
  Element.AddContent(std::make_unique<TComment>(TUnicode("nor mine")));
  Element.AddContent(std::make_unique<TCdataSection>(TUnicode(" two\r")));
  Element.AddContent(std::make_unique<TCharData>(TUnicode("three")));
  // The pieces are joined with nothing between them: the blank before "two" comes from the CDATA
  // section itself. The child's own text and the comment contribute nothing.
  EXPECT_EQ("one two\rthree", Text(Element.GetText()));
}

TEST(XmlElement, AttributesByName)
{
  TElement Element("E");
  Element.AddAttribute("ID", "7");
  Element.AddAttribute(new TAttribute("Name", "x"));
  EXPECT_TRUE(Element.HasAttribute("ID"));
  EXPECT_FALSE(Element.HasAttribute("id"));
  EXPECT_EQ("x", std::string(Element.GetAttribute("Name")->GetValue()));
  EXPECT_EQ("ID", Name(static_cast<const TElement&>(Element).GetAttribute("ID")->GetName()));
  EXPECT_EQ("<E ID=\"7\" Name=\"x\"/>", Written(Element));
}

TEST(XmlElement, FailedOperationsRaiseAndLeaveTheElementAsItWas)
{
  TElement Element("E");
  Element.AddAttribute("A", "first");
  Element.AddElement("Child");
  // Whichever public method is misused, the exception names this one internal function, so a
  // single constant serves the checks below.
  const std::string Function = "TElementImpl::InvalidOp";

  ExpectRaise<EElementError>([&] { Element.AddAttribute("A", "second"); }, "'Attribute' already exist", Function);
  // The refused attribute still belongs to the caller. The unique_ptr therefore keeps it and lends
  // only the raw pointer; releasing it into a call that raises would leak it.
  std::unique_ptr<TAttribute> Duplicate(new TAttribute("A", "third"));
  ExpectRaise<EElementError>([&] { Element.AddAttribute(Duplicate.get()); }, "'Attribute' already exist", Function);
  ExpectRaise<EElementError>([&] { Element.AddAttribute(nullptr); }, "Attribute==NULL", Function);
  ExpectRaise<EElementError>([&] { Element.GetAttribute("X"); }, "'X' doesn't exist", Function);
  ExpectRaise<EElementError>([&] { Element.AddContent(nullptr); }, "Content==NULL", Function);
  ExpectRaise<EElementError>([&] { Element.AddElement(std::unique_ptr<TElement>()); }, "Element==NULL",
                             Function);
  // With one child, 0 is the only valid index: -1 lies below the range and 1 is the first value
  // past its end.
  for (int Index : {-1, 1, 1000})
  {
    SCOPED_TRACE(Index);
    ExpectRaise<EElementError>([&] { Element.GetElement(Index); }, "'Index' out of bounds", Function);
    ExpectRaise<EElementError>([&] { static_cast<const TElement&>(Element).GetElement(Index); },
                               "'Index' out of bounds", Function);
    ExpectRaise<EElementError>([&] { Element.RemoveElement(Index); }, "'Index' out of bounds", Function);
  }
  ExpectRaise<EElementError>([&] { Element.GetElement("Other"); }, "'Other' doesn't exist", Function);
  ExpectRaise<EElementError>([&] { Element.RemoveElement("Other"); }, "'Other' doesn't exist", Function);

  EXPECT_EQ("first", std::string(Element.GetAttribute("A")->GetValue()));
  EXPECT_EQ(1, Element.ElementCount());
  EXPECT_EQ("<E A=\"first\">\n  <Child/>\n</E>", Written(Element));
}

TEST(XmlElement, ChildrenByIndexAndName)
{
  TElement Parent("P");
  TElement* First = Parent.AddElement("Same", TUnicode("1"));
  // This text sits between the children but isn't counted: indexes number child elements only, so
  // Other below is 1 and the second Same is 2.
  Parent.AddContent(std::make_unique<TCharData>(TUnicode("text")));
  TElement* Other = Parent.AddElement("Other");
  TElement* Second = Parent.AddElement("Same", TUnicode("2"));

  EXPECT_EQ(3, Parent.ElementCount());
  EXPECT_EQ(First, Parent.GetElement("Same"));
  EXPECT_EQ(Other, Parent.GetElement(1));
  EXPECT_EQ(Second, Parent.GetElement(2));
  EXPECT_TRUE(Parent.HasElement("Other"));
  EXPECT_FALSE(Parent.HasElement("other"));
  for (TElement* Child : {First, Other, Second})
    EXPECT_EQ(&Parent, Child->GetParent());
  EXPECT_EQ(nullptr, Parent.GetParent());
}

TEST(XmlElement, RemoveElementDetachesTheFirstAndKeepsTheRestInOrder)
{
  TElement Parent("P");
  Parent.AddElement("Same", TUnicode("1"));
  Parent.AddContent(std::make_unique<TComment>(TUnicode("c")));
  Parent.AddElement("Same", TUnicode("2"));
  Parent.AddContent(std::make_unique<TCharData>(TUnicode("t")));
  Parent.AddContent(std::make_unique<TProcessingInstruction>("pi", "d"));

  std::unique_ptr<TElement> Removed(Parent.RemoveElement("Same"));
  EXPECT_EQ("1", Text(Removed->GetText()));
  EXPECT_EQ(nullptr, Removed->GetParent());
  EXPECT_EQ(1, Parent.ElementCount());
  EXPECT_EQ("<P>\n  <!--c-->\n  <Same>\n    2\n  </Same>\n  t\n  <?pi d?>\n</P>", Written(Parent));

  // Indexes close up after a removal: the second Same has become element 0, although a comment
  // still stands before it in the content.
  std::unique_ptr<TElement> ByIndex(Parent.RemoveElement(0));
  EXPECT_EQ("2", Text(ByIndex->GetText()));
  EXPECT_EQ(0, Parent.ElementCount());
  EXPECT_EQ("<P>\n  <!--c-->\n  t\n  <?pi d?>\n</P>", Written(Parent));

  // A detached element can be given to another owner.
  TElement NewParent("N");
  NewParent.AddElement(std::move(Removed));
  EXPECT_EQ(&NewParent, NewParent.GetElement(0)->GetParent());
}

TEST(XmlElement, RemoveElementsDetachesEveryOneOfANameInDocumentOrder)
{
  TElement Parent("P");
  Parent.AddElement("Same", TUnicode("1"));
  Parent.AddElement("Other", TUnicode("x"));
  Parent.AddContent(std::make_unique<TCharData>(TUnicode("t")));
  Parent.AddElement("same", TUnicode("lower"));
  Parent.AddElement("Same", TUnicode("2"));

  const std::vector<std::unique_ptr<TElement>> Removed = Parent.RemoveElements("Same");
  ASSERT_EQ(2u, Removed.size());
  EXPECT_EQ("1", Text(Removed[0]->GetText()));
  EXPECT_EQ("2", Text(Removed[1]->GetText()));
  EXPECT_EQ(nullptr, Removed[1]->GetParent());
  EXPECT_EQ(2, Parent.ElementCount());
  EXPECT_EQ("<P>\n  <Other>\n    x\n  </Other>\n  t\n  <same>\n    lower\n  </same>\n</P>", Written(Parent));
  // Finding none gives an empty vector, unlike RemoveElement with an unknown name, which raises.
  EXPECT_TRUE(Parent.RemoveElements("Same").empty());
}

TEST(XmlElement, NameComparisonIsByteExact)
{
  const TName Name("Item");
  EXPECT_TRUE(Name == "Item");
  EXPECT_FALSE(Name == "item");
  // A matching prefix isn't enough, nor is a longer text that begins with the name: both lengths
  // have to agree.
  EXPECT_FALSE(Name == "Ite");
  EXPECT_FALSE(Name == "Items");
  EXPECT_TRUE(TName("") == "");
}

TEST(XmlMiscSequence, AddRefusesNullAndTheSameObjectTwice)
{
  TMiscSequence Sequence;
  TComment* Comment = new TComment(TUnicode("same"));
  Sequence.Add(Comment);
  // Equal text is no obstacle, because a duplicate means the same object, not the same content.
  // This second comment is accepted, while adding the pointer Comment again is refused.
  Sequence.Add(new TComment(TUnicode("same")));
  const std::string Function = "TMiscSequenceImpl::InvalidOp";
  ExpectRaise<EMiscSequenceError>([&] { Sequence.Add(Comment); }, "'Misc' already exist", Function);
  ExpectRaise<EMiscSequenceError>([&] { Sequence.Add(nullptr); }, "Misc==NULL", Function);
  EXPECT_EQ("<!--same-->\n<!--same-->\n", Written(Sequence));
}

TEST(XmlDocument, RootOwnership)
{
  TDocument Document(new TElement("Root"));
  TElement* Root = Document.GetRootElement();
  ASSERT_NE(nullptr, Root);

  // Setting the root the document already owns has to leave it alive; the name is read through the
  // old pointer afterwards, which would dangle if the setter had deleted it.
  Document.SetRootElement(Root);
  EXPECT_EQ(Root, Document.GetRootElement());
  EXPECT_EQ("Root", Name(Root->GetName()));

  std::unique_ptr<TElement> Released(Document.ReleaseRootElement());
  EXPECT_EQ(Root, Released.get());
  EXPECT_EQ(nullptr, Document.GetRootElement());

  Document.SetRootElement(new TElement("Second"));
  Document.SetRootElement(new TElement("Third"));
  EXPECT_TRUE(Document.GetRootElement()->GetName() == "Third");
  Document.SetRootElement(nullptr);
  EXPECT_EQ(nullptr, Document.GetRootElement());
  EXPECT_EQ(nullptr, TDocument(nullptr).GetRootElement());
}

TEST(XmlDocument, MiscSequenceIndexes)
{
  TDocument Document;
  // Both overloads have to return the same sequence object, hence the comparison of addresses.
  // Valid indexes are 0 to 2, so -1 and 3 further down lie just outside.
  for (int Index : {0, 1, 2})
    EXPECT_EQ(&Document.GetMisc(Index), &static_cast<const TDocument&>(Document).GetMisc(Index));
  for (int Index : {-1, 3})
  {
    SCOPED_TRACE(Index);
    ExpectRaise<EDocumentError>([&] { Document.GetMisc(Index); }, "'Index' out of bounds", "TDocumentImpl::InvalidOp");
  }
}

TEST(XmlTypes, ValidatorsAcceptEveryText)
{
  // The explicit length 3 keeps the leading null byte in the string; built from the literal alone
  // it would be empty.
  const std::string Texts[] = {"", "with space", "<&>\"'", std::string("\0\x01\xFF", 3), "1abc"};
  for (const std::string& Value : Texts)
  {
    // -1 is the result for accepted text. The round trip through TName below also shows that a
    // null byte doesn't cut a name short.
    EXPECT_EQ(-1, TNameValidator::Validate(Value));
    EXPECT_EQ(-1, TAttributeValueValidator::Validate(Value));
    EXPECT_EQ(-1, TPITargetValidator::Validate(Value));
    EXPECT_EQ(-1, TPIDataValidator::Validate(Value));
    EXPECT_EQ(Value, std::string(TName(Value)));
  }
  struct TCase
  {
    Exceptions::TExceptionInfo Info;
    const char* Message;
    const char* Function;
  };
  // The error records are requested directly, because Validate accepts the texts above and so
  // would give no occasion to see them.
  const TCase Cases[] = {
    {TNameValidator::GetErrorInfo("x"), "The name contains illegal characters", "TNameValidator::Validate"},
    {TAttributeValueValidator::GetErrorInfo("x"), "Attribute value contains illegal characters",
     "TAttributeValueValidator::Validate"},
    {TPITargetValidator::GetErrorInfo("x"), "Processing instruction target contains illegal characters",
     "TPITargetValidator::Validate"},
    {TPIDataValidator::GetErrorInfo("x"), "Processing instruction data contains illegal characters",
     "TPIDataValidator::Validate"},
  };
  for (const TCase& Case : Cases)
  {
    EXPECT_EQ(Case.Message, Case.Info.GetMessage());
    EXPECT_EQ(Case.Function, Case.Info.GetFunction());
  }
}
