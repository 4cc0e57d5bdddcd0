/*
 * Holds the data of an error report in copyable value classes and saves it as an XML file. A
 * TParams is filled first, by its setters and by SetSysInfo for the system details. SaveParams
 * then finds the path, builds the document in memory, converts the line ends and hands the text to
 * ReplaceFile. That function writes a temporary file and renames it over the old one, so a failed
 * write leaves the earlier report as it was.
 */
#include "BugwispParams/ParamsIO.h"

#include <sstream>

#include "BugwispParams/ReportText.h"
#include "Conversion/Conversion.h"
#include "FileUtils/File.h"
#include "FileUtils/FileUtils.h"
#include "Platform/FileSystem.h"
#include "Platform/LastError.h"
#include "Xml/XMLDocument.h"

namespace Bugwisp
{
  const char* const PARAMS_VERSION = "1.03";
  // Name and extension together give the file name Bugwisp.msg.
  const char* const PARAMS_FILE_NAME = "Bugwisp";
  const char* const PARAMS_FILE_EXTENSION = "msg";

  struct TProgramInfo::TProgramInfoImpl
  {
    TUnicode CompanyName;
    TUnicode ProgramName;
    TUnicode BuildDate;
    TUnicode Email;
    TUnicode Language;
    TUnicode ReportURL;
  };

  TProgramInfo::TProgramInfo() : MImpl(new TProgramInfoImpl())
  {
  }

  // Copies the values into an Impl of its own, so a later setter call on one object does not show
  // in the other.
  TProgramInfo::TProgramInfo(const TProgramInfo& Other) : MImpl(new TProgramInfoImpl(*Other.MImpl))
  {
  }

  TProgramInfo& TProgramInfo::operator=(const TProgramInfo& Other)
  {
    *MImpl = *Other.MImpl;
    return *this;
  }

  TProgramInfo::~TProgramInfo() = default;

  void TProgramInfo::SetCompanyName(const TUnicode& Value)
  {
    MImpl->CompanyName = Value;
  }

  void TProgramInfo::SetProgramName(const TUnicode& Value)
  {
    MImpl->ProgramName = Value;
  }

  void TProgramInfo::SetBuildDate(const TUnicode& Value)
  {
    MImpl->BuildDate = Value;
  }

  void TProgramInfo::SetEmail(const TUnicode& Value)
  {
    MImpl->Email = Value;
  }

  void TProgramInfo::SetReportURL(const TUnicode& Value)
  {
    MImpl->ReportURL = Value;
  }

  TUnicode TProgramInfo::GetCompanyName() const
  {
    return MImpl->CompanyName;
  }

  TUnicode TProgramInfo::GetProgramName() const
  {
    return MImpl->ProgramName;
  }

  TUnicode TProgramInfo::GetBuildDate() const
  {
    return MImpl->BuildDate;
  }

  TUnicode TProgramInfo::GetEmail() const
  {
    return MImpl->Email;
  }

  TUnicode TProgramInfo::GetLanguage() const
  {
    return MImpl->Language;
  }

  TUnicode TProgramInfo::GetReportURL() const
  {
    return MImpl->ReportURL;
  }

  // A field that no setter has filled keeps its default value and is still written to the file.
  struct TParams::TParamsImpl
  {
    TUnicode Trace;
    TUnicode Message;
    TUnicode CompanyName;
    TUnicode ProgramName;
    TUnicode BuildDate;
    TUnicode Email;
    TUnicode Language;
    TUnicode ReportURL;
    TUnicode OS;
    TUnicode OSVer;
    TUnicode OSLanguage;
    TUnicode MemStatusBefore;
    TUnicode MemStatusAfter;
  };

  TParams::TParams() : MImpl(new TParamsImpl())
  {
  }

  TParams::TParams(const TParams& Other) : MImpl(new TParamsImpl(*Other.MImpl))
  {
  }

  // Assigns into the existing Impl, so self-assignment leaves the values as they are.
  TParams& TParams::operator=(const TParams& Other)
  {
    *MImpl = *Other.MImpl;
    return *this;
  }

  TParams::~TParams() = default;

