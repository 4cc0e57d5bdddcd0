/*
 * Aborts when a decoded picture breaks the size, stride or pixel rules.
 */
#include <cstdlib>

#include "JPEGDecodeFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  if (!JPEGDecodeFuzzEntry(Data, Size))
    std::abort();
  return 0;
}
