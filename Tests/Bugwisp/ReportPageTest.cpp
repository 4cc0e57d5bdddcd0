/*
 * Pins down the HTML error report page, first as a string and then as a file. The string tests
 * feed fixed parameters and numbered language texts to MakeReportPage and compare the whole result
 * or parts cut out of it. The file tests write into scratch places and check what stands there
 * afterwards: content, permissions, leftovers, and the error when writing fails.
 */
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ReportPage.h"
#include "Support/ExpectRaised.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"

namespace
{
  // Language texts as GetLanguageText gives them, "%n" already expanded.
  const std::vector<std::string> TEXTS = {
    "caption %s",
    "&Report",
    "&Close",
    "info %s %s",
    "Error <i>information</i>:",
    "Your e-mail:",
    "Report & %s",
    "Report for %s %s",
    "Comment:",
    "first\r\nsecond\r\nthird",
    "Send \"now\"",
    "Thanks <b>!</b>",
  };

  // Texts count from 0: indexes 0 to 11 give an entry, -1 or 12 the error mark. A page that used a
  // text outside the table would show the mark and fail the byte comparison.
  std::string Text(int Index)
  {
    return Index >= 0 && Index < static_cast<int>(TEXTS.size()) ? TEXTS[static_cast<std::size_t>(Index)]
                                                                   : "**ERROR**";
  }

  // The values mix HTML's special characters, CRLF line ends and multi-byte UTF-8, so a field
  // written unescaped or with changed bytes shows up in the comparison.
  Bugwisp::TParams SampleParams()
  {
    Bugwisp::TParams Params;
    Params.SetTrace(TUnicode("Main(a.cpp@1)\r\n  Open(\"b\" & <c>)\r\n"));
    Params.SetMessage(TUnicode("Error: <x> & \"y\" 'z'\r\n\xC3\xBC\xE2\x82\xAC\r\n"));
    // The expected page holds no company name, although one is set here.
    Params.SetCompanyName(TUnicode("Vorlain & Co"));
    Params.SetProgramName(TUnicode("Tool <b>v1</b> & \"x\""));
    Params.SetBuildDate(TUnicode("2007-10-19"));
    Params.SetEmail(TUnicode("bugs@example.org"));
    Params.SetLanguage(TUnicode(""));
    Params.SetReportURL(TUnicode("https://example.org/Send.cfm?a=1&b=\"2\""));
    Params.SetOS(TUnicode("Unknown (ID=0) Linux"));
    Params.SetOSVer(TUnicode("6.1 build 0"));
    Params.SetOSLanguage(TUnicode("1033"));
    Params.SetMemStatusBefore(TUnicode("Total Physical=1, Total=2, Available=3"));
    Params.SetMemStatusAfter(TUnicode("Total Physical=4, Total=5, Available=6"));
    return Params;
  }

  std::vector<std::string> HiddenNames(const std::string& Page)
  {
    std::vector<std::string> Names;
    const std::string Marker = "<input type=\"hidden\" name=\"";
    for (std::string::size_type At = Page.find(Marker); At != std::string::npos; At = Page.find(Marker, At + 1))
    {
      const std::string::size_type Start = At + Marker.size();
      Names.push_back(Page.substr(Start, Page.find('"', Start) - Start));
    }
    return Names;
  }

  // Reads up to the method attribute, not to the next quote: a quote left unescaped in the address
  // then stays in the result and fails the comparison. The page must contain the form tag.
  std::string ActionOf(const std::string& Page)
  {
    const std::string Marker = "<form action=\"";
    const std::string::size_type Start = Page.find(Marker) + Marker.size();
    return Page.substr(Start, Page.find("\" method=\"post\">", Start) - Start);
  }
}

