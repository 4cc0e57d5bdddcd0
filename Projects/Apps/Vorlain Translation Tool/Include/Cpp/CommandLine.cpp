/*
 * Sorts the program's arguments into the splash switch and the files to open. The start stores the
 * arguments once, and the overloads without an argument list pass that stored list to the ones
 * that do the work.
 */
#include "CommandLine.h"

#include <strings.h>

#include "Platform/FileNameCase.h"

namespace
{
  std::vector<std::string>& StoredArguments()
  {
    // Built at the first call; until arguments are stored the list is empty, so the splash is on
    // and no files are named.
    static std::vector<std::string> Stored;
    return Stored;
  }
}

void SetCommandLineArguments(const std::vector<std::string>& Arguments)
{
  StoredArguments() = Arguments;
}

bool UseSplashScreen(const std::vector<std::string>& Arguments)
{
  for (const std::string& Argument : Arguments)
    if (strcasecmp(Argument.c_str(), "/NS") == 0)
      return false;
  return true;
}

bool UseSplashScreen()
{
  return UseSplashScreen(StoredArguments());
}

std::set<FileUtils::TFileName> GetFileParameters(const std::vector<std::string>& Arguments,
                                                 std::vector<std::string>* Refused)
{
  std::set<FileUtils::TFileName> Files;
  for (const std::string& Argument : Arguments)
  {
    // Asking about a one-element list reuses the switch test, so both functions agree on what the
    // switch is.
    if (Argument.empty() || !UseSplashScreen({Argument}))
      continue;
    std::string Expanded;
    if (Platform::ExpandFileNameCase(Argument, Expanded) == Platform::TFileNameCaseMatch::NONE)
    {
      if (Refused != nullptr)
        Refused->push_back("Cannot find the file '" + Expanded + "'.");
      continue;
    }
    try
    {
      // A refused name is caught inside the loop, so the arguments after it are still handled.
      Files.insert(FileUtils::TFileName(Expanded));
    }
    catch (const FileUtils::EInvalidFileName& E)
    {
      if (Refused != nullptr)
        Refused->push_back("The file '" + Argument + "' cannot be opened: " + E.what());
    }
  }
  return Files;
}

std::set<FileUtils::TFileName> GetFileParameters(std::vector<std::string>* Refused)
{
  return GetFileParameters(StoredArguments(), Refused);
}
