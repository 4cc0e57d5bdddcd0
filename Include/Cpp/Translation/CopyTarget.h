#ifndef VORLAIN_TRANSLATION_COPYTARGET_H
#define VORLAIN_TRANSLATION_COPYTARGET_H

#include <memory>

#include "FileUtils/File.h"
#include "Platform/FileSystem.h"

namespace Translation
{
  // Where TTranslationProject::Copy writes: a new file made for the copy alone. The project
  // asks for it only once it has saved, so that no empty file stands at the target's name
  // while the working copy is written.
  class ACopyTarget
  {
  public:
    virtual ~ACopyTarget() = default;

    // The new empty file, open for reading and writing without sharing; raises when it cannot
    // be made (FileUtils::EFileUtilsError when its name is taken, FileUtils::EFileError with
    // the system's reason otherwise).
    virtual std::unique_ptr<FileUtils::TFile> Create() = 0;
    // Called with the sound copy still open, before it is closed: gives the file who may use
    // it. What it raises passes on, with the copy discarded.
    virtual void Finish(FileUtils::TFile& Copy);
    // Removes the file that Create made, closed by now, after a failure: only while its name
    // still leads to that file, whose identity is Made.
    virtual void Discard(const Platform::TFileIdentity& Made) noexcept = 0;
  };
}

#endif
