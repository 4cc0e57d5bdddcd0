// Saves a translator's file over and over, as the tool's Save does, until it is killed: the
// process test kills it at chosen moments and then opens the file. Usage: SaveProbe <file>.
// Each finished save prints "saved <n>", where n is the number that the form's German caption
// then holds ("Round <n>").
#include <cstdio>
#include <memory>
#include <string>

#include "ProjectFiles.h"
#include "Translation/Form.h"

int main(int argc, char** argv)
{
  if (argc != 2)
    return 2;
  std::unique_ptr<Translation::TTranslationProject> Project = OpenTranslationProject(argv[1]);
  if (!Project)
    return 1;
  for (int Round = 1;; ++Round)
  {
    Project->GetForm(0)->SetCaption("de", TUnicode("Round " + std::to_string(Round)));
    if (!SaveTranslationProject(*Project, argv[1]))
      return 1;
    std::printf("saved %d\n", Round);
    std::fflush(stdout);
  }
}
