/*
 * Parses XML from strings, streams and files, then checks the tree, the error record and the text
 * written back from it. A parse gives either a document or null, and the reason for a null stays
 * in the parser object, so tests that expect a syntax error keep the parser at hand and ask it for
 * code, line, column and message. Some trees are written in compact form without line breaks,
 * where the borders between nodes show exactly. Later tests feed failing streams, scratch files
 * and very large inputs through the same calls.
 */
#include <fstream>
#include <memory>
#include <new>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FileUtils/File.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "Support/Text.h"
#include "Xml/XMLDocument.h"
#include "Xml/XMLParser.h"

using namespace XML;
using Testing::Text;

namespace
{
  // With Compact false and NewLines true, children are indented by two blanks; with both true,
  // each node has its own unindented line; with Compact true and NewLines false, the nodes follow
  // each other directly.
  std::string Written(const TStreamableNode& Node, bool Compact = false, bool NewLines = true)
  {
    std::ostringstream Stream;
    Node.Write(Stream, "", Compact, NewLines);
    return Stream.str();
  }

  std::unique_ptr<TDocument> ParseText(const std::string& Xml)
  {
    TParser Parser;
    std::unique_ptr<TDocument> Document(Parser.ParseString(Xml));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and wouldn't compile in a
    // function that returns a document. Callers therefore check the pointer themselves before
    // using it. The parser ends with this function while the document lives on.
    EXPECT_TRUE(Document) << Parser.GetErrorMessage() << " at " << Parser.GetErrorPosition().Line << ":"
                          << Parser.GetErrorPosition().Column;
    return Document;
  }
}

TEST(XmlParser, BuildsElementsAttributesAndTexts)
{
  std::unique_ptr<TDocument> Document =
    ParseText("<?xml version=\"1.0\"?>\n<Root Version=\"1.03\" b='x &amp; &quot;y&quot;'>\n"
              "  <Child>Hello &lt;world&gt;</Child>\n  <Empty/>\n  <ns:Tag xmlns:ns=\"urn:n\" ns:a=\"1\"/>\n</Root>\n");
  ASSERT_TRUE(Document);
  const TElement* Root = Document->GetRootElement();
  ASSERT_NE(nullptr, Root);
  EXPECT_TRUE(Root->GetName() == "Root");
  EXPECT_EQ(nullptr, Root->GetParent());
  EXPECT_EQ("1.03", std::string(Root->GetAttribute("Version")->GetValue()));
  EXPECT_EQ("x & \"y\"", std::string(Root->GetAttribute("b")->GetValue()));
  ASSERT_EQ(3, Root->ElementCount());
  EXPECT_EQ("Hello <world>", Text(Root->GetElement(0)->GetText()));
  EXPECT_EQ(Root, Root->GetElement(0)->GetParent());
  EXPECT_TRUE(Root->GetElement(2)->GetName() == "ns:Tag");
  EXPECT_EQ("urn:n", std::string(Root->GetElement(2)->GetAttribute("xmlns:ns")->GetValue()));
  EXPECT_TRUE(Root->GetElement(2)->HasAttribute("ns:a"));
  // The indentation became empty character data, which the writer skips.
  EXPECT_EQ("<Root Version=\"1.03\" b=\"x &amp; &quot;y&quot;\">\n  <Child>\n    Hello &lt;world&gt;\n  </Child>\n"
            "  <Empty/>\n  <ns:Tag xmlns:ns=\"urn:n\" ns:a=\"1\"/>\n</Root>",
            Written(*Root));
}

TEST(XmlParser, CdataSectionsBecomeTheirOwnNodes)
{
  std::unique_ptr<TDocument> Document = ParseText("<a>x<![CDATA[l1\nl2]]>y<![CDATA[]]><![CDATA[p\r\nq\rr]]></a>");
  ASSERT_TRUE(Document);
  const TElement* A = Document->GetRootElement();
  // The three kinds of line end in the source, \n, \r\n and a lone \r, are stored as \r\n, and the
  // writer turns them back into \n.
  EXPECT_EQ("xl1\r\nl2yp\r\nq\r\nr", Text(A->GetText()));
  // x, the first section and y are separate nodes; the empty section adds none.
  EXPECT_EQ("<a>x<![CDATA[l1\nl2]]>y<![CDATA[p\nq\nr]]></a>", Written(*A, true, false));
  EXPECT_EQ("<a>\nx\n<![CDATA[l1\nl2]]>\ny\n<![CDATA[p\nq\nr]]>\n</a>", Written(*A, true, true));
}

