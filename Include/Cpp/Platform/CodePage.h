#ifndef VORLAIN_PLATFORM_CODEPAGE_H
#define VORLAIN_PLATFORM_CODEPAGE_H

#include <string>

// The "ANSI code page" of the windows: UTF-8, fixed. The environment variable VORLAIN_ACP
// names another iconv code set (for example CP1252) so the lossy conversion rules can be
// exercised; it is read on every call, and a name that iconv does not know is ignored.
namespace Platform
{
  // The iconv name of the ANSI code set in force.
  std::string GetANSICodeSet();

  // Converts text of the ANSI code set to UTF-16. False, with the last platform error set,
  // when the text holds a byte sequence that is invalid or incomplete in that code set.
  bool ANSIToUTF16(const std::string& Text, std::u16string& Result);

  // Converts UTF-16 to the ANSI code set. Each character that the code set cannot represent,
  // and each unpaired surrogate, becomes the default character "?".
  std::string UTF16ToANSI(const std::u16string& Text);
}

#endif
