/*
 * Exports small projects to a language database file and checks the file as a test parser reads it
 * back. The fixture's helpers put together the XML of the items, Builder adds the languages, Open
 * writes and loads the project, and Export runs the export and parses the result. XDG_DATA_HOME
 * points into a scratch folder, so the test file lands there. The first tests compare entries and
 * their order; the later ones cover what is refused, by language, version, entry ID, path or file
 * state, and what then becomes of the test file.
 */
#include <sys/file.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils/FileUtils.h"
#include "LanguageDBFile.h"
#include "Platform/FaultInjection.h"
#include "Support/ExpectRaised.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "Translation/LanguageDBExport.h"
#include "Translation/ProjectFileErrors.h"

using Testing::ParseLanguageDB;
using Testing::ReadWholeFile;
using Testing::TLanguageDBFile;
using Testing::TLanguageDBPairs;
using Testing::TProjectFileBuilder;
using Translation::TTranslationProject;

namespace
{
// The export and the writer raise the same error type, so the name of the raising function is what
// tells their checks apart. Each macro stands for one of the two.
#define EXPECT_EXPORT_ERROR(Statement, Message)                                                    \
  EXPECT_RAISED(Statement, Translation::ELanguageDBError, Message, "<unnamedNS>::InvalidOp")
#define EXPECT_WRITER_ERROR(Statement, Message)                                                    \
  EXPECT_RAISED(Statement, Translation::ELanguageDBError, Message, "TLanguageDBWriter::InvalidOp")

  // Pairs of language code and value. A vector keeps the order in which the children are to be
  // written.
  typedef std::vector<std::pair<std::string, std::string>> TValues;

  // Per-language children of an item element: the empty code gives the source child, which
  // has no Lang attribute. Values are written as CDATA, so line breaks and blanks stay.
  std::string Values(const std::string& Name, const TValues& Entries)
  {
    std::string Text;
    for (const auto& Entry : Entries)
    {
      Text += "<" + Name;
      if (!Entry.first.empty())
        Text += " Lang=\"" + Entry.first + "\"";
      // The value goes in unescaped, so it must not contain the end mark of a CDATA section. The
      // entry {"DE", "Hallo"} gives a child with Lang DE, and {"", "Hello"} one without the
      // attribute.
      Text += "><![CDATA[" + Entry.second + "]]></" + Name + ">";
    }
    return Text;
  }

  // Projects written into a scratch folder, whose local application-data folder is a folder
  // of the scratch folder too. Items name their IDRef where a link needs it; every other item
  // and image list draws one from 1000 on.
  class LanguageDBExportTest : public ::testing::Test
  {
  protected:
    std::string Ref(int IDRef)
    {
      // Zero means that the caller does not care: the first such call gives 1000, the next 1001.
      // The counter belongs to the fixture, so the drawn numbers are not repeated within a test.
      return std::to_string(IDRef > 0 ? IDRef : NextIDRef++);
    }

    std::string Form(const std::string& ID, const std::string& Content, int IDRef = 0)
    {
      // The two Ref calls may run in either order, depending on the language version; it does not
      // matter, as the numbers only have to differ.
      return "<Form ID=\"" + ID + "\" IDRef=\"" + Ref(IDRef) + "\"><ImageList IDRef=\"" + Ref(0) + "\"/>" + Content +
             "</Form>";
    }

    std::string Component(const std::string& ID, const std::string& Attributes, const std::string& Content,
                          int IDRef = 0)
    {
      // Attributes is put in as it stands, so callers pass complete pairs of name and quoted
      // value, or an empty string.
      return "<Component ID=\"" + ID + "\" Type=\"TButton\" IDRef=\"" + Ref(IDRef) + "\" " + Attributes + ">" +
             Content + "</Component>";
    }

    std::string TextList(const std::string& Content)
    {
      return "<TextList IDRef=\"" + Ref(0) + "\"><ImageList IDRef=\"" + Ref(0) + "\"/>" + Content + "</TextList>";
    }

    std::string Text(const std::string& ID, const std::string& Attributes, const TValues& Txt, int IDRef = 0)
    {
      return "<Text ID=\"" + ID + "\" IDRef=\"" + Ref(IDRef) + "\" " + Attributes + ">" + Values("Txt", Txt) +
             "</Text>";
    }

