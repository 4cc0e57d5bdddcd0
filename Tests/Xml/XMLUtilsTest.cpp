/*
 * Exercises CloneElement on a nested subtree, on text with line breaks and on content that cannot
 * be parsed. A helper turns an element into its written form, so two trees can be compared as
 * plain strings. Each source is built in memory and cloned, and in the first and last tests it is
 * written again afterwards to show that cloning left it alone.
 */
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Xml/XMLDocument.h"
#include "Xml/XMLUtils.h"

using namespace XML;

namespace
{
  std::string Written(const TElement& Element)
  {
    std::ostringstream Stream;
    Stream << Element;
    return Stream.str();
  }
}

TEST(XmlCloneElement, CopiesTheWholeSubtreeWithoutItsParent)
{
  TElement Parent("Parent");
  TElement* Source = Parent.AddElement("Form", TUnicode("Fish & chips"));
  Source->AddAttribute("ID", "F1");
  Source->AddAttribute("Quote", "\"'<&>");
  TElement* List = Source->AddElement("TextList");
  List->AddElement("Text", TUnicode("one"));
  List->AddElement("Text", TUnicode("Name: "));
  List->AddContent(std::make_unique<TComment>(TUnicode("note")));
  const std::string Before = Written(*Source);

  std::unique_ptr<TElement> Copy(CloneElement(Source));
  ASSERT_TRUE(Copy);
  EXPECT_NE(Source, Copy.get());
  EXPECT_EQ(nullptr, Copy->GetParent());
  EXPECT_EQ(Before, Written(*Copy));
  EXPECT_EQ("Name: ", std::string(Copy->GetElement("TextList")->GetElement(1)->GetText()));
  EXPECT_EQ(Copy.get(), Copy->GetElement(0)->GetParent());

  // Destroying the copy first means that any node shared with the source would show up in the
  // checks below.
  Copy.reset();
  EXPECT_EQ(Before, Written(*Source));
  EXPECT_EQ(&Parent, Source->GetParent());
}

TEST(XmlCloneElement, CopyIsWhatTheWriterAndParserMakeOfIt)
{
  TElement Source("E", TUnicode("a\nb"));
  Source.AddAttribute("V", "line\nnext\ttab");
  std::unique_ptr<TElement> Copy(CloneElement(&Source));
  // The line feed comes back from GetText as CR LF, so a copy's text can differ from the string
  // the source was built with.
  EXPECT_EQ("a\r\nb", std::string(Copy->GetText()));
  // The writer gives tab and line feed in an attribute as character references, which keep them.
  EXPECT_EQ("line\nnext\ttab", std::string(Copy->GetAttribute("V")->GetValue()));
}

TEST(XmlCloneElement, TextThatDoesNotParseRaises)
{
  struct TCase
  {
    const char* Name;
    const char* Text;
    const char* Message;
  };
  const TCase Cases[] = {
    {"E", "a\x01z", "Parsing failed at line 1 column 4 : not well-formed (invalid token)"},
    {"E", "x\n\x02", "Parsing failed at line 2 column 0 : not well-formed (invalid token)"},
    {"1st", "", "Parsing failed at line 1 column 1 : not well-formed (invalid token)"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Message);
    TElement Source(Case.Name, TUnicode(Case.Text));
    const std::string Before = Written(Source);
    try
    {
      CloneElement(&Source);
      ADD_FAILURE() << "nothing was raised";
    }
    catch (const EDocumentError& E)
    {
      EXPECT_EQ(Case.Message, std::string(E.what()));
      EXPECT_EQ("CloneElement", E.GetExceptionInfo().GetFunction());
    }
    EXPECT_EQ(Before, Written(Source));
  }
}
