/*
 * Builds the report form as one HTML string and puts it on disk. The parameters and the language
 * texts, which are fetched by index, meet in MakeReportPage, where values are escaped before they
 * join the markup. WriteReportPage builds that string first, then removes the old page, writes the
 * new one and hides it. A page that cannot be removed or written ends in an EReportPageError, so a
 * returned name stands for a page this call wrote.
 */
#include "ReportPage.h"

#include <cctype>

#include "FileUtils/FileUtils.h"
#include "Utils/Tracker.h"

namespace Bugwisp
{
  namespace
  {
    [[noreturn]] void InvalidOp(const std::string& Message)
    {
      VORLAIN_TRACK("InvalidOp");
      throw EReportPageError(VORLAIN_EXCEPTION_INFO(Message, "InvalidOp"));
    }

    std::string Value(const TUnicode& Field)
    {
      return EscapeHtml(static_cast<const std::string&>(Field));
    }

    // Value goes in as it is, so the caller must pass text that is already escaped or is a
    // language text.
    std::string Hidden(const std::string& Name, const std::string& Value)
    {
      return "<input type=\"hidden\" name=\"" + Name + "\" value=\"" + Value + "\" />";
    }

    bool StartsWithNoCase(const std::string& Text, const std::string& Start)
    {
      if (Text.size() < Start.size())
        return false;
      for (std::string::size_type i = 0; i < Start.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(Text[i])) != Start[i])
          return false;
      return true;
    }
  }

  // One pass over the source means that an entity just written is not escaped again: a<b&c becomes
  // a&lt;b&amp;c. The single quote stays as it is, so escaped values belong in attributes with
  // double quotes.
  std::string EscapeHtml(const std::string& Text)
  {
    std::string Result;
    Result.reserve(Text.size());
    for (const char c : Text)
      switch (c)
      {
      case '"':
        Result += "&quot;";
        break;
      case '&':
        Result += "&amp;";
        break;
      case '<':
        Result += "&lt;";
        break;
      case '>':
        Result += "&gt;";
        break;
      default:
        Result += c;
      }
    return Result;
  }

  // The search covers Text alone, so a "%s" inside Replacement is left as it is. An empty Find
  // matches at position 0 and puts Replacement in front.
  std::string ReplaceFirst(const std::string& Text, const std::string& Find, const std::string& Replacement)
  {
    const std::string::size_type At = Text.find(Find);
    if (At == std::string::npos)
      return Text;
    return Text.substr(0, At) + Replacement + Text.substr(At + Find.size());
  }

  bool IsWebAddress(const std::string& Address)
  {
    return StartsWithNoCase(Address, "http://") || StartsWithNoCase(Address, "https://");
  }

  std::string MakeReportPage(const TParams& Params, const TTextSource& Text)
  {
    const std::string ProgramName = Params.GetProgramName();
    const std::string ReportURL = Params.GetReportURL();
    // The name is escaped before it is inserted, which leaves HTML in the language text working.
    // The Subject field below does it the other way round: the whole finished text is escaped, as
    // it is a plain value inside an attribute.
    const std::string Title = ReplaceFirst(Text(7), "%s", EscapeHtml(ProgramName));
    const std::string Action = IsWebAddress(ReportURL) ? EscapeHtml(ReportURL) : std::string();
    const std::string Lines[] = {
      "<html>",
      "<head>",
      "<title>" + Title + "</title>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">",
      "<style type=\"text/css\">",
      "   input.edit {",
      "      font-family: arial;",
      "      font-size: 80%;",
      "      width: 60%;",
      "   }",
      "   textarea {",
      "      font-family: arial;",
      "      font-size: 80%;",
      "      width: 60%;",
      "   }",
      "</style>",
      "</head>",
      "<body>",
      "<table border=\"0\" cellspacing=\"5\" cellpadding=\"5\" width=\"100%\">",
      "<tr><td>",
      "<form action=\"" + Action + "\" method=\"post\">",
      Hidden("Trace", Value(Params.GetTrace())),
      Hidden("Message", Value(Params.GetMessage())),
      Hidden("ProgramName", Value(Params.GetProgramName())),
      Hidden("BuildDate", Value(Params.GetBuildDate())),
      Hidden("Email", Value(Params.GetEmail())),
      Hidden("Subject", EscapeHtml(ReplaceFirst(Text(6), "%s", ProgramName))),
      Hidden("Language", Value(Params.GetLanguage())),
      Hidden("OS", Value(Params.GetOS())),
      Hidden("OSVer", Value(Params.GetOSVer())),
      Hidden("OSLanguage", Value(Params.GetOSLanguage())),
      Hidden("MemStatusBefore", Value(Params.GetMemStatusBefore())),
      Hidden("MemStatusAfter", Value(Params.GetMemStatusAfter())),
      Hidden("SubmitFinishedMsg", Text(11)),
      "<h2>" + Title + "</h2>",
      Text(4) + "<br />",
      "<textarea cols=\"40\" rows=\"11\" name=\"ShownMessage\">" + Value(Params.GetMessage()) + "</textarea>",
      "<p />",
      Text(5) + "<br />",
      "<input type=\"text\" class=\"edit\" size=\"41\" name=\"UserEmail\" />",
      "<p />",
      Text(8) + "<br />",
      "<textarea cols=\"40\" rows=\"10\" name=\"Comment\"></textarea>",
      "<br /><br />" + ReplaceFirst(Text(9), "\r\n", "<br />"),
      "<p />",
      "<input type=\"submit\" class=\"submit\" value=\"" + Text(10) + "\" />",
      "</form>",
      "</td></tr>",
      "</table>",
      "</body>",
      "</html>",
    };
    std::string Page;
    for (const std::string& Line : Lines)
      Page += Line + "\n";
    return Page;
  }

  FileUtils::TFileName GetReportPageFileName()
  {
    FileUtils::TFileName Page = FileUtils::GetLocalAppDataFolder();
    // The new folder names are joined straight onto the directory, which relies on GetDirectory
    // ending in a path separator.
    Page.SetDirectory(Page.GetDirectory() + "Vorlain" + FileUtils::GetPathSeparator() + "Bugwisp");
    // This has to run before the name and extension are set, while Page still stands for the
    // folder alone.
    if (!FileUtils::PathExists(Page))
      FileUtils::CreateDirectory(Page);
    Page.SetName("Bugwisp");
    Page.SetExtension("html");
    return Page;
  }

  FileUtils::TFileName WriteReportPage(const TParams& Params, const TTextSource& Text)
  {
    return WriteReportPage(GetReportPageFileName(), Params, Text);
  }

  FileUtils::TFileName WriteReportPage(const FileUtils::TFileName& Page, const TParams& Params,
                                       const TTextSource& Text)
  {
    // The content is complete before the old page is touched, so an exception from a language text
    // leaves the earlier page in place.
    const std::string Content = MakeReportPage(Params, Text);
    // The old page goes first: whatever is there afterwards was written by this run.
    FileUtils::DeleteFile(Page);
    // Success is judged by whether the file is still there, so a page that never existed passes as
    // well.
    if (FileUtils::FileExists(Page))
      InvalidOp("The report page \"" + Page.GetFullPath() + "\" of an earlier report could not be removed.");
    // The page carries the same trace and system details as the error-parameter file, so like
    // that file it is the user's alone: it is made under another name with mode 0600 and only
    // takes the page's name once it is complete.
    if (!ReplaceFile(Page, Content))
      InvalidOp("The report page \"" + Page.GetFullPath() + "\" could not be written: " + GetLastErrorText());
    // The attribute comes last because the new file bears the page's name only once ReplaceFile
    // has succeeded.
    FileUtils::SetHiddenAttribute(Page);
    return Page;
  }
}
