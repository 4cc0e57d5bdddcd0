/*
 * Opens small generated projects, builds their trees and compares the results with expected text.
 * A test fills a builder with forms and lists; TBuilt opens the project and runs BuildProjectTree
 * on it with a node map and a recording sink. The sink keeps the nodes and marks it is given, and
 * its Outline puts both into one line, so one comparison covers inclusion, text, order and status.
 * A node's data is its map entry's ID, which leads from a record to the entry's type and IDREF.
 */
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NodeKind.h"
#include "ProjectTree.h"
#include "ToolProjects.h"

using Testing::TToolProject;

namespace
{
  // The tree as plain records: each node's text, data, picture and children, and the marks.
  class TRecordingSink : public AProjectTreeSink
  {
  public:
    // AddNode fills this by position, so a new field needs the same place there. Parent is null
    // for a top node, and the pointers own nothing.
    struct TRecord
    {
      std::string Text;
      int Data;
      TNodeImage Image;
      TRecord* Parent;
      std::vector<TRecord*> Children;
    };

    // Frees from the flat set, not down the tree; DeleteNode takes its record out of the set
    // first, so none is freed twice.
    ~TRecordingSink() override
    {
      for (TRecord* Record : MAll)
        delete Record;
    }

    TNode AddNode(TNode Parent, const std::string& Text, int Data, TNodeImage Image) override
    {
      TRecord* Record = new TRecord{Text, Data, Image, static_cast<TRecord*>(Parent), {}};
      MAll.insert(Record);
      if (Parent == nullptr)
        Top.push_back(Record);
      else
        static_cast<TRecord*>(Parent)->Children.push_back(Record);
      return Record;
    }

    // Nodes have to go from the leaves up: a child left behind would keep a Parent that points to
    // freed memory.
    void DeleteNode(TNode Node) override
    {
      TRecord* Record = static_cast<TRecord*>(Node);
      EXPECT_TRUE(Record->Children.empty());
      std::vector<TRecord*>& Siblings = Record->Parent != nullptr ? Record->Parent->Children : Top;
      Siblings.erase(std::find(Siblings.begin(), Siblings.end(), Record));
      MAll.erase(Record);
      delete Record;
    }

    int ChildCount(TNode Node) const override
    {
      return static_cast<int>(static_cast<TRecord*>(Node)->Children.size());
    }

    void MarkNeedsTranslation(int EntryID) override
    {
      NeedsTranslation.insert(EntryID);
    }

    void MarkNeedsReview(int EntryID) override
    {
      NeedsReview.insert(EntryID);
    }

    // "text" for a node, "text(child, child)" with children, "*" after a node that needs
    // translation and "?" after one that needs review.
    std::string Outline(const TRecord* Record) const
    {
      std::string Text = Record->Text;
      if (NeedsTranslation.count(Record->Data) > 0)
        Text += "*";
      if (NeedsReview.count(Record->Data) > 0)
        Text += "?";
      if (!Record->Children.empty())
      {
        Text += "(";
        for (std::size_t i = 0; i < Record->Children.size(); ++i)
          Text += (i > 0 ? ", " : "") + Outline(Record->Children[i]);
        Text += ")";
      }
      return Text;
    }

    std::string Outline() const
    {
      // Any other number of top nodes gives a text such as "(0 top nodes)", which fails the
      // comparison readably and keeps Top[0] from being read when Top is empty.
      return Top.size() == 1 ? Outline(Top[0]) : "(" + std::to_string(Top.size()) + " top nodes)";
    }

    std::vector<TRecord*> Top;
    // The marks by map entry ID, which is each node's data.
    std::set<int> NeedsTranslation;
    std::set<int> NeedsReview;

  private:
    std::set<TRecord*> MAll;
  };

  // Project, Map and Sink are constructed before the constructor's body uses them. Root points to
  // a record that Sink owns, so it is valid only while this object lives.
  struct TBuilt
  {
    explicit TBuilt(const Testing::TProjectFileBuilder& Builder) : Project(Builder)
    {
      Root = static_cast<TRecordingSink::TRecord*>(BuildProjectTree(*Project, Map, Sink));
    }

