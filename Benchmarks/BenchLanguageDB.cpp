// The export of a project of 20,000 texts in 3 languages to a language database, against
// Debian's msgfmt compiling the same entries (entry ID as msgid, the language's value as msgstr)
// from one .po file per language into .mo files, each msgfmt started as a process. Both sides
// are generated from the same data. The project is opened once, untimed: the export starts from
// an open project, as "Create Test File" does; msgfmt has to read its text input. Each side's
// output of the run before is deleted untimed.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchFiles.h"
#include "FileUtils/FileUtils.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Translation/LanguageDBExport.h"
#include "Translation/TranslationProject.h"

// Times two ways of compiling the same generated entries: ExportLanguageDB on an open project, and
// one msgfmt process per language. Data() prepares both on its first call: Field draws the values
// of an entry, returns them as XML for the project file and records them in Entries, from which
// the .po files are written. Both benchmarks call Data() before their timed loop and count each
// entry once per language. POSIX leaves the declaration of environ to the program; it hands the
// environment on to msgfmt.
extern char** environ;

namespace
{
  // Field writes the values of the first language without a Lang attribute. LANGUAGE_COUNT and the
  // languages passed to ProjectInfoElement have to agree with this list.
  const char* const LANGUAGES[] = {"en", "de", "fr"};
  const int LANGUAGE_COUNT = 3;
  const int FORMS = 40;
  const int COMPONENTS_PER_FORM = 24;
  const int TEXT_LISTS = 40;
  const int TEXTS_PER_LIST = 301;
  const int MESSAGE_LISTS = 20;
  const int MESSAGES_PER_LIST = 150;
  // A form has its own caption plus a caption and a hint per component: 40 * 49 = 1960. The text
  // lists add 40 * 301 = 12040, the messages with title and text 20 * 150 * 2 = 6000.
  const int ENTRIES = FORMS * (1 + 2 * COMPONENTS_PER_FORM) + TEXT_LISTS * TEXTS_PER_LIST +
                      MESSAGE_LISTS * MESSAGES_PER_LIST * 2;
  static_assert(ENTRIES == 20000, "the benchmark exports 20,000 texts");

  // One exported field: its entry ID and its value in each language.
  struct TEntry
  {
    std::string ID;
    std::string Values[LANGUAGE_COUNT];
  };

  // Words of interface texts, 1 to 6 of them, from a fixed pseudo-random sequence.
  class TWords
  {
  public:
    // The first call starts from state 7 and draws 52332; 52332 % 6 = 0 gives a count of one word.
    // The next draw, 9806, picks index 9806 % 20 = 6, so the first text is "the".
    std::string Next()
    {
      static const char* const Words[] = {"Open",   "file",   "Save",    "changes", "before", "closing", "the",
                                          "window", "Cancel", "project", "Select",  "a",      "language", "to",
                                          "show",   "Delete", "test",    "Settings", "Help",  "about"};
      std::string Text;
      const unsigned Count = 1 + Random() % 6;
      for (unsigned i = 0; i < Count; ++i)
        Text += (i == 0 ? "" : " ") + std::string(Words[Random() % 20]);
      return Text;
    }

  private:
    unsigned Random()
    {
      // Unsigned arithmetic wraps, so the state steps modulo 2^32. The low bits of such a
      // generator repeat after few steps; the shift drops them and leaves 0 to 65535.
      MState = MState * 1103515245u + 12345u;
      return MState >> 16;
    }

    unsigned MState = 7;
  };

  // The entries of one item field and the XML children that hold its values.
  std::string Field(const std::string& Name, const std::string& ID, TWords& Words, std::vector<TEntry>& Entries)
  {
    TEntry Entry;
    Entry.ID = ID;
    std::string Xml;
    for (int i = 0; i < LANGUAGE_COUNT; ++i)
    {
      Entry.Values[i] = Words.Next();
      // The values go in unescaped, which holds only while the word list has no character that is
      // special in XML.
      Xml += "<" + Name + (i == 0 ? std::string() : " Lang=\"" + std::string(LANGUAGES[i]) + "\"") + ">" +
             Entry.Values[i] + "</" + Name + ">";
    }
    Entries.push_back(Entry);
    return Xml;
  }

  std::string PoString(const std::string& Text)
  {
    std::string Quoted = "\"";
    for (char Character : Text)
    {
      if (Character == '"' || Character == '\\')
        Quoted += '\\';
      Quoted += Character;
    }
    return Quoted + "\"";
  }

