#ifndef VORLAIN_FILEUTILS_FILENAME_H
#define VORLAIN_FILEUTILS_FILENAME_H

#include <memory>
#include <string>

#include "Errors/Exceptions.h"

namespace FileUtils
{
  VORLAIN_DECLARE_EXCEPTION(EInvalidFileName);

  // The separator between the folders of a path.
  char GetPathSeparator();

  // A path kept whole and as directory (empty or ending in the separator), name and extension
  // (without its full stop), always in step. The empty path is the value of no file. A value
  // that Linux cannot hold (a NUL byte, more than 4095 bytes, or a part of more than 255 bytes)
  // is refused with EInvalidFileName and never stored: a failed change leaves the object as it
  // was.
  class TFileName
  {
  public:
    TFileName();
    TFileName(const char* FullPath);
    TFileName(const std::string& FullPath);
    TFileName(const TFileName& Other);
    ~TFileName();

    TFileName& operator=(const TFileName& Other);
    TFileName& operator=(const char* FullPath);

    // Valid until the object changes or dies.
    const char* c_str() const;
    std::string GetFullPath() const;
    std::string GetDirectory() const;
    std::string GetName() const;
    std::string GetExtension() const;

    // A non-empty directory gets a trailing separator.
    void SetDirectory(const std::string& Directory);
    void SetName(const std::string& Name);
    // One leading full stop is dropped.
    void SetExtension(const std::string& Extension);

    bool IsEmpty() const;

  private:
    struct TFileNameImpl;
    std::unique_ptr<TFileNameImpl> MImpl;
  };

  // Byte equality of the full paths: Linux file systems tell "A.vtrf" from "a.vtrf".
  bool operator==(const TFileName& Left, const TFileName& Right);
  // Order of the full paths with ASCII letters folded to upper case; paths that differ only in
  // case are ordered by their raw bytes, so the order agrees with the equality.
  bool operator<(const TFileName& Left, const TFileName& Right);
}

#endif
