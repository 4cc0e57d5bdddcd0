#include <cstdio>
#include <cstdlib>

#include "Errors/Hooks.h"

// A fatal hook reached from fuzzed input is a finding: report it and abort so the fuzzer
// keeps the input.
void _assert(const char* Expression, const char* File, int Line)
{
  std::fprintf(stderr, "%s\n", Exceptions::ComposeAssertText(Expression, File, Line).c_str());
  std::abort();
}

void InvariantTest(const std::string& Condition, const std::string& Message, const std::string& Function,
                   const std::string& File, int Line)
{
  std::fprintf(stderr, "%s\n", Exceptions::ComposeInvariantText(Condition, Message, Function, File, Line).c_str());
  std::abort();
}
