#include "WorkingCopies.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/FileSystem.h"

namespace
{
  std::vector<std::string>& Listed()
  {
    static std::vector<std::string> Paths;
    return Paths;
  }
}

void ListWorkingCopy(const FileUtils::TFileName& Name)
{
  Listed().push_back(Name.GetFullPath());
}

void ForgetWorkingCopy(const FileUtils::TFileName& Name)
{
  std::vector<std::string>& Paths = Listed();
  const auto Found = std::find(Paths.begin(), Paths.end(), Name.GetFullPath());
  if (Found != Paths.end())
    Paths.erase(Found);
}

void DeleteWorkingCopies() noexcept
{
  for (const std::string& Path : Listed())
    static_cast<void>(Platform::DeleteFile(Path));
}
