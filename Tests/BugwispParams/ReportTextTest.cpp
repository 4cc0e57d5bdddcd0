/*
 * Feeds byte strings through CleanReportText row by row: valid UTF-8 comes back unchanged, a byte
 * outside a valid sequence becomes a question mark, and the tested control characters and
 * non-characters vanish, while tab, line ends and delete stay.
 */
#include <string>

#include <gtest/gtest.h>

#include "BugwispParams/ReportText.h"

TEST(CleanReportText, KeepsValidTextAndRepairsOnlyTheBadBytes)
{
  struct TCase
  {
    const char* Name;
    std::string Text;
    std::string Clean;
  };
  // Repair counts bytes, not sequences: E2 82 before A gives two marks, and the eleven overlong
  // bytes give eleven. The controls row passes the length 9 because a plain literal would end at
  // its zero byte. Some literals are split so that a following letter is not read as part of the
  // hex escape.
  const TCase Cases[] = {
    {"empty", "", ""},
    {"ascii with line ends and tabs", "a\tb\r\nc\n", "a\tb\r\nc\n"},
    {"two-byte", "Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
    {"three-byte", "\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},
    {"four-byte", "x\xF0\x9F\x98\x80y", "x\xF0\x9F\x98\x80y"},
    {"last characters of the ranges", "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBD",
     "\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF4\x8F\xBF\xBD"},
    {"one bad byte in a long text", "Error: caf\xE9 closed\n", "Error: caf? closed\n"},
    {"stray continuation bytes", "\x80\xBF" "a", "??a"},
    {"truncated sequence before ascii", "\xE2\x82" "A", "??A"},
    {"truncated sequence at the end", "ok\xF0\x9F\x98", "ok???"},
    {"overlong encodings", "\xC0\xAF\xC1\xBF\xE0\x80\xAF\xF0\x80\x80\xAF", "???????????"},
    {"encoded surrogates", "\xED\xA0\xBD\xED\xB8\x80", "??????"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80\xF5\x80\x80\x80", "????????"},
    {"invalid lead bytes", "\xFE\xFF", "??"},
    {"controls are dropped", std::string("a\x01" "b\x00" "c\x1F\x0B\x0C" "d", 9), "abcd"},
    {"non-characters are dropped", "a\xEF\xB7\x90" "b\xEF\xB7\xAF" "c\xEF\xBF\xBE\xEF\xBF\xBF" "d", "abcd"},
    {"neighbours of the non-characters stay", "\xEF\xB7\x8F\xEF\xB7\xB0", "\xEF\xB7\x8F\xEF\xB7\xB0"},
    {"delete stays", "\x7F", "\x7F"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Clean, Bugwisp::CleanReportText(Case.Text)) << Case.Name;
}
