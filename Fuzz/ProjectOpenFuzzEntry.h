#ifndef VORLAIN_FUZZ_PROJECTOPENFUZZENTRY_H
#define VORLAIN_FUZZ_PROJECTOPENFUZZENTRY_H

#include <cstddef>
#include <cstdint>

#include "ProjectFuzzFile.h"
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
    const TProjectFuzzFile File("project", Data, Size);
    bool Acceptable = true;
    try
    {
      if (File.IsTestable())
      {
        Translation::TTranslationProject Project(File.GetPath());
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
    return Acceptable;
  }
}

#endif
