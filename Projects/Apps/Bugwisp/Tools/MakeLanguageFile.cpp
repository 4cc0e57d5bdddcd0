#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "LanguageFileWriter.h"

// Builds a language text file of one table from its source: one text per line, "%n" for a
// line break inside a text, lines that begin with "#" are comments.
// Usage: MakeLanguageFile <source> <language file>
int main(int argc, char* argv[])
{
  if (argc != 3)
  {
    std::cerr << "Usage: MakeLanguageFile <source> <language file>\n";
    return 2;
  }
  std::ifstream Source(argv[1], std::ios::binary);
  if (!Source)
  {
    std::cerr << "Cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<std::string> Texts;
  for (std::string Line; std::getline(Source, Line);)
  {
    if (!Line.empty() && Line.back() == '\r')
      Line.pop_back();
    if (Line.empty() || Line[0] != '#')
      Texts.push_back(Line);
  }
  std::ofstream Target(argv[2], std::ios::binary | std::ios::trunc);
  const std::string Bytes = Bugwisp::MakeLanguageFileBytes({Texts});
  Target.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
  Target.close();
  if (!Target)
  {
    std::cerr << "Cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
