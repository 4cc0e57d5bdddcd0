// The XML parser building the document model against bare expat with empty handlers, on
// the same 16 MiB of record-like XML, and writing that document in the compact layout.
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <expat.h>

#include "Xml/XMLDocument.h"
#include "Xml/XMLParser.h"

namespace
{
  // A target, not the exact length: the passes report the real size of the text. It has to stay
  // within int, because BM_ExpatBare hands the whole text to XML_Parse in one call with an int
  // length.
  const std::size_t INPUT_SIZE = 16 * 1024 * 1024;

  // Forms with text and message lists like the records of a translation project: element
  // texts in several scripts, attributes, entity references, multi-line texts in CDATA and
  // indentation between the tags. Deterministic: the generator has a fixed seed.
  std::string MakeRecordText()
  {
    // Words go into the markup as they stand, so the last two are already escaped. In element text
    // and attributes they are entity references; inside CDATA the same characters are plain text.
    static const char* const Words[] = {
      "Open", "Save", "File", "Edit", "Cancel", "Search", "Translation", "needs", "review", "the", "of",
      "Datei", "öffnen", "Speichern", "Übersetzung", "Größe", "Fichier", "Enregistrer", "Fenêtre", "déjà",
      "Открыть", "Сохранить", "файл", "Перевод", "ファイル", "開く", "保存", "翻訳", "Άνοιγμα", "αρχείο",
      "Abrir", "Guardar", "traducción", "&amp;", "&lt;b&gt;"};
    static const char* const Languages[] = {"eng", "deu", "fra", "rus", "jpn", "ell", "esp"};
    const std::size_t WordCount = sizeof Words / sizeof Words[0];

    // All choices draw from this one sequence, so adding or removing a draw changes all the text
    // generated after it.
    std::mt19937 Random(20261217);
    auto Phrase = [&](unsigned Length) {
      std::string Text;
      for (unsigned w = 0; w < Length; ++w)
        Text += std::string(w ? " " : "") + Words[Random() % WordCount];
      return Text;
    };

    std::string Text = "<?xml version='1.0' encoding='UTF-8'?>\n<Project Version=\"1.03\">\n";
    const std::string End = "</Project>\n";
    int FormID = 0;
    // The size is tested only between forms, so each form is complete and its tags are closed. The
    // text therefore ends near INPUT_SIZE, not on it.
    while (Text.size() < INPUT_SIZE - 4096)
    {
      Text += "  <Form ID=\"TForm" + std::to_string(FormID++) + "\" Caption=\"" + Phrase(2) + "\">\n";
      Text += "    <TextList>\n";
      // The count is drawn once, in the loop's initializer, and gives 2 to 9 texts per form.
      for (unsigned t = 0, n = Random() % 8 + 2; t < n; ++t)
      {
        Text += "      <Text ID=\"T" + std::to_string(Random() % 100000) + "\" Changed=\"FALSE\">\n";
        for (const char* Language : Languages)
        {
          // Leaves out about a third of the languages, so a text can hold anything from no value
          // to all seven.
          if (Random() % 3 == 0)
            continue;
          Text += "        <Txt Lang=\"" + std::string(Language) + "\">";
          // About one value in ten becomes a CDATA section of two phrases with a line break
          // between them.
          if (Random() % 10 == 0)
            Text += "<![CDATA[" + Phrase(Random() % 5 + 1) + "\n" + Phrase(Random() % 5 + 1) + "]]>";
          else
            Text += Phrase(Random() % 6 + 1);
          Text += "</Txt>\n";
        }
        Text += "      </Text>\n";
      }
      Text += "    </TextList>\n";
      if (Random() % 4 == 0)
        Text += "    <!-- reviewed -->\n    <Note>Check &quot;" + Phrase(1) + "&quot; in context</Note>\n";
      Text += "  </Form>\n";
    }
    return Text + End;
  }

  // Built on the first call and kept, so all three benchmarks work on the same bytes. Each calls
  // it before its timed loop, which keeps the generation out of the results.
  const std::string& RecordText()
  {
    static const std::string Text = MakeRecordText();
    return Text;
  }

  void BM_XmlParse(benchmark::State& State)
  {
    const std::string& Text = RecordText();
    for (auto _ : State)
    {
      std::unique_ptr<XML::TDocument> Document;
      {
        // The inner block destroys the parser before the timer is paused. Its creation and
        // destruction are thus timed, as they are for the expat parser in BM_ExpatBare.
        XML::TParser Parser;
        Document = Parser.ParseString(Text);
      }
      if (!Document)
        State.SkipWithError("the text did not parse");
      benchmark::DoNotOptimize(Document.get());
      // Building is timed; deleting the document is the caller's work and is left out.
      State.PauseTiming();
      Document.reset();
      State.ResumeTiming();
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Text.size()));
  }

  void XMLCALL EmptyStart(void*, const XML_Char*, const XML_Char**)
  {
  }

  void XMLCALL EmptyEnd(void*, const XML_Char*)
  {
  }

  void XMLCALL EmptyCharacterData(void*, const XML_Char*, int)
  {
  }

  // Serves as both the start and the end handler of CDATA sections, which share one signature.
  void XMLCALL EmptyCdata(void*)
  {
  }

  void XMLCALL EmptyProcessingInstruction(void*, const XML_Char*, const XML_Char*)
  {
  }

  void XMLCALL EmptyComment(void*, const XML_Char*)
  {
  }

  // The same callbacks registered, each doing nothing.
  void BM_ExpatBare(benchmark::State& State)
  {
    const std::string& Text = RecordText();
    for (auto _ : State)
    {
      // A parser that has taken its final input cannot start another document as it is, so each
      // pass creates and frees its own.
      XML_Parser Parser = XML_ParserCreate(nullptr);
      XML_SetElementHandler(Parser, EmptyStart, EmptyEnd);
      XML_SetCharacterDataHandler(Parser, EmptyCharacterData);
      XML_SetCdataSectionHandler(Parser, EmptyCdata, EmptyCdata);
      XML_SetProcessingInstructionHandler(Parser, EmptyProcessingInstruction);
      XML_SetCommentHandler(Parser, EmptyComment);
      // XML_TRUE marks the text as the final piece, so expat also reports a document that ends too
      // early.
      if (XML_Parse(Parser, Text.data(), static_cast<int>(Text.size()), XML_TRUE) != XML_STATUS_OK)
        State.SkipWithError("the text did not parse");
      XML_ParserFree(Parser);
    }
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Text.size()));
  }

  void BM_XmlWrite(benchmark::State& State)
  {
    XML::TParser Parser;
    // Parsed once, outside the timed loop: only the writing is measured.
    std::unique_ptr<XML::TDocument> Document(Parser.ParseString(RecordText()));
    if (!Document)
    {
      State.SkipWithError("the text did not parse");
      return;
    }
    std::size_t Written = 0;
    for (auto _ : State)
    {
      // A fresh stream per pass keeps Written at the size of one document; the growth of its
      // buffer is part of the time.
      std::ostringstream Stream;
      Document->Write(Stream, "", true, true);
      // str() copies the whole output, and that copy is timed too.
      Written = Stream.str().size();
      benchmark::DoNotOptimize(Written);
    }
    // The rate counts the bytes produced, not those parsed, since the written layout can differ in
    // length from the input. The size from the last pass stands for every pass.
    State.SetBytesProcessed(static_cast<int64_t>(State.iterations()) * static_cast<int64_t>(Written));
  }
}

BENCHMARK(BM_XmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpatBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlWrite)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
