#ifndef VORLAIN_TESTS_SUPPORT_FILEACCESS_H
#define VORLAIN_TESTS_SUPPORT_FILEACCESS_H

#include <sys/types.h>

#include <optional>
#include <string>

namespace Testing
{
  // The permission bits (with set-id and sticky bits) of the file at Path itself, a link not
  // followed; fails the running test when the file cannot be examined.
  mode_t ModeOf(const std::string& Path);

  // A group other than the process's effective group to which the process may give its own
  // files: any group for root, one of its supplementary groups for anyone else; none when a
  // user is in no other group.
  std::optional<gid_t> OtherGroupOfProcess();

  // The process's umask for the life of the object; the programs that a test starts meanwhile
  // inherit it.
  class TScopedUmask
  {
  public:
    explicit TScopedUmask(mode_t Mask);
    ~TScopedUmask();
    TScopedUmask(const TScopedUmask&) = delete;
    TScopedUmask& operator=(const TScopedUmask&) = delete;

  private:
    mode_t MOld;
  };
}

#endif
