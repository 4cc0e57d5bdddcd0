/*
 * Pins down the exact text that elements, CDATA sections, comments, processing instructions and
 * documents produce when written. Small trees are built in memory, passed through one of the two
 * Written helpers and compared with literal strings, so a change of a single space or line break
 * fails a test. One helper passes a layout and a starting indent to Write, the other uses the
 * stream operator, whose result matches the indented layout. The last test covers a stream that
 * has already failed.
 */
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Xml/XMLDocument.h"

using namespace XML;

namespace
{
  struct TLayout
  {
    bool Compact;
    bool NewLines;
  };

  std::string Written(const TStreamableNode& Node, TLayout Layout, const std::string& Indent = "")
  {
    std::ostringstream Stream;
    Node.Write(Stream, Indent, Layout.Compact, Layout.NewLines);
    return Stream.str();
  }

  std::string Written(const TStreamableNode& Node)
  {
    std::ostringstream Stream;
    Stream << Node;
    return Stream.str();
  }

  // NewLines matters only when Compact is true; the indented layout breaks lines whichever value
  // it has.
  const TLayout INDENTED{false, true};
  const TLayout INDENTED_NO_NEWLINES{false, false};
  const TLayout RECORD{true, true};
  const TLayout ONE_LINE{true, false};
}

TEST(XmlWriter, ElementInEveryLayout)
{
  TElement Item("Item", TUnicode("Fish & chips"));
  Item.AddAttribute("ID", "7");
  Item.AddElement("Note", TUnicode("x < y"));

  const std::string Indented = "<Item ID=\"7\">\n  Fish &amp; chips\n  <Note>\n    x &lt; y\n  </Note>\n</Item>";
  EXPECT_EQ(Indented, Written(Item));
  EXPECT_EQ(Indented, Written(Item, INDENTED));
  EXPECT_EQ(Indented, Written(Item, INDENTED_NO_NEWLINES));
  EXPECT_EQ("<Item ID=\"7\">\nFish &amp; chips\n<Note>\nx &lt; y\n</Note>\n</Item>", Written(Item, RECORD));
  EXPECT_EQ("<Item ID=\"7\">Fish &amp; chips<Note>x &lt; y</Note></Item>", Written(Item, ONE_LINE));
  EXPECT_EQ("    <Item ID=\"7\">\n      Fish &amp; chips\n      <Note>\n        x &lt; y\n      </Note>\n    </Item>",
            Written(Item, INDENTED, "    "));
  // The compact record layout ignores the starting indent, so passing four spaces changes nothing.
  EXPECT_EQ(Written(Item, RECORD), Written(Item, RECORD, "    "));
}

TEST(XmlWriter, CdataSectionsAreCutAtEveryEndMarker)
{
  struct TCase
  {
    const char* Text;
    TLayout Layout;
    const char* Expected;
  };
  // Each "]]>" in the text ends the current section and is written as escaped character data,
  // since a section cannot contain its own end marker. "1]]>2\n3" therefore becomes a section with
  // 1, then "]]&gt;", then a section with the rest. Neighbouring markers share one run, and no
  // empty section is written around them. Line feeds inside a section get no indent, as that would
  // alter the content.
  const TCase Cases[] = {
    {"1]]>2\n3", INDENTED, "<Note>\n  <![CDATA[1]]>\n  ]]&gt;\n  <![CDATA[2\n3]]>\n</Note>"},
    {"1]]>2\n3", RECORD, "<Note>\n<![CDATA[1]]>\n]]&gt;\n<![CDATA[2\n3]]>\n</Note>"},
    {"1]]>2\n3", ONE_LINE, "<Note><![CDATA[1]]>]]&gt;<![CDATA[2\n3]]></Note>"},
    {"]]>", INDENTED, "<Note>\n  ]]&gt;\n</Note>"},
    {"a]]>", INDENTED, "<Note>\n  <![CDATA[a]]>\n  ]]&gt;\n</Note>"},
    {"]]>]]>b", INDENTED, "<Note>\n  ]]&gt;]]&gt;\n  <![CDATA[b]]>\n</Note>"},
    {"a]]>]]>b]]>", RECORD, "<Note>\n<![CDATA[a]]>\n]]&gt;]]&gt;\n<![CDATA[b]]>\n]]&gt;\n</Note>"},
    {"l1\r\nl2", INDENTED, "<Note>\n  <![CDATA[l1\nl2]]>\n</Note>"},
    {"\r", INDENTED, "<Note>\n\n</Note>"},
    {" & < > \"'", ONE_LINE, "<Note><![CDATA[ & < > \"']]></Note>"},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Text);
    TElement Note("Note");
    Note.AddContent(std::make_unique<TCdataSection>(TUnicode(Case.Text)));
    EXPECT_EQ(Case.Expected, Written(Note, Case.Layout));
  }
}

TEST(XmlWriter, Escaping)
{
  TElement Element("E", TUnicode("\"q\" 'a' & <b>"));
  Element.AddAttribute("V", "\"q\" 'a' & <b>\t\n\r");
  // Double quotes are escaped only in the attribute, where they would end the value; single quotes
  // stay as they are in both places. Tab, line feed and CR become character references because a
  // parser would otherwise normalise them to spaces.
  EXPECT_EQ("<E V=\"&quot;q&quot; 'a' &amp; &lt;b&gt;&#9;&#10;&#13;\">\"q\" 'a' &amp; &lt;b&gt;</E>",
            Written(Element, ONE_LINE));
}

