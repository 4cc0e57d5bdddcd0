/*
 * Prints the collected differences to stderr before aborting, as the abort ends the process and
 * loses Report.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProjectEditFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  std::string Report;
  if (!Fuzzing::FuzzProjectEdit(Data, Size, Report))
  {
    std::fprintf(stderr, "%s", Report.c_str());
    std::abort();
  }
  return 0;
}
