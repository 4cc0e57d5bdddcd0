/*
 * Makes and deletes a project's test file and reports whether one can be made. GetTestFileState
 * and both commands first run FindTestFileName, which turns the throwing path lookup into one of
 * three results, and touch the disk only when that result is usable. CreateTestFile then keeps a
 * fixed order: directory, removal of the old file, export under the progress window, outcome told
 * to the user. No path is remembered between calls, so a changed project value takes effect on the
 * next one.
 */
#include "TestFile.h"

#include "BugwispParams/MessageBoxes.h"
#include "Components/Desktop/Ui.h"
#include "FileUtils/FileName.h"
#include "FileUtils/FileUtils.h"
#include "StringUtils/StringUtils.h"
#include "StringUtils/Unicode.h"
#include "Translation/LanguageDBExport.h"
#include "Translation/ProjectFileErrors.h"

namespace
{
  const char* const OPERATION_FAILED = "Operation failed";
  const char* const CREATE_TEST_FILE = "Create Test File";

  // REFUSED is kept apart from NONE because only a refused value sets the Refused state; a blank
  // value, an invalid name and a missing data folder all end as NONE.
  enum class TPathResult
  {
    USABLE,
    NONE,
    REFUSED
  };

  // The test file's path, or why there is none.
  struct TTestFilePath
  {
    TPathResult Result = TPathResult::NONE;
    // Set when the result is USABLE.
    FileUtils::TFileName Path;
  };

  // Rule 1: the only place where the path is made.
  TTestFilePath FindTestFileName(const Translation::TTranslationProject& Project)
  {
    TTestFilePath Found;
    // The trimmed value is tested, so one of three spaces ends here as NONE, without a path being
    // asked for.
    if (Trim(Project.GetTestFile()).empty())
      return Found;
    try
    {
      Found.Path = Translation::GetTestFileName(Project);
      // Set only after the path is assigned: if the line above throws, Result is still NONE until
      // a handler changes it.
      Found.Result = TPathResult::USABLE;
    }
    catch (const FileUtils::EFileUtilsError&)
    {
      Found.Result = TPathResult::REFUSED;
    }
    catch (const FileUtils::EInvalidFileName&)
    {
      // Rule 2: a value that no file name can hold counts as none.
    }
    catch (const Translation::ELanguageDBError&)
    {
      // The application-data folder itself cannot be found or made.
    }
    return Found;
  }

  // Whatever is at Path now was left by the failed export: the old file was deleted first
  // (rule 3).
  void DiscardPartialFile(const FileUtils::TFileName& Path)
  {
    // An export can fail before it has made a file, hence the check. The result of the deletion is
    // dropped, as the callers report the failed export anyway.
    if (FileUtils::FileExists(Path))
      static_cast<void>(FileUtils::DeleteFile(Path));
  }
}

ATestFileProgress::~ATestFileProgress() = default;

TTestFileState GetTestFileState(const Translation::TTranslationProject& Project)
{
  TTestFileState State;
  const TTestFilePath Found = FindTestFileName(Project);
  switch (Found.Result)
  {
    // Named and Refused are set in different cases, so they are never both true; NONE leaves all
    // three flags false.
    case TPathResult::USABLE:
      State.Named = true;
      State.Exists = FileUtils::FileExists(Found.Path);
      break;
    case TPathResult::REFUSED:
      State.Refused = true;
      break;
    case TPathResult::NONE:
      break;
  }
  return State;
}

void WarnOfRefusedTestFile(const Translation::TTranslationProject& Project)
{
  ShowWarningMessage("The test file '" + Unicode::UTF8ToANSI(Project.GetTestFile()) +
                       "' named by this translator's file is not a path below the local application-data folder.\n"
                       "The test file cannot be created or deleted.",
                     CREATE_TEST_FILE);
}

void CreateTestFile(const Translation::TTranslationProject& Project, ATestFileProgress& Progress)
{
  const TTestFilePath Found = FindTestFileName(Project);
  if (Found.Result != TPathResult::USABLE)
    return;
  const FileUtils::TFileName& Path = Found.Path;

  const std::string Directory = Path.GetDirectory();
  if (!FileUtils::PathExists(Path))
  {
    try
    {
      FileUtils::CreateDirectory(Path);
    }
    catch (const FileUtils::EFileUtilsError&)
    {
      // Told below, in the words of this command.
    }
  }
  // Looking again decides, not the exception: if the directory appeared while the creation failed,
  // the command still goes on.
  if (!FileUtils::PathExists(Path))
  {
    ShowWarningMessage("Was unable to create the directory '" + Directory + "'.", OPERATION_FAILED);
    return;
  }
  // The old file goes before the export starts, so that DiscardPartialFile can treat whatever is
  // there later as the export's own.
  if (FileUtils::FileExists(Path) && !FileUtils::DeleteFile(Path))
  {
    ShowWarningMessage("Was unable to overwrite the file '" + Path.GetFullPath() + "'.", OPERATION_FAILED);
    return;
  }

  {
    // The inner block ends the life of Wait before the success box is shown.
    Desktop::TWaitCursor Wait;
    Progress.Show();
    try
    {
      Translation::ExportLanguageDB(Project, Path);
    }
    // Rule 3: a failed export leaves nothing at the path and is told.
    catch (const Translation::EOutOfDiskSpace&)
    {
      Progress.Hide();
      DiscardPartialFile(Path);
      ShowWarningMessage(NotEnoughDiskSpaceText(), OPERATION_FAILED);
      return;
    }
    catch (const Exceptions::EException& Error)
    {
      Progress.Hide();
      DiscardPartialFile(Path);
      ShowErrorMessage("Was unable to create the test file '" + Path.GetFullPath() + "'.\n" + Error.what(),
                       CREATE_TEST_FILE);
      return;
    }
    Progress.Hide();
  }
  ShowInformationMessage("The test file was created successfully, you must restart the application using the test "
                         "file for the changes to take effect.",
                         CREATE_TEST_FILE);
}

void DeleteTestFile(const Translation::TTranslationProject& Project)
{
  const TTestFilePath Found = FindTestFileName(Project);
  if (Found.Result != TPathResult::USABLE)
    return;
  // Only a failure is told; a successful deletion shows no box.
  if (!FileUtils::DeleteFile(Found.Path))
    ShowWarningMessage("Was unable to delete the test file '" + Found.Path.GetFullPath() + "'.", OPERATION_FAILED);
}

const std::string& NotEnoughDiskSpaceText()
{
  // Built on the first call and kept, so the returned reference stays valid after the call.
  static const std::string Text = "Not enough disk space to perform the operation, free some space and try again.";
  return Text;
}
