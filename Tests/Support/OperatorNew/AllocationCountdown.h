#ifndef VORLAIN_TESTS_SUPPORT_OPERATORNEW_ALLOCATIONCOUNTDOWN_H
#define VORLAIN_TESTS_SUPPORT_OPERATORNEW_ALLOCATIONCOUNTDOWN_H

#include <cstddef>
#include <cstdlib>
#include <new>

// Memory that runs out at a chosen allocation, for the executables that replace the global
// operator new (FailingOperatorNew.h): while a countdown runs, the allocation that brings it to
// zero throws std::bad_alloc, and so does every later one until the countdown is stopped, as
// memory that stays exhausted.
namespace Testing
{
  // The allocations still to succeed; -1 while no countdown runs.
  inline long GAllocationsLeft = -1;

  // Size bytes from malloc (at least one), or std::bad_alloc when the countdown says so.
  inline void* AllocateCountingDown(std::size_t Size)
  {
    if (GAllocationsLeft == 0)
      throw std::bad_alloc();
    if (GAllocationsLeft > 0)
      --GAllocationsLeft;
    void* Memory = std::malloc(Size == 0 ? 1 : Size);
    if (Memory == nullptr)
      throw std::bad_alloc();
    return Memory;
  }
}

#endif