    std::string MessageList(const std::string& Content)
    {
      // Unlike a form or a text list, a message list is written without an image list.
      return "<MessageList IDRef=\"" + Ref(0) + "\">" + Content + "</MessageList>";
    }

    std::string Message(const std::string& ID, const std::string& Attributes, const TValues& Title,
                        const TValues& Msg, int IDRef = 0)
    {
      // The children for all languages of the title come first, then those of the message text. An
      // empty list writes no children, which is how the link test leaves a part out.
      return "<Message ID=\"" + ID + "\" IDRef=\"" + Ref(IDRef) + "\" " + Attributes + ">" + Values("Title", Title) +
             Values("Msg", Msg) + "</Message>";
    }

    // A builder with the languages: the default first, then each listed code with its
    // Selected attribute when one is given.
    static TProjectFileBuilder Builder(const std::string& Default,
                                       const std::vector<std::pair<std::string, std::string>>& Languages,
                                       const std::string& TestFile = "Vendor\\App\\test.vldb")
    {
      // The default code stands only in the Default attribute. A listed language that repeats it
      // is therefore a second mention, which one of the refusal tests needs.
      std::string Info = "<ProjectInfo TestFile=\"" + TestFile + "\"><Languages Default=\"" + Default + "\">";
      for (const auto& Language : Languages)
      {
        Info += "<Lang Code=\"" + Language.first + "\"";
        // An empty second part means no Selected attribute at all, and such a language is
        // exported.
        if (!Language.second.empty())
          Info += " Selected=\"" + Language.second + "\"";
        Info += "/>";
      }
      TProjectFileBuilder Result;
      Result.SetProjectInfo(Info + "</Languages></ProjectInfo>");
      return Result;
    }

    // Writes the file to Name in the scratch folder and opens it.
    std::unique_ptr<TTranslationProject> Open(const TProjectFileBuilder& Builder,
                                              const std::string& Name = "project.vtrf")
    {
      // Projects opened under the default name share one file, each writing over the last. A test
      // that still holds a project open passes another name.
      Builder.Write(Folder.PathOf(Name));
      return std::unique_ptr<TTranslationProject>(new TTranslationProject(Folder.PathOf(Name)));
    }

    // Exports the project to its test file and reads the result back.
    TLanguageDBFile Export(const TTranslationProject& Project)
    {
      // The export goes to the path the project gives, but the result is read from the path the
      // fixture expects. A wrong path would therefore show up in every test that comes through
      // here.
      Translation::ExportLanguageDB(Project, Translation::GetTestFileName(Project));
      return ParseLanguageDB(ReadWholeFile(TestFile));
    }

    TLanguageDBFile Export(const TProjectFileBuilder& Builder)
    {
      // The opened project is a temporary that lives until the full expression ends, so it is
      // still there during the export; the result is returned by value.
      return Export(*Open(Builder));
    }

    // The order of these members matters: AppData is built from Folder, and DataHome and TestFile
    // from AppData. They are destroyed in reverse, so the environment variable is dealt with
    // before the scratch folder goes.
    Testing::TScratchFolder Folder;
    const std::string AppData = Folder.PathOf("data");
    Testing::TScopedEnvironment DataHome{"XDG_DATA_HOME", AppData};
    const std::string TestFile = AppData + "/Vendor/App/test.vldb";
    // Well above the IDRefs that tests name themselves, such as 11 or 31, so a drawn number does
    // not meet a named one.
    int NextIDRef = 1000;

    void SetUp() override
    {
      // Made in advance because some tests put an old file there before they export.
      FileUtils::CreateDirectory(FileUtils::TFileName(AppData + "/Vendor/App/"));
    }
  };
}

