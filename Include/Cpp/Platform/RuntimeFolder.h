#ifndef VORLAIN_PLATFORM_RUNTIMEFOLDER_H
#define VORLAIN_PLATFORM_RUNTIMEFOLDER_H

#include <string>

namespace Platform
{
  // The user's folder for the small files of running programs (lock files, sockets):
  // $XDG_RUNTIME_DIR when it is set and absolute, else "vorlain-<user id>" in the temporary
  // folder, created private to the user. A folder of that name that is a link, belongs to
  // someone else or is open to others is refused, since another user could place files in it.
  // False (with the last platform error set) when there is no such folder. No trailing
  // separator.
  bool GetUserRuntimeFolder(std::string& Folder);
}

#endif
