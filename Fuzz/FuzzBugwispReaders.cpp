/*
 * Aborts on a broken reader promise, which libFuzzer reports as a crash.
 */
#include <cstdlib>

#include "BugwispReadersFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  if (!Fuzzing::FuzzBugwispReaders(Data, Size))
    std::abort();
  return 0;
}
