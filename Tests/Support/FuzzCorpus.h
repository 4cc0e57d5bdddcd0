#ifndef VORLAIN_TESTS_SUPPORT_FUZZCORPUS_H
#define VORLAIN_TESTS_SUPPORT_FUZZCORPUS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace Testing
{
  // Runs a fuzz target's entry point on every committed input in Folder, in name order, and
  // expects it to return true. Each input sits in a buffer of exactly its size, so that the
  // sanitizers of the test build catch a read past its end. A missing or empty corpus fails
  // the running test.
  void RunFuzzCorpus(const std::string& Folder, const std::function<bool(const std::uint8_t*, std::size_t)>& Entry);
}

#endif
