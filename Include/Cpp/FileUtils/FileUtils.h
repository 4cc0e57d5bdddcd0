#ifndef VORLAIN_FILEUTILS_FILEUTILS_H
#define VORLAIN_FILEUTILS_FILEUTILS_H

#include <cstdint>
#include <string>

#include "Errors/Exceptions.h"
#include "FileUtils/FileName.h"

// Questions about files and folders, attribute changes, deletion, folder creation and the
// user's special folders. Each function uses only the part of the path it names: the full
// path or the directory.
namespace FileUtils
{
  VORLAIN_DECLARE_EXCEPTION(EFileUtilsError);

  // Raises EFileUtilsError with Message as it is.
  [[noreturn]] void InvalidOp(const std::string& Message);

  // True when anything exists at the full path, a file or a folder.
  bool FileExists(const TFileName& Path);
  // True when the directory is empty (a bare name lies in an existing place) or exists.
  bool PathExists(const TFileName& Path);
  // True when the existing file at the full path can be opened now with the access of Mode
  // and the sharing of Share (numbered as the open and share modes of TFile); never creates
  // a file. A read-only file cannot be opened for writing, not even by root.
  bool CanOpenFile(const TFileName& Path, int Mode, int Share);
  // True when nothing is at the full path, or the file can be opened for reading and writing
  // without sharing.
  bool CanOverwriteFile(const TFileName& Path);

  // The next three raise "File "<path>" doesn't exist." when nothing is at the full path.
  void ClearReadOnlyAttribute(const TFileName& Path);
  bool IsFileReadOnly(const TFileName& Path);
  // Linux files have no hidden attribute: only the existence is tested.
  void SetHiddenAttribute(const TFileName& Path);

  // True when nothing is at the full path, else whether deleting it (read-only or not)
  // succeeded.
  bool DeleteFile(const TFileName& Path);

  // The user's local application-data folder as a directory, created when missing. A folder
  // that cannot be found or made ends the program through the invariant hook.
  TFileName GetLocalAppDataFolder();
  // The same, for the fatal-error path, which must neither end the program again nor raise:
  // an empty name when the folder cannot be found, made or held in a TFileName.
  TFileName FindLocalAppDataFolder();
  // The user's documents folder as a directory (Platform::GetDocumentsFolder); an empty name
  // when no folder of the user can be used, since a dialog can start anywhere.
  TFileName GetMyDocumentsFolder();

  // Makes sure the directory exists, creating the missing ancestors from the top down;
  // raises "Was not able to create the directory '<dir>'." naming the one that failed.
  void CreateDirectory(const TFileName& Path);
  // True when the directory, without its trailing separator, still holds a separator after
  // its first character: "/a/b/" and "a/b/" have a parent, "/a/", "a/" and "/" have none.
  bool HasParentDirectory(const TFileName& Path);
  // The parent of the directory, as a directory. The directory must have one.
  TFileName GetParentDirectory(const TFileName& Path);

  // Decimal text of a signed 64-bit value.
  std::string ToString(std::int64_t Value);

  // The path RelativePath below the directory of Base. RelativePath comes from a file and may
  // be written the Windows way: backslashes become separators. An empty path, an absolute one
  // (a leading separator or a drive letter), an empty part, "." or ".." (anything that could
  // name a place outside Base) and a NUL character are refused with EFileUtilsError, so the
  // result always lies below Base.
  TFileName JoinRelativeBelow(const TFileName& Base, const std::string& RelativePath);
}

#endif
