#ifndef VORLAIN_TESTS_SUPPORT_TOOLCORE_USERFILEAT_H
#define VORLAIN_TESTS_SUPPORT_TOOLCORE_USERFILEAT_H

#include <string>

#include "ProjectFiles.h"

namespace Testing
{
  // What a save over the file at Path makes of it against Lock, with Path's folder opened as the
  // save opens it: the lock's check, and the save's question (MayOverwriteUserFile).
  TUserFileLock::TCheck CheckAt(const TUserFileLock& Lock, const std::string& Path);
  bool MayOverwriteAt(const TUserFileLock& Lock, const std::string& Path);
}

#endif