TEST_F(LanguageDBExportTest, SourceValuesAndTranslationsFollowTheValueRule)
{
  TProjectFileBuilder Project = Builder("en", {{"de", ""}, {"Fr", ""}});
  Project.SetIdentifier("PROJECT-7").SetVersion(9).SetBackVersion(4);
  // Each text shows one side of the rule. "NoSource" has translations but no source value and is
  // left out of every block. "Untranslated" gets its source value in the other languages. "Blank"
  // shows that a single blank counts as a source value, and that French, without a translation,
  // gets that blank. The codes DE and fr match the project's de and Fr without regard to case.
  Project.AddTextList(TextList(Text("Translated", "", {{"", "Hello"}, {"DE", "Hallo"}, {"fr", "Bonjour"}}) +
                               Text("Untranslated", "", {{"", "Yes"}}) +
                               Text("NoSource", "", {{"de", "Nur deutsch"}, {"fr", "Seulement"}}) +
                               Text("Blank", "", {{"", " "}, {"de", "Leer"}})));
  const TLanguageDBFile File = Export(Project);

  // Only the nine characters of the identifier are compared; what follows them in the field is
  // left open.
  EXPECT_EQ("PROJECT-7", File.IdentifierField.substr(0, 9));
  EXPECT_EQ(9u, File.Version);
  EXPECT_EQ(4u, File.BackVersion);
  // Counts the entries of one block, not of all three: four texts less the one without a source
  // value.
  EXPECT_EQ(3u, File.StringCount);
  ASSERT_EQ(3u, File.Languages.size());
  EXPECT_EQ("en", File.Languages[0].Code) << "codes as the project spells them";
  EXPECT_EQ("de", File.Languages[1].Code);
  EXPECT_EQ("Fr", File.Languages[2].Code);
  EXPECT_EQ((TLanguageDBPairs{{"Translated", "Hello"}, {"Untranslated", "Yes"}, {"Blank", " "}}),
            File.Languages[0].Pairs);
  EXPECT_EQ((TLanguageDBPairs{{"Translated", "Hallo"}, {"Untranslated", "Yes"}, {"Blank", "Leer"}}),
            File.Languages[1].Pairs);
  EXPECT_EQ((TLanguageDBPairs{{"Translated", "Bonjour"}, {"Untranslated", "Yes"}, {"Blank", " "}}),
            File.Languages[2].Pairs);
}

TEST_F(LanguageDBExportTest, EntriesComeFormByFormThenProjectTextListsThenProjectMessageLists)
{
  TProjectFileBuilder Project = Builder("en", {{"de", ""}});
  // The message list is added first and the free text between the two forms, so the order expected
  // below cannot come from the order of these calls.
  Project.AddMessageList(MessageList(Message("Quit", "", {{"", "Quit"}}, {{"", "Really quit?"}})));
  Project.AddForm(Form("Main",
                       Values("Caption", {{"", "Main window"}, {"de", "Hauptfenster"}}) +
                         Component("Ok", "Enabled=\"FALSE\"", Values("Caption", {{"", "OK"}}) +
                                                                Values("Hint", {{"", "Accept"}, {"de", "Annehmen"}})) +
                         Component("Cancel", "", Values("Caption", {{"", "Cancel"}})) +
                         TextList(Text("Status", "Enabled=\"FALSE\"", {{"", "Ready"}})) +
                         MessageList(Message("Save", "", {{"", "Save"}}, {{"", "Save changes?"}, {"de", "Speichern?"}}))));
  Project.AddTextList(TextList(Text("Free", "", {{"", "Free text"}})));
  Project.AddForm(Form("About", Values("Caption", {{"", "About"}})));

  // A form gives '#' and its ID, and a component adds ':' and its own ID with $C for the caption
  // or $H for the hint. Texts use their bare ID, and messages '!' with $T for the title or $M for
  // the text. The lists inside "Main" come before the form "About". "Cancel" has no hint and so no
  // $H entry.
  const TLanguageDBPairs Source = {
    {"#Main", "Main window"},     {"#Main:Ok$C", "OK"},      {"#Main:Ok$H", "Accept"},
    {"#Main:Cancel$C", "Cancel"}, {"Status", "Ready"},       {"!Save$T", "Save"},
    {"!Save$M", "Save changes?"}, {"#About", "About"},       {"Free", "Free text"},
    {"!Quit$T", "Quit"},          {"!Quit$M", "Really quit?"},
  };
  const TLanguageDBFile File = Export(Project);
  ASSERT_EQ(2u, File.Languages.size());
  EXPECT_EQ(Source, File.Languages[0].Pairs) << "disabled items are exported like the others";
  // The German block has the same IDs in the same order, with source values where a translation is
  // missing. Only entries 0, 2 and 6 are translated; an entry added before them moves these
  // indexes.
  TLanguageDBPairs German = Source;
  German[0].second = "Hauptfenster";
  German[2].second = "Annehmen";
  German[6].second = "Speichern?";
  EXPECT_EQ(German, File.Languages[1].Pairs);
}

