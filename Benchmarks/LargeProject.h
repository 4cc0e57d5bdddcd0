#ifndef VORLAIN_BENCHMARKS_LARGEPROJECT_H
#define VORLAIN_BENCHMARKS_LARGEPROJECT_H

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "BenchFiles.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Xml/XMLDocument.h"
#include "Xml/XMLParser.h"

// A large translator's file for the benchmarks that open one: about 20,000 items in several
// languages (forms with components, text lists and message lists of their own, project-level
// text and message lists) and 50 MiB of screenshots, written once per run into a folder of its
// own.
namespace Bench
{
  const int FORMS = 200;
  const int COMPONENTS_PER_FORM = 32;
  const int PROJECT_TEXT_LISTS = 100;
  const int TEXTS_PER_LIST = 80;
  const int PROJECT_MESSAGE_LISTS = 40;
  const int MESSAGES_PER_LIST = 90;
  // One screenshot per form and per project-level text list.
  const int SCREENSHOT_SIZE = 50000000 / (FORMS + PROJECT_TEXT_LISTS);

  // Values in several scripts, some of them on several lines, with the characters that XML
  // escapes. Deterministic: the generator has a fixed seed.
  class TPhrases
  {
  public:
    TPhrases() : MRandom(20261217)
    {
    }

    std::string Phrase(unsigned MinWords, unsigned MaxWords)
    {
      static const char* const Words[] = {
        "Open", "Save", "File", "Edit", "Cancel", "Search", "Translation", "needs", "review", "the", "of", "&amp;",
        "Datei", "öffnen", "Speichern", "Übersetzung", "Größe", "Fichier", "Enregistrer", "Fenêtre", "déjà", "&lt;b&gt;",
        "Открыть", "Сохранить", "файл", "Перевод", "ファイル", "開く", "保存", "翻訳", "Άνοιγμα", "αρχείο"};
      const unsigned Count = MinWords + MRandom() % (MaxWords - MinWords + 1);
      std::string Text;
      for (unsigned i = 0; i < Count; ++i)
        Text += std::string(i ? " " : "") + Words[MRandom() % (sizeof Words / sizeof Words[0])];
      return Text;
    }

    // A value child per language; about one in ten spans two lines.
    std::string Values(const char* Name, unsigned MinWords, unsigned MaxWords)
    {
      static const char* const Languages[] = {"", "de", "fr"};
      std::string Text;
      for (const char* Language : Languages)
      {
        Text += std::string("<") + Name + (*Language ? std::string(" Lang=\"") + Language + "\"" : "") + ">";
        if (MRandom() % 10 == 0)
          Text += "<![CDATA[" + Phrase(MinWords, MaxWords) + "\n" + Phrase(MinWords, MaxWords) + "]]>";
        else
          Text += Phrase(MinWords, MaxWords);
        Text += std::string("</") + Name + ">";
      }
      return Text;
    }

    std::string Versions()
    {
      const std::string Value = std::to_string(1 + MRandom() % 9);
      return "<Version Value=\"" + Value + "\"/><Version Value=\"" + Value + "\" Lang=\"de\"/><Version Value=\"" +
             std::to_string(MRandom() % 3) + "\" Lang=\"fr\"/>";
    }

    std::string Rect()
    {
      const unsigned Left = MRandom() % 600;
      const unsigned Top = MRandom() % 400;
      return "<ImageRect Left=\"" + std::to_string(Left) + "\" Top=\"" + std::to_string(Top) + "\" Right=\"" +
             std::to_string(Left + 20 + MRandom() % 200) + "\" Bottom=\"" + std::to_string(Top + 10 + MRandom() % 40) +
             "\"/>";
    }

  private:
    std::mt19937 MRandom;
  };

  // The file, written once into a folder of its own, and the name of its working copy.
  class TLargeProject
  {
  public:
    TLargeProject() : Source(Folder.PathOf("large.vtrf")), Dest(Folder.PathOf("Temp1.~TRPRJ")), MNextIDRef(0)
    {
      Testing::TProjectFileBuilder Builder;
      Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de", "fr", "ru"}, "Large project"));
      std::string Images = "<Images>";
      for (int i = 1; i <= FORMS + PROJECT_TEXT_LISTS; ++i)
        Images += "<Image ID=\"" + std::to_string(i) + "\" DataID=\"" +
                  std::to_string(Builder.AddPicture(Screenshot(i))) + "\"/>";
      Builder.SetImages(Images + "</Images>");
      int Text = 0;
      int Message = 0;
      for (int f = 0; f < FORMS; ++f)
        Builder.AddForm(RecordLayout(Form(f, Text, Message)));
      for (int l = 0; l < PROJECT_TEXT_LISTS; ++l)
        Builder.AddTextList(RecordLayout(TextList(FORMS + 1 + l, TEXTS_PER_LIST, Text)));
      for (int l = 0; l < PROJECT_MESSAGE_LISTS; ++l)
        Builder.AddMessageList(RecordLayout(MessageList(MESSAGES_PER_LIST, Message)));
      // Written back before any timing starts, so that neither copy pays for it.
      MFileSize = std::int64_t(Builder.Write(Source).GetBytes().size());
      Bench::SyncFile(Source);
    }

