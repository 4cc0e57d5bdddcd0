/*
 * Checks the lookup from two-letter language codes to English names. A code the table does not
 * hold comes back as it was passed, and the second test relies on this to count the known ones.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Language/LanguageCodes.h"

TEST(LanguageCodes, NamesAreFoundWithoutRegardToCaseAndUnknownCodesComeBackAsPassed)
{
  // Hebrew, Indonesian and Yiddish are found under IW, IN and JI; he, id and yi are unknown and
  // keep their lower case.
  const struct
  {
    const char* Code;
    const char* Name;
  } Cases[] = {
    {"en", "English"}, {"En", "English"}, {"EN", "English"},
    {"IW", "Hebrew"}, {"IN", "Indonesian"}, {"JI", "Yiddish"},
    {"he", "he"}, {"id", "id"}, {"yi", "yi"},
    {"NO", "Norwegian"}, {"nn", "Norwegian Nynorsk"},
    {"SG", "Sangro"}, {"SU", "Sudanese"}, {"TE", "Tegulu"}, {"FO", "Faeroese"}, {"GD", "Gaelic"},
    {"rm", "Rhaeto-Romance"},
    {"xx", "xx"}, {"", ""}, {"eng", "eng"}, {"e", "e"}, {"EN ", "EN "},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(std::string(Case.Name), static_cast<const std::string&>(GetLanguageName(Case.Code))) << Case.Code;
  EXPECT_EQ(std::string("German"), static_cast<const std::string&>(GetLanguageName(TUnicode("de"))));
}

TEST(LanguageCodes, TheTableNames137CodesEachWithItsOwnName)
{
  std::set<std::string> Names;
  int Known = 0;
  // Tries all 26 * 26 = 676 pairs; a set as large as the count shows that no two codes share a
  // name.
  for (char First = 'A'; First <= 'Z'; ++First)
    for (char Second = 'A'; Second <= 'Z'; ++Second)
    {
      const std::string Code{First, Second};
      const std::string Name = GetLanguageName(Code);
      if (Name == Code)
        continue;
      ++Known;
      Names.insert(Name);
    }
  EXPECT_EQ(137, Known);
  EXPECT_EQ(137u, Names.size());
}