TEST_F(LanguageDBExportTest, ComponentFlagsDecideCaptionAndHint)
{
  const TValues Caption = {{"", "Open"}, {"de", "Offnen"}};
  const TValues Hint = {{"", "Opens a file"}, {"de", "Offnet eine Datei"}};
  TProjectFileBuilder Project = Builder("en", {{"de", ""}});
  // Every flag is put on a component with both languages, so that the German block shows whether
  // the translation or the source value was taken. A flag that is not given leaves caption and
  // hint translated, as in "Plain".
  Project.AddForm(Form(
    "F", Component("Plain", "", Values("Caption", Caption) + Values("Hint", Hint)) +
           Component("FixedCaption", "ShowCaption=\"FALSE\"", Values("Caption", Caption) + Values("Hint", Hint)) +
           Component("FixedHint", "ShowHint=\"FALSE\"", Values("Caption", Caption) + Values("Hint", Hint)) +
           Component("HintIsCaption", "HintUsesCaption=\"TRUE\"", Values("Caption", Caption) + Values("Hint", Hint)) +
           Component("FixedHintIsCaption", "HintUsesCaption=\"TRUE\" ShowCaption=\"FALSE\"",
                     Values("Caption", Caption)) +
           Component("NoCaption", "HintUsesCaption=\"TRUE\"", Values("Caption", {{"de", "Nur"}}) + Values("Hint", Hint)) +
           Component("HintOnly", "", Values("Hint", {{"", "Tip"}}))));

  const TLanguageDBFile File = Export(Project);
  ASSERT_EQ(2u, File.Languages.size());
  // ShowCaption or ShowHint FALSE keeps the entry but gives it the source value: "FixedCaption"
  // stays "Open" in German. With HintUsesCaption the hint repeats what the caption came to, so
  // "FixedHintIsCaption" has "Open" twice. "NoCaption" is missing altogether: its caption has no
  // source value, and its own hint is not used in place of it. "HintOnly" has no caption entry,
  // and its hint falls back to "Tip".
  EXPECT_EQ((TLanguageDBPairs{{"#F:Plain$C", "Offnen"},
                              {"#F:Plain$H", "Offnet eine Datei"},
                              {"#F:FixedCaption$C", "Open"},
                              {"#F:FixedCaption$H", "Offnet eine Datei"},
                              {"#F:FixedHint$C", "Offnen"},
                              {"#F:FixedHint$H", "Opens a file"},
                              {"#F:HintIsCaption$C", "Offnen"},
                              {"#F:HintIsCaption$H", "Offnen"},
                              {"#F:FixedHintIsCaption$C", "Open"},
                              {"#F:FixedHintIsCaption$H", "Open"},
                              {"#F:HintOnly$H", "Tip"}}),
            File.Languages[1].Pairs);
}