TEST(XmlParser, TextDeliveredInPiecesBecomesOneNode)
{
  std::unique_ptr<TDocument> Document = ParseText("<a>one &amp;\r\n two &#65;&#x42; three</a>");
  ASSERT_TRUE(Document);
  // The references and the line break leave the text in one piece: decimal 65 and hexadecimal 42
  // become A and B, and the line end with its following blank shrinks to one blank. Two nodes
  // would stand on separate lines here.
  EXPECT_EQ("<a>\n  one &amp; two AB three\n</a>", Written(*Document->GetRootElement()));
}

TEST(XmlParser, CommentsAndProcessingInstructionsArePlaced)
{
  std::unique_ptr<TDocument> Document =
    ParseText("<?xml version='1.0'?><!--before--><?pi one?><Root>a<!--in-->b<?pi two?></Root><!--after--><?end?>");
  ASSERT_TRUE(Document);
  // Nodes before the root land in sequence 0 and those after it in sequence 2; sequence 1 stays
  // empty for this input.
  EXPECT_EQ("<!--before-->\n<?pi one?>\n", Written(Document->GetMisc(0)));
  EXPECT_EQ("", Written(Document->GetMisc(1)));
  EXPECT_EQ("<!--after-->\n<?end?>\n", Written(Document->GetMisc(2)));
  EXPECT_EQ("<Root>a<!--in-->b<?pi two?></Root>", Written(*Document->GetRootElement(), true, false));
}

TEST(XmlParser, ChunkBoundaries)
{
  for (std::size_t Length : {std::size_t(100), std::size_t(4095), std::size_t(4096), std::size_t(4097),
                             std::size_t(8192), std::size_t(3 * 4096 + 5)})
  {
    SCOPED_TRACE(Length);
    const std::string Head = "<r>";
    const std::string Tail = "</r>";
    // The 1 is for the closing line feed: for length 100 the body has 100 - 3 - 4 - 1 = 92
    // characters. Ending it in y shows whether the tail arrived in its place.
    std::string Body(Length - Head.size() - Tail.size() - 1, 'x');
    Body.back() = 'y';
    const std::string Xml = Head + Body + Tail + "\n";
    ASSERT_EQ(Length, Xml.size());
    std::istringstream Stream(Xml);
    TParser Parser;
    std::unique_ptr<TDocument> Document(Parser.Parse(Stream));
    ASSERT_TRUE(Document) << Parser.GetErrorMessage();
    EXPECT_EQ(Body, Text(Document->GetRootElement()->GetText()));
    EXPECT_EQ(0, Parser.GetErrorPosition().Code);
    EXPECT_EQ(1, Parser.GetErrorPosition().Line);
    EXPECT_EQ(1, Parser.GetErrorPosition().Column);
  }
}

TEST(XmlParser, MalformedTextGivesNoDocumentAndAnErrorRecord)
{
  struct TCase
  {
    const char* Xml;
    int Line;
    int Column;
    const char* Message;
  };
  const TCase Cases[] = {
    {"", 1, 0, "no element found"},
    {"<a>\n  <b></a>", 2, 7, "mismatched tag"},
    {"<a>", 1, 3, "no element found"},
    {"<a x='1' x='2'/>", 1, 9, "duplicate attribute"},
    {"text", 1, 0, "syntax error"},
    {"<a>&undefined;</a>", 1, 3, "undefined entity"},
    {"<a>\x01</a>", 1, 3, "not well-formed (invalid token)"},
    {"<a/><b/>", 1, 4, "junk after document element"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Xml);
    for (bool FromStream : {false, true})
    {
      TParser Parser;
      std::istringstream Stream(Case.Xml);
      std::unique_ptr<TDocument> Document(FromStream ? Parser.Parse(Stream) : Parser.ParseString(Case.Xml));
      EXPECT_FALSE(Document);
      const TErrorPosition Position = Parser.GetErrorPosition();
      EXPECT_NE(0, Position.Code);
      EXPECT_EQ(Case.Line, Position.Line);
      EXPECT_EQ(Case.Column, Position.Column);
      EXPECT_EQ(Case.Message, Parser.GetErrorMessage());
    }
  }
}