  // The setters store the text as given. Cleaning it with CleanReportText is up to the code that
  // fills the object, as SetSysInfo does.
  void TParams::SetTrace(const TUnicode& Value)
  {
    MImpl->Trace = Value;
  }

  void TParams::SetMessage(const TUnicode& Value)
  {
    MImpl->Message = Value;
  }

  void TParams::SetCompanyName(const TUnicode& Value)
  {
    MImpl->CompanyName = Value;
  }

  void TParams::SetProgramName(const TUnicode& Value)
  {
    MImpl->ProgramName = Value;
  }

  void TParams::SetBuildDate(const TUnicode& Value)
  {
    MImpl->BuildDate = Value;
  }

  void TParams::SetEmail(const TUnicode& Value)
  {
    MImpl->Email = Value;
  }

  void TParams::SetLanguage(const TUnicode& Value)
  {
    MImpl->Language = Value;
  }

  void TParams::SetReportURL(const TUnicode& Value)
  {
    MImpl->ReportURL = Value;
  }

  void TParams::SetOS(const TUnicode& Value)
  {
    MImpl->OS = Value;
  }

  void TParams::SetOSVer(const TUnicode& Value)
  {
    MImpl->OSVer = Value;
  }

  void TParams::SetOSLanguage(const TUnicode& Value)
  {
    MImpl->OSLanguage = Value;
  }

  void TParams::SetMemStatusBefore(const TUnicode& Value)
  {
    MImpl->MemStatusBefore = Value;
  }

  void TParams::SetMemStatusAfter(const TUnicode& Value)
  {
    MImpl->MemStatusAfter = Value;
  }

  TUnicode TParams::GetTrace() const
  {
    return MImpl->Trace;
  }

  TUnicode TParams::GetMessage() const
  {
    return MImpl->Message;
  }

  TUnicode TParams::GetCompanyName() const
  {
    return MImpl->CompanyName;
  }

  TUnicode TParams::GetProgramName() const
  {
    return MImpl->ProgramName;
  }

  TUnicode TParams::GetBuildDate() const
  {
    return MImpl->BuildDate;
  }

  TUnicode TParams::GetEmail() const
  {
    return MImpl->Email;
  }

  TUnicode TParams::GetLanguage() const
  {
    return MImpl->Language;
  }

  TUnicode TParams::GetReportURL() const
  {
    return MImpl->ReportURL;
  }

  TUnicode TParams::GetOS() const
  {
    return MImpl->OS;
  }

  TUnicode TParams::GetOSVer() const
  {
    return MImpl->OSVer;
  }

  TUnicode TParams::GetOSLanguage() const
  {
    return MImpl->OSLanguage;
  }

  TUnicode TParams::GetMemStatusBefore() const
  {
    return MImpl->MemStatusBefore;
  }

  TUnicode TParams::GetMemStatusAfter() const
  {
    return MImpl->MemStatusAfter;
  }

  namespace
  {
    // The numbers are the platform identifiers of the Windows version API; any other value, 0
    // included, gives "Unknown".
    const char* PlatformText(unsigned int PlatformId)
    {
      switch (PlatformId)
      {
        case 1:
          return "VER_PLATFORM_WIN32_WINDOWS";
        case 2:
          return "VER_PLATFORM_WIN32_NT";
        default:
          return "Unknown";
      }
    }

    // Trace and message can span several lines, so they become child elements: an XML reader turns
    // plain line breaks inside an attribute value into spaces.
    void WriteErrInfo(XML::TElement* Root, const TParams& Params)
    {
      XML::TElement* ErrInfo = Root->AddElement("ErrInfo");
      ErrInfo->AddElement("Trace", Params.GetTrace());
      ErrInfo->AddElement("Message", Params.GetMessage());
      // The getters return temporaries, so each reference made by these casts is valid only until
      // its AddAttribute call ends.
      ErrInfo->AddAttribute("CompanyName", static_cast<const std::string&>(Params.GetCompanyName()));
      ErrInfo->AddAttribute("ProgramName", static_cast<const std::string&>(Params.GetProgramName()));
      ErrInfo->AddAttribute("BuildDate", static_cast<const std::string&>(Params.GetBuildDate()));
      ErrInfo->AddAttribute("Email", static_cast<const std::string&>(Params.GetEmail()));
      ErrInfo->AddAttribute("Language", static_cast<const std::string&>(Params.GetLanguage()));
      ErrInfo->AddAttribute("ReportURL", static_cast<const std::string&>(Params.GetReportURL()));
    }

