#ifndef VORLAIN_BUGWISP_TOOLS_LANGUAGEFILEWRITER_H
#define VORLAIN_BUGWISP_TOOLS_LANGUAGEFILEWRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace Bugwisp
{
  // The bytes of a language text file that holds Tables (strings without NUL bytes):
  // the first word (0), the version, 40 zero bytes, the table count, one 32-bit offset per
  // table, then each table as its string count and its NUL-terminated strings. Every number
  // is little-endian.
  inline std::string MakeLanguageFileBytes(const std::vector<std::vector<std::string>>& Tables,
                                           std::int16_t Version = 3)
  {
    const auto Int16 = [](std::int64_t Value) {
      return std::string{static_cast<char>(Value & 0xFF), static_cast<char>((Value >> 8) & 0xFF)};
    };
    const auto UInt32 = [](std::int64_t Value) {
      return std::string{static_cast<char>(Value & 0xFF), static_cast<char>((Value >> 8) & 0xFF),
                         static_cast<char>((Value >> 16) & 0xFF), static_cast<char>((Value >> 24) & 0xFF)};
    };
    std::string Header = Int16(0) + Int16(Version) + std::string(40, '\0') + Int16(static_cast<std::int64_t>(Tables.size()));
    std::string Offsets;
    std::string Body;
    const std::int64_t Base = static_cast<std::int64_t>(Header.size() + 4 * Tables.size());
    for (const std::vector<std::string>& Table : Tables)
    {
      Offsets += UInt32(Base + static_cast<std::int64_t>(Body.size()));
      Body += Int16(static_cast<std::int64_t>(Table.size()));
      for (const std::string& Text : Table)
        Body += Text + '\0';
    }
    return Header + Offsets + Body;
  }
}

#endif
