/*
 * Byte-level helpers that fold case, trim, join lines, count words, escape text for HTML and
 * collapse spaces. The text functions read their argument and return a new value, so the caller's
 * string is untouched. The white-space tests end in IsXMLWhiteSpace, so a change there shifts
 * trimming, word counting and normalising together. The only state kept between calls is the
 * seeding flag in Random.
 */
#include "StringUtils/StringUtils.h"

#include <cstdlib>
#include <ctime>

#include "StringUtils/Unicode.h"

std::string ToUpper(const std::string& Text)
{
  std::string Result(Text);
  for (char& Character : Result)
    if (Character >= 'a' && Character <= 'z')
      Character = static_cast<char>(Character - 'a' + 'A');
  return Result;
}

std::string Trim(const std::string& Text)
{
  std::string::size_type First = 0;
  while (First < Text.size() && Text[First] != '\0' && IsWhiteSpace(Text[First]))
    ++First;
  if (First == Text.size() || Text[First] == '\0')
    return std::string();
  std::string::size_type End = Text.size();
  // No lower bound is needed: the byte at First is known not to be white space, so the scan stops
  // there at the latest. For " ab ", First is 1, End goes from 4 to 3 and two bytes are copied.
  while (IsWhiteSpace(Text[End - 1]))
    --End;
  return Text.substr(First, End - First);
}

std::string ToSingleLine(const std::string& Text)
{
  std::string Result;
  Result.reserve(Text.size());
  for (char Character : Text)
  {
    if (Character == '\n')
      Result += ' ';
    else if (Character != '\r')
      Result += Character;
  }
  return Result;
}

int CountWords(const std::string& Text)
{
  int Words = 0;
  // A word is counted at its last byte, so "a, b" gives 2 and the run of separators between adds
  // nothing.
  for (std::string::size_type i = 0; i < Text.size(); ++i)
    if (!IsWordSeparator(Text[i]) && (i + 1 == Text.size() || IsWordSeparator(Text[i + 1])))
      ++Words;
  return Words;
}

std::string TextToHTML(const std::string& Text)
{
  const std::string ANSI = Unicode::UTF8ToANSI(Text);
  std::string Result;
  Result.reserve(ANSI.size() + ANSI.size() / 10);
  char Previous = '\0';
  for (char Character : ANSI)
  {
    // Previous is the source byte, not the output: three spaces give one plain space and two
    // "&nbsp;", while a CR between two spaces leaves both plain.
    if (Previous == ' ' && Character == ' ')
      Result += "&nbsp;";
    else if (Character == '\n')
      Result += "<br/>";
    else if (Character == '"')
      Result += "&quot;";
    else if (Character == '&')
      Result += "&amp;";
    else if (Character == '<')
      Result += "&lt;";
    else if (Character != '\r')
      Result += Character;
    Previous = Character;
  }
  return Result;
}

std::string NormalizeWhiteSpace(const std::string& Text)
{
  std::string::size_type First = 0;
  while (First < Text.size() && IsXMLWhiteSpace(Text[First]))
    ++First;
  std::string Result;
  Result.reserve(Text.size() - First);
  char Previous = '\0';
  for (std::string::size_type i = First; i < Text.size(); ++i)
  {
    const char Character = Text[i];
    if (!IsXMLWhiteSpace(Character))
      Result += Character;
    else if (!IsXMLWhiteSpace(Previous))
      Result += ' ';
    Previous = Character;
  }
  // Only a run of white space at the end leaves a space there.
  if (!Result.empty() && Result.back() == ' ')
    Result.pop_back();
  return Result;
}

bool IsWhiteSpace(char Character)
{
  return IsXMLWhiteSpace(Character);
}

bool IsWordSeparator(char Character)
{
  return IsWhiteSpace(Character) || Character == ',' || Character == '-' || Character == '.' || Character == ':' ||
         Character == ';';
}

bool IsXMLWhiteSpace(char Character)
{
  return Character == '\t' || Character == '\n' || Character == '\r' || Character == ' ';
}

int Random()
{
  static bool Seeded = false;
  if (!Seeded)
  {
    // Seeding again within the same second would restart the same sequence, hence the flag.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Seeded = true;
  }
  // glibc's generator reaches 2^31 - 1; keep the range of the system this program came from.
  return std::rand() % 32768;
}
