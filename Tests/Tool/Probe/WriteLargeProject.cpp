// Writes the large translator's file of the window tests for a test outside the test
// executable. Usage: WriteLargeProject <file> <forms>
#include <cstdio>
#include <cstdlib>

#include "LargeProjectFile.h"

int main(int argc, char* argv[])
{
  if (argc != 3 || std::atoi(argv[2]) < 1)
  {
    std::fprintf(stderr, "Usage: WriteLargeProject <file> <forms>\n");
    return 2;
  }
  Testing::WriteLargeProject(argv[1], std::atoi(argv[2]));
  return 0;
}
