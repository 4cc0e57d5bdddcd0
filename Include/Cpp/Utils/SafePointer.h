#ifndef VORLAIN_UTILS_SAFEPOINTER_H
#define VORLAIN_UTILS_SAFEPOINTER_H

#include <cstddef>

#include "Errors/Hooks.h"

namespace Memory
{
  template <typename T>
  class TConstSafePointer;

  // The holder that every handle of one object shares; Value is null while the handle is
  // empty or after the owner deleted the object.
  template <typename T>
  struct TSafePointerValue
  {
    T* Value;
  };

  // Shared handle with at most one owner. Only the owning handle deletes the object; every
  // other copy then sees it gone, and any access through such a copy fails the invariant
  // test instead of touching freed memory.
  template <typename T>
  class TSafePointer
  {
  public:
    // An empty handle that owns nothing until SetPointer gives it an object.
    TSafePointer() : MValue(new TSafePointerValue<T>{nullptr}), MCount(new int(1)), MIsOwner(false)
    {
    }

    explicit TSafePointer(T* InitialValue) : MValue(nullptr), MCount(nullptr), MIsOwner(false)
    {
      VORLAIN_INVARIANT(InitialValue!=NULL, "Invalid parameter.", "TSafePointer<T>::TSafePointer");
      MValue = new TSafePointerValue<T>{InitialValue};
      MCount = new int(1);
      MIsOwner = true;
    }

    // A copy shares the object and is never its owner.
    TSafePointer(const TSafePointer& Other) : MValue(nullptr), MCount(nullptr), MIsOwner(false)
    {
      CopyFrom(Other);
    }

    // Safe pointers are copied only by construction; assigning would have to decide what
    // becomes of the ownership of both sides.
    TSafePointer& operator=(const TSafePointer&) = delete;

    ~TSafePointer()
    {
      if (MIsOwner)
      {
        delete MValue->Value;
        MValue->Value = nullptr;
      }
      if (--*MCount <= 0)
      {
        delete MValue;
        delete MCount;
      }
    }

    void SetPointer(T* Value)
    {
      VORLAIN_INVARIANT(Value!=NULL, "Invalid parameter.", "TSafePointer<T>::SetPointer");
      VORLAIN_INVARIANT(MValue->Value==NULL, "The pointer has already been set.", "TSafePointer<T>::SetPointer");
      MValue->Value = Value;
      MIsOwner = true;
    }

    T* operator->()
    {
      VORLAIN_INVARIANT(MValue->Value!=NULL, "Trying to access an deallocated object.",
                        "TSafePointer<T>::operator ->");
      return MValue->Value;
    }

    const T* operator->() const
    {
      VORLAIN_INVARIANT(MValue->Value!=NULL, "Trying to access an deallocated object.",
                        "TSafePointer<T>::operator ->");
      return MValue->Value;
    }

    T& operator*() const
    {
      VORLAIN_INVARIANT(MValue->Value!=NULL, "Trying to access an deallocated object.",
                        "TSafePointer<T>::operator *");
      return *MValue->Value;
    }

    bool IsNull() const
    {
      return MValue->Value == nullptr;
    }

    void DeletePointer()
    {
      VORLAIN_INVARIANT(MIsOwner, "Trying to delete unowned pointer.", "TSafePointer<T>::DeletePointer");
      delete MValue->Value;
      MValue->Value = nullptr;
      MIsOwner = false;
    }

  private:
    friend class TConstSafePointer<T>;

    void CopyFrom(const TSafePointer& Other)
    {
      MValue = Other.MValue;
      MCount = Other.MCount;
      ++*MCount;
    }

    TSafePointerValue<T>* MValue;
    int* MCount;
    bool MIsOwner;
  };
}

#endif
