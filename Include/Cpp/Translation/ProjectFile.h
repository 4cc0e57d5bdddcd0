#ifndef VORLAIN_TRANSLATION_PROJECTFILE_H
#define VORLAIN_TRANSLATION_PROJECTFILE_H

#include <cstdint>

#include "FileUtils/File.h"
#include "FileUtils/FileName.h"
#include "Translation/ProjectFileHeader.h"
#include "Translation/TranslationProject.h"

// Tests of a project file before a project is opened on it. The tests on an open file read
// its first 129 bytes and leave it unchanged; the tests by name open the file for reading with
// read sharing and close it again before they return.
namespace Translation
{
  bool IsTranslationProject(FileUtils::TFile& File);
  // Precondition: IsTranslationProject.
  void CheckTranslationProject(FileUtils::TFile& File);
  bool IsTranslatorsFile(FileUtils::TFile& File);
  TTranslationProject::TFileStatus GetFileStatus(FileUtils::TFile& File);
  int GetTranslationProjectVersion(FileUtils::TFile& File);
  bool CompatibleTranslationProjectVersion(FileUtils::TFile& File);
  bool IsCheckSumValid(FileUtils::TFile& File);

  // True when the file cannot be opened for reading and writing without sharing: another
  // program holds it, or it is read-only, missing or not accessible.
  bool IsTranslationProjectOpen(const FileUtils::TFileName& FileName);
  bool IsTranslatorsFile(const FileUtils::TFileName& FileName);
  TTranslationProject::TFileStatus GetFileStatus(const FileUtils::TFileName& FileName);
  bool CompatibleTranslationProjectVersion(const FileUtils::TFileName& FileName);
  bool IsCheckSumValid(const FileUtils::TFileName& FileName);

  // Sum of the little-endian uint32 words from Offset to the end of the file, the last one
  // to three bytes added singly, modulo 2^64.
  std::uint64_t CalculateCheckSum(FileUtils::TFile& File, int Offset);
}

#endif
