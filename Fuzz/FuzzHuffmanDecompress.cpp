/*
 * Aborts when a decoded block fails to survive its round trip.
 */
#include <cstdlib>

#include "HuffmanFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  if (!HuffmanFuzzEntry(Data, Size))
    std::abort();
  return 0;
}
