/*
 * Answers questions about paths and changes files and folders by taking the full path or the
 * directory out of a TFileName and handing that text to the Platform calls. The functions share no
 * state, so an answer holds only for the moment of the call. Refusals worded here are raised as
 * EFileUtilsError through InvalidOp, while a path that TFileName cannot hold raises
 * EInvalidFileName. Folder creation climbs the path with HasParentDirectory and
 * GetParentDirectory, and every folder text becomes a TFileName through FolderName.
 */
#include "FileUtils/FileUtils.h"

#include "Conversion/Conversion.h"
#include "Platform/File.h"
#include "Platform/FileSystem.h"
#include "Utils/Tracker.h"

namespace FileUtils
{
  namespace
  {
    [[noreturn]] void FileMissing(const TFileName& Path)
    {
      InvalidOp("File \"" + Path.GetFullPath() + "\" doesn't exist.");
    }

    TFileName FolderName(const std::string& Folder)
    {
      // Setting the directory, rather than constructing from the text, keeps the last part from
      // being split into name and extension: "/home/my.data" becomes the directory
      // "/home/my.data/" with an empty name.
      TFileName Name;
      Name.SetDirectory(Folder);
      return Name;
    }

    bool IsAsciiLetter(char Character)
    {
      return (Character >= 'a' && Character <= 'z') || (Character >= 'A' && Character <= 'Z');
    }
  }

  void InvalidOp(const std::string& Message)
  {
    VORLAIN_TRACK("InvalidOp");
    throw EFileUtilsError(VORLAIN_EXCEPTION_INFO(Message, "InvalidOp"));
  }

  bool FileExists(const TFileName& Path)
  {
    VORLAIN_TRACK("FileExists");
    return Platform::Exists(Path.GetFullPath());
  }

  bool PathExists(const TFileName& Path)
  {
    VORLAIN_TRACK("PathExists");
    const std::string Directory = Path.GetDirectory();
    return Directory.empty() || Platform::Exists(Directory);
  }

  bool CanOpenFile(const TFileName& Path, int Mode, int Share)
  {
    VORLAIN_TRACK("CanOpenFile");
    // Windows refuses write access to a read-only file to everybody; Linux would let root in.
    if (Mode != Platform::ACCESS_READ && Platform::IsReadOnly(Path.GetFullPath()))
      return false;
    const Platform::TFileHandle Handle =
      Platform::OpenFile(Path.GetFullPath(), Mode, Share, Platform::OPEN_EXISTING);
    if (Handle == Platform::INVALID_FILE_HANDLE)
      return false;
    // Only a test of the open: nothing was written that a failing close could lose.
    static_cast<void>(Platform::CloseFile(Handle));
    return true;
  }

  bool CanOverwriteFile(const TFileName& Path)
  {
    VORLAIN_TRACK("CanOverwriteFile");
    // The missing file is answered first, because CanOpenFile opens existing files only.
    return !FileExists(Path) || CanOpenFile(Path, Platform::ACCESS_READ_WRITE, Platform::SHARE_NONE);
  }

  void ClearReadOnlyAttribute(const TFileName& Path)
  {
    VORLAIN_TRACK("ClearReadOnlyAttribute");
    // Without this test a missing file would go unnoticed, since the result of the call below is
    // not looked at.
    if (!FileExists(Path))
      FileMissing(Path);
    // Like the attribute call it replaces, a refusal is not reported: DeleteFile, the main
    // user, learns from the deletion itself.
    Platform::ClearReadOnly(Path.GetFullPath());
  }

  bool IsFileReadOnly(const TFileName& Path)
  {
    VORLAIN_TRACK("IsFileReadOnly");
    if (!FileExists(Path))
      FileMissing(Path);
    return Platform::IsReadOnly(Path.GetFullPath());
  }

  void SetHiddenAttribute(const TFileName& Path)
  {
    VORLAIN_TRACK("SetHiddenAttribute");
    if (!FileExists(Path))
      FileMissing(Path);
  }

  bool DeleteFile(const TFileName& Path)
  {
    VORLAIN_TRACK("DeleteFile");
    if (!FileExists(Path))
      return true;
    ClearReadOnlyAttribute(Path);
    return Platform::DeleteFile(Path.GetFullPath());
  }

  TFileName GetLocalAppDataFolder()
  {
    std::string Folder;
    if (!Platform::GetLocalAppDataFolder(Folder))
      VORLAIN_INVARIANT(false, GetLastErrorText(), "GetLocalAppDataFolder");
    // A folder text beyond the limits of TFileName raises EInvalidFileName to the caller here;
    // FindLocalAppDataFolder turns the same case into an empty name.
    return FolderName(Folder);
  }

