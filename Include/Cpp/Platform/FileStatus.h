#ifndef VORLAIN_PLATFORM_FILESTATUS_H
#define VORLAIN_PLATFORM_FILESTATUS_H

#include <sys/stat.h>

#include "Platform/FileSystem.h"

// For the platform layer's own files: what a file's status says of its identity and of who
// may use it, the same whether it was asked by name or through an open file.
namespace Platform
{
  inline TFileIdentity IdentityOfStatus(const struct stat& Status)
  {
    TFileIdentity Identity;
    Identity.Device = Status.st_dev;
    Identity.Inode = Status.st_ino;
    Identity.Size = Status.st_size;
    Identity.ModifiedSeconds = Status.st_mtim.tv_sec;
    Identity.ModifiedNanoseconds = Status.st_mtim.tv_nsec;
    return Identity;
  }

  inline TFilePermissions PermissionsOfStatus(const struct stat& Status)
  {
    TFilePermissions Access;
    Access.Mode = Status.st_mode & 0777;
    Access.Owner = Status.st_uid;
    Access.Group = Status.st_gid;
    return Access;
  }
}

#endif
