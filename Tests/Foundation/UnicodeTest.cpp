/*
 * Checks conversion between UTF-8, UTF-16 and the ANSI code set, the character tests, and the text
 * type TUnicode. Tables hold the awkward inputs, and Hex prints both sides because broken bytes
 * would not be readable in a failure. The decoder is lenient and turns malformed bytes into units
 * or question marks, the encoder leaves out lone surrogates, and the ANSI conversions follow the
 * environment variable VORLAIN_ACP. A small validator that can refuse text shows that the wrapper
 * template checks before it stores, since the UTF-8 validator accepts even malformed bytes.
 */
#include <cstdio>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "StringUtils/Unicode.h"
#include "Support/ScopedEnvironment.h"
#include "Support/TestHooks.h"

static_assert(sizeof(TUnicode) == sizeof(std::string), "a checked text costs no more than its bytes");

namespace
{
  std::string Hex(const std::string& Bytes)
  {
    std::string Result;
    // Two digits, a space and the closing NUL fill the four bytes exactly.
    char Buffer[4];
    for (unsigned char Byte : Bytes)
    {
      std::snprintf(Buffer, sizeof(Buffer), "%02X ", Byte);
      Result += Buffer;
    }
    return Result;
  }

  std::string Hex(const std::u16string& Units)
  {
    std::string Result;
    char Buffer[6];
    for (char16_t Unit : Units)
    {
      std::snprintf(Buffer, sizeof(Buffer), "%04X ", static_cast<unsigned>(Unit));
      Result += Buffer;
    }
    return Result;
  }

  // A validator that refuses every text holding '!', to exercise the wrapper's check.
  VORLAIN_DECLARE_EXCEPTION(EBangError);

  struct TNoBangValidator
  {
    typedef EBangError EError;

    // Returns -1 for a text that may be stored, otherwise the position of the offending character:
    // 2 for "no!".
    static int Validate(const std::string& Text)
    {
      const std::string::size_type Position = Text.find('!');
      return Position == std::string::npos ? -1 : static_cast<int>(Position);
    }

    static Exceptions::TExceptionInfo GetErrorInfo(const std::string&)
    {
      return VORLAIN_EXCEPTION_INFO("The text contains a bang", "TNoBangValidator::Validate");
    }
  };

  typedef Wrappers::TStringValidatorDualWrapper<std::string, std::u16string, Unicode::TUnicodeUTF8Converter,
                                                TNoBangValidator>
    TNoBang;
}