TEST(ReportPage, IsWrittenByteForByte)
{
  // Parameter values are escaped, while a label with italic markup goes in as it is. The heading
  // text has two markers and the program name fills the first, so a "%s" remains. The subject is
  // escaped as a whole, including the & of its language text.
  const std::string Expected =
    "<html>\n"
    "<head>\n"
    "<title>Report for Tool &lt;b&gt;v1&lt;/b&gt; &amp; &quot;x&quot; %s</title>\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
    "<style type=\"text/css\">\n"
    "   input.edit {\n"
    "      font-family: arial;\n"
    "      font-size: 80%;\n"
    "      width: 60%;\n"
    "   }\n"
    "   textarea {\n"
    "      font-family: arial;\n"
    "      font-size: 80%;\n"
    "      width: 60%;\n"
    "   }\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<table border=\"0\" cellspacing=\"5\" cellpadding=\"5\" width=\"100%\">\n"
    "<tr><td>\n"
    "<form action=\"https://example.org/Send.cfm?a=1&amp;b=&quot;2&quot;\" method=\"post\">\n"
    "<input type=\"hidden\" name=\"Trace\" value=\"Main(a.cpp@1)\r\n  Open(&quot;b&quot; &amp; &lt;c&gt;)\r\n\" />\n"
    "<input type=\"hidden\" name=\"Message\" value=\"Error: &lt;x&gt; &amp; &quot;y&quot; 'z'\r\n\xC3\xBC\xE2\x82\xAC\r\n\" />\n"
    "<input type=\"hidden\" name=\"ProgramName\" value=\"Tool &lt;b&gt;v1&lt;/b&gt; &amp; &quot;x&quot;\" />\n"
    "<input type=\"hidden\" name=\"BuildDate\" value=\"2007-10-19\" />\n"
    "<input type=\"hidden\" name=\"Email\" value=\"bugs@example.org\" />\n"
    "<input type=\"hidden\" name=\"Subject\" value=\"Report &amp; Tool &lt;b&gt;v1&lt;/b&gt; &amp; &quot;x&quot;\" />\n"
    "<input type=\"hidden\" name=\"Language\" value=\"\" />\n"
    "<input type=\"hidden\" name=\"OS\" value=\"Unknown (ID=0) Linux\" />\n"
    "<input type=\"hidden\" name=\"OSVer\" value=\"6.1 build 0\" />\n"
    "<input type=\"hidden\" name=\"OSLanguage\" value=\"1033\" />\n"
    "<input type=\"hidden\" name=\"MemStatusBefore\" value=\"Total Physical=1, Total=2, Available=3\" />\n"
    "<input type=\"hidden\" name=\"MemStatusAfter\" value=\"Total Physical=4, Total=5, Available=6\" />\n"
    "<input type=\"hidden\" name=\"SubmitFinishedMsg\" value=\"Thanks <b>!</b>\" />\n"
    "<h2>Report for Tool &lt;b&gt;v1&lt;/b&gt; &amp; &quot;x&quot; %s</h2>\n"
    "Error <i>information</i>:<br />\n"
    "<textarea cols=\"40\" rows=\"11\" name=\"ShownMessage\">Error: &lt;x&gt; &amp; &quot;y&quot; 'z'\r\n\xC3\xBC\xE2\x82\xAC\r\n</textarea>\n"
    "<p />\n"
    "Your e-mail:<br />\n"
    "<input type=\"text\" class=\"edit\" size=\"41\" name=\"UserEmail\" />\n"
    "<p />\n"
    "Comment:<br />\n"
    "<textarea cols=\"40\" rows=\"10\" name=\"Comment\"></textarea>\n"
    "<br /><br />first<br />second\r\nthird\n"
    "<p />\n"
    "<input type=\"submit\" class=\"submit\" value=\"Send \"now\"\" />\n"
    "</form>\n"
    "</td></tr>\n"
    "</table>\n"
    "</body>\n"
    "</html>\n";
  EXPECT_EQ(Expected, Bugwisp::MakeReportPage(SampleParams(), Text));
}

