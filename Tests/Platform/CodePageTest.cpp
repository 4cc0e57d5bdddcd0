/*
 * Converts text between the ANSI code set and UTF-16 and compares units, bytes and errors with
 * tables. The code set comes from the VORLAIN_ACP variable, which a scoped object sets before the
 * conversion is called. ANSI to UTF-16 fails on bad input and leaves a system error, while UTF-16
 * to ANSI puts '?' for what the code set cannot hold.
 */
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "Platform/CodePage.h"
#include "Platform/LastError.h"
#include "Support/ScopedEnvironment.h"

TEST(CodePage, CodeSetIsUTF8UnlessAKnownOneIsNamed)
{
  struct TCase
  {
    const char* Variable;
    const char* CodeSet;
  };
  const TCase Cases[] = {
    {"", "UTF-8"},
    {"CP1252", "CP1252"},
    {"ISO-8859-15", "ISO-8859-15"},
    {"NO-SUCH-CODE-SET", "UTF-8"},
  };
  for (const TCase& Case : Cases)
  {
    Testing::TScopedEnvironment CodeSet("VORLAIN_ACP", Case.Variable);
    EXPECT_EQ(Case.CodeSet, Platform::GetANSICodeSet()) << Case.Variable;
  }
}

TEST(CodePage, InvalidOrIncompleteInputFailsWithTheSystemError)
{
  struct TCase
  {
    const char* CodeSet;
    std::string Text;
    int Error;
  };
  // 0xFF starts no UTF-8 sequence and C0 80 is an overlong form, so both give EILSEQ; E2 82 begins
  // a three-byte sequence that is cut short, so it gives EINVAL. 0x81 has no character in CP1252.
  // An unknown code set name means UTF-8 again, where 0xFF is invalid.
  const TCase Cases[] = {
    {"", "a\xFF" "b", EILSEQ},
    {"", "\xC0\x80", EILSEQ},
    {"", "ok\xE2\x82", EINVAL},
    {"CP1252", "\x81", EILSEQ},
    {"NO-SUCH-CODE-SET", "\xFF", EILSEQ},
  };
  for (const TCase& Case : Cases)
  {
    Testing::TScopedEnvironment CodeSet("VORLAIN_ACP", Case.CodeSet);
    std::u16string Result = u"stale";
    Platform::SetLastError(0);
    EXPECT_FALSE(Platform::ANSIToUTF16(Case.Text, Result)) << Case.CodeSet;
    EXPECT_EQ(Case.Error, Platform::GetLastError()) << Case.CodeSet;
  }
}

TEST(CodePage, ValidInputConverts)
{
  struct TCase
  {
    const char* CodeSet;
    std::string Text;
    std::u16string Units;
  };
  // The text that holds a null is built with its length, for a plain literal would end at the
  // null.
  const TCase Cases[] = {
    {"", "", u""},
    {"", "a\xC3\xA9\xE2\x82\xAC", u"a\x00E9\x20AC"},
    {"", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {"", std::string("\0\x01", 2), std::u16string(u"\0\x01", 2)},
    {"CP1252", "\xE9\x80\x9F", u"\x00E9\x20AC\x0178"},
  };
  for (const TCase& Case : Cases)
  {
    Testing::TScopedEnvironment CodeSet("VORLAIN_ACP", Case.CodeSet);
    // The old text must be replaced, not added to, and an empty input must leave it empty.
    std::u16string Result = u"stale";
    EXPECT_TRUE(Platform::ANSIToUTF16(Case.Text, Result)) << Case.CodeSet;
    EXPECT_EQ(Case.Units, Result) << Case.CodeSet;
  }
}

TEST(CodePage, UnrepresentableCharactersBecomeTheDefaultCharacter)
{
  struct TCase
  {
    const char* Name;
    const char* CodeSet;
    std::u16string Units;
    std::string Text;
  };
  const TCase Cases[] = {
    {"empty", "", u"", ""},
    {"UTF-8", "", u"a\x00E9\xD83D\xDE00", "a\xC3\xA9\xF0\x9F\x98\x80"},
    {"lone high surrogate", "", u"a\xD83D" u"b", "a?b"},
    {"lone high surrogate at the end", "", u"ab\xD83D", "ab?"},
    {"lone low surrogate", "", u"\xDE00z", "?z"},
    {"CP1252 mapped", "CP1252", u"\x00E9\x20AC", "\xE9\x80"},
    {"CP1252 unmappable", "CP1252", u"x\x4E00y", "x?y"},
    {"CP1252 pair is one character", "CP1252", u"\xD83D\xDE00", "?"},
  };
  for (const TCase& Case : Cases)
  {
    Testing::TScopedEnvironment CodeSet("VORLAIN_ACP", Case.CodeSet);
    EXPECT_EQ(Case.Text, Platform::UTF16ToANSI(Case.Units)) << Case.Name;
  }
}

TEST(CodePage, LongTextsGrowTheirBuffers)
{
  Testing::TScopedEnvironment CodeSet("VORLAIN_ACP", "");
  std::string Text;
  // Each round adds 7 bytes that become 3 units, a surrogate pair and one more: 140000 bytes and
  // 60000 units in all.
  for (int i = 0; i < 20000; ++i)
    Text += "\xF0\x9F\x98\x80\xE2\x82\xAC";
  std::u16string Units;
  ASSERT_TRUE(Platform::ANSIToUTF16(Text, Units));
  EXPECT_EQ(60000u, Units.size());
  EXPECT_EQ(Text, Platform::UTF16ToANSI(Units));

  Testing::TScopedEnvironment SingleByte("VORLAIN_ACP", "CP1252");
  const std::u16string Unmappable(50000, u'\x4E00');
  EXPECT_EQ(std::string(50000, '?'), Platform::UTF16ToANSI(Unmappable));
}
