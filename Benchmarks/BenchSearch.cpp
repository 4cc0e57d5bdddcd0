// Searching every field of a large project, as the search command does (status filter, item
// lookup through the node map and the project, values joined per node, case-folded, searched),
// against the bare scan: the same joined strings, prepared beforehand, each case-folded the same
// way (FoldCase) and searched with find. The project holds 20,000 items (forms with components, text lists with
// texts, message lists with messages) in a source and a translation language, with labels and
// comments; the word searched for is one of the 21 words the values are made of, so it matches
// often (the "hits" counter tells how often).
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "Search.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Translation/TranslationProject.h"

namespace
{
  const int FORMS = 100;
  const int COMPONENTS_PER_FORM = 40;
  const int TEXT_LISTS = 100;
  const int TEXTS_PER_LIST = 100;
  const int MESSAGE_LISTS = 50;
  const int MESSAGES_PER_LIST = 120;
  const char* const WORD = "datei";

  class TPhrases
  {
  public:
    TPhrases() : MRandom(20261217)
    {
    }

    std::string Phrase(unsigned MinWords, unsigned MaxWords)
    {
      static const char* const Words[] = {"Open", "Save", "File", "Edit", "Cancel", "Search", "Translation", "needs",
                                          "review", "the", "of", "Speichern", "Fenster", "Größe", "Übersetzung",
                                          "öffnen", "Fichier", "Enregistrer", "Fenêtre", "déjà", "Datei"};
      const unsigned Count = MinWords + MRandom() % (MaxWords - MinWords + 1);
      std::string Text;
      for (unsigned i = 0; i < Count; ++i)
        Text += std::string(i ? " " : "") + Words[MRandom() % (sizeof Words / sizeof Words[0])];
      return Text;
    }

    // The source value and the translation.
    std::string Values(const char* Name, unsigned MinWords, unsigned MaxWords)
    {
      return std::string("<") + Name + ">" + Phrase(MinWords, MaxWords) + "</" + Name + "><" + Name +
             " Lang=\"de\">" + Phrase(MinWords, MaxWords) + "</" + Name + ">";
    }

    std::string Descriptions()
    {
      return "<Comment>" + Phrase(2, 8) + "</Comment>";
    }

    std::string Label()
    {
      return " Label=\"" + Phrase(1, 3) + "\"";
    }

  private:
    std::mt19937 MRandom;
  };

