/*
 * Routes the global allocation forms to Testing::AllocateForTest, the nothrow ones through
 * AllocateOrNull, and gives blocks back with free, so AllocateForTest must return memory from
 * malloc.
 */
#include "FailingOperatorNew.h"

#include <cstdlib>
#include <new>

namespace
{
  // Catches std::bad_alloc only; another exception would meet noexcept and end the program.
  void* AllocateOrNull(std::size_t Size) noexcept
  {
    try
    {
      return Testing::AllocateForTest(Size);
    }
    catch (const std::bad_alloc&)
    {
      return nullptr;
    }
  }
}

void* operator new(std::size_t Size)
{
  return Testing::AllocateForTest(Size);
}

void* operator new[](std::size_t Size)
{
  return Testing::AllocateForTest(Size);
}

void* operator new(std::size_t Size, const std::nothrow_t&) noexcept
{
  return AllocateOrNull(Size);
}

void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept
{
  return AllocateOrNull(Size);
}

void operator delete(void* Block) noexcept
{
  std::free(Block);
}

void operator delete[](void* Block) noexcept
{
  std::free(Block);
}

// free needs no size, so the sized forms ignore it.
void operator delete(void* Block, std::size_t) noexcept
{
  std::free(Block);
}

void operator delete[](void* Block, std::size_t) noexcept
{
  std::free(Block);
}

void operator delete(void* Block, const std::nothrow_t&) noexcept
{
  std::free(Block);
}

void operator delete[](void* Block, const std::nothrow_t&) noexcept
{
  std::free(Block);
}