    // SetSysInfo fills every value here except MemStatusAfter, which comes only from its own
    // setter.
    void WriteSysInfo(XML::TElement* Root, const TParams& Params)
    {
      XML::TElement* SysInfo = Root->AddElement("SysInfo");
      SysInfo->AddAttribute("OS", static_cast<const std::string&>(Params.GetOS()));
      SysInfo->AddAttribute("OSVer", static_cast<const std::string&>(Params.GetOSVer()));
      SysInfo->AddAttribute("OSLanguage", static_cast<const std::string&>(Params.GetOSLanguage()));
      SysInfo->AddAttribute("MemStatusBefore", static_cast<const std::string&>(Params.GetMemStatusBefore()));
      SysInfo->AddAttribute("MemStatusAfter", static_cast<const std::string&>(Params.GetMemStatusAfter()));
    }

    // The file is a Windows text file: every line ends with CR LF.
    std::string WithCrLf(const std::string& Text)
    {
      std::string Result;
      // The extra sixteenth is room for the added CRs: 1600 bytes reserve 1700, enough for 100
      // lines. With more lines the string simply grows.
      Result.reserve(Text.size() + Text.size() / 16);
      for (const char c : Text)
      {
        // Expects bare LF line ends. A CR already in the text is copied as well, so CR LF would
        // come out as CR CR LF.
        if (c == '\n')
          Result += '\r';
        Result += c;
      }
      return Result;
    }
  }

  // A crash before step 3 leaves a stray temporary file beside the old file.
  bool ReplaceFile(const FileUtils::TFileName& FileName, const std::string& Content)
  {
    const std::string Path = FileName.GetFullPath();
    std::string Temporary;
    // The temporary file is made beside the target because a rename can replace a file in one step
    // only within the same file system.
    if (!Platform::CreateUniqueFile(Path + ".", Temporary))
      return false;
    bool Replaced = false;
    try
    {
      FileUtils::TFile File(FileUtils::TFileName(Temporary), FileUtils::TFile::WRITE, FileUtils::TFile::SHARE_NONE);
      if (File.Write(0, Content))
      {
        // The content must reach the disk before the rename does; otherwise a crash could leave
        // the final name on an incomplete file. Closing comes next, so that the rename works on a
        // file no longer held open here.
        File.Sync();
        File.Close();
        Replaced = Platform::RenameFile(Temporary, Path);
      }
    }
    catch (const Exceptions::EException&)
    {
      // A file error ends the attempt like a refused write: the result says it, and the
      // fatal-error path that called reports it.
    }
    // Reached after a refused write, a caught file exception or a failed rename; in each case the
    // temporary file still has to go.
    if (!Replaced)
    {
      // The caller tells why the file could not be written; the clean-up must not change it.
      const int Error = Platform::GetLastError();
      Platform::DeleteFile(Temporary);
      Platform::SetLastError(Error);
      return false;
    }
    const std::string Folder = FileName.GetDirectory();
    // Syncing the folder makes the rename itself last through a crash. A bare file name has no
    // directory part, so the current folder is synced instead. The new file is already in place
    // here, so false from this call does not mean that the old report is still there.
    return Platform::SyncFolder(Folder.empty() ? "." : Folder);
  }

  void SetSysInfo(TParams& Params)
  {
    // Starts from zeros because the result of the query is not checked: whatever it does not fill
    // is reported as 0 or empty text.
    Platform::TOSVersionInfo Version = {0, 0, 0, 0, std::string()};
    Platform::GetOSVersionInfo(Version);
    SetSysInfo(Params, Version, Platform::GetSystemDefaultLCID(), GetMemoryStatus());
  }

