#ifndef VORLAIN_BUGWISPPARAMS_REPORTTEXT_H
#define VORLAIN_BUGWISPPARAMS_REPORTTEXT_H

#include <string>

namespace Bugwisp
{
  // Makes a text fit for the error-parameter file, which is UTF-8 XML: the text is read as
  // UTF-8, every byte that does not belong to a well-formed sequence becomes "?", and
  // characters that XML does not allow (controls other than tab, line feed and carriage
  // return, U+FDD0 to U+FDEF, U+FFFE, U+FFFF) are dropped. Everything else is kept, so one
  // bad byte costs one character, not the report.
  std::string CleanReportText(const std::string& Text);
}

#endif
