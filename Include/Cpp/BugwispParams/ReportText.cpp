/*
 * Leaves the cleaning of report texts to Unicode::KeepXMLCharacters.
 */
#include "BugwispParams/ReportText.h"

#include "StringUtils/Unicode.h"

namespace Bugwisp
{
  std::string CleanReportText(const std::string& Text)
  {
    return Unicode::KeepXMLCharacters(Text);
  }
}
