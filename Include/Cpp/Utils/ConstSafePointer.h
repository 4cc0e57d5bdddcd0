#ifndef VORLAIN_UTILS_CONSTSAFEPOINTER_H
#define VORLAIN_UTILS_CONSTSAFEPOINTER_H

#include "Utils/SafePointer.h"

namespace Memory
{
  // Read-only handle made from a safe pointer; it never owns the object, but keeps the
  // holder alive, so it can still tell that the object is gone.
  template <typename T>
  class TConstSafePointer
  {
  public:
    TConstSafePointer(const TSafePointer<T>& Other) : MValue(nullptr), MCount(nullptr)
    {
      CopyFrom(Other.MValue, Other.MCount);
    }

    TConstSafePointer(const TConstSafePointer& Other) : MValue(nullptr), MCount(nullptr)
    {
      CopyFrom(Other.MValue, Other.MCount);
    }

    TConstSafePointer& operator=(const TConstSafePointer& Other)
    {
      if (this != &Other)
      {
        Release();
        CopyFrom(Other.MValue, Other.MCount);
      }
      return *this;
    }

    ~TConstSafePointer()
    {
      Release();
    }

    const T* operator->() const
    {
      VORLAIN_INVARIANT(MValue->Value!=NULL, "Trying to access an deallocated object.",
                        "TConstSafePointer<T>::operator ->");
      return MValue->Value;
    }

  private:
    void CopyFrom(TSafePointerValue<T>* Value, int* Count)
    {
      MValue = Value;
      MCount = Count;
      ++*MCount;
    }

    void Release()
    {
      if (--*MCount <= 0)
      {
        delete MValue;
        delete MCount;
      }
      MValue = nullptr;
      MCount = nullptr;
    }

    TSafePointerValue<T>* MValue;
    int* MCount;
  };
}

#endif
