/*
 * Starves the creation of a new file of memory at one allocation after another until an attempt
 * gets through, and after each failed attempt checks that the scratch folder is empty and the
 * count of open descriptors unchanged. Creation by path and creation in an opened folder run
 * through the same loop. The countdown GAllocationsLeft is set right before the call and put back
 * to -1 right after it, on both the normal and the failing way out, so that the test's own
 * allocations are not refused.
 */
#include <dirent.h>
#include <unistd.h>

#include <memory>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "FileUtils/File.h"
#include "Platform/Folder.h"
#include "Support/OperatorNew/AllocationCountdown.h"
#include "Support/ScratchFolder.h"

using Testing::GAllocationsLeft;

namespace
{
  int OpenDescriptors()
  {
    // The count includes the descriptor of this listing and the entries "." and "..", so only a
    // comparison of two calls means anything.
    DIR* Listing = opendir("/proc/self/fd");
    int Count = 0;
    while (readdir(Listing) != nullptr)
      ++Count;
    closedir(Listing);
    return Count;
  }
}

// Memory running out anywhere in the creation of a new file leaves neither the file nor its
// descriptor behind: a later save must be able to make a file of that name again.
TEST(CreateNewFileOutOfMemory, LeavesNoFileAndNoDescriptor)
{
  const Testing::TScratchFolder Scratch;
  const FileUtils::TFileName Name(Scratch.PathOf("new.bin"));
  Platform::TFolder Folder;
  ASSERT_TRUE(Folder.Open(Scratch.GetPath()));
  const struct
  {
    const char* Road;
    std::unique_ptr<FileUtils::TFile> (*Create)(const Platform::TFolder&, const FileUtils::TFileName&);
  } Roads[] = {
    {"by path", [](const Platform::TFolder&, const FileUtils::TFileName& N) { return FileUtils::CreateNewFile(N); }},
    {"in the open folder", [](const Platform::TFolder& F, const FileUtils::TFileName& N) { return FileUtils::CreateNewFile(F, N); }},
  };
  for (const auto& Road : Roads)
  {
    SCOPED_TRACE(Road.Road);
    const int Descriptors = OpenDescriptors();
    bool Created = false;
    int Refused = 0;
    for (long Failing = 0; !Created; ++Failing)
    {
      SCOPED_TRACE(Failing);
      // Bounds the loop should creation never succeed.
      ASSERT_LT(Failing, 100);
      try
      {
        GAllocationsLeft = Failing;
        std::unique_ptr<FileUtils::TFile> File = Road.Create(Folder, Name);
        GAllocationsLeft = -1;
        ASSERT_NE(nullptr, File);
        Created = true;
      }
      catch (const std::bad_alloc&)
      {
        GAllocationsLeft = -1;
        ++Refused;
        EXPECT_TRUE(Testing::FilesIn(Scratch.GetPath()).empty());
        EXPECT_EQ(Descriptors, OpenDescriptors());
      }
    }
    // Without one refusal the checks in the handler would never have run.
    EXPECT_GT(Refused, 0);
    EXPECT_EQ(Descriptors, OpenDescriptors());
    // Frees the name for the next entry of Roads, which creates the same file.
    ASSERT_EQ(0, unlink(Name.GetFullPath().c_str()));
  }
}