  // Takes the system values as arguments, so it makes no system query itself. Version 6, 1 and
  // 7601 give "6.1 build 7601"; platform 2 with service pack "SP1" gives "VER_PLATFORM_WIN32_NT
  // (ID=2) SP1".
  void SetSysInfo(TParams& Params, const Platform::TOSVersionInfo& Version, unsigned int LocaleId,
                  const std::string& MemoryStatus)
  {
    Params.SetOSVer(CleanReportText(ToString<unsigned int>(Version.MajorVersion) + "." +
                                    ToString<unsigned int>(Version.MinorVersion) + " build " +
                                    ToString<unsigned int>(Version.BuildNumber)));
    // On Linux the service-pack text already names the system; a Windows platform text before
    // it would only say "Unknown".
    if (Version.PlatformId == Platform::PLATFORM_LINUX)
      Params.SetOS(CleanReportText(Version.ServicePack));
    else
      Params.SetOS(CleanReportText(std::string(PlatformText(Version.PlatformId)) + " (ID=" +
                                   ToString<unsigned int>(Version.PlatformId) + ") " + Version.ServicePack));
    // The low 16 bits of a locale identifier are the language; the bits above hold the sort order.
    // 0x10407 becomes 0x0407 and is written in decimal as 1031.
    Params.SetOSLanguage(ToString<unsigned int>(LocaleId & 0xFFFFU));
    Params.SetMemStatusBefore(CleanReportText(MemoryStatus));
  }

  // "Total" and "Available" are the page file figures, not physical memory. The numbers are
  // written without a unit, as the platform call gave them.
  std::string FormatMemoryStatus(const Platform::TMemoryStatus& Status)
  {
    return "Total Physical=" + ToString<unsigned long long>(Status.TotalPhysical) +
           ", Total=" + ToString<unsigned long long>(Status.TotalPageFile) +
           ", Available=" + ToString<unsigned long long>(Status.AvailablePageFile);
  }

  std::string GetMemoryStatus()
  {
    // The zeros stand in the text if the query fills nothing in.
    Platform::TMemoryStatus Status = {0, 0, 0};
    Platform::GetMemoryStatus(Status);
    return FormatMemoryStatus(Status);
  }

  FileUtils::TFileName GetParamsFileName()
  {
    FileUtils::TFileName FileName = FileUtils::FindLocalAppDataFolder();
    // An empty name tells SaveParams that there is no place for the file, and it then returns
    // false.
    if (FileName.IsEmpty())
      return FileName;
    // No separator is put before "Vorlain", so GetDirectory has to return its text with one at the
    // end.
    FileName.SetDirectory(FileName.GetDirectory() + "Vorlain" + FileUtils::GetPathSeparator() + "Bugwisp");
    if (!FileUtils::PathExists(FileName))
      FileUtils::CreateDirectory(FileName);
    // Name and extension are set only after the folder check; set earlier, they would make
    // PathExists and CreateDirectory work on the path of the file instead of its folder.
    FileName.SetName(PARAMS_FILE_NAME);
    FileName.SetExtension(PARAMS_FILE_EXTENSION);
    return FileName;
  }

  void WriteParams(XML::TElement* Root, const TParams& Params)
  {
    WriteErrInfo(Root, Params);
    WriteSysInfo(Root, Params);
  }

  bool SaveParams(const TParams& Params)
  {
    const FileUtils::TFileName FileName = GetParamsFileName();
    return !FileName.IsEmpty() && SaveParams(FileName, Params);
  }

  bool SaveParams(const FileUtils::TFileName& FileName, const TParams& Params)
  {
    // Root is not deleted here: it is handed to Document at once, and the pointer is used only
    // while Document lives.
    XML::TElement* Root = new XML::TElement("Bugwisp");
    XML::TDocument Document(Root);
    Root->AddAttribute("Version", PARAMS_VERSION);
    WriteParams(Root, Params);

    std::ostringstream Text;
    // The whole text is built in memory before the disk is touched, so an error while writing the
    // XML leaves the old file alone.
    Text << Document;
    if (!ReplaceFile(FileName, WithCrLf(Text.str())))
      return false;
    // Has to follow the replacement, since the renamed temporary file is a new file without the
    // old one's attributes. The save counts as done whether or not hiding works.
    FileUtils::SetHiddenAttribute(FileName);
    return true;
  }
}
