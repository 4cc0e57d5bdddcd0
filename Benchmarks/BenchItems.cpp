// Reading a form record with many components and texts through the item classes, and building
// its element again: both should grow in step with the number of items.
#include <memory>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/FormManager.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/Registries.h"
#include "Xml/XMLParser.h"

namespace
{
  // The project as a form sees it, without a file.
  class TProject : public TranslationImpl::TFormManager
  {
  public:
    TProject() : Context(Registries)
    {
      Registries.SetLoading(true);
    }

    void FormChanged(TranslationImpl::TFormImpl*) override
    {
    }

    bool ContainsForm(const std::string&) const override
    {
      return false;
    }

    TranslationImpl::TItemContext* GetItemContext() override
    {
      return &Context;
    }

    const TranslationImpl::TItemContext* GetItemContext() const override
    {
      return &Context;
    }

    TranslationImpl::TProjectRegistries Registries;
    TranslationImpl::TItemContext Context;
  };

  // A form with Count components and one text list of Count texts, each with two values.
  std::string FormText(int Count)
  {
    std::string Text = "<Form IDRef=\"1\" ID=\"Main\">";
    int IDRef = 10;
    for (int i = 0; i < Count; ++i)
      Text += "<Component IDRef=\"" + std::to_string(IDRef++) + "\" ID=\"C" + std::to_string(i) +
              "\" Type=\"TButton\"><Caption>Open</Caption><Caption Lang=\"DE\">Öffnen</Caption></Component>";
    Text += "<TextList IDRef=\"2\">";
    for (int i = 0; i < Count; ++i)
      Text += "<Text IDRef=\"" + std::to_string(IDRef++) + "\" ID=\"T" + std::to_string(i) +
              "\"><Txt>Save</Txt><Txt Lang=\"DE\">Speichern</Txt></Text>";
    return Text + "<ImageList IDRef=\"3\"/></TextList><ImageList IDRef=\"4\"/></Form>";
  }

  std::unique_ptr<XML::TElement> Parse(const std::string& Text)
  {
    XML::TParser Parser;
    std::unique_ptr<XML::TDocument> Document(Parser.ParseString(Text));
    return std::unique_ptr<XML::TElement>(Document->ReleaseRootElement());
  }

  void BM_ReadForm(benchmark::State& State)
  {
    const std::string Text = FormText(int(State.range(0)));
    TProject Project;
    for (auto _ : State)
    {
      State.PauseTiming();
      std::unique_ptr<XML::TElement> Element = Parse(Text);
      State.ResumeTiming();
      // Its destruction withdraws what it registered, so the next round starts clean.
      TranslationImpl::TFormImpl Form(&Project, std::move(Element));
      benchmark::DoNotOptimize(Form.ComponentCount());
    }
    State.SetComplexityN(State.range(0));
  }

  void BM_BuildFormElement(benchmark::State& State)
  {
    TProject Project;
    TranslationImpl::TFormImpl Form(&Project, Parse(FormText(int(State.range(0)))));
    for (auto _ : State)
    {
      // A change of the form's own caption drops only the form's element: its items keep theirs.
      Form.SetCaption("", TUnicode("Main"));
      benchmark::DoNotOptimize(Form.GetElement());
    }
    State.SetComplexityN(State.range(0));
  }
}

BENCHMARK(BM_ReadForm)->RangeMultiplier(4)->Range(1 << 8, 1 << 14)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildFormElement)
  ->RangeMultiplier(4)
  ->Range(1 << 8, 1 << 14)
  ->Complexity(benchmark::oN)
  ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
