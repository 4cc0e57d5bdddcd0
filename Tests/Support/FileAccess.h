#ifndef VORLAIN_TESTS_SUPPORT_FILEACCESS_H
#define VORLAIN_TESTS_SUPPORT_FILEACCESS_H

#include <sys/types.h>

#include <string>

namespace Testing
{
  // The permission bits (with set-id and sticky bits) of the file at Path itself, a link not
  // followed; fails the running test when the file cannot be examined.
  mode_t ModeOf(const std::string& Path);
}

#endif