    // Every item, lists and image lists included.
    int ItemCount() const
    {
      return MNextIDRef;
    }

    std::int64_t FileSize() const
    {
      return MFileSize;
    }

    Bench::TBenchFolder Folder;
    const std::string Source;
    const std::string Dest;

  private:
    // The element as the project writes a record: a line end after each tag and text.
    static std::string RecordLayout(const std::string& Element)
    {
      XML::TParser Parser;
      const std::unique_ptr<XML::TDocument> Document(Parser.ParseString(Element));
      if (!Document)
        std::abort();
      std::ostringstream Stream;
      Document->GetRootElement()->Write(Stream, "", true, true);
      return Stream.str();
    }

    std::string IDRef()
    {
      return " IDRef=\"" + std::to_string(++MNextIDRef) + "\"";
    }

    static std::string Screenshot(int Image)
    {
      std::string Bytes(std::size_t(SCREENSHOT_SIZE), '\0');
      std::uint32_t State = std::uint32_t(Image);
      for (char& Byte : Bytes)
      {
        State = State * 1103515245u + 12345u;
        Byte = char(State >> 16);
      }
      return Bytes;
    }

    std::string Form(int Index, int& Text, int& Message)
    {
      const int Image = Index + 1;
      std::string Xml = "<Form" + IDRef() + " ID=\"TForm" + std::to_string(Index) + "\" Label=\"" +
                        MPhrases.Phrase(1, 3) + "\" Image=\"" + std::to_string(Image) + "\">";
      for (int c = 0; c < COMPONENTS_PER_FORM; ++c)
        Xml += "<Component" + IDRef() + " ID=\"Control" + std::to_string(c) + "\" Type=\"TButton\" Image=\"" +
               std::to_string(Image) + "\">" + MPhrases.Values("Caption", 1, 4) + MPhrases.Values("Hint", 2, 6) +
               "<Note Lang=\"de\">" + MPhrases.Phrase(2, 8) + "</Note>" + MPhrases.Versions() + "<Comment>" +
               MPhrases.Phrase(2, 8) + "</Comment>" + MPhrases.Rect() + "</Component>";
      Xml += TextList(0, 10, Text) + MessageList(5, Message);
      Xml += MPhrases.Values("Caption", 1, 4) + MPhrases.Versions() + "<Comment>" + MPhrases.Phrase(5, 15) +
             "</Comment>" + MPhrases.Rect() + "<ImageList" + IDRef() + "><Image ID=\"" + std::to_string(Image) +
             "\"/></ImageList></Form>";
      return Xml;
    }

    // Image 0 for a list without a screenshot.
    std::string TextList(int Image, int Count, int& Text)
    {
      std::string Xml = "<TextList" + IDRef() + " Label=\"" + MPhrases.Phrase(1, 3) + "\">";
      for (int t = 0; t < Count; ++t)
        Xml += "<Text" + IDRef() + " ID=\"Text" + std::to_string(Text++) + "\"" +
               (Image > 0 ? " Image=\"" + std::to_string(Image) + "\">" : std::string(">")) +
               MPhrases.Values("Txt", 1, 8) + "<Note Lang=\"fr\">" + MPhrases.Phrase(2, 8) + "</Note>" +
               MPhrases.Versions() + (Image > 0 ? MPhrases.Rect() : std::string()) + "</Text>";
      return Xml + "<ImageList" + IDRef() + ">" +
             (Image > 0 ? "<Image ID=\"" + std::to_string(Image) + "\"/>" : std::string()) + "</ImageList></TextList>";
    }

    std::string MessageList(int Count, int& Message)
    {
      std::string Xml = "<MessageList" + IDRef() + ">";
      for (int m = 0; m < Count; ++m)
        Xml += "<Message" + IDRef() + " ID=\"Message" + std::to_string(Message++) + "\">" +
               MPhrases.Values("Title", 1, 3) + MPhrases.Values("Msg", 4, 12) + MPhrases.Versions() + "<Comment>" +
               MPhrases.Phrase(3, 10) + "</Comment></Message>";
      return Xml + "</MessageList>";
    }

    int MNextIDRef;
    std::int64_t MFileSize = 0;
    TPhrases MPhrases;
  };

  inline TLargeProject& Project()
  {
    static TLargeProject Instance;
    return Instance;
  }
}

#endif