TEST(XmlParser, SuccessLeavesAClearErrorRecord)
{
  TParser Parser;
  std::unique_ptr<TDocument> Document(Parser.ParseString("<a/>"));
  ASSERT_TRUE(Document);
  const TErrorPosition Position = Parser.GetErrorPosition();
  // Code 0 is what marks success. The position is then 1:1, whereas an error at the very start of
  // a text is reported as 1:0.
  EXPECT_EQ(0, Position.Code);
  EXPECT_EQ(1, Position.Line);
  EXPECT_EQ(1, Position.Column);
  EXPECT_EQ("", Parser.GetErrorMessage());
}

TEST(XmlParser, HostileInputIsRefused)
{
  // Expanded, the text would hold just 10 * 10 = 100 characters; the parse is still expected to
  // abort.
  const std::string Laughs = "<?xml version='1.0'?><!DOCTYPE a [<!ENTITY x 'xxxxxxxxxx'>"
                             "<!ENTITY y '&x;&x;&x;&x;&x;&x;&x;&x;&x;&x;'>]><a>&y;</a>";
  const std::string External = "<!DOCTYPE a SYSTEM 'file:///etc/passwd'><a/>";
  auto Nested = [](int Depth) {
    std::string Xml;
    for (int i = 0; i < Depth; ++i)
      Xml += "<e>";
    for (int i = 0; i < Depth; ++i)
      Xml += "</e>";
    return Xml;
  };
  // These texts are well-formed, so the abort comes from what the parser declines to handle and
  // not from syntax. 65 is the first nesting depth refused; 64 is accepted below.
  for (const std::string& Xml : {Laughs, External, Nested(65), Nested(100000)})
  {
    SCOPED_TRACE(Xml.substr(0, 40));
    TParser Parser;
    EXPECT_EQ(nullptr, Parser.ParseString(Xml));
    EXPECT_NE(0, Parser.GetErrorPosition().Code);
    EXPECT_EQ("parsing aborted", Parser.GetErrorMessage());
  }
  std::unique_ptr<TDocument> Deepest = ParseText(Nested(64));
  ASSERT_TRUE(Deepest);
  const TElement* Element = Deepest->GetRootElement();
  int Depth = 1;
  while (Element->ElementCount() > 0)
  {
    Element = Element->GetElement(0);
    ++Depth;
  }
  EXPECT_EQ(64, Depth);
}

namespace
{
  // Fails after its text has been read, as a broken device would.
  class TFailingBuffer : public std::streambuf
  {
  public:
    explicit TFailingBuffer(std::string Text) : MText(std::move(Text))
    {
      // The read pointers refer to MText, so they are set after the argument has been moved into
      // it, and MText mustn't change while the buffer is in use.
      setg(&MText[0], &MText[0], &MText[0] + MText.size());
    }

  protected:
    int_type underflow() override
    {
      throw std::bad_alloc();
    }

  private:
    std::string MText;
  };
}

TEST(XmlParser, StreamErrors)
{
  const std::string Xml = "<a>" + std::string(5000, ' ');
  {
    TFailingBuffer Buffer(Xml);
    std::istream Stream(&Buffer);
    // An istream catches what its buffer throws and sets badbit; only with badbit in this mask
    // does it rethrow the original exception, so std::bad_alloc can reach the caller.
    Stream.exceptions(std::ios::badbit);
    TParser Parser;
    EXPECT_THROW(Parser.Parse(Stream), std::bad_alloc);
  }
  {
    // A stream that reports failure ends the input.
    TFailingBuffer Buffer(Xml);
    std::istream Stream(&Buffer);
    TParser Parser;
    // With no mask the stream swallows the exception and just goes bad. The parser takes that as
    // the end of input, and the unclosed element then gives the ordinary syntax error.
    EXPECT_EQ(nullptr, Parser.Parse(Stream));
    EXPECT_EQ("no element found", Parser.GetErrorMessage());
  }
}

