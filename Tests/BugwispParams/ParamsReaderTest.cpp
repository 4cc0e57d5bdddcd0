/*
 * Checks that the reader accepts what SaveParams writes, tolerates missing or unknown parts, and
 * refuses damaged or unsuitable input with one of three exceptions. EParseError stands for text
 * that is no valid report, EParamsIOError for a missing or oversized file, and EFileError for a
 * path that is no regular file or is held by a writer. Some tests hand a string straight to
 * ParseParams; those that need a real file, its size or its lock go through ReadParams. Fields
 * turns a record into a list, so that one comparison covers the whole record.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "BugwispParams/ParamsIO.h"
#include "BugwispParams/ParamsReader.h"
#include "FileUtils/File.h"
#include "Support/ExpectRaised.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"

namespace
{
  // Returns a copy, because the getters hand out their TUnicode by value and a reference into it
  // would dangle once the statement ends.
  std::string Text(const TUnicode& Value)
  {
    return static_cast<const std::string&>(Value);
  }

  // The thirteen fields in their order, for whole-record comparisons.
  std::vector<std::string> Fields(const Bugwisp::TParams& Params)
  {
    // The order matters: ReadsBackWhatTheToolWrites replaces elements 0 and 1, the trace and the
    // message, by index.
    return {Text(Params.GetTrace()),      Text(Params.GetMessage()),         Text(Params.GetCompanyName()),
            Text(Params.GetProgramName()), Text(Params.GetBuildDate()),       Text(Params.GetEmail()),
            Text(Params.GetLanguage()),    Text(Params.GetReportURL()),       Text(Params.GetOS()),
            Text(Params.GetOSVer()),       Text(Params.GetOSLanguage()),      Text(Params.GetMemStatusBefore()),
            Text(Params.GetMemStatusAfter())};
  }

  // Root is the complete opening tag, so a test can vary its attributes; the closing tag is fixed
  // and must fit it.
  std::string File(const std::string& Root, const std::string& Body)
  {
    return "<?xml version='1.0' encoding='UTF-8'?>\r\n" + Root + "\r\n" + Body + "\r\n</Bugwisp>\r\n";
  }

  std::string Golden()
  {
    return Testing::ReadWholeFile(VORLAIN_SOURCE_DIR "/Tests/BugwispParams/Golden/Bugwisp.msg");
  }
}

TEST(ParamsReader, ReadsBackWhatTheToolWrites)
{
  Testing::TScratchFolder Folder;
  const FileUtils::TFileName Path(Folder.PathOf("Bugwisp.msg"));
  // Language stays unset in this record and must read back as empty text.
  Bugwisp::TParams Written;
  // The writer splits the text at ]]>, and it must come back in one piece, without the indentation
  // that stands between the parts in the file.
  Written.SetTrace(TUnicode("Main(a.cpp@1)\n  Open(b.cpp@2)\n  ]]> inside\n"));
  Written.SetMessage(TUnicode("Error: <x> & \"y\" 'z' \xC3\xBC\xE2\x82\xAC\n\nException name: A::B\n"));
  Written.SetCompanyName(TUnicode("Vorlain"));
  Written.SetProgramName(TUnicode("Vorlain Translation Tool v1.04 <&>\""));
  Written.SetBuildDate(TUnicode("2007-10-19"));
  Written.SetEmail(TUnicode("bugs@example.org"));
  Written.SetReportURL(TUnicode("https://example.org/BugReporting/SendEMail.cfm?a=1&b=2"));
  Written.SetOS(TUnicode("Unknown (ID=0) Linux "));
  Written.SetOSVer(TUnicode("6.1 build 0"));
  Written.SetOSLanguage(TUnicode("1033"));
  Written.SetMemStatusBefore(TUnicode("Total Physical=1, Total=2, Available=3"));
  Written.SetMemStatusAfter(TUnicode("kept as the file holds it"));
  ASSERT_TRUE(Bugwisp::SaveParams(Path, Written));

  std::vector<std::string> Expected = Fields(Written);
  // Line breaks of the two texts come back as CR LF.
  Expected[0] = "Main(a.cpp@1)\r\n  Open(b.cpp@2)\r\n  ]]> inside\r\n";
  Expected[1] = "Error: <x> & \"y\" 'z' \xC3\xBC\xE2\x82\xAC\r\n\r\nException name: A::B\r\n";
  EXPECT_EQ(Expected, Fields(Bugwisp::ReadParams(Path)));
}

TEST(ParamsReader, DefaultFileLiesBelowTheLocalApplicationDataFolder)
{
  Testing::TScratchFolder Folder;
  Testing::TScopedEnvironment XdgDataHome("XDG_DATA_HOME", Folder.PathOf("data"));
  // GetParamsFileName also creates the folders, so the file can be written there at once. The
  // environment has to be set before this call.
  Testing::WriteWholeFile(Bugwisp::GetParamsFileName().GetFullPath(), Golden());
  const Bugwisp::TParams Params = Bugwisp::ReadParams();
  EXPECT_EQ("x \"y\" & z", Text(Params.GetProgramName()));
  EXPECT_EQ("a\r\n  b\r\n", Text(Params.GetTrace()));
}

TEST(ParamsReader, AcceptsTheFourVersionsAndRefusesEveryOtherText)
{
  const std::string Body = "  <ErrInfo ProgramName=\"P\"/>";
  for (const char* Version : {"1.00", "1.01", "1.02", "1.03"})
    EXPECT_EQ("P", Text(Bugwisp::ParseParams(File(std::string("<Bugwisp Version=\"") + Version + "\">", Body))
                          .GetProgramName()))
      << Version;
  // The version must match as text: a shortened number, a blank on either side or a comma is
  // refused. The message names 1.03 as the expected version, although 1.00 to 1.02 are read too.
  for (const char* Version : {"1.04", "1.0", " 1.03", "1.03 ", "", "1,03"})
    EXPECT_RAISED(Bugwisp::ParseParams(File(std::string("<Bugwisp Version=\"") + Version + "\">", Body)),
                  Bugwisp::EParseError, std::string("Wrong version (") + Version + "), \"1.03\" expected.",
                  "ParseError");
}

TEST(ParamsReader, RefusesAWrongRootAMissingVersionAndAMissingErrInfo)
{
  struct TCase
  {
    std::string Text;
    const char* Message;
  };
  // Names are compared with their case, so bugwisp, version and errinfo do not count. In the last
  // case ErrInfo exists but lies inside SysInfo; it has to be a direct child of the root.
  const TCase Cases[] = {
    {"<bugwisp Version=\"1.03\"><ErrInfo/></bugwisp>", "Root element!=\"Bugwisp\"."},
    {"<Report Version=\"1.03\"><ErrInfo/></Report>", "Root element!=\"Bugwisp\"."},
    {"<Bugwisp version=\"1.03\"><ErrInfo/></Bugwisp>", "Root element is missing attribute \"Version\"."},
    {"<Bugwisp Version=\"1.03\"><errinfo/><SysInfo OS=\"x\"/></Bugwisp>",
     "Bugwisp element is missing element \"ErrInfo\"."},
    {"<Bugwisp Version=\"1.03\"><SysInfo><ErrInfo/></SysInfo></Bugwisp>",
     "Bugwisp element is missing element \"ErrInfo\"."},
  };
  for (const TCase& Case : Cases)
    EXPECT_RAISED(Bugwisp::ParseParams(Case.Text), Bugwisp::EParseError, Case.Message, "ParseError");
}

TEST(ParamsReader, NamesWhereAndWhyParsingFailed)
{
  struct TCase
  {
    std::string Text;
    const char* Message;
  };
  const TCase Cases[] = {
    {"", "Parsing failed at line 1 column 0 : no element found"},
    {"<?xml version='1.0'?>\r\n<Bugwisp Version=\"1.03\">\r\n  <ErrInfo>\r\n</Bugwisp>",
     "Parsing failed at line 4 column 2 : mismatched tag"},
    {"<Bugwisp Version=\"1.03\"><ErrInfo/></Bugwisp><second/>",
     "Parsing failed at line 1 column 44 : junk after document element"},
  };
  for (const TCase& Case : Cases)
    EXPECT_RAISED(Bugwisp::ParseParams(Case.Text), Bugwisp::EParseError, Case.Message, "ParseError");
}

TEST(ParamsReader, MissingPartsReadAsEmptyTextAndTheFirstOfANameCounts)
{
  // Thirteen empty texts, one for each field that Fields lists.
  const std::vector<std::string> Empty(13);
  EXPECT_EQ(Empty, Fields(Bugwisp::ParseParams("<Bugwisp Version=\"1.00\"><ErrInfo/></Bugwisp>")));
  // Elements that are present but empty give the same result as missing ones.
  EXPECT_EQ(Empty, Fields(Bugwisp::ParseParams(
                     "<Bugwisp Version=\"1.03\"><ErrInfo><Trace/><Message></Message></ErrInfo><SysInfo/></Bugwisp>")));

  // Comments and unknown elements and attributes are passed over. Of repeated names the first
  // counts, both directly below the root and inside ErrInfo.
  const Bugwisp::TParams Params = Bugwisp::ParseParams(
    "<Bugwisp Version=\"1.03\" Extra=\"x\">\n"
    "  <!-- ignored --><Unknown/>\n"
    "  <ErrInfo Email=\"first\" Other=\"o\">\n"
    "    <Message>first</Message><Message>second</Message>\n"
    "  </ErrInfo>\n"
    "  <ErrInfo Email=\"second\"/>\n"
    "  <SysInfo OS=\"first\"/><SysInfo OS=\"second\"/>\n"
    "</Bugwisp>");
  EXPECT_EQ("first", Text(Params.GetEmail()));
  EXPECT_EQ("first", Text(Params.GetMessage()));
  EXPECT_EQ("first", Text(Params.GetOS()));
  EXPECT_EQ("", Text(Params.GetTrace()));
}

TEST(ParamsReader, MessageOfTextAndCdataIsOneText)
{
  const Bugwisp::TParams Params = Bugwisp::ParseParams(
    "<Bugwisp Version=\"1.03\"><ErrInfo>\n"
    "  <Message>\n    Plain   part &amp; more\n    <![CDATA[one\r\ntwo\n]]>tail</Message>\n"
    "</ErrInfo></Bugwisp>");
  // Outside CDATA a run of white space shrinks to one blank and the ends are trimmed, so nothing
  // separates "more" from "one". Inside CDATA the text is kept, and both CR LF and a bare LF come
  // out as CR LF.
  EXPECT_EQ("Plain part & moreone\r\ntwo\r\ntail", Text(Params.GetMessage()));
}

TEST(ParamsReader, AttributeValuesComeAsTheParserGivesThem)
{
  const Bugwisp::TParams Params = Bugwisp::ParseParams(
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
    "<Bugwisp Version=\"1.03\"><ErrInfo ProgramName=\" a&#9;b\tc\n\xFC &lt;&amp;&gt;&quot; \"/></Bugwisp>");
  // Under the XML rules a literal tab or line break in an attribute becomes a blank, while the
  // reference &#9; stays a tab. The Latin-1 byte FC comes out as the two UTF-8 bytes C3 BC, and
  // the blanks at both ends are kept.
  EXPECT_EQ(" a\tb c \xC3\xBC <&>\" ", Text(Params.GetProgramName()));
}

TEST(ParamsReader, MissingFileIsNamedWithoutAFullStop)
{
  Testing::TScratchFolder Folder;
  const std::string Path = Folder.PathOf("Bugwisp.msg");
  EXPECT_RAISED(Bugwisp::ReadParams(FileUtils::TFileName(Path)), Bugwisp::EParamsIOError,
                "Can't find file '" + Path + "'", "InvalidOp");
}

// Whatever lies at the file's place, the reader ends in one clear error: no crash, no hang,
// no allocation beyond the size limit.
TEST(ParamsReader, HostileFilesAreRefused)
{
  Testing::TScratchFolder Folder;
  const std::string Path = Folder.PathOf("Bugwisp.msg");
  const FileUtils::TFileName Name(Path);
  // Becomes a chain of 200 open elements without closing tags, to test deep nesting.
  std::string Nested;
  for (int i = 0; i < 200; ++i)
    Nested += "<ErrInfo>";

  // The second text names a system file as its external DTD and must be refused for it. The last
  // one begins with a UTF-16 byte order mark and holds zero bytes, so its length is given; a plain
  // literal would end at the first zero.
  const std::string Texts[] = {
    // Entities would expand a few bytes into gigabytes; the declaration is refused.
    "<?xml version='1.0'?><!DOCTYPE Bugwisp [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
    "<Bugwisp Version=\"1.03\"><ErrInfo><Message>&b;</Message></ErrInfo></Bugwisp>",
    "<!DOCTYPE Bugwisp SYSTEM \"/etc/passwd\"><Bugwisp Version=\"1.03\"><ErrInfo/></Bugwisp>",
    "<Bugwisp Version=\"1.03\">" + Nested,
    std::string("<Bugwisp Version=\"1.03\"><ErrInfo Email=\"a\0b\"/></Bugwisp>", 53),
    "<Bugwisp Version=\"1.03\"><ErrInfo Email=\"\xFF\xFE\"/></Bugwisp>",
    std::string("\xFF\xFE<\0B\0", 6),
  };
  for (const std::string& Content : Texts)
  {
    Testing::WriteWholeFile(Path, Content);
    EXPECT_THROW(Bugwisp::ReadParams(Name), Bugwisp::EParseError) << Content.substr(0, 80);
  }
}

TEST(ParamsReader, AFileCutShortAnywhereIsRefused)
{
  const std::string Whole = Golden();
  // The closing tag has 10 characters, so RootEnd is the position just after it.
  const std::string::size_type RootEnd = Whole.rfind("</Bugwisp>") + 10;
  // Runs from the empty text up to a closing tag that lacks its last character.
  for (std::string::size_type Length = 0; Length < RootEnd; ++Length)
    EXPECT_THROW(Bugwisp::ParseParams(Whole.substr(0, Length)), Bugwisp::EParseError) << Length;
  // A full disk that cut only the last line end left the whole report.
  EXPECT_EQ("2026-12-17", Text(Bugwisp::ParseParams(Whole.substr(0, RootEnd)).GetBuildDate()));
}

TEST(ParamsReader, AGigabyteFileIsRefusedBeforeItIsRead)
{
  Testing::TScratchFolder Folder;
  const std::string Path = Folder.PathOf("Bugwisp.msg");
  Testing::WriteWholeFile(Path, Golden());
  // Sparse: the file claims a gigabyte without taking the disk space.
  ASSERT_EQ(0, truncate(Path.c_str(), std::int64_t(1) << 30));
  // The message gives the size that truncate has just set, 2 to the power of 30 bytes.
  EXPECT_RAISED(Bugwisp::ReadParams(FileUtils::TFileName(Path)), Bugwisp::EParamsIOError,
                "The file '" + Path + "' is too large (1073741824 bytes) to be an error-parameter file.",
                "InvalidOp");

  // A file of exactly the limit is still allowed, so the failure must now come from the parser and
  // not from the size check.
  ASSERT_EQ(0, truncate(Path.c_str(), Bugwisp::MAX_PARAMS_FILE_SIZE));
  // At the limit the file is read; its trailing zero bytes are no XML.
  EXPECT_THROW(Bugwisp::ReadParams(FileUtils::TFileName(Path)), Bugwisp::EParseError);
}

TEST(ParamsReader, WhatIsNoRegularFileIsRefusedWithoutBlocking)
{
  Testing::TScratchFolder Folder;
  const std::string Pipe = Folder.PathOf("pipe.msg");
  // Nobody writes to the pipe, so an ordinary open for reading would wait without end.
  ASSERT_EQ(0, mkfifo(Pipe.c_str(), 0600));
  EXPECT_THROW(Bugwisp::ReadParams(FileUtils::TFileName(Pipe)), FileUtils::EFileError);
  // Linux lets a folder be opened for reading, so a successful open alone does not show that the
  // path is a file.
  std::filesystem::create_directory(Folder.PathOf("folder.msg"));
  EXPECT_THROW(Bugwisp::ReadParams(FileUtils::TFileName(Folder.PathOf("folder.msg"))), FileUtils::EFileError);
}

TEST(ParamsReader, AFileHeldByAWriterIsRefused)
{
  Testing::TScratchFolder Folder;
  const FileUtils::TFileName Path(Folder.PathOf("Bugwisp.msg"));
  Testing::WriteWholeFile(Path.GetFullPath(), Golden());
  {
    // SHARE_NONE shuts the reader out as long as Writer lives, which keeps it from a half-written
    // report. The block closes the file, so that the same path can be read below.
    FileUtils::TFile Writer(Path, FileUtils::TFile::READ_WRITE, FileUtils::TFile::SHARE_NONE);
    EXPECT_THROW(Bugwisp::ReadParams(Path), FileUtils::EFileError);
  }
  EXPECT_EQ("Vorlain", Text(Bugwisp::ReadParams(Path).GetCompanyName()));
}
