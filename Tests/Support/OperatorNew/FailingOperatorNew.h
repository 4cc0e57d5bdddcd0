#ifndef VORLAIN_TESTS_SUPPORT_OPERATORNEW_FAILINGOPERATORNEW_H
#define VORLAIN_TESTS_SUPPORT_OPERATORNEW_FAILINGOPERATORNEW_H

#include <cstddef>

// Every form of the global operator new and delete, replaced for a test executable whose tests
// make allocations fail on demand (FailingOperatorNew.cpp, linked into that executable alone,
// since it changes every test there). Memory comes from malloc and goes back to free, so the
// sanitizers see matching pairs.
namespace Testing
{
  // Defined by the test: Size bytes from malloc (at least one), or std::bad_alloc. The forms
  // that must not throw answer null instead.
  void* AllocateForTest(std::size_t Size);
}

#endif