TEST(XmlWriter, CharacterDataDropsCR)
{
  TElement Element("E");
  Element.AddContent(std::make_unique<TCharData>(TUnicode("a")));
  // Character data normally holds no CR; a derived node could still store one.
  struct TRawCharData : TCharData
  {
    explicit TRawCharData(const TUnicode& Text)
    {
      SetStoredText(Text);
    }
  };
  Element.AddContent(std::make_unique<TRawCharData>(TUnicode("b\rc")));
  EXPECT_EQ("<E>abc</E>", Written(Element, ONE_LINE));
}

TEST(XmlWriter, EmptyElements)
{
  TElement Bare("Name");
  EXPECT_EQ("<Name/>", Written(Bare));
  TElement WithAttribute("Name");
  WithAttribute.AddAttribute("a", "1");
  EXPECT_EQ("<Name a=\"1\"/>", Written(WithAttribute));
  TElement WithEmptyText("Name");
  // Text made up only of spaces counts as no content, so the element still collapses to a single
  // tag.
  WithEmptyText.AddContent(std::make_unique<TCharData>(TUnicode("   ")));
  WithEmptyText.AddContent(std::make_unique<TCharData>(TUnicode("")));
  for (TLayout Layout : {INDENTED, RECORD, ONE_LINE})
    EXPECT_EQ("<Name/>", Written(WithEmptyText, Layout));
  TElement Parent("P");
  Parent.AddElement("Child");
  EXPECT_EQ("<P>\n  <Child/>\n</P>", Written(Parent));
}

TEST(XmlWriter, CommentsAndProcessingInstructionsAreWrittenAsStored)
{
  TElement Element("E");
  Element.AddContent(std::make_unique<TComment>(TUnicode("a -- b & <c>")));
  Element.AddContent(std::make_unique<TProcessingInstruction>("target", "data ?> &"));
  Element.AddContent(std::make_unique<TProcessingInstruction>("bare", ""));
  // Markup characters stay unescaped here, because entities are not recognised inside comments and
  // processing instructions.
  EXPECT_EQ("<E>\n  <!--a -- b & <c>-->\n  <?target data ?> &?>\n  <?bare?>\n</E>", Written(Element));
}

TEST(XmlWriter, Documents)
{
  const std::string Declaration = "<?xml version='1.0' encoding='UTF-8'?>";
  {
    TElement* Root = new TElement("Root");
    Root->AddAttribute("Version", "1.03");
    Root->AddElement("Child", TUnicode("Hello"));
    TDocument Document(Root);
    EXPECT_EQ(Declaration + "\n<Root Version=\"1.03\">\n  <Child>\n    Hello\n  </Child>\n</Root>\n",
              Written(Document));
    EXPECT_EQ(Declaration + "\n<Root Version=\"1.03\">\n<Child>\nHello\n</Child>\n</Root>\n",
              Written(Document, RECORD));
    // Even the one-line layout ends a document with a line feed, which a lone element does not
    // get.
    EXPECT_EQ(Declaration + "<Root Version=\"1.03\"><Child>Hello</Child></Root>\n", Written(Document, ONE_LINE));
  }
  {
    TDocument Document(new TElement("Root"));
    Document.GetMisc(0).Add(new TComment(TUnicode("zero")));
    Document.GetMisc(1).Add(new TProcessingInstruction("one", "1"));
    Document.GetMisc(2).Add(new TComment(TUnicode("two")));
    // Lists 0 and 1 come out before the root and list 2 after it. In this layout each item before
    // the root ends its own line, but nothing separates the root from the first item that follows.
    EXPECT_EQ(Declaration + "\n<!--zero-->\n<?one 1?>\n<Root/><!--two-->\n\n", Written(Document));
    EXPECT_EQ(Declaration + "<!--zero--><?one 1?><Root/><!--two-->\n", Written(Document, ONE_LINE));
    // The starting indent applies to the root and the items around it, but not to the declaration,
    // which has to stand at the very start of the output.
    EXPECT_EQ(Declaration + "\n  <!--zero-->\n  <?one 1?>\n  <Root/>  <!--two-->\n\n",
              Written(Document, INDENTED, "  "));
  }
  {
    TDocument Document;
    Document.GetMisc(2).Add(new TComment(TUnicode("c")));
    // List 2 is written even when the document has no root.
    EXPECT_EQ(Declaration + "\n<!--c-->\n\n", Written(Document));
    EXPECT_EQ(Declaration + "\n\n", Written(TDocument()));
  }
}

TEST(XmlWriter, FailingStreamKeepsItsErrorState)
{
  TElement Element("E", TUnicode("text"));
  std::ostringstream Stream;
  // The bad state is set before writing, so the insertions have no effect and the buffer stays
  // empty; Write must not clear that state.
  Stream.setstate(std::ios::badbit);
  Element.Write(Stream, "", false, true);
  EXPECT_TRUE(Stream.bad());
  EXPECT_EQ("", Stream.str());
}