TEST(ReportPage, HasThirteenHiddenFieldsInOrderAlsoWhenAllIsEmpty)
{
  const std::vector<std::string> Names = {"Trace",      "Message",         "ProgramName",    "BuildDate", "Email",
                                          "Subject",    "Language",        "OS",             "OSVer",     "OSLanguage",
                                          "MemStatusBefore", "MemStatusAfter", "SubmitFinishedMsg"};
  const std::string Empty = Bugwisp::MakeReportPage(Bugwisp::TParams(), [](int) { return std::string(); });
  EXPECT_EQ(Names, HiddenNames(Empty));
  EXPECT_EQ(Names, HiddenNames(Bugwisp::MakeReportPage(SampleParams(), Text)));
  EXPECT_NE(std::string::npos, Empty.find("<input type=\"hidden\" name=\"Trace\" value=\"\" />\n"));
  EXPECT_EQ(std::string::npos, Empty.find("<script"));
  EXPECT_EQ(std::string::npos, Empty.find('\r'));
  std::size_t Lines = 0;
  for (const char c : Empty)
    Lines += c == '\n';
  // 21 lines up to the form tag, 13 hidden fields and 17 lines after them make 51. Empty values
  // add no line breaks, so another count means that the markup itself changed.
  EXPECT_EQ(51u, Lines);
}