    TToolProject Project;
    Utils::TNodeMap Map;
    TRecordingSink Sink;
    TRecordingSink::TRecord* Root;
  };
}

// IDs count from 1 in the order the nodes are added, which the later tests rely on.
TEST(ProjectTree, RootAndStatisticsComeFirstWithTheirEntries)
{
  Testing::TProjectFileBuilder Builder = Testing::ItemsBuilder();
  TBuilt Tree(Builder);
  EXPECT_EQ(Tree.Sink.Outline(), "Translation Project(Statistics)");
  EXPECT_EQ(Tree.Root->Data, 1);
  EXPECT_EQ(Tree.Root->Image, PROJECT_IMAGE);
  EXPECT_EQ(Tree.Map.GetMappedNode(1).GetType(), PROJECT_NODE);
  EXPECT_EQ(Tree.Root->Children[0]->Data, 2);
  EXPECT_EQ(Tree.Root->Children[0]->Image, STATISTICS_IMAGE);
  EXPECT_EQ(Tree.Map.GetMappedNode(2).GetType(), STATISTICS_NODE);
}

TEST(ProjectTree, RootShowsALabelOfBlanksButNotAnEmptyOne)
{
  Testing::TProjectFileBuilder Builder = Testing::ItemsBuilder();
  Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de"}, "   "));
  TBuilt Tree(Builder);
  EXPECT_EQ(Tree.Root->Text, "   ");
}

TEST(ProjectTree, InclusionRulesLabelsAndOrder)
{
  Testing::TProjectFileBuilder Builder = Testing::ItemsBuilder();
  Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de"}, "Demo"));
  // The blank form label gives way to the ID "Main". Left out are BlankCaptionNoHint, whose
  // caption is blank and hint not shown; HintUsesCaption, which has no caption to use; the
  // disabled and linked components; T2, disabled; T3, blank; and BothLinks. OneLink stays, since
  // only its title is linked.
  Builder.AddForm(
    "<Form ID=\"Main\" Label=\" \"><Caption>Main</Caption>"
    "<Component ID=\"Shown\" IDRef=\"70\" Type=\"T\" Label=\"Shown button\"><Caption>OK</Caption></Component>"
    "<Component ID=\"BlankCaptionNoHint\" Type=\"T\" ShowHint=\"FALSE\"><Caption>  </Caption><Hint>h</Hint></Component>"
    "<Component ID=\"HintUsesCaption\" Type=\"T\" HintUsesCaption=\"TRUE\"><Hint>h</Hint></Component>"
    "<Component ID=\"OwnHint\" Type=\"T\" ShowCaption=\"FALSE\"><Caption>c</Caption><Hint>h</Hint></Component>"
    "<Component ID=\"Disabled\" Type=\"T\" Enabled=\"FALSE\"><Caption>OK</Caption></Component>"
    "<Component ID=\"Linked\" Type=\"T\" Link=\"70\"><Caption>OK</Caption></Component>"
    "<TextList Label=\"Form texts\"><Text ID=\"T1\"><Txt>one</Txt></Text><Text ID=\"T2\" Enabled=\"FALSE\"><Txt>two</Txt></Text>"
    "<Text ID=\"T3\"><Txt> </Txt></Text></TextList>"
    "<MessageList><Message ID=\"M1\" IDRef=\"90\"><Title>t</Title></Message><Message ID=\"OneLink\" TitleLink=\"90\"/>"
    "<Message ID=\"BothLinks\" TitleLink=\"90\" MsgLink=\"90\"/></MessageList></Form>");
  // An empty and a blank list label both fall back to the name of the list's kind. Err has neither
  // title nor text and still gets a node, unlike the blank text T3 above.
  Builder.AddTextList("<TextList Label=\"\"><Text ID=\"Open\" Label=\"Open command\"><Txt>Open</Txt></Text></TextList>");
  Builder.AddMessageList("<MessageList Label=\" \"><Message ID=\"Err\"/></MessageList>");
  TBuilt Tree(Builder);
  EXPECT_EQ(Tree.Sink.Outline(), "Demo(Statistics, Main*(Shown button*, OwnHint*, Form texts(T1*), "
                                 "Message List(M1*, OneLink*)), Text List(Open command*), Message List(Err*))");
}