TEST_F(LanguageDBExportTest, LinksLendValuesAndFlagsOneStepWhileIDsStayTheWalkedItems)
{
  TProjectFileBuilder Project = Builder("en", {{"de", ""}});
  // "Save" links to component 11. "Chain" links to 12, which itself links to 11, to show that the
  // second link is not followed. The text "Copy" has a value of its own, which must give way to
  // the linked one.
  Project.AddForm(Form("Main", Component("Save", "Link=\"11\"", "") + Component("Chain", "Link=\"12\"", "") +
                                 TextList(Text("Copy", "Link=\"21\"", {{"", "own"}}))));
  // Component 11 fixes its hint, and 12 uses its caption as its hint. The two flags give different
  // results, so the expected values tell whose flag was used.
  Project.AddForm(Form("Shared",
                       Component("Save", "ShowHint=\"FALSE\"",
                                 Values("Caption", {{"", "Save"}, {"de", "Sichern"}}) +
                                   Values("Hint", {{"", "Saves"}, {"de", "Sichert"}}),
                                 11) +
                         Component("Middle", "Link=\"11\" HintUsesCaption=\"TRUE\"",
                                   Values("Caption", {{"", "Middle"}, {"de", "Mitte"}}), 12)));
  Project.AddTextList(TextList(Text("Original", "", {{"", "Original"}, {"de", "Urtext"}}, 21)));
  // A message links its title and its text separately: "TitleOnly" borrows the title and keeps its
  // own body, "BodyOnly" the other way round.
  Project.AddMessageList(MessageList(
    Message("Base", "", {{"", "Title"}, {"de", "Titel"}}, {{"", "Body"}, {"de", "Rumpf"}}, 31) +
    Message("TitleOnly", "TitleLink=\"31\"", {}, {{"", "Own body"}}) +
    Message("BodyOnly", "MsgLink=\"31\"", {{"", "Own title"}}, {})));

  const TLanguageDBFile File = Export(Project);
  ASSERT_EQ(2u, File.Languages.size());
  // "Chain" gets "Mitte" from 12 for both entries, with 12's flag but without 12's link. "Middle"
  // itself does follow its link: it gets "Sichern" and, because 11 fixes its hint, the source hint
  // "Saves"; its own HintUsesCaption has no effect.
  EXPECT_EQ((TLanguageDBPairs{{"#Main:Save$C", "Sichern"},
                              {"#Main:Save$H", "Saves"},
                              {"#Main:Chain$C", "Mitte"},
                              {"#Main:Chain$H", "Mitte"},
                              {"Copy", "Urtext"},
                              {"#Shared:Save$C", "Sichern"},
                              {"#Shared:Save$H", "Saves"},
                              {"#Shared:Middle$C", "Sichern"},
                              {"#Shared:Middle$H", "Saves"},
                              {"Original", "Urtext"},
                              {"!Base$T", "Titel"},
                              {"!Base$M", "Rumpf"},
                              {"!TitleOnly$T", "Titel"},
                              {"!TitleOnly$M", "Own body"},
                              {"!BodyOnly$T", "Own title"},
                              {"!BodyOnly$M", "Rumpf"}}),
            File.Languages[1].Pairs);
}

TEST_F(LanguageDBExportTest, LineBreaksAreKeptOnlyWhereTheGettersKeepThem)
{
  TProjectFileBuilder Project = Builder("en", {{"de", ""}});
  // The form caption and a plain component caption lose their line breaks, while a hint keeps
  // them. MultiLineCaption turns the caption of "Multi" into one that keeps them too.
  Project.AddForm(Form("F", Values("Caption", {{"", "Main\nwindow"}}) +
                              Component("Single", "", Values("Caption", {{"", "a\nb"}}) + Values("Hint", {{"", "c\nd"}})) +
                              Component("Multi", "MultiLineCaption=\"TRUE\"", Values("Caption", {{"", "e\nf"}}))));
  // A text keeps its breaks unless MultiLine is FALSE. "Breaks" consists of breaks alone, to see
  // whether an entry is left once they are replaced.
  Project.AddTextList(TextList(Text("Lines", "", {{"", "g\nh"}}) + Text("Line", "MultiLine=\"FALSE\"", {{"", "i\nj"}}) +
                               Text("Breaks", "MultiLine=\"FALSE\"", {{"", "\n\n"}})));
  Project.AddMessageList(MessageList(Message("M", "", {{"", "k\nl"}}, {{"", "m\nn"}})));

  const TLanguageDBFile File = Export(Project);
  ASSERT_EQ(2u, File.Languages.size());
  // A kept break is written as CR LF, although the project holds LF. One that is not kept becomes
  // a blank, each by itself: the two breaks of "Breaks" give two blanks, which still count as a
  // value. In a message the title is flattened and the text is not.
  EXPECT_EQ((TLanguageDBPairs{{"#F", "Main window"},
                              {"#F:Single$C", "a b"},
                              {"#F:Single$H", "c\r\nd"},
                              {"#F:Multi$C", "e\r\nf"},
                              {"Lines", "g\r\nh"},
                              {"Line", "i j"},
                              {"Breaks", "  "},
                              {"!M$T", "k l"},
                              {"!M$M", "m\r\nn"}}),
            File.Languages[0].Pairs);
}

