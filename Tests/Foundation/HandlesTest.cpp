/*
 * Tests the owning and sharing pointer classes by counting live objects. Copies of a safe pointer
 * share one holder with their owner, so they see when the object is set, deleted or replaced, but
 * only the owner deletes it. The const handle reads through the same holder, while the shared
 * handle has no single owner and deletes with its last copy. Misuse is expected to be reported
 * through the invariant or assertion hook, after which the test carries on.
 */
#include <gtest/gtest.h>

#include "Support/TestHooks.h"
#include "Utils/ConstSafePointer.h"
#include "Utils/CopyProtected.h"
#include "Utils/SafePointer.h"
#include "Utils/Shared.h"

#include <type_traits>

namespace
{
  struct TCounted
  {
    // Raised by the constructor and lowered by the destructor, so a leak leaves it above 0 and a
    // double deletion takes it below.
    static int Alive;
    int Value;
    explicit TCounted(int V = 0) : Value(V)
    {
      ++Alive;
    }
    ~TCounted()
    {
      --Alive;
    }
  };
  int TCounted::Alive = 0;

  class HandlesTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      // The count is static and would otherwise carry a failure over into the next test.
      TCounted::Alive = 0;
    }
    void TearDown() override
    {
      // Runs after the test body's locals are destroyed, so it also covers what their destructors
      // had to delete.
      EXPECT_EQ(0, TCounted::Alive);
    }
  };

  using TPointer = Memory::TSafePointer<TCounted>;
  using TConstPointer = Memory::TConstSafePointer<TCounted>;
  const char* const Deallocated = "Trying to access an deallocated object.";

  struct TDerived : TCopyProtected
  {
  };
}

// TDerived has no copy constructor of its own; the block comes from its base.
static_assert(!std::is_copy_constructible<TDerived>::value, "TCopyProtected blocks copies");
static_assert(!std::is_copy_assignable<TPointer>::value, "safe pointers are copied only by construction");

TEST_F(HandlesTest, CopyOfADestroyedOwnerSeesTheObjectGone)
{
  // Created on the heap so that the owner can die before its copy.
  TPointer* Owner = new TPointer(new TCounted(5));
  TPointer Copy(*Owner);
  EXPECT_EQ(5, Copy->Value);
  delete Owner;
  EXPECT_EQ(0, TCounted::Alive);
  EXPECT_TRUE(Copy.IsNull());
  EXPECT_INVARIANT(Copy->Value, "MValue->Value!=NULL", Deallocated, "TSafePointer<T>::operator ->");
  EXPECT_INVARIANT(*Copy, "MValue->Value!=NULL", Deallocated, "TSafePointer<T>::operator *");
}

TEST_F(HandlesTest, DestroyingANonOwningCopyKeepsTheObject)
{
  TPointer Owner(new TCounted(1));
  {
    TPointer Copy(Owner);
    TPointer CopyOfCopy(Copy);
  }
  EXPECT_EQ(1, TCounted::Alive);
  EXPECT_EQ(1, Owner->Value);
}

TEST_F(HandlesTest, SetPointerFillsTheSharedHolderOnce)
{
  TPointer Empty;
  TPointer EarlierCopy(Empty);
  EXPECT_TRUE(EarlierCopy.IsNull());
  Empty.SetPointer(new TCounted(7));
  // The copy was made while the holder was empty, yet sees the object set later.
  EXPECT_EQ(7, EarlierCopy->Value);

  TCounted Other;
  // Other lives on the stack, so the pointer must refuse it without taking it over.
  EXPECT_INVARIANT(Empty.SetPointer(&Other), "MValue->Value==NULL", "The pointer has already been set.",
                   "TSafePointer<T>::SetPointer");
  // The holder is already full here, yet the null parameter is what gets reported: that check
  // comes first.
  EXPECT_INVARIANT(Empty.SetPointer(nullptr), "Value!=NULL", "Invalid parameter.", "TSafePointer<T>::SetPointer");
  EXPECT_INVARIANT(TPointer(nullptr), "InitialValue!=NULL", "Invalid parameter.", "TSafePointer<T>::TSafePointer");
}

TEST_F(HandlesTest, DeletePointerOnlyByTheOwner)
{
  TPointer Owner(new TCounted());
  TPointer Copy(Owner);
  EXPECT_INVARIANT(Copy.DeletePointer(), "MIsOwner", "Trying to delete unowned pointer.",
                   "TSafePointer<T>::DeletePointer");
  Owner.DeletePointer();
  EXPECT_EQ(0, TCounted::Alive);
  EXPECT_TRUE(Owner.IsNull());
  EXPECT_TRUE(Copy.IsNull());
  // The holder can be refilled, as the main window does with its open project.
  Copy.SetPointer(new TCounted(3));
  // Set through the copy, the new object is visible to the owner; TearDown requires that it is
  // deleted too.
  EXPECT_EQ(3, Owner->Value);
}

TEST_F(HandlesTest, ConstHandleKeepsTheHolderAliveAfterEverySafePointer)
{
  TPointer* Owner = new TPointer(new TCounted(4));
  TConstPointer Const(*Owner);
  TConstPointer Second(Const);
  EXPECT_EQ(4, Second->Value);
  // The const handles now outlive every safe pointer, and must still find a holder that says the
  // object is gone.
  delete Owner;
  EXPECT_INVARIANT(Const->Value, "MValue->Value!=NULL", Deallocated, "TConstSafePointer<T>::operator ->");

  Const = Const;
  TPointer Another(new TCounted(9));
  // Second lets go of the old holder and follows Another's; the temporary's end must not affect
  // it.
  Second = TConstPointer(Another);
  EXPECT_EQ(9, Second->Value);
}

TEST_F(HandlesTest, SharedHandleDeletesWithTheLastCopy)
{
  {
    // Allocated so that the first handle can be deleted while A, B and C still share its object.
    Memory::TShared<TCounted>* First = new Memory::TShared<TCounted>(new TCounted(2));
    Memory::TShared<TCounted> A(*First), B(A);
    Memory::TShared<TCounted> C(new TCounted(8));
    C = B;
    EXPECT_EQ(1, TCounted::Alive); // C's own object went when it took B's
    C = C;
    delete First;
    EXPECT_EQ(2, (*C).Value);
    EXPECT_EQ(1, TCounted::Alive);
  }
  EXPECT_EQ(0, TCounted::Alive);
  // A null start value goes to the assertion hook here, not to the invariant hook as with
  // TSafePointer.
  EXPECT_ASSERTION(Memory::TShared<TCounted>(nullptr), "InitialValue!=NULL");
}