  // The open project and its tree in full order, as the window holds them.
  class TSearchSetUp
  {
  public:
    TSearchSetUp() : MNextIDRef(0)
    {
      Testing::TProjectFileBuilder Builder;
      Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de"}));
      AddNode(PROJECT_NODE, 0);
      AddNode(STATISTICS_NODE, 0);
      for (int f = 0; f < FORMS; ++f)
      {
        const int Form = ++MNextIDRef;
        AddNode(FORM_NODE, Form);
        std::string Element = "<Form ID=\"F" + std::to_string(f) + "\" IDRef=\"" + std::to_string(Form) + "\"" +
                              Phrases.Label() + "><ImageList IDRef=\"" + std::to_string(++MNextIDRef) + "\"/>";
        for (int c = 0; c < COMPONENTS_PER_FORM; ++c)
        {
          const int Component = ++MNextIDRef;
          AddNode(COMPONENT_NODE, Component);
          Element += "<Component ID=\"C" + std::to_string(c) + "\" Type=\"TButton\" IDRef=\"" +
                     std::to_string(Component) + "\"" + Phrases.Label() + ">" + Phrases.Values("Caption", 1, 3) +
                     Phrases.Values("Hint", 2, 8) + Phrases.Descriptions() + "</Component>";
        }
        Builder.AddForm(Element + Phrases.Values("Caption", 1, 4) + Phrases.Descriptions() + "</Form>");
      }
      int Text = 0;
      for (int l = 0; l < TEXT_LISTS; ++l)
      {
        const int List = ++MNextIDRef;
        AddNode(TEXT_LIST_NODE, List);
        std::string Element = "<TextList IDRef=\"" + std::to_string(List) + "\"" + Phrases.Label() +
                              "><ImageList IDRef=\"" + std::to_string(++MNextIDRef) + "\"/>";
        for (int t = 0; t < TEXTS_PER_LIST; ++t)
        {
          const int Item = ++MNextIDRef;
          AddNode(TEXT_NODE, Item);
          Element += "<Text ID=\"T" + std::to_string(++Text) + "\" IDRef=\"" + std::to_string(Item) + "\"" +
                     Phrases.Label() + ">" + Phrases.Values("Txt", 1, 12) + Phrases.Descriptions() + "</Text>";
        }
        Builder.AddTextList(Element + Phrases.Descriptions() + "</TextList>");
      }
      int Message = 0;
      for (int l = 0; l < MESSAGE_LISTS; ++l)
      {
        const int List = ++MNextIDRef;
        AddNode(MESSAGE_LIST_NODE, List);
        std::string Element = "<MessageList IDRef=\"" + std::to_string(List) + "\"" + Phrases.Label() + ">";
        for (int m = 0; m < MESSAGES_PER_LIST; ++m)
        {
          const int Item = ++MNextIDRef;
          AddNode(MESSAGE_NODE, Item);
          Element += "<Message ID=\"M" + std::to_string(++Message) + "\" IDRef=\"" + std::to_string(Item) + "\"" +
                     Phrases.Label() + ">" + Phrases.Values("Title", 1, 3) + Phrases.Values("Msg", 4, 20) +
                     Phrases.Descriptions() + "</Message>";
        }
        Builder.AddMessageList(Element + Phrases.Descriptions() + "</MessageList>");
      }
      const std::string Path = Folder.PathOf("search.vtrf");
      Builder.Write(Path);
      Project = std::make_unique<Translation::TTranslationProject>(FileUtils::TFileName(Path));
      Params.SearchText = WORD;
      // The bare scan's input: the very strings the search joins, before folding.
      for (const TSearchNode& Node : Nodes)
      {
        const Utils::TMappedNode& Mapped = NodeMap.GetMappedNode(Node.MappedNodeID);
        std::string Joined;
        if (Mapped.GetType() >= FORM_NODE)
          AppendSearchString(Joined, *Project, static_cast<TNodeKind>(Mapped.GetType()),
                             Mapped.GetIntProperty("IDREF"), Params);
        JoinedStrings.push_back(Joined);
      }
    }

    Bench::TBenchFolder Folder;
    TPhrases Phrases;
    std::unique_ptr<Translation::TTranslationProject> Project;
    Utils::TNodeMap NodeMap;
    std::vector<TSearchNode> Nodes;
    std::vector<std::string> JoinedStrings;
    TSearchParams Params;

  private:
    void AddNode(TNodeKind Kind, int IDRef)
    {
      Utils::TMappedNode& Mapped = NodeMap.AddMappedNode(Kind);
      if (Kind >= FORM_NODE)
        Mapped.SetIntProperty("IDREF", IDRef);
      // Every status class, so the filter runs but passes every node.
      Nodes.push_back({Mapped.GetID(), static_cast<TNodeStatus>(Nodes.size() % 3)});
    }

    int MNextIDRef;
  };

  TSearchSetUp& SetUp()
  {
    static TSearchSetUp Data;
    return Data;
  }

  void BM_SearchLargeProject(benchmark::State& State)
  {
    TSearchSetUp& Data = SetUp();
    std::size_t Hits = 0;
    for (auto _ : State)
    {
      const std::vector<int> Found = SearchNodes(Data.Nodes, Data.NodeMap, *Data.Project, Data.Params);
      Hits = Found.size();
      benchmark::DoNotOptimize(Found.data());
    }
    State.counters["nodes"] = static_cast<double>(Data.Nodes.size());
    State.counters["hits"] = static_cast<double>(Hits);
  }
  BENCHMARK(BM_SearchLargeProject)->Unit(benchmark::kMillisecond);

  void BM_ScanBare(benchmark::State& State)
  {
    TSearchSetUp& Data = SetUp();
    const std::string Word = FoldCase(WORD);
    std::size_t Hits = 0;
    for (auto _ : State)
    {
      Hits = 0;
      for (const std::string& Joined : Data.JoinedStrings)
        Hits += FoldCase(Joined).find(Word) != std::string::npos;
      benchmark::DoNotOptimize(Hits);
    }
    State.counters["nodes"] = static_cast<double>(Data.JoinedStrings.size());
    State.counters["hits"] = static_cast<double>(Hits);
  }
  BENCHMARK(BM_ScanBare)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
