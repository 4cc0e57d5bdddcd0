/*
 * Checks the byte-wise text helpers with tables of input and expected output. Where a helper
 * returns text, both sides are compared through Visible. The tables centre on one rule: certain
 * ASCII bytes are special, and bytes from 0x80 upwards pass unchanged unless the text is converted
 * to a single-byte code set.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "StringUtils/StringUtils.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TestHooks.h"

namespace
{
  struct TCase
  {
    std::string Text;
    std::string Expected;
  };

  // Shows control and non-ASCII bytes so a failing case can be read.
  std::string Visible(const std::string& Text)
  {
    std::string Result;
    // An escape such as \xA0 takes four characters and a NUL. The loop below reads unsigned bytes,
    // as a signed 0xA0 would be extended and print as FFFFFFA0.
    char Buffer[8];
    for (unsigned char Byte : Text)
    {
      if (Byte >= 0x20 && Byte < 0x7F)
        Result += static_cast<char>(Byte);
      else
      {
        std::snprintf(Buffer, sizeof(Buffer), "\\x%02X", Byte);
        Result += Buffer;
      }
    }
    return Result;
  }
}

TEST(StringUtils, ToUpperFoldsOnlyASCIILetters)
{
  // A user locale that does not exist must not matter.
  Testing::TScopedEnvironment All("LC_ALL", "xx_YY.invalid");
  Testing::TScopedEnvironment Lang("LANG", "xx_YY.invalid");
  // The signs `, {, @ and [ sit directly beside the letter ranges and catch a range check that is
  // off by one. Text with a NUL inside needs an explicit length, since a plain literal would end
  // there.
  const TCase Cases[] = {
    {"en-gb", "EN-GB"},
    {"", ""},
    {"azAZ09`{@[", "AZAZ09`{@["},
    {"\xE2\x82\xAC", "\xE2\x82\xAC"},
    {"voil\xC3\xA0", "VOIL\xC3\xA0"},
    {"\xE0\xFE\xFF", "\xE0\xFE\xFF"},
    {std::string("a\0b", 3), std::string("A\0B", 3)},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Visible(Case.Expected), Visible(ToUpper(Case.Text))) << Visible(Case.Text);
}

TEST(StringUtils, TrimRemovesASCIIWhiteSpaceOnly)
{
  const TCase Cases[] = {
    {"  a b \t\r\n", "a b"},
    {"x", "x"},
    {"   ", ""},
    {"", ""},
    {"\t\n", ""},
    // A UTF-8 character ending in 0xA0 keeps its last byte.
    {"voil\xC3\xA0", "voil\xC3\xA0"},
    {" \xD0\xA0 ", "\xD0\xA0"},
    {"\xA0x\xA0", "\xA0x\xA0"},
    {"\xC2\xA0", "\xC2\xA0"},
    // The leading scan stops at a NUL byte.
    {std::string(" \0abc", 5), ""},
    {std::string("a\0 ", 3), std::string("a\0", 2)},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Visible(Case.Expected), Visible(Trim(Case.Text))) << Visible(Case.Text);
}

TEST(StringUtils, ToSingleLine)
{
  // CR is dropped and LF becomes a space, so CRLF gives one space but a lone CR joins its
  // neighbours: c and d become cd.
  const TCase Cases[] = {
    {"a\r\nb\nc\rd", "a b cd"},
    {"", ""},
    {"\n\n", "  "},
    {"plain", "plain"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Visible(Case.Expected), Visible(ToSingleLine(Case.Text))) << Visible(Case.Text);
}

TEST(StringUtils, CountWords)
{
  struct TWordCase
  {
    std::string Text;
    int Words;
  };
  // A run of separators counts once, and an apostrophe is no separator. The last literal is split
  // because b would otherwise be read as part of the hex escape.
  const TWordCase Cases[] = {
    {"", 0},
    {"one", 1},
    {"one, two.three", 3},
    {" -- ", 0},
    {"a-b", 2},
    {"e-mail", 2},
    {"3.5", 2},
    {"can't", 1},
    {"a;b:c", 3},
    {"\t\r\n", 0},
    {"voil\xC3\xA0 tout", 2},
    {"\xC3\xA0" "b", 1},
  };
  for (const TWordCase& Case : Cases)
    EXPECT_EQ(Case.Words, CountWords(Case.Text)) << Visible(Case.Text);
}

TEST(StringUtils, TextToHTML)
{
  Testing::TScopedEnvironment CodeSet("VORLAIN_ACP", "");
  // The first space of a run stays plain and each further one becomes a no-break entity, so four
  // spaces give one space and three entities. The > sign and the apostrophe are left alone.
  const TCase Cases[] = {
    {"a  b", "a &nbsp;b"},
    {"a    b", "a &nbsp;&nbsp;&nbsp;b"},
    {"x<y & \"z\">", "x&lt;y &amp; &quot;z&quot;>"},
    {"l1\r\nl2", "l1<br/>l2"},
    {"it's", "it's"},
    {"", ""},
    // The byte before the second space is the CR, not a space.
    {" \r ", "  "},
    {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Visible(Case.Expected), Visible(TextToHTML(Case.Text))) << Visible(Case.Text);

  Testing::TScopedEnvironment SingleByte("VORLAIN_ACP", "CP1252");
  // CP1252 has one byte, 0xE9, for the accented letter but none for U+4E00, which becomes a
  // question mark.
  EXPECT_EQ(Visible("caf\xE9 &amp; ?"), Visible(TextToHTML("caf\xC3\xA9 & \xE4\xB8\x80")));
}

TEST(StringUtils, NormalizeWhiteSpace)
{
  const TCase Cases[] = {
    {"  a \n\t b  ", "a b"},
    {" ", ""},
    {"", ""},
    {"a\xA0" "b", "a\xA0" "b"},
    {"a\r\nb", "a b"},
    {"\tx", "x"},
    {"x y", "x y"},
    {"one  two   three", "one two three"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Visible(Case.Expected), Visible(NormalizeWhiteSpace(Case.Text))) << Visible(Case.Text);
}

TEST(StringUtils, CharacterClasses)
{
  struct TClassCase
  {
    char Character;
    bool WhiteSpace;
    bool WordSeparator;
    bool XMLWhiteSpace;
  };
  // Vertical tab, form feed, NUL and the byte 0xA0 belong to no class; the punctuation , - . : ;
  // separates words without being white space.
  const TClassCase Cases[] = {
    {'\t', true, true, true},   {'\n', true, true, true},   {'\r', true, true, true},   {' ', true, true, true},
    {'\xA0', false, false, false}, {',', false, true, false}, {'-', false, true, false}, {'.', false, true, false},
    {':', false, true, false},  {';', false, true, false},  {'a', false, false, false}, {'\0', false, false, false},
    {'\v', false, false, false}, {'\f', false, false, false}, {'_', false, false, false}, {'!', false, false, false},
  };
  for (const TClassCase& Case : Cases)
  {
    const std::string Shown = Visible(std::string(1, Case.Character));
    EXPECT_EQ(Case.WhiteSpace, IsWhiteSpace(Case.Character)) << Shown;
    EXPECT_EQ(Case.WordSeparator, IsWordSeparator(Case.Character)) << Shown;
    EXPECT_EQ(Case.XMLWhiteSpace, IsXMLWhiteSpace(Case.Character)) << Shown;
  }
}

TEST(StringUtils, RandomStaysInItsRangeAndVaries)
{
  // Each extreme starts at the opposite end, so the first draw sets both. A generator stuck on one
  // value would leave them equal and fail the last check.
  int Lowest = 32767, Highest = 0;
  for (int i = 0; i < 2000; ++i)
  {
    const int Value = Random();
    ASSERT_GE(Value, 0);
    ASSERT_LE(Value, 32767);
    Lowest = std::min(Lowest, Value);
    Highest = std::max(Highest, Value);
  }
  EXPECT_LT(Lowest, Highest);
}
