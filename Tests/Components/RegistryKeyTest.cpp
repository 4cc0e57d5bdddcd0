/*
 * Tests how a registry key text is brought into normal form and how TRegistryKey applies that form
 * when a key is set.
 */
#include <string>

#include <gtest/gtest.h>

#include "Components/RegistryKey.h"

TEST(ValidateKey, DropsBlanksAroundPartsAndEmptyPartsAndEndsEachPartWithOneBackslash)
{
  struct TCase
  {
    const char* Key;
    const char* Normal;
  };
  // Blanks inside a part stay. The two ends differ: in front of a part only spaces go, so "\tTab"
  // keeps its tab, while behind it tabs and control characters such as \x01 go as well.
  const TCase Cases[] = {
    {" a \\ b\\\\c ", "a\\b\\c\\"},
    {"Software\\Vorlain\\Translation Tool\\", "Software\\Vorlain\\Translation Tool\\"},
    {"Software\\Vorlain\\Translation Tool", "Software\\Vorlain\\Translation Tool\\"},
    {"\\\\Software\\", "Software\\"},
    {"  Two  words \t\\x", "Two  words\\x\\"},
    {"\tTab", "\tTab\\"},
    {"a\x01\\b", "a\\b\\"},
    {"Grüße\\", "Grüße\\"},
    {"\\\\", ""},
    {"  \\ \\", ""},
    {"", ""},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Normal, ValidateKey(Case.Key)) << "[" << Case.Key << "]";
}

TEST(RegistryKey, TakesTheNormalFormAndFallsBackToTheDefaultForAnEmptyOne)
{
  TRegistryKey Key;
  EXPECT_EQ("Software\\Your Company\\Your Application\\", Key.GetKey());
  Key.SetKey(" Software \\Vorlain\\Translation Tool");
  EXPECT_EQ("Software\\Vorlain\\Translation Tool\\", Key.GetKey());
  // Two backslashes hold no part and normalise to nothing, which selects the default just as an
  // empty text does.
  Key.SetKey("\\\\");
  EXPECT_EQ("Software\\Your Company\\Your Application\\", Key.GetKey());
  Key.SetKey("");
  EXPECT_EQ("Software\\Your Company\\Your Application\\", Key.GetKey());
}
