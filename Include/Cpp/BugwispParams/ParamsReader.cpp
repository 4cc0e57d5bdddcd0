/*
 * Turns a stored error-parameter file back into a TParams. Control runs down a chain: the default
 * file name leads to the reader by name, which loads the bytes into a string, and that string goes
 * to ParseParams. There the root's name and version are checked before ErrInfo and SysInfo are
 * copied field by field. Trouble in getting the text raises EParamsIOError, trouble with its
 * content EParseError.
 */
#include "BugwispParams/ParamsReader.h"

#include <memory>

#include "Conversion/Conversion.h"
#include "FileUtils/File.h"
#include "FileUtils/FileUtils.h"
#include "Utils/Tracker.h"
#include "Xml/XMLDocument.h"
#include "Xml/XMLParser.h"

namespace Bugwisp
{
  namespace
  {
    // Versions are compared as whole strings, so "1.3" does not pass for "1.03".
    const char* const ACCEPTED_VERSIONS[] = {"1.00", "1.01", "1.02", "1.03"};

    [[noreturn]] void InvalidOp(const std::string& Message)
    {
      VORLAIN_TRACK("InvalidOp");
      throw EParamsIOError(VORLAIN_EXCEPTION_INFO(Message, "InvalidOp"));
    }

    [[noreturn]] void ParseError(const std::string& Message)
    {
      VORLAIN_TRACK("ParseError");
      throw EParseError(VORLAIN_EXCEPTION_INFO(Message, "ParseError"));
    }

    void CheckParamsVersion(const XML::TElement& Root)
    {
      if (!Root.HasAttribute("Version"))
        ParseError("Root element is missing attribute \"Version\".");
      // GetAttribute's result is dereferenced here, which is why the attribute's presence is
      // tested first.
      const std::string Version = static_cast<const std::string&>(Root.GetAttribute("Version")->GetValue());
      for (const char* Accepted : ACCEPTED_VERSIONS)
        if (Version == Accepted)
          return;
      // The message names the version that the writer puts into files, although the older ones in
      // the list pass too.
      ParseError("Wrong version (" + Version + "), \"" + PARAMS_VERSION + "\" expected.");
    }

    TUnicode GetChildText(const XML::TElement& Element, const char* Name)
    {
      return Element.HasElement(Name) ? Element.GetElement(Name)->GetText() : TUnicode();
    }

    TUnicode GetAttributeText(const XML::TElement& Element, const char* Name)
    {
      if (!Element.HasAttribute(Name))
        return TUnicode();
      return TUnicode(static_cast<const std::string&>(Element.GetAttribute(Name)->GetValue()));
    }

    void ReadErrInfo(const XML::TElement& Root, TParams& Params)
    {
      // ErrInfo is mandatory, whereas ReadSysInfo simply returns when its element is absent and
      // leaves those fields empty.
      if (!Root.HasElement("ErrInfo"))
        ParseError("Bugwisp element is missing element \"ErrInfo\".");
      const XML::TElement& ErrInfo = *Root.GetElement("ErrInfo");
      Params.SetTrace(GetChildText(ErrInfo, "Trace"));
      Params.SetMessage(GetChildText(ErrInfo, "Message"));
      Params.SetCompanyName(GetAttributeText(ErrInfo, "CompanyName"));
      Params.SetProgramName(GetAttributeText(ErrInfo, "ProgramName"));
      Params.SetBuildDate(GetAttributeText(ErrInfo, "BuildDate"));
      Params.SetEmail(GetAttributeText(ErrInfo, "Email"));
      Params.SetLanguage(GetAttributeText(ErrInfo, "Language"));
      Params.SetReportURL(GetAttributeText(ErrInfo, "ReportURL"));
    }

    void ReadSysInfo(const XML::TElement& Root, TParams& Params)
    {
      if (!Root.HasElement("SysInfo"))
        return;
      const XML::TElement& SysInfo = *Root.GetElement("SysInfo");
      Params.SetOS(GetAttributeText(SysInfo, "OS"));
      Params.SetOSVer(GetAttributeText(SysInfo, "OSVer"));
      Params.SetOSLanguage(GetAttributeText(SysInfo, "OSLanguage"));
      Params.SetMemStatusBefore(GetAttributeText(SysInfo, "MemStatusBefore"));
      Params.SetMemStatusAfter(GetAttributeText(SysInfo, "MemStatusAfter"));
    }
  }

  TParams ReadParams()
  {
    return ReadParams(GetParamsFileName());
  }

  TParams ReadParams(const FileUtils::TFileName& File)
  {
    if (!FileUtils::FileExists(File))
      InvalidOp("Can't find file '" + File.GetFullPath() + "'");
    std::string Text;
    {
      // A shared lock: a writer that holds the file exclusively makes the open fail at once.
      FileUtils::TFile Stream(File, FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ);
      // The size comes from the opened stream rather than from the name, so it belongs to the very
      // file that is read below.
      const std::int64_t Size = Stream.GetSize();
      // The limit is 16 * 1048576 = 16777216 bytes; a file of exactly that size is still read.
      if (Size > MAX_PARAMS_FILE_SIZE)
        InvalidOp("The file '" + File.GetFullPath() + "' is too large (" + ToString<long long>(Size) +
                  " bytes) to be an error-parameter file.");
      // With size 0 nothing is read, and the empty text goes on to ParseParams.
      if (Size > 0)
        Text = Stream.ReadString(0, Size);
    }
    return ParseParams(Text);
  }

  TParams ParseParams(const std::string& Text)
  {
    XML::TParser Parser;
    const std::unique_ptr<XML::TDocument> Document(Parser.ParseString(Text));
    // A null document is the parser's sign of failure; the position and message are then fetched
    // from the parser itself.
    if (!Document)
    {
      const XML::TErrorPosition Position = Parser.GetErrorPosition();
      ParseError("Parsing failed at line " + ToString<int>(Position.Line) + " column " +
                 ToString<int>(Position.Column) + " : " + Parser.GetErrorMessage());
    }
    const XML::TElement& Root = *Document->GetRootElement();
    if (static_cast<const std::string&>(Root.GetName()) != "Bugwisp")
      ParseError("Root element!=\"Bugwisp\".");
    CheckParamsVersion(Root);
    // Params is local until the return, so an exception from either reader below discards a
    // half-filled object.
    TParams Params;
    ReadErrInfo(Root, Params);
    ReadSysInfo(Root, Params);
    return Params;
  }
}