TEST(ProjectTree, EmptyListsAndFormsAreRemovedAndLeaveGapsInTheMap)
{
  Testing::TProjectFileBuilder Builder = Testing::ItemsBuilder();
  // The form's caption needs translation, yet the form goes with its only list.
  Builder.AddForm("<Form ID=\"Gone\"><Caption>Needs me</Caption><TextList><Text ID=\"L\" Link=\"7\"><Txt>x</Txt></Text>"
                  "</TextList></Form>");
  Builder.AddTextList("<TextList><Text ID=\"Target\" IDRef=\"7\"><Txt>Kept</Txt></Text></TextList>");
  TBuilt Tree(Builder);
  EXPECT_EQ(Tree.Sink.Outline(), "Translation Project(Statistics, Text List(Target*))");
  // Root 1, statistics 2, the form 3 and its list 4 erased, then the project list 5 and its text 6.
  const TRecordingSink::TRecord* List = Tree.Root->Children[1];
  // The linked text L took no ID, or this list would have 6. Removing nodes does not renumber the
  // rest, so IDs already stored as node data still lead to their entries.
  EXPECT_EQ(List->Data, 5);
  EXPECT_EQ(List->Children[0]->Data, 6);
  EXPECT_EQ(Tree.Map.GetMappedNode(6).GetType(), TEXT_NODE);
  EXPECT_EQ(Tree.Map.GetMappedNode(6).GetIntProperty(IDREF_PROPERTY), 7);
  EXPECT_EQ(Tree.Map.GetMappedNode(5).GetType(), TEXT_LIST_NODE);
  EXPECT_EQ(List->Image, LIST_IMAGE);
  EXPECT_EQ(List->Children[0]->Image, TEXT_IMAGE);
}

TEST(ProjectTree, ANodeCanBeInBothStatusSets)
{
  Testing::TProjectFileBuilder Builder = Testing::ItemsBuilder();
  // F and C have no German caption, hence "*", and with their Version elements they show "?" too.
  // D has a German caption and so no "*", but still shows "?".
  Builder.AddForm("<Form ID=\"F\" IDRef=\"3\"><Caption>Main</Caption><Version Value=\"2\"/>"
                  "<Component ID=\"C\" IDRef=\"4\" Type=\"T\"><Caption>OK</Caption><Version Value=\"2\"/></Component>"
                  "<Component ID=\"D\" Type=\"T\"><Caption>OK</Caption><Caption Lang=\"de\">OK</Caption>"
                  "<Version Value=\"1\" Lang=\"de\"/></Component></Form>");
  TBuilt Tree(Builder);
  EXPECT_EQ(Tree.Sink.Outline(), "Translation Project(Statistics, F*?(C*?, D?))");
  const TRecordingSink::TRecord* Form = Tree.Root->Children[1];
  EXPECT_EQ(Form->Image, FORM_IMAGE);
  EXPECT_EQ(Form->Children[0]->Image, COMPONENT_IMAGE);
  EXPECT_EQ(Tree.Map.GetMappedNode(Form->Data).GetIntProperty(IDREF_PROPERTY), 3);
  EXPECT_EQ(Tree.Map.GetMappedNode(Form->Children[0]->Data).GetIntProperty(IDREF_PROPERTY), 4);
}

// An item's label is tested for blanks but not trimmed: " Label " keeps its blanks, while a space
// and a tab count as no label. The root falls back only for an empty string.
TEST(ProjectTree, NodeTextFallbacks)
{
  EXPECT_EQ(ItemNodeText("Label", "ID"), "Label");
  EXPECT_EQ(ItemNodeText(" Label ", "ID"), " Label ");
  EXPECT_EQ(ItemNodeText(" \t", "ID"), "ID");
  EXPECT_EQ(RootNodeText(""), "Translation Project");
  EXPECT_EQ(RootNodeText(" "), " ");
}
