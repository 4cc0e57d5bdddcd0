/*
 * Runs the search over flat lists of nodes and checks which positions it returns. Each fixture
 * writes a project file, opens it, and fills a node map whose IDREF properties tie the nodes to
 * the project's items; SearchNodes then goes from a node through its map entry to the item's
 * values. The remaining tests need no project: they check the choice by status, the result text,
 * the steps between hits, the condition for starting a search, and the case folding of single
 * strings.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NodeStatus.h"
#include "Search.h"
#include "SearchProject.h"

namespace
{
  // The tree of the small project in its full order, as the window would build it.
  struct TTreeEntry
  {
    TNodeKind Kind;
    int IDRef;
    TNodeStatus Status;
  };

  // The expected hits are positions in this table, not IDRefs: form "Main" has IDRef 1 and is hit
  // 2. The statuses are set by hand here, not worked out from the project's texts.
  const TTreeEntry Tree[] = {
    {PROJECT_NODE, 0, TRANSLATION_OK},      // 0
    {STATISTICS_NODE, 0, TRANSLATION_OK},   // 1
    {FORM_NODE, 1, NEEDS_REVIEW},           // 2
    {COMPONENT_NODE, 2, NEEDS_TRANSLATION}, // 3
    {TEXT_LIST_NODE, 3, TRANSLATION_OK},    // 4
    {TEXT_NODE, 4, NEEDS_TRANSLATION},      // 5
    {MESSAGE_LIST_NODE, 5, TRANSLATION_OK}, // 6
    {MESSAGE_NODE, 6, TRANSLATION_OK},      // 7
    {FORM_NODE, 7, NEEDS_TRANSLATION},      // 8
  };

  class SearchTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      for (const TTreeEntry& Entry : Tree)
      {
        Utils::TMappedNode& Mapped = NodeMap.AddMappedNode(Entry.Kind);
        // Relies on the order of the enum: the project and statistics kinds come before FORM_NODE
        // and have no item to refer to.
        if (Entry.Kind >= FORM_NODE)
          Mapped.SetIntProperty("IDREF", Entry.IDRef);
        Nodes.push_back({Mapped.GetID(), Entry.Status});
      }
    }

    std::vector<int> Search(const TSearchParams& Params)
    {
      return SearchNodes(Nodes, NodeMap, *Project, Params);
    }

    Testing::TScratchFolder Folder;
    // Folder has to stay declared before Project, whose initialiser writes the file into it; in
    // destruction the project then goes before its folder.
    std::unique_ptr<Translation::TTranslationProject> Project = Testing::OpenSearchProject(Folder);
    Utils::TNodeMap NodeMap;
    std::vector<TSearchNode> Nodes;
  };

  // Flags in the dialog's order: translation language, source language, descriptions, needs
  // translation, needs review, translation OK.
  TSearchParams Params(const std::string& Text, const std::string& Flags = "111111")
  {
    // Flags needs six characters; anything but '1' turns its flag off.
    TSearchParams Result;
    Result.SearchText = Text;
    Result.SearchTranslationLang = Flags[0] == '1';
    Result.SearchSourceLang = Flags[1] == '1';
    Result.SearchDescriptions = Flags[2] == '1';
    Result.NeedsTranslation = Flags[3] == '1';
    Result.NeedsReview = Flags[4] == '1';
    Result.TranslationOK = Flags[5] == '1';
    return Result;
  }

  struct TSearchCase
  {
    const char* What;
    TSearchParams Params;
    std::vector<int> Hits;
  };
}

TEST_F(SearchTest, FindsTheNodesWhoseJoinedValuesHoldTheText)
{
  // A node's values are joined without a separator. Component 3 in the source language gives
  // "&OpenOpen a file", so "openopen a" is found across caption and hint. Lists offer only label
  // and comment. For "a" among the nodes that need translation, 5 is missing because neither
  // "Hello world" nor "greeting" holds that letter.
  const TSearchCase Cases[] = {
    {"lower case finds capitals", Params("main window"), {2}},
    {"capitals find lower case", Params("HELLO WORLD"), {5}},
    {"blanks around the text are searched", Params(" world"), {5}},
    {"a blank that no value holds finds nothing", Params("world "), {}},
    {"caption joined to hint", Params("openopen a", "010111"), {3}},
    {"translation caption joined to source caption", Params("hauptfenstermain", "110111"), {2}},
    {"translation title joined to translation text", Params("beendenwirklich", "100111"), {7}},
    {"source text joined to the comment of a text without label", Params("worldgreeting", "011111"), {5}},
    {"no descriptions, no join with the comment", Params("worldgreeting", "110111"), {}},
    {"label joined to comment", Params("Main formfirst", "001111"), {2}},
    {"descriptions only find list labels", Params("texts", "001111"), {4}},
    {"descriptions only find list comments", Params("all boxes", "001111"), {6}},
    {"lists have no language values", Params("texts", "110111"), {}},
    {"without translation OK lists are never hits", Params("texts", "001110"), {}},
    {"translation language only", Params("&ffnen", "100111"), {3}},
    {"translation language misses source values", Params("Hello", "100111"), {}},
    {"source language misses translations", Params("beenden", "010111"), {}},
    {"needs translation only", Params("a", "111100"), {3, 8}},
    {"needs review only", Params("a", "111010"), {2}},
    {"translation OK only", Params("a", "111001"), {6, 7}},
    {"non-ASCII capitals find small letters", Params("ö&ffnen"), {3}},
    {"non-ASCII letters in their own case", Params("Ö&FFNEN"), {3}},
  };
  for (const TSearchCase& Case : Cases)
    EXPECT_EQ(Search(Case.Params), Case.Hits) << Case.What;
}

TEST_F(SearchTest, NodesWithoutDataAreSkipped)
{
  // Cuts form 2 off from its item. No other node holds "main", so a correct skip leaves no hits.
  Nodes[2].MappedNodeID = 0;
  EXPECT_EQ(Search(Params("main")), std::vector<int>());
}

TEST(SearchStatusTest, NeedsTranslationGoesBeforeNeedsReview)
{
  // A node's status sets, and the one status box (of the last three flags) that lets search
  // see it.
  const struct
  {
    bool InNeedsTranslation;
    bool InNeedsReview;
    std::string Box;
  } Cases[] = {{true, true, "100"}, {true, false, "100"}, {false, true, "010"}, {false, false, "001"}};
  // Each of the four set combinations meets each of the three boxes. The leading "111" keeps the
  // other flags on, so the box alone decides.
  for (const auto& Case : Cases)
    for (const std::string Box : {"100", "010", "001"})
      EXPECT_EQ(IsStatusSearched(StatusOf(Case.InNeedsTranslation, Case.InNeedsReview), Params("a", "111" + Box)),
                Box == Case.Box)
        << Case.InNeedsTranslation << Case.InNeedsReview << " box " << Box;
}

TEST(SearchResultTextTest, CountsFieldsInWords)
{
  EXPECT_EQ(SearchResultText(0), "No fields were found.");
  EXPECT_EQ(SearchResultText(1), "1 field was found.");
  EXPECT_EQ(SearchResultText(2), "2 fields were found.");
  EXPECT_EQ(SearchResultText(20000), "20000 fields were found.");
}

TEST(SearchNavigationTest, StepsFromTheSelectionWithoutWrappingAround)
{
  const std::vector<int> Results = {3, 7};
  struct TCase
  {
    int Selected;
    int Next;
    int Previous;
  };
  // Selected is a node position, while the results are indexes into Results, or -1 for none. From
  // 5, between the hits, next is index 1 (node 7) and previous index 0 (node 3). A selected hit
  // does not count itself: from 3, next is 1 and previous is -1.
  const TCase Cases[] = {
    {0, 0, -1}, {3, 1, -1}, {5, 1, 0}, {7, -1, 0}, {9, -1, 1},
  };
  for (const TCase& Case : Cases)
  {
    EXPECT_EQ(FindNextResult(Results, Case.Selected), Case.Next) << Case.Selected;
    EXPECT_EQ(FindPreviousResult(Results, Case.Selected), Case.Previous) << Case.Selected;
  }
  EXPECT_EQ(FindNextResult({}, 0), -1);
  EXPECT_EQ(FindPreviousResult({}, 0), -1);
}

TEST(SearchConfirmTest, NeedsATextAndABoxOfEachGroup)
{
  EXPECT_TRUE(CanConfirmSearch(Params("x")));
  EXPECT_TRUE(CanConfirmSearch(Params(" x ")));
  EXPECT_FALSE(CanConfirmSearch(Params("")));
  EXPECT_FALSE(CanConfirmSearch(Params("   ")));
  // Every byte up to code 32 counts as blank here, control characters too.
  EXPECT_FALSE(CanConfirmSearch(Params("\t\x01\x1f \n")));
  // A no-break space in UTF-8: both bytes lie above 32, so it counts as text.
  EXPECT_TRUE(CanConfirmSearch(Params("\xc2\xa0")));
  // One box is needed among the first three flags and one among the last three; here the first
  // group is empty, and in the next check the second.
  EXPECT_FALSE(CanConfirmSearch(Params("x", "000111")));
  EXPECT_FALSE(CanConfirmSearch(Params("x", "111000")));
  EXPECT_TRUE(CanConfirmSearch(Params("x", "001001")));
}

namespace
{
  // One text list (IDRef 1) of texts in the source language, one node each, after the list's.
  const char* const UnicodeTexts[] = {
    "ÜBERSICHT der Fenster", // 2
    "Résumé de l'ÉTÉ",       // 3
    "Straße",                // 4
    "ΣΊΣΥΦΟΣ",               // 5
    "σίσυφος",               // 6
    "文件已保存。",          // 7
    "ＦＩＬＥ",              // 8
    "Müller",                // 9
  };

  class UnicodeSearchTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      std::string List = "<TextList IDRef=\"1\"><ImageList IDRef=\"100\"/>";
      // The list takes position 0 and IDRef 1, so each text's hit is its IDRef less one: "Müller"
      // has IDRef 9 and is hit 8.
      Nodes.push_back({NodeMap.AddMappedNode(TEXT_LIST_NODE).GetID(), TRANSLATION_OK});
      NodeMap.GetMappedNode(Nodes.back().MappedNodeID).SetIntProperty("IDREF", 1);
      int IDRef = 1;
      for (const char* Text : UnicodeTexts)
      {
        ++IDRef;
        List += "<Text IDRef=\"" + std::to_string(IDRef) + "\" ID=\"T" + std::to_string(IDRef) + "\"><Txt>" + Text +
                "</Txt></Text>";
        Utils::TMappedNode& Mapped = NodeMap.AddMappedNode(TEXT_NODE);
        Mapped.SetIntProperty("IDREF", IDRef);
        Nodes.push_back({Mapped.GetID(), NEEDS_TRANSLATION});
      }
      Testing::TProjectFileBuilder Builder;
      Builder.SetProjectInfo(
        "<ProjectInfo><Languages Default=\"en\"><Lang Code=\"de\"/></Languages></ProjectInfo>");
      Builder.AddTextList(List + "</TextList>");
      const std::string Path = Folder.PathOf("unicode.vtrf");
      Builder.Write(Path);
      Project = std::make_unique<Translation::TTranslationProject>(FileUtils::TFileName(Path));
    }

    Testing::TScratchFolder Folder;
    std::unique_ptr<Translation::TTranslationProject> Project;
    Utils::TNodeMap NodeMap;
    std::vector<TSearchNode> Nodes;
  };
}

TEST_F(UnicodeSearchTest, LettersOfEveryScriptFoldByUnicodesRules)
{
  // Text and search text are folded alike, and a fold may change the length: "ß" and "ẞ" both
  // become "ss", so "STRASSE" finds "Straße". Full-width letters fold only to full-width ones,
  // which is why "file" misses "ＦＩＬＥ".
  const struct
  {
    const char* Text;
    std::vector<int> Hits;
  } Cases[] = {
    {"übersicht", {1}},
    {"Übersicht", {1}},
    {"été", {2}},
    {"RÉSUMÉ", {2}},
    {"STRASSE", {3}},
    {"strasse", {3}},
    {"STRAẞE", {3}},
    {"straße", {3}},
    // Final and other small sigma fold to the same letter as the capital.
    {"σίσυφος", {4, 5}},
    {"ΣΊΣΥΦΟΣ", {4, 5}},
    {"σίσυφοσ", {4, 5}},
    {"已保存", {6}},
    {"文件已保存。", {6}},
    {"ｆｉｌｅ", {7}},
    {"MÜLLER", {8}},
    // Folding is no transliteration and keeps accents.
    {"mueller", {}},
    {"ete", {}},
    {"file", {}},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(SearchNodes(Nodes, NodeMap, *Project, Params(Case.Text)), Case.Hits) << Case.Text;
}

namespace
{
  std::string Repeat(const std::string& Text, int Count)
  {
    std::string Result;
    for (int i = 0; i < Count; ++i)
      Result += Text;
    return Result;
  }
}

TEST(FoldCaseTest, FoldsInFullAndKeepsBytesThatAreNoUTF8)
{
  // The broken literals are split because a hex escape takes in every hex digit after it, and
  // "\xC3B" would be a single escape. In the last case 200 letters grow from 400 bytes to 1200, so
  // the result must be able to outgrow its input.
  const struct
  {
    std::string Text;
    std::string Folded;
  } Cases[] = {
    {"", ""},
    {"ASCII Text 123", "ascii text 123"},
    {"Größe ẞ", "grösse ss"},
    {"ΣΑΣ ςσ", "σασ σσ"},
    {"İ", "i\xCC\x87"},
    {"ﬃ", "ffi"},
    {"中文 ﾃｽﾄ", "中文 ﾃｽﾄ"},
    // Broken sequences stay as they are, next to folded letters.
    {"A\xC3" "B\xFF\xFE" "Ä\xE2\x82", "a\xC3" "b\xFF\xFE" "ä\xE2\x82"},
    // Each of these grows from two bytes to six, past the room first set aside.
    {Repeat("ΐ", 200), Repeat("ι\xCC\x88\xCC\x81", 200)},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(FoldCase(Case.Text), Case.Folded) << Case.Text;
}
