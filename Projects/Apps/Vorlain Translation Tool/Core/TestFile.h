#ifndef VORLAIN_TOOL_TESTFILE_H
#define VORLAIN_TOOL_TESTFILE_H

#include <string>

#include "Translation/TranslationProject.h"

// The commands "Create Test File" and "Delete Test File", free of any window: the project's
// test file is its TestFile value below the user's local application-data folder. Rules:
// 1. The path is only ever made by Translation::GetTestFileName, which joins TestFile below
//    that folder and refuses an absolute value or one with an empty part, "." or ".."; a
//    refused value disables both commands and the user is warned, so nothing outside the
//    folder is ever created, replaced or deleted.
// 2. A value that no file name can hold counts as no value: the idle updates never raise.
// 3. A failed export hides the progress window, deletes what it left at the path and tells
//    the user; only a complete file is followed by the success box. Nothing here ends the
//    program.
// Boxes go through the library's message boxes, so tests record them with the desktop
// recorder.

// What the update handlers of the two commands look at.
struct TTestFileState
{
  // TestFile, trimmed, is not empty and gives a usable path.
  bool Named = false;
  // A file is at that path.
  bool Exists = false;
  // TestFile is not empty but names a place outside the folder (rule 1).
  bool Refused = false;
};

TTestFileState GetTestFileState(const Translation::TTranslationProject& Project);

// The warning of rule 1, for a project whose state is Refused.
void WarnOfRefusedTestFile(const Translation::TTranslationProject& Project);

// Shown while the export runs.
class ATestFileProgress
{
public:
  ATestFileProgress() = default;
  ATestFileProgress(const ATestFileProgress&) = delete;
  ATestFileProgress& operator=(const ATestFileProgress&) = delete;
  virtual ~ATestFileProgress();

  virtual void Show() = 0;
  virtual void Hide() = 0;
};

// Each does nothing unless the project names a usable test file.
void CreateTestFile(const Translation::TTranslationProject& Project, ATestFileProgress& Progress);
void DeleteTestFile(const Translation::TTranslationProject& Project);

// "Not enough disk space to perform the operation, free some space and try again."
const std::string& NotEnoughDiskSpaceText();

#endif