TEST(XmlParser, ParseRoundTripsWriterOutput)
{
  TElement Root("Form", TUnicode("Name: "));
  Root.AddAttribute("ID", "F1 & <2> \"q\" 'a'");
  TElement* List = Root.AddElement("TextList");
  List->AddElement("Text", TUnicode("plain text"));
  List->AddElement("Text", TUnicode(" lead\tand  trail\n"));
  List->AddElement("Text", TUnicode("a]]>b"));
  List->AddElement("Text", TUnicode("caf\xC3\xA9 \xE2\x82\xAC"));
  List->AddElement("Empty");
  for (bool Compact : {false, true})
    for (bool NewLines : {false, true})
    {
      SCOPED_TRACE(std::to_string(Compact) + std::to_string(NewLines));
      std::unique_ptr<TDocument> Document = ParseText(Written(Root, Compact, NewLines));
      ASSERT_TRUE(Document);
      const TElement* Copy = Document->GetRootElement();
      EXPECT_EQ("Name: ", Text(Copy->GetText()));
      EXPECT_EQ("F1 & <2> \"q\" 'a'", std::string(Copy->GetAttribute("ID")->GetValue()));
      const TElement* CopyList = Copy->GetElement("TextList");
      ASSERT_EQ(5, CopyList->ElementCount());
      EXPECT_EQ("plain text", Text(CopyList->GetElement(0)->GetText()));
      // The line feed given to Root returns as \r\n, since the parser stores line ends that way;
      // the written texts compared below still match, as both forms are written as a line feed.
      EXPECT_EQ(" lead\tand  trail\r\n", Text(CopyList->GetElement(1)->GetText()));
      EXPECT_EQ("a]]>b", Text(CopyList->GetElement(2)->GetText()));
      EXPECT_EQ("caf\xC3\xA9 \xE2\x82\xAC", Text(CopyList->GetElement(3)->GetText()));
      EXPECT_EQ("<Empty/>", Written(*CopyList->GetElement(4)));
      // Writing the copy again gives the same text.
      EXPECT_EQ(Written(*Copy, Compact, NewLines), Written(Root, Compact, NewLines));
    }
}

TEST(XmlParser, ParseFile)
{
  Testing::TScratchFolder Folder;
  const std::string Path = Folder.PathOf("Bugwisp.msg");
  {
    std::ofstream File(Path, std::ios::binary);
    File << "<?xml version='1.0' encoding='UTF-8'?>\r\n<Bugwisp Version=\"1.03\">\r\n  <Trace>\r\n"
            "      <![CDATA[a\r\n  b\r\n]]>\r\n  </Trace>\r\n</Bugwisp>\r\n";
  }
  TParser Parser;
  std::unique_ptr<TDocument> Document(Parser.ParseFile(Path));
  ASSERT_TRUE(Document);
  EXPECT_EQ("1.03", std::string(Document->GetRootElement()->GetAttribute("Version")->GetValue()));
  EXPECT_EQ("a\r\n  b\r\n", Text(Document->GetRootElement()->GetElement("Trace")->GetText()));

  {
    std::ofstream File(Path, std::ios::binary | std::ios::trunc);
    File << "<a>\n<b>";
  }
  TParser Malformed;
  EXPECT_EQ(nullptr, Malformed.ParseFile(Path));
  EXPECT_EQ(2, Malformed.GetErrorPosition().Line);
  EXPECT_EQ("no element found", Malformed.GetErrorMessage());

  TParser Other;
  // A missing file is treated as a caller's mistake and trips an assertion, while the path of a
  // folder raises EFileError.
  EXPECT_ASSERTION(Other.ParseFile(Folder.PathOf("missing.msg")), "FileExists(FileName)");
  EXPECT_THROW(Other.ParseFile(Folder.GetPath()), FileUtils::EFileError);
}

// Many attributes on one element and many comments outside the root are all kept, in
// document order.
TEST(XmlParser, ManyAttributesAndComments)
{
  const int Count = 20000;
  std::string Xml = "<!--first-->";
  for (int i = 1; i < Count; ++i)
    Xml += "<!--" + std::to_string(i) + "-->";
  Xml += "<a";
  for (int i = 0; i < Count; ++i)
    Xml += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
  Xml += "/>";
  std::unique_ptr<TDocument> Document = ParseText(Xml);
  ASSERT_TRUE(Document);
  const TElement* Root = Document->GetRootElement();
  for (int i : {0, 1, Count / 2, Count - 1})
    EXPECT_EQ(std::to_string(i), std::string(Root->GetAttribute(("a" + std::to_string(i)).c_str())->GetValue()));
  // Without line breaks the comments touch, so the next check can look for three in a row and the
  // last can require the text to end with number 19999; if that comment were missing, rfind would
  // give npos and the check would fail.
  const std::string Comments = Written(Document->GetMisc(0), true, false);
  EXPECT_EQ(0u, Comments.find("<!--first--><!--1--><!--2-->"));
  EXPECT_EQ(Comments.size() - std::string("<!--19999-->").size(), Comments.rfind("<!--19999-->"));
}
