#include "WorkingCopies.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
  struct TListed
  {
    std::string Path;
    Platform::TFileIdentity File;
  };

  // Made by the first listing and never freed: the fatal road may read the list while static
  // objects are destroyed, and finds none without allocating one.
  std::vector<TListed>* ListedCopies = nullptr;

  std::vector<TListed>& Listed()
  {
    if (ListedCopies == nullptr)
      ListedCopies = new std::vector<TListed>();
    return *ListedCopies;
  }
}

void ListWorkingCopy(const TWorkingCopy& Copy)
{
  Listed().push_back(TListed{Copy.Name.GetFullPath(), Copy.File});
}

bool DeleteWorkingCopy(const TWorkingCopy& Copy)
{
  const std::string Path = Copy.Name.GetFullPath();
  const bool Deleted = Platform::DeleteFileIfSame(Path, Copy.File);
  std::vector<TListed>& Copies = Listed();
  const auto Found = std::find_if(Copies.begin(), Copies.end(), [&](const TListed& Listed) {
    return Listed.Path == Path && Listed.File.IsSameFile(Copy.File);
  });
  if (Found != Copies.end())
    Copies.erase(Found);
  return Deleted;
}

void DeleteWorkingCopies() noexcept
{
  if (ListedCopies == nullptr)
    return;
  for (const TListed& Copy : *ListedCopies)
    static_cast<void>(Platform::DeleteFileIfSame(Copy.Path, Copy.File));
}
