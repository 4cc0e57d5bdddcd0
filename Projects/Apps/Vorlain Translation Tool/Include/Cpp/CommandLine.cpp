#include "CommandLine.h"

#include <strings.h>

#include "Platform/FileNameCase.h"

namespace
{
  std::vector<std::string>& StoredArguments()
  {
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

std::set<FileUtils::TFileName> GetFileParameters(const std::vector<std::string>& Arguments)
{
  std::set<FileUtils::TFileName> Files;
  for (const std::string& Argument : Arguments)
  {
    std::string Expanded;
    if (Platform::ExpandFileNameCase(Argument, Expanded) == Platform::TFileNameCaseMatch::NONE)
      continue;
    try
    {
      Files.insert(FileUtils::TFileName(Expanded));
    }
    catch (const FileUtils::EInvalidFileName&)
    {
      // A name the program cannot hold is no file to open; it goes no further.
    }
  }
  return Files;
}

std::set<FileUtils::TFileName> GetFileParameters()
{
  return GetFileParameters(StoredArguments());
}
