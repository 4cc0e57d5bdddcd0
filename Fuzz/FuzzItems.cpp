/*
 * Aborts when a rebuilt item changes, or fails to read again.
 */
#include <cstdlib>

#include "ItemsFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  if (!Fuzzing::FuzzItems(Data, Size))
    std::abort();
  return 0;
}
