#ifndef VORLAIN_PLATFORM_SYSTEMINFO_H
#define VORLAIN_PLATFORM_SYSTEMINFO_H

#include <cstdint>
#include <string>

// The facts about the machine that an error report carries, in the shape of the Windows
// records they replace.
namespace Platform
{
  // The version record of the running system. On Linux the numbers are the leading numbers
  // of the kernel release ("6.1.0-13-amd64" gives 6, 1, 0), the platform id is
  // PLATFORM_LINUX, and the service-pack text is the system as the distribution names itself
  // followed by a blank and the kernel release ("Debian GNU/Linux 12 (bookworm)
  // 6.1.0-13-amd64"). The name is the PRETTY_NAME of /etc/os-release, else of
  // /usr/lib/os-release, else the kernel's own name from uname ("Linux").
  struct TOSVersionInfo
  {
    unsigned int MajorVersion;
    unsigned int MinorVersion;
    unsigned int BuildNumber;
    unsigned int PlatformId;
    std::string ServicePack;
  };

  // None of the Windows platform ids.
  const unsigned int PLATFORM_LINUX = 0;

  // All byte counts. Total and available page file stand for the commit limit and what is
  // left of it: physical memory plus swap, free memory plus free swap.
  struct TMemoryStatus
  {
    std::uint64_t TotalPhysical;
    std::uint64_t TotalPageFile;
    std::uint64_t AvailablePageFile;
  };

  // False (with the last platform error set) when uname fails.
  bool GetOSVersionInfo(TOSVersionInfo& Info);
  // The PRETTY_NAME of an os-release file's text, its quotes and shell escapes removed; empty
  // when the text names none.
  std::string OSReleasePrettyName(const std::string& Text);
  // The kernel release's leading numbers; missing numbers are 0.
  void ParseKernelRelease(const std::string& Release, unsigned int& Major, unsigned int& Minor, unsigned int& Build);

  // False (with the last platform error set) when sysinfo fails.
  bool GetMemoryStatus(TMemoryStatus& Status);

  // The Windows language identifier of the user's message locale (LC_ALL, else LC_MESSAGES,
  // else LANG; the first that is set and not empty); 0 when none is set or it is not one
  // of the common locales.
  unsigned int GetSystemDefaultLCID();
  // The Windows language identifier of a locale name such as "de_DE.UTF-8@euro" or "de";
  // 0 for "C", "POSIX" and names it does not know.
  unsigned int LanguageIdFromLocale(const std::string& Locale);
}

#endif
