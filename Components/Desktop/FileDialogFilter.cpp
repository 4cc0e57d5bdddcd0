/*
 * Translates file dialog filters and default extensions into the form Qt expects. NameFiltersOf
 * splits at '|' into description and pattern pairs, then splits the patterns at ';'.
 */
#include "Components/Desktop/FileDialogFilter.h"

namespace Desktop
{
  namespace
  {
    std::vector<std::string> Split(const std::string& Text, char Separator)
    {
      std::vector<std::string> Parts;
      std::string::size_type Start = 0;
      for (;;)
      {
        const std::string::size_type End = Text.find(Separator, Start);
        // Empty parts are kept, since dropping one would shift descriptions against patterns.
        Parts.push_back(Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
        if (End == std::string::npos)
          return Parts;
        Start = End + 1;
      }
    }

    bool EndsWith(const std::string& Text, const std::string& End)
    {
      return Text.size() >= End.size() && Text.compare(Text.size() - End.size(), End.size(), End) == 0;
    }
  }

  std::vector<std::string> NameFiltersOf(const std::string& Filter)
  {
    std::vector<std::string> Filters;
    if (Filter.empty())
      return Filters;
    const std::vector<std::string> Parts = Split(Filter, '|');
    // A last description without a partner still counts: "All" gives "All (*)".
    for (std::vector<std::string>::size_type i = 0; i < Parts.size(); i += 2)
    {
      std::string Patterns;
      if (i + 1 < Parts.size())
        for (const std::string& Pattern : Split(Parts[i + 1], ';'))
          if (!Pattern.empty())
            Patterns += (Patterns.empty() ? "" : " ") + Pattern;
      if (Patterns.empty())
        Patterns = "*";
      const std::string Shown = "(" + Patterns + ")";
      // The ending must match the Qt form exactly: "Text (*.a;*.b)" with patterns *.a;*.b becomes
      // "Text (*.a;*.b) (*.a *.b)".
      Filters.push_back(EndsWith(Parts[i], Shown) ? Parts[i] : Parts[i] + " " + Shown);
    }
    return Filters;
  }

  std::string SuffixOf(const std::string& DefaultExt)
  {
    // Only leading characters are stripped: "*.tar.gz" gives "tar.gz", and "*.*" gives an empty
    // suffix.
    const std::string::size_type Start = DefaultExt.find_first_not_of("*.");
    return Start == std::string::npos ? std::string() : DefaultExt.substr(Start);
  }
}
