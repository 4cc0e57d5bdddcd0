#ifndef VORLAIN_TESTS_SUPPORT_TEXT_H
#define VORLAIN_TESTS_SUPPORT_TEXT_H

#include <cstddef>
#include <string>

#include "StringUtils/Unicode.h"

namespace Testing
{
  // The UTF-8 bytes of a text value, so that comparisons and failure messages show them.
  inline std::string Text(const TUnicode& Value)
  {
    return static_cast<const std::string&>(Value);
  }

  // Whether Part occurs in Text, for the checks of messages, boxes and logs.
  inline bool Contains(const std::string& Text, const std::string& Part)
  {
    return Text.find(Part) != std::string::npos;
  }

  // n letters from 'a' to 'z', the same for the same Seed. The Huffman code squeezes them
  // little, so the size of a record that holds them follows n.
  std::string RandomLetters(std::size_t n, unsigned Seed);
}

#endif
