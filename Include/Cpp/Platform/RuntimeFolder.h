#ifndef VORLAIN_PLATFORM_RUNTIMEFOLDER_H
#define VORLAIN_PLATFORM_RUNTIMEFOLDER_H

#include <string>

namespace Platform
{
  // The user's folder for the small files of running programs (lock files, sockets):
  // $XDG_RUNTIME_DIR when it is set, absolute and a folder of the user's own that nobody else
  // may write to, else the private fallback (GetPrivateRuntimeFolder). A runtime folder that
  // another user owns or may write to is passed over, since its files could be placed or
  // replaced by someone else. False (with the last platform error set) when there is no such
  // folder. No trailing separator.
  bool GetUserRuntimeFolder(std::string& Folder);

  // The fallback for the user's runtime folder: "vorlain-<user id>" in the temporary folder,
  // made private to the user (MakePrivateFolder).
  bool GetPrivateRuntimeFolder(std::string& Folder);

  // Makes the folder Path (its parent must exist) with access for the user alone, or accepts
  // the folder already there when it is private: a folder, not a link, owned by the user, with
  // mode 0700. Anything else there (a link, a file, a folder of another user or one open to
  // others) is refused with EACCES and left as it is.
  bool MakePrivateFolder(const std::string& Path);
}

#endif
