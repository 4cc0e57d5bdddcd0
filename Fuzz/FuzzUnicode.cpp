/*
 * Makes a failed Unicode check visible to libFuzzer as a crash.
 */
#include <cstdlib>

#include "UnicodeFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  if (!UnicodeFuzzEntry(Data, Size))
    std::abort();
  return 0;
}
