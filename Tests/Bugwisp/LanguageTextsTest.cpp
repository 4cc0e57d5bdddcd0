/*
 * Exercises the reader of language files and the choice of the file to load. The first tests open
 * files directly with TEXTS and check strings, version and error flag for good, damaged and
 * unopenable files. The later ones go through LoadLanguageFile and GetLanguageText, which take no
 * reader and so share one loaded language. The death tests cover the cases where loading or asking
 * for a text ends the program with a box and exit code 3.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LanguageFileWriter.h"
#include "LanguageTexts.h"
#include "Support/ScratchFolder.h"

namespace
{
  typedef std::vector<std::vector<std::string>> TTables;

  // A folder that plays the program's folder, with language files written into it.
  class LanguageFolder : public ::testing::Test
  {
  protected:
    void Write(const std::string& Name, const std::string& Bytes)
    {
      Testing::WriteWholeFile(MFolder.PathOf(Name), Bytes);
    }

    FileUtils::TFileName Folder() const
    {
      // Only the directory is set; LoadLanguageFile adds the file name, "Bugwisp" plus the
      // language code plus ".btx".
      FileUtils::TFileName Name;
      Name.SetDirectory(MFolder.GetPath());
      return Name;
    }

    std::string Path(const std::string& Name) const
    {
      return MFolder.PathOf(Name);
    }

    // Opens Bytes with a reader of its own and gives string Index of table 0.
    static std::vector<std::string> Table0(Bugwisp::TEXTS& Texts, int Count)
    {
      // Texts must have been opened by the caller. Count may exceed the table's size, which is how
      // the tests see the error text past the last string.
      std::vector<std::string> Result;
      for (int i = 0; i < Count; ++i)
        Result.push_back(Texts.Get(i, 0));
      return Result;
    }

    Testing::TScratchFolder MFolder;
  };

  // Gives the low byte first, as the file stores its 16-bit numbers: 3 becomes 03 00, 32767
  // becomes FF 7F and -5 becomes FB FF.
  std::string Int16(int Value)
  {
    return std::string{static_cast<char>(Value & 0xFF), static_cast<char>((Value >> 8) & 0xFF)};
  }

  // A regular expression that matches Text literally.
  std::string Literal(const std::string& Text)
  {
    std::string Result;
    for (const char c : Text)
    {
      // The death tests match the program's output against a regular expression, where an
      // unescaped "." or "[" would have a meaning of its own. "Bugwispeng.btx" becomes
      // "Bugwispeng\.btx".
      if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos)
        Result += '\\';
      Result += c;
    }
    return Result;
  }
}

TEST(ExpandNewLines, TurnsEachPercentNIntoCrLf)
{
  // There is no escape for the percent sign: in "%%n" the first one stays and the rest still
  // becomes a line break. The "n" must be lower case, and a "%" before anything else, or at the
  // end, is kept.
  const struct
  {
    const char* Text;
    const char* Expanded;
  } Cases[] = {
    {"", ""},          {"%", "%"},         {"n", "n"},           {"a%nb", "a\r\nb"},    {"x%", "x%"},
    {"%%n", "%\r\n"}, {"%n%n", "\r\n\r\n"}, {"%N", "%N"},         {"%n", "\r\n"},        {"a%", "a%"},
    {"%na%n", "\r\na\r\n"}, {"100% sure%nyes", "100% sure\r\nyes"},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Case.Expanded, Bugwisp::ExpandNewLines(Case.Text)) << Case.Text;
}

TEST_F(LanguageFolder, TableZeroGivesItsStringsAndErrorBeyond)
{
  // An empty string counts as a string, and the byte E9, which is not valid UTF-8 here, must come
  // back unchanged.
  Write("a.btx", Bugwisp::MakeLanguageFileBytes({{"zero", "", "two", "three \xE9", "four"}, {"other"}}));
  Bugwisp::TEXTS Texts;
  Texts.Open(Path("a.btx").c_str());
  EXPECT_FALSE(Texts.HasError());
  EXPECT_EQ(3, Texts.GetVersion());
  EXPECT_EQ((std::vector<std::string>{"zero", "", "two", "three \xE9", "four", "**ERROR**", "**ERROR**"}),
            Table0(Texts, 7));
  EXPECT_STREQ("**ERROR**", Texts.Get(-1, 0));
  EXPECT_STREQ("**ERROR**", Texts.Get(-1, -1));
  // Table -1 stands for the current table, which is table 0 right after opening.
  EXPECT_STREQ("zero", Texts.Get(0, -1));
}

TEST_F(LanguageFolder, OtherTablesLoadOnDemandAndBecomeCurrent)
{
  Write("a.btx", Bugwisp::MakeLanguageFileBytes({{"t0"}, {"t1a", "t1b"}, {"t2"}}));
  Bugwisp::TEXTS Texts;
  Texts.Open(Path("a.btx").c_str());
  // Asking for table 1 makes it current, so the -1 on the next line reads "t1a" and not "t0".
  EXPECT_STREQ("t1b", Texts.Get(1, 1));
  EXPECT_STREQ("t1a", Texts.Get(0, -1));
  EXPECT_STREQ("t2", Texts.Get(0, 2));
  EXPECT_STREQ("t2", Texts.Get(0, -1));
  // Table 0 is used without becoming current; tables beyond the list give the error text.
  EXPECT_STREQ("t0", Texts.Get(0, 0));
  EXPECT_STREQ("t2", Texts.Get(0, -1));
  EXPECT_STREQ("**ERROR**", Texts.Get(0, 3));
  EXPECT_STREQ("**ERROR**", Texts.Get(0, 32767));
}

// Files cut short or with counts that lie: the reader stops where the data stops.
TEST_F(LanguageFolder, DamagedFilesGiveTheCompleteStringsOrTheErrorFlag)
{
  const std::string Good = Bugwisp::MakeLanguageFileBytes({{"one", "two", "three"}});
  // These 44 bytes are the two 16-bit words, the second being the version, and 40 bytes that the
  // reader skips. The table count follows at byte 44 and the offsets at byte 46, so with one
  // offset the first table starts at byte 50, hex 32.
  const std::string Header = Int16(0) + Int16(3) + std::string(40, 'x');
  struct TCase
  {
    const char* Name;
    std::string Bytes;
    int Version;
    bool Error;
    std::vector<std::string> Strings;
  };
  const std::vector<std::string> None;
  // The flag is set when the file ends before the offset list is complete. Damage inside a table
  // leaves it clear and merely shortens the table. The version counts as soon as its word is
  // whole, so 20 bytes give version 3 with the flag set, while 3 bytes give version 0. A string
  // needs its closing zero byte: at 55 bytes "one" has lost it and is dropped. Offset 2 takes the
  // version word as a count of 3, then reads strings from byte 4 across the table count and into
  // the offset.
  const TCase Cases[] = {
    {"empty file", "", 0, true, None},
    {"cut in the version", Good.substr(0, 3), 0, true, None},
    {"cut in the unread header", Good.substr(0, 20), 3, true, None},
    {"cut in the table count", Good.substr(0, 45), 3, true, None},
    {"cut in the offset list", Good.substr(0, 48), 3, true, None},
    {"no tables", Header + Int16(0), 3, false, None},
    {"negative table count", Header + Int16(-5), 3, false, None},
    {"cut in the string count", Good.substr(0, 51), 3, false, None},
    {"cut in the first string", Good.substr(0, 55), 3, false, None},
    {"cut in the last string", Good.substr(0, Good.size() - 1), 3, false, {"one", "two"}},
    {"negative string count", Header + Int16(1) + std::string("\x32\0\0\0", 4) + Int16(-1) + "a" + '\0', 3, false,
     None},
    {"string count beyond the strings", Header + Int16(1) + std::string("\x32\0\0\0", 4) + Int16(32767) + "a" + '\0',
     3, false, {"a"}},
    {"offset beyond the file", Header + Int16(1) + std::string("\xFF\xFF\xFF\xFF", 4), 3, false, None},
    // Nothing keeps tables apart from the header: this one counts the version word's 3 strings.
    {"offset into the header", Header + Int16(1) + std::string("\x02\0\0\0", 4), 3, false,
     {std::string(40, 'x') + "\x01", "\x02", ""}},
    {"table count beyond the offsets", Header + Int16(32767) + std::string("\x32\0\0\0", 4), 3, true, None},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    // The same name serves each case, so each write has to replace the whole file before it.
    Write("damaged.btx", Case.Bytes);
    Bugwisp::TEXTS Texts;
    Texts.Open(Path("damaged.btx").c_str());
    EXPECT_EQ(Case.Version, Texts.GetVersion());
    EXPECT_EQ(Case.Error, Texts.HasError());
    std::vector<std::string> Expected = Case.Strings;
    // Fills up to the four texts asked for: "one", "two" becomes "one", "two" and two error texts.
    Expected.resize(4, "**ERROR**");
    EXPECT_EQ(Expected, Table0(Texts, 4));
  }
}

TEST_F(LanguageFolder, OversizedFileSetsTheErrorFlagBeforeReadingTables)
{
  Write("big.btx", Bugwisp::MakeLanguageFileBytes({{"one"}}));
  // Growing the file adds zero bytes at its end and leaves the good start alone, so the size, one
  // byte over the limit, is the sole reason for the error. The version is still read.
  std::filesystem::resize_file(Path("big.btx"), Bugwisp::MAX_LANGUAGE_FILE_SIZE + 1);
  Bugwisp::TEXTS Texts;
  Texts.Open(Path("big.btx").c_str());
  EXPECT_EQ(3, Texts.GetVersion());
  EXPECT_TRUE(Texts.HasError());
  EXPECT_STREQ("**ERROR**", Texts.Get(0, 0));
}

TEST_F(LanguageFolder, WhatIsNoRegularFileCannotBeOpened)
{
  std::filesystem::create_directory(Path("folder.btx"));
  Bugwisp::TEXTS Texts;
  Texts.Open(Path("folder.btx").c_str());
  EXPECT_TRUE(Texts.HasError());
  EXPECT_EQ(0, Texts.GetVersion());
  Texts.Open(Path("missing.btx").c_str());
  EXPECT_TRUE(Texts.HasError());
}

TEST_F(LanguageFolder, ReopeningForgetsTheEarlierFile)
{
  Write("a.btx", Bugwisp::MakeLanguageFileBytes({{"a"}}));
  Bugwisp::TEXTS Texts;
  Texts.Open(Path("a.btx").c_str());
  EXPECT_STREQ("a", Texts.Get(0, 0));
  // A failed Open must also drop the version and strings of the file before, or the old language
  // would seem to be loaded.
  Texts.Open(Path("missing.btx").c_str());
  EXPECT_EQ(0, Texts.GetVersion());
  EXPECT_STREQ("**ERROR**", Texts.Get(0, 0));
}

TEST_F(LanguageFolder, RequestedLanguageElseEnglishIsUsedSilently)
{
  Write("Bugwispeng.btx", Bugwisp::MakeLanguageFileBytes({{"english%nline"}}));
  Write("Bugwispdeu.btx", Bugwisp::MakeLanguageFileBytes({{"deutsch"}}));
  Write("Bugwisp.btx", Bugwisp::MakeLanguageFileBytes({{"no code"}}));
  // An empty code means "Bugwisp.btx". "DEU" falls back to English because file names are
  // case-sensitive here. The English text also shows that GetLanguageText turns "%n" into a line
  // break.
  const struct
  {
    const char* Language;
    const char* Text;
  } Cases[] = {
    {"deu", "deutsch"},
    {"", "no code"},
    {"fra", "english\r\nline"},
    {"DEU", "english\r\nline"},
    // A code that could name a file elsewhere is not used for a file name.
    {"../Bugwispdeu", "english\r\nline"},
    {"/deu", "english\r\nline"},
    {"de u", "english\r\nline"},
    {"deu\xC3\xA4", "english\r\nline"},
    {"\"*?<>|", "english\r\nline"},
  };
  for (const auto& Case : Cases)
  {
    Bugwisp::LoadLanguageFile(Folder(), Case.Language);
    EXPECT_EQ(Case.Text, Bugwisp::GetLanguageText(0)) << Case.Language;
    EXPECT_EQ("**ERROR**", Bugwisp::GetLanguageText(1)) << Case.Language;
  }
  // With "Bugwisp.btx" gone, the empty code falls back to the English file like any other code.
  std::filesystem::remove(Path("Bugwisp.btx"));
  Bugwisp::LoadLanguageFile(Folder(), "");
  EXPECT_EQ("english\r\nline", Bugwisp::GetLanguageText(0));
}

TEST(LanguageCode, OnlyLettersDigitsHyphenAndUnderscoreMakeAFileName)
{
  // The empty code passes, as it leads to "Bugwisp.btx". The whole code is checked, so a trailing
  // line break is enough to reject "eng", and letters outside ASCII are rejected too.
  for (const char* Code : {"", "eng", "pt-BR", "zh_Hant", "A1"})
    EXPECT_TRUE(Bugwisp::IsSafeLanguageCode(Code)) << Code;
  for (const char* Code : {".", "..", "a/b", "a\\b", "a.b", " eng", "eng\n", "\xC3\xA4", "a:b"})
    EXPECT_FALSE(Bugwisp::IsSafeLanguageCode(Code)) << Code;
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable)
{
  const std::string Folder = Bugwisp::GetProgramFolder().GetFullPath();
  // Linux keeps /proc/self/exe as a link to the running program. The folder is expected with a
  // closing slash, so that a file name can be added directly.
  EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/", Folder);
}

using LanguageFolderDeathTest = LanguageFolder;

TEST_F(LanguageFolderDeathTest, MissingFilesEndInABoxNamingTheEnglishFile)
{
  // EXPECT_EXIT runs the call in a child process and matches what it writes to stderr. The
  // "(.|\n)*" bridges the lines between caption and error. The box names the English file, the
  // last one tried, although "deu" was asked for.
  EXPECT_EXIT(Bugwisp::LoadLanguageFile(Folder(), "deu"), ::testing::ExitedWithCode(3),
              Literal("[Internal program error in Bugwisp.exe!]: There was an internal error") + "(.|\n)*" +
                Literal("Error: Could not find the language file \"" + Path("Bugwispeng.btx") + "\"."));
}

TEST_F(LanguageFolderDeathTest, WrongVersionEndsInABoxWithoutFallingBack)
{
  // A good English file stands ready, so ending in the box shows that a file of the wrong version
  // is not passed over for it.
  Write("Bugwispeng.btx", Bugwisp::MakeLanguageFileBytes({{"english"}}));
  for (const int Version : {2, 4, 0, -3})
  {
    Write("Bugwispdeu.btx", Bugwisp::MakeLanguageFileBytes({{"deutsch"}}, static_cast<std::int16_t>(Version)));
    EXPECT_EXIT(Bugwisp::LoadLanguageFile(Folder(), "deu"), ::testing::ExitedWithCode(3),
                Literal("Error: Language file is of wrong version."))
      << Version;
  }
  // A file that is there but cannot be read reads as version 0.
  std::filesystem::remove(Path("Bugwispdeu.btx"));
  // A directory of that name exists but gives no bytes, so it counts as a wrong version and not as
  // a missing file.
  std::filesystem::create_directory(Path("Bugwispdeu.btx"));
  EXPECT_EXIT(Bugwisp::LoadLanguageFile(Folder(), "deu"), ::testing::ExitedWithCode(3),
              Literal("Error: Language file is of wrong version."));
}

TEST_F(LanguageFolderDeathTest, ATextAskedForFromAFileCutInItsHeaderEndsInABox)
{
  // 45 bytes hold the version but only half of the table count. Loading checks the version and
  // goes through; the error shows when the first text is asked for.
  Write("Bugwispeng.btx", Bugwisp::MakeLanguageFileBytes({{"english"}}).substr(0, 45));
  Bugwisp::LoadLanguageFile(Folder(), "");
  EXPECT_EXIT(Bugwisp::GetLanguageText(0), ::testing::ExitedWithCode(3),
              Literal("Error: Error loading language string."));
}
