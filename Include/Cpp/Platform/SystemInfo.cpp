/*
 * Reports the operating system, its memory and the user's language as plain numbers and text. The
 * functions that ask the system hand what they read to parsers that work on the given text alone:
 * the kernel release becomes three numbers, an os-release file yields the distribution's name, and
 * a locale name is looked up in a table of Windows language identifiers. A failing system call is
 * recorded as the last platform error, while missing or unknown text leads to a fallback or 0.
 */
#include "Platform/SystemInfo.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include "Platform/LastError.h"

namespace Platform
{
  namespace
  {
    struct TLocaleId
    {
      const char* Name;
      unsigned int Id;
    };

    // Common locales and their Windows language identifiers; a bare language stands for
    // its main country.
    const TLocaleId LOCALE_IDS[] = {
      {"ar", 0x0401},    {"ar_SA", 0x0401}, {"ar_EG", 0x0C01}, {"bg", 0x0402},    {"bg_BG", 0x0402},
      {"ca", 0x0403},    {"ca_ES", 0x0403}, {"cs", 0x0405},    {"cs_CZ", 0x0405}, {"da", 0x0406},
      {"da_DK", 0x0406}, {"de", 0x0407},    {"de_DE", 0x0407}, {"de_AT", 0x0C07}, {"de_CH", 0x0807},
      {"de_LU", 0x1007}, {"el", 0x0408},    {"el_GR", 0x0408}, {"en", 0x0409},    {"en_US", 0x0409},
      {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409}, {"en_IE", 0x1809},
      {"en_ZA", 0x1C09}, {"en_IN", 0x4009}, {"es", 0x0C0A},    {"es_ES", 0x0C0A}, {"es_MX", 0x080A},
      {"es_AR", 0x2C0A}, {"et", 0x0425},    {"et_EE", 0x0425}, {"fi", 0x040B},    {"fi_FI", 0x040B},
      {"fr", 0x040C},    {"fr_FR", 0x040C}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C},
      {"fr_LU", 0x140C}, {"he", 0x040D},    {"he_IL", 0x040D}, {"hi", 0x0439},    {"hi_IN", 0x0439},
      {"hr", 0x041A},    {"hr_HR", 0x041A}, {"hu", 0x040E},    {"hu_HU", 0x040E}, {"id", 0x0421},
      {"id_ID", 0x0421}, {"is", 0x040F},    {"is_IS", 0x040F}, {"it", 0x0410},    {"it_IT", 0x0410},
      {"it_CH", 0x0810}, {"ja", 0x0411},    {"ja_JP", 0x0411}, {"ko", 0x0412},    {"ko_KR", 0x0412},
      {"lt", 0x0427},    {"lt_LT", 0x0427}, {"lv", 0x0426},    {"lv_LV", 0x0426}, {"nb", 0x0414},
      {"nb_NO", 0x0414}, {"nl", 0x0413},    {"nl_NL", 0x0413}, {"nl_BE", 0x0813}, {"nn", 0x0814},
      {"nn_NO", 0x0814}, {"pl", 0x0415},    {"pl_PL", 0x0415}, {"pt", 0x0816},    {"pt_PT", 0x0816},
      {"pt_BR", 0x0416}, {"ro", 0x0418},    {"ro_RO", 0x0418}, {"ru", 0x0419},    {"ru_RU", 0x0419},
      {"sk", 0x041B},    {"sk_SK", 0x041B}, {"sl", 0x0424},    {"sl_SI", 0x0424}, {"sr", 0x241A},
      {"sr_RS", 0x241A}, {"sv", 0x041D},    {"sv_SE", 0x041D}, {"sv_FI", 0x081D}, {"th", 0x041E},
      {"th_TH", 0x041E}, {"tr", 0x041F},    {"tr_TR", 0x041F}, {"uk", 0x0422},    {"uk_UA", 0x0422},
      {"vi", 0x042A},    {"vi_VN", 0x042A}, {"zh", 0x0804},    {"zh_CN", 0x0804}, {"zh_TW", 0x0404},
      {"zh_HK", 0x0C04}, {"zh_SG", 0x1004},
    };

