#ifndef VORLAIN_FUZZ_PROJECTFUZZFILE_H
#define VORLAIN_FUZZ_PROJECTFUZZFILE_H

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FileUtils/File.h"
#include "Translation/ProjectFile.h"

namespace Fuzzing
{
  // Bytes of a fuzz input written as a translator's file in TMPDIR (or /tmp), named after the
  // target and the process so that targets running side by side keep apart; removed when the
  // object ends.
  class TProjectFuzzFile
  {
  public:
    TProjectFuzzFile(const char* Target, const std::uint8_t* Data, std::size_t Size)
    {
      const char* Temporary = std::getenv("TMPDIR");
      MPath = std::string(Temporary != nullptr && *Temporary != '\0' ? Temporary : "/tmp") + "/vorlain-fuzz-" +
              Target + "-" + std::to_string(getpid()) + ".vtrf";
      std::ofstream Stream(MPath, std::ios::binary | std::ios::trunc);
      Stream.write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
    }

    ~TProjectFuzzFile()
    {
      unlink(MPath.c_str());
    }

    TProjectFuzzFile(const TProjectFuzzFile&) = delete;
    TProjectFuzzFile& operator=(const TProjectFuzzFile&) = delete;

    const std::string& GetPath() const
    {
      return MPath;
    }

    // The file tests that the application makes before it opens a project; the file is closed
    // again when they return.
    bool IsTestable() const
    {
      FileUtils::TFile File(MPath, FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ);
      return Translation::IsTranslationProject(File) && Translation::CompatibleTranslationProjectVersion(File);
    }

  private:
    std::string MPath;
  };
}

#endif