TEST(Unicode, DecoderFollowsTheLeadByte)
{
  struct TCase
  {
    const char* Name;
    std::string Bytes;
    std::u16string Units;
  };
  // A valid four-byte form becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
  // bits 0x3D give D83D and lower ten bits 0x200 give DE00. Two- and three-byte forms take the
  // following bytes untested, so C3 41 gives 3 * 64 + 0x41 - 0x80 = 0x81. A cut-off three-byte
  // lead ends the decoding, while a bad four-byte lead gives a question mark and goes on with the
  // next byte.
  const TCase Cases[] = {
    {"empty", "", u""},
    {"ASCII and two bytes", "\x41\xC3\xA9", u"\x0041\x00E9"},
    {"three bytes", "\xE2\x82\xAC", u"\x20AC"},
    {"stray continuation byte", "\x80", u"\x0080"},
    {"two-byte lead at the end", "\xC3", u"?"},
    {"three-byte lead cut off stops", std::string("\x41\xE2\x82"), u"\x0041?"},
    {"continuation bytes are not tested", "\xC3\x41", u"\x0081"},
    {"three-byte arithmetic wraps in 16 bits", std::string("\xE0\x00\x00", 3), u"\xDF80"},
    {"four bytes give a surrogate pair", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
    {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    {"separately encoded surrogates give the pair", "\xED\xA0\xBD\xED\xB8\x80", u"\xD83D\xDE00"},
    {"four-byte lead cut off", "\xF0\x9F\x98", u"?\x009F\x0098"},
    {"four-byte lead with a bad continuation", "\xF0\x41\x42\x43", u"?ABC"},
    {"overlong four bytes", "\xF0\x80\x80\x80", u"?\x0080\x0080\x0080"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"?\x0090\x0080\x0080"},
    {"five-byte lead", "\xF8\x88\x80\x80\x80", u"?\x0088\x0080\x0080\x0080"},
    {"lone 0xFF", "\xFF", u"?"},
  };
  for (const TCase& Case : Cases)
  {
    EXPECT_EQ(Hex(Case.Units), Hex(Unicode::UTF8ToUnicode(Case.Bytes))) << Case.Name;
    // Each case also holds the bound that the units do not outnumber the bytes; even a byte
    // outside a valid sequence gives at most one unit.
    EXPECT_LE(Unicode::UTF8ToUnicode(Case.Bytes).size(), Case.Bytes.size()) << Case.Name;
  }
  EXPECT_EQ(Unicode::UTF8ToUnicode("\xE2\x82\xAC"), Unicode::TUnicodeUTF8Converter::ToUnicode("\xE2\x82\xAC"));
}

TEST(Unicode, EncoderWritesValidUTF8)
{
  struct TCase
  {
    const char* Name;
    std::u16string Units;
    std::string Bytes;
  };
  // The pairs 007F/0080 and 07FF/0800 lie on either side of the step to one more byte. A surrogate
  // without its partner is dropped without a substitute, and its neighbours are kept.
  const TCase Cases[] = {
    {"empty", u"", ""},
    {"U+007F", u"\x007F", "\x7F"},
    {"U+0080", u"\x0080", "\xC2\x80"},
    {"U+07FF", u"\x07FF", "\xDF\xBF"},
    {"U+0800", u"\x0800", "\xE0\xA0\x80"},
    {"U+FFFF", u"\xFFFF", "\xEF\xBF\xBF"},
    {"NUL", std::u16string(1, u'\0'), std::string(1, '\0')},
    {"surrogate pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    {"highest pair", u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
    {"lone high surrogate", u"a\xD83D" u"b", "ab"},
    {"lone high surrogate at the end", u"a\xD83D", "a"},
    {"lone low surrogate", u"\xDE00z", "z"},
    {"pair in the wrong order", u"\xDE00\xD83D", ""},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Hex(Case.Bytes), Hex(Unicode::UnicodeToUTF8(Case.Units))) << Case.Name;
}

TEST(Unicode, UTF8SurvivesTheRoundTripThroughUTF16)
{
  // Covers sequences of two, three and four bytes. Malformed text would not come back unchanged: a
  // stray 0x80 decodes to U+0080 and is written as C2 80.
  const std::string Text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80 \xF0\xA0\x80\x8B \xEF\xBF\xBD";
  EXPECT_EQ(Hex(Text), Hex(Unicode::UnicodeToUTF8(Unicode::UTF8ToUnicode(Text))));
}

TEST(Unicode, CharacterTests)
{
  // The decision is made on a single UTF-16 unit, so both surrogate halves are refused here even
  // though a pair may encode an XML character. Accepted neighbours such as FDCF and FDF0 fix the
  // edges of the refused ranges.
  const char16_t NotXML[] = {0x0000, 0x0008, 0x000B, 0x001F, 0xD800, 0xDBFF, 0xDC00, 0xDFFF,
                             0xFDD0, 0xFDEF, 0xFFFE, 0xFFFF};
  const char16_t XML[] = {0x0009, 0x000A, 0x000D, 0x0020, 0x007F, 0xD7FF, 0xE000,
                          0xFDCF, 0xFDF0, 0xFDF1, 0xFF01, 0xFF21, 0xFFFD};
  for (char16_t Unit : NotXML)
    EXPECT_FALSE(Unicode::IsXMLCharacter(Unit)) << std::hex << unsigned(Unit);
  for (char16_t Unit : XML)
    EXPECT_TRUE(Unicode::IsXMLCharacter(Unit)) << std::hex << unsigned(Unit);

  const char16_t NonCharacters[] = {0xFDD0, 0xFDE0, 0xFDEF, 0xFFFE, 0xFFFF};
  const char16_t Characters[] = {0x0000, 0xFDCF, 0xFDF0, 0xFFFD, 0xD800};
  for (char16_t Unit : NonCharacters)
    EXPECT_TRUE(Unicode::IsNonCharacter(Unit)) << std::hex << unsigned(Unit);
  for (char16_t Unit : Characters)
    EXPECT_FALSE(Unicode::IsNonCharacter(Unit)) << std::hex << unsigned(Unit);
}

TEST(Unicode, ANSIConversionsInTheDefaultUTF8CodeSet)
{
  Testing::TScopedEnvironment CodeSet("VORLAIN_ACP", "");
  struct TCase
  {
    const char* Name;
    std::string ANSI;
    std::string UTF8;
  };
  // Unwanted characters are dropped one by one, yet a single invalid sequence turns the whole text
  // into one question mark, valid letters included. Tab, CR and LF survive.
  const TCase Cases[] = {
    {"empty", "", ""},
    {"control character dropped", "a\x01" "b\tc\r\n", "ab\tc\r\n"},
    {"NUL dropped", std::string("x\0y", 3), "xy"},
    {"non-character dropped", "a\xEF\xBF\xBE" "b", "ab"},
    {"character outside the BMP kept", "\xF0\x9F\x98\x80!", "\xF0\x9F\x98\x80!"},
    {"invalid sequence", "ok\xC3", "?"},
    {"encoded surrogate is invalid", "\xED\xA0\xBD", "?"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Hex(Case.UTF8), Hex(Unicode::ANSIToUTF8(Case.ANSI))) << Case.Name;

  const std::string Text = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_EQ(Hex(Text), Hex(Unicode::UTF8ToANSI(Text)));
}

TEST(Unicode, ANSIConversionsInASingleByteCodeSet)
{
  Testing::TScopedEnvironment CodeSet("VORLAIN_ACP", "CP1252");
  // The columns are swapped against the previous test: UTF-8 comes first in both tables, so in the
  // second one the expected result stands before the input.
  struct TCase
  {
    const char* Name;
    std::string UTF8;
    std::string ANSI;
  };
  // Substitution goes by character and not by UTF-16 unit: U+1F600 takes two units but gives one
  // question mark.
  const TCase ToANSI[] = {
    {"mapped characters", "\xC3\xA9\xE2\x82\xAC", "\xE9\x80"},
    {"unmappable character", "a\xE4\xB8\x80" "b", "a?b"},
    {"unmappable character outside the BMP", "\xF0\x9F\x98\x80", "?"},
    {"unmappable run", "\xE4\xB8\x80\xE4\xB8\x81\xE4\xB8\x82", "???"},
  };
  for (const TCase& Case : ToANSI)
    EXPECT_EQ(Hex(Case.ANSI), Hex(Unicode::UTF8ToANSI(Case.UTF8))) << Case.Name;

  // 0x81 is undefined in CP1252, and it costs the whole text abc, not just its own place.
  const TCase ToUTF8[] = {
    {"mapped bytes", "\xC3\xA9\xE2\x82\xAC", "\xE9\x80"},
    {"undefined byte gives a whole ?", "?", "abc\x81"},
    {"control character dropped", "ab", "a\x02" "b"},
  };
  for (const TCase& Case : ToUTF8)
    EXPECT_EQ(Hex(Case.UTF8), Hex(Unicode::ANSIToUTF8(Case.ANSI))) << Case.Name;
}

TEST(Unicode, TextTypeKeepsEveryByteSequence)
{
  const std::string Malformed[] = {"\xC3", "\xFF\xFE", std::string("a\0b", 3), "\xED\xA0\xBD", ""};
  for (const std::string& Bytes : Malformed)
  {
    const TUnicode Text(Bytes);
    EXPECT_EQ(Hex(Bytes), Hex(static_cast<const std::string&>(Text)));
    TUnicode Assigned;
    Assigned = Bytes;
    EXPECT_EQ(Bytes, static_cast<const std::string&>(Assigned));
    EXPECT_EQ(Bytes.empty(), Text.empty());
  }
  // A plain literal is read up to its first NUL, whereas the std::string above keeps all three
  // bytes.
  EXPECT_EQ("a", static_cast<const std::string&>(TUnicode("a\0b")));
  EXPECT_TRUE(TUnicode().empty());
}

TEST(Unicode, TextTypeComparisons)
{
  const TUnicode Abc("abc");
  EXPECT_TRUE(Abc == "abc");
  EXPECT_FALSE(Abc != "abc");
  for (const char* Other : {"ab", "abcd", "abd", ""})
  {
    EXPECT_FALSE(Abc == Other) << Other;
    EXPECT_TRUE(Abc != Other) << Other;
  }
  EXPECT_TRUE(Abc == TUnicode("abc"));
  EXPECT_FALSE(Abc == TUnicode("abd"));
  EXPECT_FALSE(TUnicode(std::string("abc\0", 4)) == "abc");

  // Each text is less than the next one.
  const TUnicode Ordered[] = {"", "ab", "abc", "abd", "b", "z", "\x7F", "\xC3\xA9", "\xFF"};
  // Comparison goes by unsigned byte, with a prefix before the longer text. Signed bytes would put
  // C3 and FF before the letters. Running every i against every j also checks that no text is less
  // than itself.
  for (std::size_t i = 0; i < sizeof(Ordered) / sizeof(Ordered[0]); ++i)
    for (std::size_t j = 0; j < sizeof(Ordered) / sizeof(Ordered[0]); ++j)
      EXPECT_EQ(i < j, Ordered[i] < Ordered[j]) << i << " < " << j;

  std::map<TUnicode, int> Keys;
  Keys["\xC3\xA9"] = 1;
  Keys["z"] = 2;
  // The key z is 0x7A and sorts before C3 A9, so the first entry holds 2.
  EXPECT_EQ(2, Keys.begin()->second);
}

TEST(Unicode, WrapperChecksBeforeStoring)
{
  try
  {
    TNoBang Refused("no!");
    FAIL() << "the validator's refusal was not thrown";
  }
  catch (const EBangError& Error)
  {
    EXPECT_STREQ("The text contains a bang", Error.what());
    EXPECT_EQ("TNoBangValidator::Validate", Error.GetExceptionInfo().GetFunction());
  }

  TNoBang Text("fine");
  EXPECT_THROW(Text = std::string("bad!"), EBangError);
  EXPECT_THROW(Text = "bad!", EBangError);
  // Both refused assignments must leave the earlier text in place.
  EXPECT_TRUE(Text == "fine");
  Text = "better";
  EXPECT_TRUE(Text == "better");
  // Copies are not checked again, and the default text is empty.
  const TNoBang Copy(Text);
  EXPECT_TRUE(Copy == Text);
  EXPECT_TRUE(TNoBang().empty());
}

TEST(Unicode, ValidatorAcceptsEverythingAndDescribesARejection)
{
  // The result -1 means accepted, even for malformed bytes. The description is therefore fetched
  // directly below, without a refusal leading to it.
  for (const std::string& Bytes : {std::string(), std::string("\xFF"), std::string("\xC0\x80")})
    EXPECT_EQ(-1, Unicode::TUTF8Validator::Validate(Bytes));
  const Exceptions::TExceptionInfo Info = Unicode::TUTF8Validator::GetErrorInfo("whatever");
  EXPECT_EQ("The UTF-8 encoded string contains illegal characters", Info.GetMessage());
  EXPECT_EQ("TUTF8Validator::GetErrorInfo", Info.GetFunction());
  EXPECT_EQ("Include/Cpp/StringUtils/Unicode.cpp", Info.GetFile());
}

// A file name may hold any bytes; it is shown with U+FFFD for each byte of no well-formed
// sequence, and stays as it is where it is valid.
TEST(Unicode, ReadableTextShowsEachBadByteAsTheReplacementCharacter)
{
  // U+FFFD in UTF-8. It takes three bytes for each bad byte, so the three bytes of an encoded
  // surrogate become nine.
  const std::string R = "\xEF\xBF\xBD";
  const struct
  {
    std::string Bytes;
    std::string Shown;
  } Cases[] = {
    {"", ""},
    {"lat\xC3\xA9in.vtrf \xE2\x82\xAC \xF0\x9F\x98\x80", "lat\xC3\xA9in.vtrf \xE2\x82\xAC \xF0\x9F\x98\x80"},
    {"lat\xE9in.vtrf", "lat" + R + "in.vtrf"},
    {"\xFF\xFE", R + R},
    // An overlong form, a surrogate and a sequence cut off at the end.
    {"\xC0\x80", R + R},
    {"\xED\xA0\x80x", R + R + R + "x"},
    {"a\xE2\x82", "a" + R + R},
    {std::string("\x01\0\x7F", 3), std::string("\x01\0\x7F", 3)},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Case.Shown, Unicode::ReadableText(Case.Bytes)) << Case.Bytes;
}