    // Reads the decimal digits at Position and leaves Position behind them. Without a digit there,
    // the result is 0 and Position stays.
    unsigned int ReadNumber(const std::string& Text, std::size_t& Position)
    {
      unsigned long long Value = 0;
      bool Any = false;
      while (Position < Text.size() && Text[Position] >= '0' && Text[Position] <= '9')
      {
        // Saturates instead of wrapping on absurdly long digit runs.
        if (Value <= 0xFFFFFFFFULL)
          Value = Value * 10 + static_cast<unsigned long long>(Text[Position] - '0');
        Any = true;
        ++Position;
      }
      if (!Any)
        return 0;
      // The loop stops adding digits once Value has passed 32 bits but still skips the rest of the
      // run, so 4294967296 and anything longer give 0xFFFFFFFF.
      return Value > 0xFFFFFFFFULL ? 0xFFFFFFFFU : static_cast<unsigned int>(Value);
    }
  }

  namespace
  {
    // The value of one os-release assignment as the shell would read it: quotes removed,
    // backslash escapes resolved.
    std::string UnquotedValue(const std::string& Value)
    {
      const std::string ESCAPED_IN_DOUBLE_QUOTES = "$`\"\\";
      std::string Result;
      char Quote = '\0';
      // A blank outside quotes ends the value, as it ends a word in the shell: My Linux without
      // quotes gives "My".
      for (std::size_t i = 0; i < Value.size(); ++i)
      {
        const char c = Value[i];
        // Tested before the backslash, because nothing is an escape between single quotes.
        if (Quote == '\'')
        {
          if (c == '\'')
            Quote = '\0';
          else
            Result += c;
        }
        else if (c == '\\' && i + 1 < Value.size())
        {
          // Outside quotes the backslash is dropped whatever follows. Between double quotes it is
          // dropped only before one of the four listed characters, so \$ gives $ while \n keeps
          // both characters. A backslash that ends the value is kept as it is.
          const char Next = Value[++i];
          if (Quote == '"' && ESCAPED_IN_DOUBLE_QUOTES.find(Next) == std::string::npos)
            Result += c;
          Result += Next;
        }
        else if (Quote == '"')
        {
          if (c == '"')
            Quote = '\0';
          else
            Result += c;
        }
        else if (c == '"' || c == '\'')
          Quote = c;
        else if (c == ' ' || c == '\t')
          break;
        else
          Result += c;
      }
      return Result;
    }

    // The text of a small file; empty when it cannot be read.
    std::string ReadSmallFile(const char* Path)
    {
      std::ifstream Stream(Path, std::ios::binary);
      std::string Text;
      const std::size_t LIMIT = 64 * 1024;
      // A stream that could not be opened is at its end at once, which gives the empty text.
      // Whatever lies beyond the first 64 KiB is left out.
      for (std::istreambuf_iterator<char> i(Stream), End; i != End && Text.size() < LIMIT; ++i)
        Text += *i;
      return Text;
    }
  }

  std::string OSReleasePrettyName(const std::string& Text)
  {
    const std::string KEY = "PRETTY_NAME=";
    std::string Name;
    std::size_t Start = 0;
    while (Start < Text.size())
    {
      std::size_t End = Text.find('\n', Start);
      if (End == std::string::npos)
        End = Text.size();
      std::string Line = Text.substr(Start, End - Start);
      // For a last line without a line feed this lands one past the end of Text, which ends the
      // loop.
      Start = End + 1;
      const std::size_t First = Line.find_first_not_of(" \t");
      // The key must begin at the first character that is not a blank, so a commented-out
      // assignment or a longer name ending in the key does not match.
      if (First == std::string::npos || Line.compare(First, KEY.size(), KEY) != 0)
        continue;
      Line = Line.substr(First + KEY.size());
      // Done before the quotes are removed: a carriage return after the closing quote would
      // otherwise become part of the name.
      while (!Line.empty() && (Line.back() == '\r' || Line.back() == ' ' || Line.back() == '\t'))
        Line.pop_back();
      // Like the shell that may source the file, the last assignment wins.
      Name = UnquotedValue(Line);
    }
    return Name;
  }

  void ParseKernelRelease(const std::string& Release, unsigned int& Major, unsigned int& Minor, unsigned int& Build)
  {
    unsigned int* Parts[] = {&Major, &Minor, &Build};
    std::size_t Position = 0;
    bool More = true;
    for (unsigned int* Part : Parts)
    {
      *Part = More ? ReadNumber(Release, Position) : 0;
      // The first number not followed by a dot ends the parsing, and the parts after it become 0.
      // "6.8.0-45-generic" gives 6, 8 and 0; "5.10-rc1" gives 5, 10 and 0.
      More = More && Position < Release.size() && Release[Position] == '.';
      if (More)
        ++Position;
    }
  }

  bool GetOSVersionInfo(TOSVersionInfo& Info)
  {
    utsname Name;
    if (uname(&Name) != 0)
    {
      CaptureLastError();
      return false;
    }
    ParseKernelRelease(Name.release, Info.MajorVersion, Info.MinorVersion, Info.BuildNumber);
    Info.PlatformId = PLATFORM_LINUX;
    std::string SystemName;
    // The first file that yields a name decides; the second is read only when the first is missing
    // or has no usable PRETTY_NAME.
    for (const char* Path : {"/etc/os-release", "/usr/lib/os-release"})
    {
      SystemName = OSReleasePrettyName(ReadSmallFile(Path));
      if (!SystemName.empty())
        break;
    }
    // With neither file giving a name, the kernel's own name is used, so the text reads like
    // "Linux 6.8.0".
    if (SystemName.empty())
      SystemName = Name.sysname;
    Info.ServicePack = SystemName + " " + Name.release;
    return true;
  }

  bool GetMemoryStatus(TMemoryStatus& Status)
  {
    struct sysinfo Info;
    if (sysinfo(&Info) != 0)
    {
      CaptureLastError();
      return false;
    }
    // sysinfo counts memory in units of mem_unit bytes; a unit of 0 is taken as single bytes,
    // which keeps the totals from becoming 0.
    const std::uint64_t Unit = Info.mem_unit == 0 ? 1 : Info.mem_unit;
    Status.TotalPhysical = static_cast<std::uint64_t>(Info.totalram) * Unit;
    // The page file figures cover memory and swap together: 2 GiB of memory with 1 GiB of swap
    // gives 3 GiB. The cast comes before the sum and the product, so they do not overflow where
    // unsigned long has 32 bits.
    Status.TotalPageFile = (static_cast<std::uint64_t>(Info.totalram) + Info.totalswap) * Unit;
    Status.AvailablePageFile = (static_cast<std::uint64_t>(Info.freeram) + Info.freeswap) * Unit;
    return true;
  }

  unsigned int LanguageIdFromLocale(const std::string& Locale)
  {
    // Encoding and modifier are cut off, so "de_AT.UTF-8" is looked up as "de_AT" and gives
    // 0x0C07. The match is exact: a country missing from the table does not fall back to its bare
    // language, and "C" gives 0.
    const std::string Name = Locale.substr(0, Locale.find_first_of(".@"));
    for (const TLocaleId& Entry : LOCALE_IDS)
      if (Name == Entry.Name)
        return Entry.Id;
    return 0;
  }

  unsigned int GetSystemDefaultLCID()
  {
    // The order is the precedence that POSIX gives these variables, and an empty one counts as
    // unset. The first one set decides even when its locale is unknown: LC_ALL=C gives 0 whatever
    // LANG says.
    for (const char* Variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
      const char* Value = std::getenv(Variable);
      if (Value != nullptr && Value[0] != '\0')
        return LanguageIdFromLocale(Value);
    }
    return 0;
  }
}
