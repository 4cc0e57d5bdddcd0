/*
 * Feeds the files of a corpus folder to a fuzz entry point one by one and reports failures through
 * GoogleTest.
 */
#include "Support/FuzzCorpus.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "Support/ScratchFolder.h"

namespace Testing
{
  void RunFuzzCorpus(const std::string& Folder, const std::function<bool(const std::uint8_t*, std::size_t)>& Entry)
  {
    std::vector<std::filesystem::path> Files;
    std::error_code Error;
    for (std::filesystem::directory_iterator It(Folder, Error), End; !Error && It != End; It.increment(Error))
      Files.push_back(It->path());
    if (Error || Files.empty())
    {
      ADD_FAILURE() << "no fuzz inputs in " << Folder << (Error ? ": " + Error.message() : std::string());
      return;
    }
    // Directory order is unspecified, so sorting keeps runs comparable.
    std::sort(Files.begin(), Files.end());
    for (const std::filesystem::path& File : Files)
    {
      SCOPED_TRACE(File.filename().string());
      const std::string Bytes = ReadWholeFile(File.string());
      // A std::string keeps a terminating zero past its bytes, which would hide an overrun by one;
      // an empty file still gives a non-null pointer.
      const std::unique_ptr<std::uint8_t[]> Exact(new std::uint8_t[Bytes.size()]);
      std::copy(Bytes.begin(), Bytes.end(), Exact.get());
      EXPECT_TRUE(Entry(Exact.get(), Bytes.size()));
    }
  }
}
