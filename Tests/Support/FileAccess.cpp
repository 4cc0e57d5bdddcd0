/*
 * Examines file modes and process groups, and changes the umask for a scope, for tests of file
 * permissions.
 */
#include "Support/FileAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

namespace Testing
{
  mode_t ModeOf(const std::string& Path)
  {
    struct stat Status;
    if (lstat(Path.c_str(), &Status) != 0)
    {
      ADD_FAILURE() << "cannot examine " << Path;
      return 0;
    }
    // Drops the file type: 0100644 becomes 0644.
    return Status.st_mode & 07777;
  }

  std::optional<gid_t> OtherGroupOfProcess()
  {
    // Debian's group "users"; root's own is 0.
    if (geteuid() == 0)
      return gid_t(100);
    const int Count = getgroups(0, nullptr);
    if (Count <= 0)
      return std::nullopt;
    std::vector<gid_t> Groups(static_cast<std::size_t>(Count));
    if (getgroups(Count, Groups.data()) < 0)
      return std::nullopt;
    // The list may hold the effective group too.
    for (const gid_t Group : Groups)
      if (Group != getegid())
        return Group;
    return std::nullopt;
  }

  // umask can only be read by setting it, so one call does both.
  TScopedUmask::TScopedUmask(mode_t Mask) : MOld(umask(Mask))
  {
  }

  TScopedUmask::~TScopedUmask()
  {
    umask(MOld);
  }
}