  TFileName FindLocalAppDataFolder()
  {
    std::string Folder;
    if (!Platform::GetLocalAppDataFolder(Folder))
      return TFileName();
    try
    {
      return FolderName(Folder);
    }
    catch (const EInvalidFileName&)
    {
      return TFileName();
    }
  }

  TFileName GetMyDocumentsFolder()
  {
    std::string Folder;
    if (!Platform::GetDocumentsFolder(Folder))
      return TFileName();
    try
    {
      return FolderName(Folder);
    }
    catch (const EInvalidFileName&)
    {
      return TFileName();
    }
  }

  void CreateDirectory(const TFileName& Path)
  {
    VORLAIN_TRACK("CreateDirectory");
    // Ends the recursion at the first ancestor that exists. For "/a/b/c/" with only "/a/" present,
    // the calls go down to "/a/", return, and then make "/a/b/" and "/a/b/c/" in that order.
    if (PathExists(Path))
      return;
    if (HasParentDirectory(Path))
      CreateDirectory(GetParentDirectory(Path));
    const std::string Directory = Path.GetDirectory();
    if (!Platform::MakeFolder(Directory))
      InvalidOp("Was not able to create the directory '" + Directory + "'.");
  }

  bool HasParentDirectory(const TFileName& Path)
  {
    // The trailing separator must go first, or it would be the one that rfind reports. "/a/b/"
    // becomes "/a/b" with its last separator at 2, so there is a parent; "/a/" becomes "/a" with
    // it at 0, the root, which does not count.
    std::string Directory = Path.GetDirectory();
    if (!Directory.empty() && Directory.back() == GetPathSeparator())
      Directory.pop_back();
    const std::string::size_type Last = Directory.rfind(GetPathSeparator());
    return Last != std::string::npos && Last >= 1;
  }

  TFileName GetParentDirectory(const TFileName& Path)
  {
    VORLAIN_ASSERT(HasParentDirectory(Path));
    std::string Directory = Path.GetDirectory();
    if (Directory.back() == GetPathSeparator())
      Directory.pop_back();
    // "/a/b/" was cut to "/a/b", the text before its last separator is "/a", and FolderName gives
    // it back its trailing separator: "/a/".
    return FolderName(Directory.substr(0, Directory.rfind(GetPathSeparator())));
  }

  std::string ToString(std::int64_t Value)
  {
    // The leading :: and the template argument select the global template; the plain name would
    // find this function itself.
    return ::ToString<std::int64_t>(Value);
  }

  TFileName JoinRelativeBelow(const TFileName& Base, const std::string& RelativePath)
  {
    if (RelativePath.empty())
      InvalidOp("The relative path is empty.");
    if (RelativePath.find('\0') != std::string::npos)
      InvalidOp("The relative path contains a NUL character.");
    // Backslashes are turned before any part is examined, so "x\..\y" is split and refused just
    // like "x/../y". RelativePath stays untouched for the error messages.
    std::string Relative = RelativePath;
    for (char& Character : Relative)
      if (Character == '\\')
        Character = GetPathSeparator();
    const std::string Quoted = "\"" + RelativePath + "\"";
    // A drive letter is refused even without a separator after it, as in "C:x".
    if (Relative[0] == GetPathSeparator() || (Relative.size() >= 2 && IsAsciiLetter(Relative[0]) && Relative[1] == ':'))
      InvalidOp("The relative path " + Quoted + " is absolute.");
    std::string::size_type Start = 0;
    while (true)
    {
      // A trailing separator is refused too: for "a/" the second round starts at 2, the length of
      // the text, and yields an empty part.
      const std::string::size_type End = Relative.find(GetPathSeparator(), Start);
      const std::string Part = Relative.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
      if (Part.empty())
        InvalidOp("The relative path " + Quoted + " contains an empty part.");
      if (Part == "." || Part == "..")
        InvalidOp("The relative path " + Quoted + " contains the part \"" + Part + "\".");
      if (End == std::string::npos)
        break;
      Start = End + 1;
    }
    // The directory of Base is empty or ends in a separator, so joining needs none; the name and
    // extension of Base play no part. Base "/a/b.x" and "c\d.y" give "/a/c/d.y". A result that is
    // too long raises EInvalidFileName.
    return TFileName(Base.GetDirectory() + Relative);
  }
}
