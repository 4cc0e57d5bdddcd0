#ifndef VORLAIN_BUGWISPPARAMS_PARAMSIO_H
#define VORLAIN_BUGWISPPARAMS_PARAMSIO_H

#include <memory>
#include <string>

#include "FileUtils/FileName.h"
#include "Platform/SystemInfo.h"
#include "StringUtils/Unicode.h"

namespace XML
{
  class TElement;
}

// The error-parameter file: everything the error reporter learns of a fatal error of the
// tool, written once per error and read by the reporter after it starts.
namespace Bugwisp
{
  // Replaces the file the way a careful editor saves one:
  // 1. the new content goes into a new temporary file beside it (mode 0600), through the file
  //    layer;
  // 2. that file reaches the disk and is closed, each step checked;
  // 3. only then does it take the file's name, in one step that replaces the old file;
  // 4. the folder's entry reaches the disk.
  // A failure before step 3 leaves the old file as it was and removes the temporary file; from
  // step 3 on the file is the complete new one. False on any failure, with the platform's last
  // error telling why.
  [[nodiscard]] bool ReplaceFile(const FileUtils::TFileName& FileName, const std::string& Content);

  // The format version written into every file.
  extern const char* const PARAMS_VERSION;
  // The file's name and extension: "Bugwisp.msg".
  extern const char* const PARAMS_FILE_NAME;
  extern const char* const PARAMS_FILE_EXTENSION;

  // Who the failing program is. Language has no setter: the tool leaves it empty.
  class TProgramInfo
  {
  public:
    TProgramInfo();
    TProgramInfo(const TProgramInfo& Other);
    TProgramInfo& operator=(const TProgramInfo& Other);
    ~TProgramInfo();

    void SetCompanyName(const TUnicode& Value);
    void SetProgramName(const TUnicode& Value);
    void SetBuildDate(const TUnicode& Value);
    void SetEmail(const TUnicode& Value);
    void SetReportURL(const TUnicode& Value);

    TUnicode GetCompanyName() const;
    TUnicode GetProgramName() const;
    TUnicode GetBuildDate() const;
    TUnicode GetEmail() const;
    TUnicode GetLanguage() const;
    TUnicode GetReportURL() const;

  private:
    struct TProgramInfoImpl;
    std::unique_ptr<TProgramInfoImpl> MImpl;
  };

  // The thirteen fields of one report, all empty at first. MemStatusAfter is the reporter's
  // own reading; the tool leaves it empty.
  class TParams
  {
  public:
    TParams();
    TParams(const TParams& Other);
    TParams& operator=(const TParams& Other);
    ~TParams();

    void SetTrace(const TUnicode& Value);
    void SetMessage(const TUnicode& Value);
    void SetCompanyName(const TUnicode& Value);
    void SetProgramName(const TUnicode& Value);
    void SetBuildDate(const TUnicode& Value);
    void SetEmail(const TUnicode& Value);
    void SetLanguage(const TUnicode& Value);
    void SetReportURL(const TUnicode& Value);
    void SetOS(const TUnicode& Value);
    void SetOSVer(const TUnicode& Value);
    void SetOSLanguage(const TUnicode& Value);
    void SetMemStatusBefore(const TUnicode& Value);
    void SetMemStatusAfter(const TUnicode& Value);

    TUnicode GetTrace() const;
    TUnicode GetMessage() const;
    TUnicode GetCompanyName() const;
    TUnicode GetProgramName() const;
    TUnicode GetBuildDate() const;
    TUnicode GetEmail() const;
    TUnicode GetLanguage() const;
    TUnicode GetReportURL() const;
    TUnicode GetOS() const;
    TUnicode GetOSVer() const;
    TUnicode GetOSLanguage() const;
    TUnicode GetMemStatusBefore() const;
    TUnicode GetMemStatusAfter() const;

  private:
    struct TParamsImpl;
    std::unique_ptr<TParamsImpl> MImpl;
  };

  // Fills OS, OSVer, OSLanguage and MemStatusBefore from the running system.
  void SetSysInfo(TParams& Params);
  // The same from given facts: OSVer "<major>.<minor> build <build>", OS the service-pack text
  // for PLATFORM_LINUX (the system's name and kernel release) and "<platform> (ID=<id>) "
  // followed by it for any other id, OSLanguage the low 16 bits of LocaleId. The texts are
  // cleaned as report texts, so they are always valid in the file.
  void SetSysInfo(TParams& Params, const Platform::TOSVersionInfo& Version, unsigned int LocaleId,
                  const std::string& MemoryStatus);

  // "Total Physical=<bytes>, Total=<bytes>, Available=<bytes>" of the running system.
  std::string GetMemoryStatus();
  std::string FormatMemoryStatus(const Platform::TMemoryStatus& Status);

  // <local application data>/Vorlain/Bugwisp/Bugwisp.msg; the folder is created when missing.
  // Empty when the local application-data folder cannot be found or made, so that the
  // fatal-error path, which is the caller, never ends in a second fatal error. A folder below
  // it that cannot be made raises FileUtils::EFileUtilsError.
  FileUtils::TFileName GetParamsFileName();

  // Writes the file with CR LF line ends into a temporary file beside it, brings that to the
  // disk and renames it over the old file (read-only or not), so that the file is always the
  // old one or the complete new one. False when any step fails; the old file is then intact.
  [[nodiscard]] bool SaveParams(const TParams& Params);
  [[nodiscard]] bool SaveParams(const FileUtils::TFileName& FileName, const TParams& Params);

  // Adds the elements ErrInfo and SysInfo to Root.
  void WriteParams(XML::TElement* Root, const TParams& Params);
}

#endif
