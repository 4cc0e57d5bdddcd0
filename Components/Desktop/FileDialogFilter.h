#ifndef VORLAIN_DESKTOP_FILEDIALOGFILTER_H
#define VORLAIN_DESKTOP_FILEDIALOGFILTER_H

#include <string>
#include <vector>

// The filter and default extension of the original file dialogs in the form Qt's file
// dialog takes.
namespace Desktop
{
  // One name filter per pair of "Description|*.a;*.b": "Description (*.a *.b)". A description
  // that already ends with its patterns in parentheses is kept as it is; a pair without
  // patterns gives "Description (*)". Empty for an empty filter.
  std::vector<std::string> NameFiltersOf(const std::string& Filter);

  // The suffix without "*" and ".": "*.vtrf" gives "vtrf".
  std::string SuffixOf(const std::string& DefaultExt);
}

#endif
