/*
 * Checks conversion between integers and decimal text, at the limits of int and for text that must
 * be refused.
 */
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "Conversion/Conversion.h"
#include "Support/TestHooks.h"

TEST(Conversion, ToStringWritesPlainDecimal)
{
  EXPECT_EQ("-42", ToString<int>(-42));
  EXPECT_EQ("0", ToString<int>(0));
  EXPECT_EQ("-2147483648", ToString<int>(INT_MIN));
  EXPECT_EQ("2147483647", ToString<int>(INT_MAX));
  EXPECT_EQ("1000000", ToString<int>(1000000));
  EXPECT_EQ("4294967295", ToString<unsigned int>(4294967295u));
}

TEST(Conversion, FromStringAcceptsOnlyANumberWithNothingAfterIt)
{
  struct TCase
  {
    std::string Text;
    bool Ok;
    int Value;
  };
  // Leading blanks and a sign are accepted, anything after the digits is not: "0x10" fails at the
  // x that follows the 0. The last two texts lie one beyond INT_MAX and INT_MIN.
  const TCase Cases[] = {
    {"12", true, 12},
    {" 12", true, 12},
    {"\t\n12", true, 12},
    {"-7", true, -7},
    {"+5", true, 5},
    {"-2147483648", true, INT_MIN},
    {"2147483647", true, INT_MAX},
    {"12 ", false, 0},
    {"12a", false, 0},
    {"1 2", false, 0},
    {"0x10", false, 0},
    {"", false, 0},
    {" ", false, 0},
    {"-", false, 0},
    {"abc", false, 0},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
  };
  for (const TCase& Case : Cases)
  {
    int Value = 0;
    EXPECT_EQ(Case.Ok, FromString<int>(Case.Text, Value)) << "'" << Case.Text << "'";
    // After a refusal the content of Value is left unchecked, so callers can't rely on it.
    if (Case.Ok)
    {
      EXPECT_EQ(Case.Value, Value) << "'" << Case.Text << "'";
    }
  }
}
