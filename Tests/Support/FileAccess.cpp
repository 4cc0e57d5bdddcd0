#include "Support/FileAccess.h"

#include <sys/stat.h>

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
    return Status.st_mode & 07777;
  }
}
