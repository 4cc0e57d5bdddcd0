/*
 * Checks the system information calls in two ways. The parsers for kernel releases, os-release
 * text and locale names run over tables of input and expected result, independent of the machine.
 * The calls that ask the running system are compared with uname, with bounds that hold on any test
 * machine, or with locale variables set for the case.
 */
#include <string>

#include <sys/utsname.h>

#include <gtest/gtest.h>

#include "Platform/SystemInfo.h"
#include "Support/ScopedEnvironment.h"

TEST(SystemInfo, KernelReleaseGivesTheVersionNumbers)
{
  struct TCase
  {
    const char* Release;
    unsigned int Major, Minor, Build;
  };
  // Reading stops at the first part that is no number, and the parts from there on are 0: "6.x.5"
  // gives 6, 0, 0. A fourth number is ignored. A number too large for the type becomes the largest
  // value, and reading goes on after it.
  const TCase Cases[] = {
    {"6.1.0-13-amd64", 6, 1, 0},
    {"5.15.133.1-microsoft-standard-WSL2", 5, 15, 133},
    {"4.19", 4, 19, 0},
    {"3", 3, 0, 0},
    {"", 0, 0, 0},
    {"rc-1.2", 0, 0, 0},
    {"6.x.5", 6, 0, 0},
    {"99999999999999999999.2.3", 0xFFFFFFFFU, 2, 3},
  };
  for (const TCase& Case : Cases)
  {
    // Started at a value that no case expects, so that an output left unset shows, even for the
    // empty release.
    unsigned int Major = 77, Minor = 77, Build = 77;
    Platform::ParseKernelRelease(Case.Release, Major, Minor, Build);
    EXPECT_EQ(Case.Major, Major) << Case.Release;
    EXPECT_EQ(Case.Minor, Minor) << Case.Release;
    EXPECT_EQ(Case.Build, Build) << Case.Release;
  }
}

TEST(SystemInfo, VersionInfoNamesTheDistributionAndTheKernelRelease)
{
  utsname Kernel;
  ASSERT_EQ(0, uname(&Kernel));
  Platform::TOSVersionInfo Info;
  ASSERT_TRUE(Platform::GetOSVersionInfo(Info));
  EXPECT_EQ(Platform::PLATFORM_LINUX, Info.PlatformId);
  // A name of the system, then the kernel's release.
  const std::string Release = std::string(" ") + Kernel.release;
  // Strictly greater, so some name must stand before the release. It also keeps the subtraction in
  // the next check from wrapping around.
  ASSERT_GT(Info.ServicePack.size(), Release.size()) << Info.ServicePack;
  EXPECT_EQ(Release, Info.ServicePack.substr(Info.ServicePack.size() - Release.size())) << Info.ServicePack;
  EXPECT_EQ(std::string::npos, Info.ServicePack.find("Unknown")) << Info.ServicePack;
}

TEST(SystemInfo, PrettyNameReadAsTheShellReadsIt)
{
  struct TCase
  {
    const char* Text;
    const char* Name;
  };
  // Within double quotes a backslash is dropped only before characters such as a quote or $, so \x
  // keeps it; within single quotes it is plain text. The last assignment wins, and an unclosed
  // quote runs to the end of the text.
  const TCase Cases[] = {
    {"PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n", "Debian GNU/Linux 12 (bookworm)"},
    {"NAME=Fedora\nPRETTY_NAME='Fedora Linux 39 (Workstation Edition)'", "Fedora Linux 39 (Workstation Edition)"},
    {"PRETTY_NAME=Alpine\r\n", "Alpine"},
    {"  PRETTY_NAME=\"Say \\\"hi\\\" \\$5 \\x\"", "Say \"hi\" $5 \\x"},
    {"PRETTY_NAME='a\\b'", "a\\b"},
    {"PRETTY_NAME=one\nPRETTY_NAME=two", "two"},
    {"#PRETTY_NAME=\"Commented\"\nXPRETTY_NAME=x\nPRETTY_NAME_X=y", ""},
    {"PRETTY_NAME=\"\"", ""},
    {"NAME=Debian", ""},
    {"", ""},
    {"PRETTY_NAME=\"Unclosed", "Unclosed"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Name, Platform::OSReleasePrettyName(Case.Text)) << Case.Text;
}

TEST(SystemInfo, MemoryStatusCountsBytes)
{
  Platform::TMemoryStatus Status;
  ASSERT_TRUE(Platform::GetMemoryStatus(Status));
  // Any machine that runs the tests has more than 16 MiB, which a count of pages or
  // kilobytes would fall below.
  EXPECT_GT(Status.TotalPhysical, 16ULL << 20);
  // The total cannot be the swap space alone: a machine without swap would fail here.
  EXPECT_GE(Status.TotalPageFile, Status.TotalPhysical);
  EXPECT_LE(Status.AvailablePageFile, Status.TotalPageFile);
}

TEST(SystemInfo, LocaleNamesMapToWindowsLanguageIds)
{
  struct TCase
  {
    const char* Locale;
    unsigned int Id;
  };
  // An id is the sublanguage shifted left by 10 bits plus the language: de_AT is 3 * 0x400 + 0x07
  // = 0x0C07. What follows "." or "@" does not count. A bare "de" gets the id of de_DE, but an
  // unknown country gives 0 and does not fall back to the language. Case matters: "en_us" gives 0.
  const TCase Cases[] = {
    {"en_US.UTF-8", 0x0409}, {"en_GB.UTF-8", 0x0809},     {"de_DE.UTF-8@euro", 0x0407}, {"de_AT", 0x0C07},
    {"de", 0x0407},          {"nb_NO.UTF-8", 0x0414},     {"pt_BR", 0x0416},            {"pt_PT@euro", 0x0816},
    {"zh_TW.Big5", 0x0404},  {"ja_JP.eucJP", 0x0411},     {"C", 0},                     {"POSIX", 0},
    {"C.UTF-8", 0},          {"xx_YY.UTF-8", 0},          {"de_XX", 0},                 {"", 0},
    {"en_us", 0},            {"en_US.UTF-8.extra", 0x0409},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Id, Platform::LanguageIdFromLocale(Case.Locale)) << Case.Locale;
}

TEST(SystemInfo, LanguageComesFromTheFirstSetLocaleVariable)
{
  struct TCase
  {
    const char* All;
    const char* Messages;
    const char* Lang;
    unsigned int Id;
  };
  // An empty variable counts as not set, so the third case reaches LANG. "C" does count as set: it
  // ends the search with 0 although LC_MESSAGES names a language.
  const TCase Cases[] = {
    {"fr_FR.UTF-8", "de_DE", "it_IT", 0x040C},
    {nullptr, "de_DE", "it_IT", 0x0407},
    {"", "", "it_IT", 0x0410},
    {nullptr, nullptr, nullptr, 0},
    {"C", "de_DE", "it_IT", 0},
  };
  for (const TCase& Case : Cases)
  {
    // All three are given in each case, null ones too, so that the locale of whoever runs the
    // tests does not decide the result.
    const Testing::TScopedEnvironment All("LC_ALL", Case.All), Messages("LC_MESSAGES", Case.Messages),
      Lang("LANG", Case.Lang);
    EXPECT_EQ(Case.Id, Platform::GetSystemDefaultLCID());
  }
}