TEST_F(LanguageDBExportTest, OnlySelectedLanguagesGetABlock)
{
  // The "FALSE" of de also takes out the later DE, which has no attribute; were both kept, they
  // would be refused as the same language twice. Neither "false" nor "0" deselects, so fr and it
  // stay. EN has no entry of its own and comes from the default.
  TProjectFileBuilder Project =
    Builder("EN", {{"de", "FALSE"}, {"fr", "false"}, {"it", "0"}, {"es", ""}, {"DE", ""}, {"nl", "FALSE"}});
  Project.AddTextList(TextList(Text("T", "", {{"", "t"}})));
  const TLanguageDBFile File = Export(Project);
  std::vector<std::string> Codes;
  for (const auto& Language : File.Languages)
    Codes.push_back(Language.Code);
  EXPECT_EQ((std::vector<std::string>{"EN", "fr", "it", "es"}), Codes)
    << "\"FALSE\" exactly deselects a code, in every entry of it";
}

TEST_F(LanguageDBExportTest, ProjectsTheFormatCannotHoldAreRefusedWithoutAFile)
{
  const std::string Texts = TextList(Text("T", "", {{"", "t"}}));
  const struct
  {
    // The first two cases repeat a code in another case, once that of the default. In the third
    // the only text has no source value, so nothing is left to export. The last version,
    // 0x80000000, is the first that turns negative as a signed 32-bit number.
    TProjectFileBuilder Project;
    std::string Message;
  } Cases[] = {
    {Builder("en", {{"EN", ""}}).AddTextList(Texts), "Language EN has already been added."},
    {Builder("en", {{"de", ""}, {"De", ""}}).AddTextList(Texts), "Language De has already been added."},
    {Builder("en", {{"de", ""}}).AddTextList(TextList(Text("T", "", {{"de", "t"}}))), "No language strings."},
    {Builder("en", {{"de", ""}}).SetVersion(3).SetBackVersion(4).AddTextList(Texts),
     "BackVersion cannot be > Version"},
    {Builder("en", {{"de", ""}}).SetVersion(0x80000000u).AddTextList(Texts), "Version cannot be < 0."},
  };
  for (const auto& Case : Cases)
  {
    // Written again for each case, since the refusal before it has removed the file.
    Testing::WriteWholeFile(TestFile, "old");
    const auto Project = Open(Case.Project);
    EXPECT_WRITER_ERROR(Translation::ExportLanguageDB(*Project, Translation::GetTestFileName(*Project)),
                        Case.Message);
    // The old file is gone as well: after a refusal by the writer neither the old content nor a
    // part of the new one remains.
    EXPECT_FALSE(FileUtils::FileExists(TestFile)) << Case.Message;
  }
}

TEST_F(LanguageDBExportTest, EntryIDsThatCollideAreRefusedBeforeAnythingIsWritten)
{
  TProjectFileBuilder Project = Builder("en", {{"de", ""}});
  // The form gives '#' plus "A:B$C". Below, component "B" of form "A" gives "#A", then ":B" and
  // "$C" for its caption, which is the same string.
  Project.AddForm(Form("A:B$C", Values("Caption", {{"", "Form"}})));
  Project.AddForm(Form("A", Component("B", "", Values("Caption", {{"", "Component"}}))));
  // The local variable hides the method of the same name, hence the this-> in the call.
  const auto Open = this->Open(Project);
  EXPECT_EXPORT_ERROR(Translation::ExportLanguageDB(*Open, Translation::GetTestFileName(*Open)),
                      "Two items of the project would have the same entry ID '#A:B$C' in the test file; IDs that "
                      "contain ':' or '$' can collide.");
  // No old file was put there, so its absence shows that the check came before the file was
  // created.
  EXPECT_FALSE(FileUtils::FileExists(TestFile));
}

