/*
 * Checks the class name and message text read from a std::exception_ptr, for library exceptions,
 * standard ones, plain values and an empty pointer.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Errors/CaughtException.h"
#include "Errors/Exceptions.h"

namespace Sample
{
  VORLAIN_DECLARE_EXCEPTION(ECaughtSample);

  struct TPlainThrown
  {
  };
}

namespace
{
  // Throws a copy of Value with static type T and returns the pointer from inside the handler; the
  // pointer keeps the exception object alive afterwards.
  template <typename T>
  std::exception_ptr Thrown(const T& Value)
  {
    try
    {
      throw Value;
    }
    catch (...)
    {
      return std::current_exception();
    }
  }
}

TEST(CaughtException, NamesTheDynamicClassOfAnyThrownValue)
{
  const Sample::ECaughtSample Library(VORLAIN_EXCEPTION_INFO("broken", "Sample::Raise"));
  struct TCase
  {
    std::exception_ptr E;
    const char* ClassName;
    const char* Message;
  };
  // Values not derived from std::exception have a name but no message; the empty pointer has
  // neither.
  const TCase Cases[] = {
    {Thrown(Library), "Sample::ECaughtSample", "broken"},
    {Thrown(std::runtime_error("runtime")), "std::runtime_error", "runtime"},
    {Thrown(Sample::TPlainThrown()), "Sample::TPlainThrown", ""},
    {Thrown(42), "int", ""},
    {std::exception_ptr(), "", ""},
  };
  for (const TCase& Case : Cases)
  {
    EXPECT_EQ(Case.ClassName, Exceptions::ClassNameOf(Case.E));
    EXPECT_EQ(Case.Message, Exceptions::MessageOf(Case.E));
  }
}

TEST(CaughtException, ADerivedClassCaughtThroughItsBaseKeepsItsOwnName)
{
  std::exception_ptr E;
  try
  {
    throw std::out_of_range("index");
  }
  catch (const std::exception&)
  {
    // The pointer refers to the thrown object itself, so catching by the base loses nothing.
    E = std::current_exception();
  }
  EXPECT_EQ("std::out_of_range", Exceptions::ClassNameOf(E));
}
