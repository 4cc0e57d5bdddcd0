/*
 * Makes repeatable strings by stepping a linear congruential generator and mapping its upper bits
 * to 26 letters.
 */
#include "Support/Text.h"

namespace Testing
{
  std::string RandomLetters(std::size_t n, unsigned Seed)
  {
    std::string Letters;
    Letters.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
    {
      Seed = Seed * 1103515245u + 12345u;
      Letters += char('a' + (Seed >> 16) % 26);
    }
    return Letters;
  }
}