TEST_F(LanguageDBExportTest, TheTestFileLiesBelowTheLocalApplicationDataFolder)
{
  TProjectFileBuilder Project = Builder("en", {{"de", ""}});
  Project.AddTextList(TextList(Text("T", "", {{"", "t"}})));
  const auto Open = this->Open(Project);
  // The project spells the path with backslashes, and the result has slashes below the data
  // folder.
  EXPECT_EQ(TestFile, Translation::GetTestFileName(*Open).GetFullPath());

  // Lies beside the data folder but within the scratch folder, so that a wrong write would hit
  // this file and show in its content.
  const std::string Outside = Folder.PathOf("victim.txt");
  Testing::WriteWholeFile(Outside, "keep me");
  EXPECT_EXPORT_ERROR(Translation::ExportLanguageDB(*Open, Outside),
                      "The test file '" + Outside + "' does not lie below the local application-data folder '" +
                        AppData + "/'.");
  // This path begins with the data folder and yet names the file outside it, so comparing the
  // beginnings alone would let it pass. It is refused for its ".." part, with an error of
  // FileUtils and not of the export.
  EXPECT_RAISED(Translation::ExportLanguageDB(*Open, AppData + "/../victim.txt"), FileUtils::EFileUtilsError,
                "The relative path \"../victim.txt\" contains the part \"..\".", "InvalidOp");
  EXPECT_EQ("keep me", ReadWholeFile(Outside));

  // A path that climbs out, an absolute one, one with a drive and one with an empty part between
  // two backslashes. They fail when the name is worked out, before an export could begin.
  for (const char* Path : {"..\\..\\victim.txt", "/etc/passwd", "C:\\test.vldb", "a\\\\b.vldb"})
  {
    // Another file name, because the first project of this test is still open.
    const auto Hostile =
      this->Open(Builder("en", {{"de", ""}}, Path).AddTextList(TextList(Text("T", "", {{"", "t"}}))), "hostile.vtrf");
    EXPECT_THROW(Translation::GetTestFileName(*Hostile), FileUtils::EFileUtilsError) << Path;
  }
}

TEST_F(LanguageDBExportTest, AnOldTestFileIsReplacedUnlessItIsReadOnlyOrHeld)
{
  TProjectFileBuilder Project = Builder("en", {{"de", ""}});
  Project.AddTextList(TextList(Text("T", "", {{"", "t"}})));
  const auto Open = this->Open(Project);
  Testing::WriteWholeFile(TestFile, "old");
  // The parser has to find a complete database here, so the old content must have been replaced
  // and not added to.
  EXPECT_EQ((TLanguageDBPairs{{"T", "t"}}), Export(*Open).Languages.at(0).Pairs);

  // The command deletes a read-only file itself before it exports; the export leaves it.
  const std::string Written = ReadWholeFile(TestFile);
  ASSERT_EQ(0, chmod(TestFile.c_str(), 0444));
  EXPECT_EXPORT_ERROR(Translation::ExportLanguageDB(*Open, TestFile), "Cannot overwrite the file '" + TestFile + "'.");
  EXPECT_EQ(Written, ReadWholeFile(TestFile));
  // Writing is allowed again before the next part, so that the refusal there can only come from
  // the lock.
  ASSERT_EQ(0, chmod(TestFile.c_str(), 0644));

  // A flock lock belongs to the open file and not to the process, so this handle stands in the way
  // of the export even though both run in the same program.
  const int Holder = open(TestFile.c_str(), O_RDONLY);
  ASSERT_GE(Holder, 0);
  ASSERT_EQ(0, flock(Holder, LOCK_EX));
  EXPECT_EXPORT_ERROR(Translation::ExportLanguageDB(*Open, TestFile), "Cannot overwrite the file '" + TestFile + "'.");
  // Unlike a refusal by the writer, one for a file that is read-only or locked leaves the old
  // content as it was.
  EXPECT_EQ(Written, ReadWholeFile(TestFile));
  // Closing the only handle also releases the lock.
  close(Holder);
}

TEST_F(LanguageDBExportTest, AFullDiskLeavesNoTestFile)
{
  TProjectFileBuilder Project = Builder("en", {{"de", ""}});
  Project.AddTextList(TextList(Text("T", "", {{"", "t"}, {"de", "d"}})));
  const auto Open = this->Open(Project);
  // Set up after the project was written and opened, so that the fault meets the export and not
  // the preparation.
  Platform::TFaultInjection Faults;
  // Fails from the first growth of a file on, and so also each later attempt while Faults lives.
  Faults.FailFromNth(Platform::FAULT_GROWTH, 1);
  EXPECT_RAISED(Translation::ExportLanguageDB(*Open, TestFile), Translation::EOutOfDiskSpace, "Out of disk space.",
                "OutOfDiskSpace");
  // The file that was begun has to be removed again, so that no incomplete database is left to be
  // read.
  EXPECT_FALSE(FileUtils::FileExists(TestFile));
}
