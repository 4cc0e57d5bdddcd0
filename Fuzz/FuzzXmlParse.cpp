/*
 * Stops the process when the XML parsing check returns false.
 */
#include <cstdlib>

#include "XmlFuzzEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  if (!Fuzzing::FuzzXmlParse(Data, Size))
    std::abort();
  return 0;
}
