#ifndef VORLAIN_CONVERSION_CONVERSION_H
#define VORLAIN_CONVERSION_CONVERSION_H

#include <sstream>
#include <string>

// Integers to and from decimal text, with the stream's default formatting: decimal digits,
// a leading minus sign for negative values, no fill and no group separators.
template <typename T>
std::string ToString(T Value)
{
  std::ostringstream Stream;
  Stream << Value;
  return Stream.str();
}

// Reads an integer as the standard extraction does (leading white space skipped, optional
// sign, digits); true only when the read succeeded and nothing at all follows the number.
template <typename T>
bool FromString(const std::string& Text, T& Value)
{
  std::istringstream Stream(Text);
  if (!(Stream >> Value))
    return false;
  char Next;
  return !Stream.get(Next);
}

#endif
