/*
 * Turns a false result from the project-opening check into an abort.
 */
#include <cstdlib>

#include "ProjectOpenFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  if (!Fuzzing::FuzzProjectOpen(Data, Size))
    std::abort();
  return 0;
}
