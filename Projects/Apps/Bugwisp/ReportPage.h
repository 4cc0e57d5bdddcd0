#ifndef VORLAIN_BUGWISP_REPORTPAGE_H
#define VORLAIN_BUGWISP_REPORTPAGE_H

#include <functional>
#include <string>

#include "BugwispParams/ParamsIO.h"
#include "Errors/Exceptions.h"
#include "FileUtils/FileName.h"

// The report page: an HTML form that carries every error parameter as a hidden field and
// posts it, with the user's address and comment, to the report address; the user sends it
// from the browser.
//
// Safety rules of the page, whose values come from a file that anything may have written:
//   1. Every parameter value goes into the page through EscapeHtml, the program name in the
//      title and heading too. Language texts go in raw: they are the program's own and may
//      hold HTML.
//   2. The form's action is the escaped report address when it is an http or https address,
//      else empty, so no other scheme (javascript:, file:) can be posted to.
//   3. The page declares UTF-8, the character set of the parameter values, so the browser
//      shows them and sends them and the user's text unchanged.
//   4. A page that this run could not write completely is never opened: the old file is
//      removed first, and any failure raises EReportPageError after the partial file is gone.
//   5. The page is readable by the user alone (mode 0600), as the error-parameter file is.
namespace Bugwisp
{
  VORLAIN_DECLARE_EXCEPTION(EReportPageError);

  // The language text of an index, with its "%n" already expanded.
  typedef std::function<std::string(int Index)> TTextSource;

  // Replaces each ", &, < and > by its entity; every other byte stays.
  std::string EscapeHtml(const std::string& Text);
  // Text with the first occurrence of Find replaced; Text itself when Find does not occur.
  std::string ReplaceFirst(const std::string& Text, const std::string& Find, const std::string& Replacement);
  // True for an address that starts with "http://" or "https://" in any case.
  bool IsWebAddress(const std::string& Address);

  // The page's bytes: its lines, each ended by one line feed.
  std::string MakeReportPage(const TParams& Params, const TTextSource& Text);

  // <local application data>/Vorlain/Bugwisp/Bugwisp.html; the folder is created when missing.
  FileUtils::TFileName GetReportPageFileName();
  // Writes the page there and returns its name.
  FileUtils::TFileName WriteReportPage(const TParams& Params, const TTextSource& Text);
  FileUtils::TFileName WriteReportPage(const FileUtils::TFileName& Page, const TParams& Params,
                                       const TTextSource& Text);
}

#endif