  // The project file and the .po files, written once into a folder that is removed at exit,
  // with the local application-data folder below it.
  class TBenchProject
  {
  public:
    TBenchProject()
    {
      // Set before the project is opened and its test file name asked for, so that a lookup of
      // this variable finds the benchmark's folder. The 1 replaces a value already set.
      setenv("XDG_DATA_HOME", Folder.PathOf("data").c_str(), 1);
      TWords Words;
      std::vector<TEntry> Entries;
      Testing::TProjectFileBuilder Builder;
      Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de", "fr"}, "", "Bench\\test.vldb"));
      // One counter numbers all elements, so no IDRef occurs twice. Form 0 takes 1, its image list
      // 2 and its components 3 to 26; the next form starts at 27.
      int IDRef = 1;
      for (int f = 0; f < FORMS; ++f)
      {
        const std::string FormID = "Form" + std::to_string(f);
        const std::string FormRef = std::to_string(IDRef++);
        const std::string ImagesRef = std::to_string(IDRef++);
        std::string Xml = "<Form ID=\"" + FormID + "\" IDRef=\"" + FormRef + "\"><ImageList IDRef=\"" + ImagesRef +
                          "\"/>" + Field("Caption", "#" + FormID, Words, Entries);
        for (int c = 0; c < COMPONENTS_PER_FORM; ++c)
        {
          const std::string ComponentID = "Control" + std::to_string(c);
          const std::string Prefix = "#" + FormID + ":" + ComponentID;
          // C++ does not fix which of the two Field calls runs first, so caption and hint may swap
          // places in Entries. Each call pairs its ID with its own values, so the project and the
          // .po files still agree.
          Xml += "<Component ID=\"" + ComponentID + "\" Type=\"TButton\" IDRef=\"" + std::to_string(IDRef++) + "\">" +
                 Field("Caption", Prefix + "$C", Words, Entries) + Field("Hint", Prefix + "$H", Words, Entries) +
                 "</Component>";
        }
        Builder.AddForm(Xml + "</Form>");
      }
      for (int l = 0; l < TEXT_LISTS; ++l)
      {
        const std::string ListRef = std::to_string(IDRef++);
        const std::string ImagesRef = std::to_string(IDRef++);
        std::string Xml = "<TextList IDRef=\"" + ListRef + "\"><ImageList IDRef=\"" + ImagesRef + "\"/>";
        for (int t = 0; t < TEXTS_PER_LIST; ++t)
        {
          // The number runs on across the lists, so list 1 starts at Text301. The ID has no list
          // part, and msgfmt rejects a msgid defined twice.
          const std::string TextID = "Text" + std::to_string(l * TEXTS_PER_LIST + t);
          Xml += "<Text ID=\"" + TextID + "\" IDRef=\"" + std::to_string(IDRef++) + "\">" +
                 Field("Txt", TextID, Words, Entries) + "</Text>";
        }
        Builder.AddTextList(Xml + "</TextList>");
      }
      for (int l = 0; l < MESSAGE_LISTS; ++l)
      {
        std::string Xml = "<MessageList IDRef=\"" + std::to_string(IDRef++) + "\">";
        for (int m = 0; m < MESSAGES_PER_LIST; ++m)
        {
          const std::string MessageID = "Message" + std::to_string(l * MESSAGES_PER_LIST + m);
          Xml += "<Message ID=\"" + MessageID + "\" IDRef=\"" + std::to_string(IDRef++) + "\">" +
                 Field("Title", "!" + MessageID + "$T", Words, Entries) +
                 Field("Msg", "!" + MessageID + "$M", Words, Entries) + "</Message>";
        }
        Builder.AddMessageList(Xml + "</MessageList>");
      }
      Builder.Write(Folder.PathOf("project.vtrf"));
      Project.reset(new Translation::TTranslationProject(Folder.PathOf("project.vtrf")));
      TestFile = Translation::GetTestFileName(*Project).GetFullPath();
      FileUtils::CreateDirectory(Translation::GetTestFileName(*Project));

      for (int i = 0; i < LANGUAGE_COUNT; ++i)
      {
        std::ofstream Po(Folder.PathOf(std::string(LANGUAGES[i]) + ".po"));
        // The entry with the empty msgid is the .po header, which tells msgfmt the character set.
        // It is not counted in ENTRIES.
        Po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
        for (const TEntry& Entry : Entries)
          Po << "\nmsgid " << PoString(Entry.ID) << "\nmsgstr " << PoString(Entry.Values[i]) << "\n";
        if (!Po)
          std::abort();
      }
    }

    // Declared first and so destroyed last: the project is released before the folder with its
    // file is removed.
    Bench::TBenchFolder Folder;
    std::unique_ptr<Translation::TTranslationProject> Project;
    std::string TestFile;
  };

  TBenchProject& Data()
  {
    static TBenchProject Instance;
    return Instance;
  }

  bool RunMsgfmt(const std::string& Output, const std::string& Input)
  {
    const std::string Program = "/usr/bin/msgfmt";
    std::vector<std::string> Arguments = {Program, "-o", Output, Input};
    std::vector<char*> Argv;
    // The pointers refer into Arguments, which must not change until the process is started.
    for (std::string& Argument : Arguments)
      Argv.push_back(&Argument[0]);
    Argv.push_back(nullptr);
    pid_t Child = 0;
    if (posix_spawn(&Child, Program.c_str(), nullptr, nullptr, Argv.data(), environ) != 0)
      return false;
    int Status = 0;
    // Waiting also reaps the child. A child ended by a signal counts as failed, like one with a
    // nonzero exit code.
    return waitpid(Child, &Status, 0) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
  }

  void BM_MsgfmtBaseline(benchmark::State& State)
  {
    const TBenchProject& Bench = Data();
    for (auto _ : State)
    {
      for (const char* Language : LANGUAGES)
        if (!RunMsgfmt(Bench.Folder.PathOf(std::string(Language) + ".mo"),
                       Bench.Folder.PathOf(std::string(Language) + ".po")))
          State.SkipWithError("msgfmt failed (is gettext installed?)");
      State.PauseTiming();
      for (const char* Language : LANGUAGES)
        unlink(Bench.Folder.PathOf(std::string(Language) + ".mo").c_str());
      State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * ENTRIES * LANGUAGE_COUNT);
  }

  void BM_ExportLargeProject(benchmark::State& State)
  {
    const TBenchProject& Bench = Data();
    for (auto _ : State)
    {
      Translation::ExportLanguageDB(*Bench.Project, Bench.TestFile);
      State.PauseTiming();
      unlink(Bench.TestFile.c_str());
      State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * ENTRIES * LANGUAGE_COUNT);
  }
}

// The work of msgfmt happens in child processes, whose CPU time is not part of this process's own,
// so both sides are compared by elapsed time.
BENCHMARK(BM_MsgfmtBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportLargeProject)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
