#include <cstdio>
#include <cstdlib>

#include "Errors/Hooks.h"

// Hook definitions for the fuzz targets and benchmarks: a fatal hook reached there is a
// finding, so report it and abort (a fuzzer then keeps the input).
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