TEST(ReportPage, ActionIsOnlyAnEscapedWebAddress)
{
  // URL goes in as the report address, Action is what the form must carry. The scheme may be http
  // or https in either letter case, with two slashes and nothing before it; anything else in the
  // table gives an empty action.
  const struct
  {
    const char* URL;
    const char* Action;
  } Cases[] = {
    {"http://example.org/r", "http://example.org/r"},
    {"HTTPS://example.org/r?a=1&b=2", "HTTPS://example.org/r?a=1&amp;b=2"},
    {"https://x/\"><script>alert(1)</script>", "https://x/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
    {"javascript:alert(1)", ""},
    {"file:///etc/passwd", ""},
    {"ftp://example.org/", ""},
    {" http://example.org/", ""},
    {"http:/example.org/", ""},
    {"", ""},
  };
  for (const auto& Case : Cases)
  {
    Bugwisp::TParams Params;
    Params.SetReportURL(TUnicode(Case.URL));
    EXPECT_EQ(Case.Action, ActionOf(Bugwisp::MakeReportPage(Params, Text))) << Case.URL;
  }
}

TEST(ReportPage, EscapingAndFirstReplacement)
{
  EXPECT_EQ("&quot;&amp;&lt;&gt;'\r\n\xC3\xA4 x", Bugwisp::EscapeHtml("\"&<>'\r\n\xC3\xA4 x"));
  // Escaping twice is not the same as escaping once, so a value must pass through here a single
  // time.
  EXPECT_EQ("&amp;amp;", Bugwisp::EscapeHtml("&amp;"));
  EXPECT_EQ("a X b %s", Bugwisp::ReplaceFirst("a %s b %s", "%s", "X"));
  // The inner call swaps the marker for itself and must return the text unchanged, as inserted
  // text is not searched again. The outer call matches the longer "b %s" and leaves the first
  // marker alone.
  EXPECT_EQ("a %s b X", Bugwisp::ReplaceFirst(Bugwisp::ReplaceFirst("a %s b %s", "%s", "%s"), "b %s", "b X"));
  EXPECT_EQ("no marker", Bugwisp::ReplaceFirst("no marker", "%s", "X"));
  EXPECT_EQ("<br />x\r\n", Bugwisp::ReplaceFirst("\r\nx\r\n", "\r\n", "<br />"));
}

TEST(ReportPageFile, ReplacesTheOldPageInTheApplicationDataFolder)
{
  Testing::TScratchFolder Folder;
  // Has to be set before the name is asked for, since the page's folder is derived from it. Asking
  // for the name is enough to make that folder exist.
  Testing::TScopedEnvironment XdgDataHome("XDG_DATA_HOME", Folder.PathOf("data"));
  const FileUtils::TFileName Page = Bugwisp::GetReportPageFileName();
  EXPECT_EQ(Folder.PathOf("data") + "/Vorlain/Bugwisp/Bugwisp.html", Page.GetFullPath());
  EXPECT_TRUE(std::filesystem::is_directory(Folder.PathOf("data/Vorlain/Bugwisp")));

  // Longer than the new page, so a write that did not cut the file would leave a tail. Made
  // read-only below, it has to be replaced rather than opened for writing by an ordinary user.
  Testing::WriteWholeFile(Page.GetFullPath(), std::string(10000, 'o'));
  ASSERT_EQ(0, chmod(Page.c_str(), 0444));
  EXPECT_EQ(Page.GetFullPath(), Bugwisp::WriteReportPage(SampleParams(), Text).GetFullPath());
  EXPECT_EQ(Bugwisp::MakeReportPage(SampleParams(), Text), Testing::ReadWholeFile(Page.GetFullPath()));
  EXPECT_EQ(std::set<std::string>{"Bugwisp.html"}, Testing::FilesIn(Folder.PathOf("data/Vorlain/Bugwisp")));
}

// The page holds the trace and the system details of the error-parameter file; whatever the
// umask and whatever page was there before, no other user may read it.
TEST(ReportPageFile, IsReadableByTheUserAlone)
{
  Testing::TScratchFolder Folder;
  const std::string Path = Folder.PathOf("Bugwisp.html");
  struct TOpenUmask
  {
    // With an umask of 0 the system takes no permission bits away, so the 0600 expected below must
    // come from the writer. The destructor restores the old umask even when an ASSERT leaves the
    // test early.
    const mode_t Old = umask(0);
    ~TOpenUmask() { umask(Old); }
  } OpenUmask;
  for (const bool OldPage : {false, true})
  {
    if (OldPage)
    {
      // This page is made open to all users; writing into the same file would keep its 0666.
      Testing::WriteWholeFile(Path, "old");
      ASSERT_EQ(0, chmod(Path.c_str(), 0666));
    }
    Bugwisp::WriteReportPage(FileUtils::TFileName(Path), SampleParams(), Text);
    struct stat Status;
    ASSERT_EQ(0, stat(Path.c_str(), &Status));
    EXPECT_EQ(0600u, Status.st_mode & 07777u) << OldPage;
  }
}

// What stands at the page's place cannot go: no page of this run, and an error that the
// window turns into an internal-error box instead of opening the old page.
TEST(ReportPageFile, APageThatCannotBeWrittenIsAnError)
{
  Testing::TScratchFolder Folder;
  const std::string Path = Folder.PathOf("Bugwisp.html");
  // A directory with a file in it cannot be removed by a plain delete, so it blocks the page even
  // for root, whom permission bits would not stop.
  std::filesystem::create_directory(Path);
  Testing::WriteWholeFile(Path + "/old", "old");
  EXPECT_RAISED(Bugwisp::WriteReportPage(FileUtils::TFileName(Path), SampleParams(), Text), Bugwisp::EReportPageError,
                "The report page \"" + Path + "\" of an earlier report could not be removed.", "InvalidOp");
  EXPECT_EQ("old", Testing::ReadWholeFile(Path + "/old"));

  const std::string Missing = Folder.PathOf("missing/Bugwisp.html");
  EXPECT_THROW(Bugwisp::WriteReportPage(FileUtils::TFileName(Missing), SampleParams(), Text),
               Bugwisp::EReportPageError);
  EXPECT_FALSE(std::filesystem::exists(Missing));
}

TEST(ReportPageFile, AFullDiskLeavesNoPartOfThePage)
{
  Testing::TSmallDisk Disk(16384);
  if (!Disk.IsMounted())
    GTEST_SKIP() << "no small disk can be mounted here";
  Bugwisp::TParams Params = SampleParams();
  // The trace alone is 65536 characters, four times the 16384 given to the disk, so the page
  // cannot fit whatever else it holds.
  Params.SetTrace(TUnicode(std::string(64 * 1024, 't')));
  const std::string Path = Disk.PathOf("Bugwisp.html");
  EXPECT_THROW(Bugwisp::WriteReportPage(FileUtils::TFileName(Path), Params, Text), Bugwisp::EReportPageError);
  EXPECT_FALSE(std::filesystem::exists(Path));
  // rfind from position 0 can match at the start alone, so a leftover such as Bugwisp.html.tmp is
  // caught as well as the page.
  for (const std::string& Name : Testing::FilesIn(Disk.PathOf("")))
    EXPECT_NE(0u, Name.rfind("Bugwisp.html", 0)) << Name;
}
