#ifndef VORLAIN_FUZZ_PROJECTOPENFUZZENTRY_H
#define VORLAIN_FUZZ_PROJECTOPENFUZZENTRY_H

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "FileUtils/File.h"
#include "Translation/ProjectFile.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/TranslationProject.h"

namespace Fuzzing
{
  // Writes the input as a translator's file and opens a project on it after the file tests
  // that the application makes first. Opening either succeeds or is refused with
  // Translation::EInvalidFile; any other exception, and any fatal hook, is a fault. False when
  // something else than EInvalidFile came out.
  inline bool FuzzProjectOpen(const std::uint8_t* Data, std::size_t Size)
  {
    const char* Temporary = std::getenv("TMPDIR");
    const std::string Path = std::string(Temporary != nullptr && *Temporary != '\0' ? Temporary : "/tmp") +
                             "/vorlain-fuzz-project-" + std::to_string(getpid()) + ".vtrf";
    {
      std::ofstream Stream(Path, std::ios::binary | std::ios::trunc);
      Stream.write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
    }
    bool Acceptable = true;
    try
    {
      bool Testable;
      {
        FileUtils::TFile File(Path, FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ);
        Testable = Translation::IsTranslationProject(File) && Translation::CompatibleTranslationProjectVersion(File);
      }
      if (Testable)
      {
        Translation::TTranslationProject Project(Path);
        for (int i = 0; i < Project.LanguageCount(); ++i)
          Project.IsLanguageSelected(i);
        Project.GetTranslationLanguage();
      }
    }
    catch (const Translation::EInvalidFile&)
    {
    }
    catch (...)
    {
      Acceptable = false;
    }
    unlink(Path.c_str());
    return Acceptable;
  }
}

#endif
