/*
 * Shares one heap object among copies through a heap-allocated count that they all point to;
 * copying raises the count, destruction or reassignment lowers it, and reaching zero deletes the
 * object and the count together.
 */
#ifndef VORLAIN_UTILS_SHARED_H
#define VORLAIN_UTILS_SHARED_H

#include <cstddef>

#include "Errors/Hooks.h"

namespace Memory
{
  // Reference-counted handle: the last copy deletes the object.
  template <typename T>
  class TShared
  {
  public:
    // Owns InitialValue from here on: when the count cannot be made, the object goes too.
    explicit TShared(T* InitialValue) : MObject(InitialValue), MCount(nullptr)
    {
      VORLAIN_ASSERT(InitialValue!=NULL);
      try
      {
        MCount = new int(1);
      }
      catch (...)
      {
        // No destructor runs for a handle whose constructor throws, so the object is freed here.
        delete InitialValue;
        throw;
      }
    }

    TShared(const TShared& Other) : MObject(Other.MObject), MCount(Other.MCount)
    {
      ++*MCount;
    }

    TShared& operator=(const TShared& Other)
    {
      // With a count of 1, assigning a handle to itself would delete the object and then copy
      // pointers that Release has just nulled.
      if (this != &Other)
      {
        Release();
        MObject = Other.MObject;
        MCount = Other.MCount;
        ++*MCount;
      }
      return *this;
    }

    ~TShared()
    {
      Release();
    }

    T* operator->() const
    {
      return MObject;
    }

    T& operator*() const
    {
      return *MObject;
    }

  private:
    void Release()
    {
      if (--*MCount == 0)
      {
        delete MObject;
        delete MCount;
      }
      MObject = nullptr;
      MCount = nullptr;
    }

    T* MObject;
    int* MCount;
  };
}

#endif
