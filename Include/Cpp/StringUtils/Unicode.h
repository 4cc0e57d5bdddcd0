#ifndef VORLAIN_STRINGUTILS_UNICODE_H
#define VORLAIN_STRINGUTILS_UNICODE_H

#include <string>

#include "Errors/Exceptions.h"
#include "StringUtils/StringValidators.h"

// UTF-8 text, its UTF-16 form and the ANSI code page of the windows. UTF-16 is held in
// std::u16string; characters outside the Basic Multilingual Plane travel as surrogate pairs
// in UTF-16 and as four-byte sequences in UTF-8.
namespace Unicode
{
  VORLAIN_DECLARE_EXCEPTION(EUnicodeError);

  class TUTF8Validator
  {
  public:
    typedef EUnicodeError EError;

    // Accepts every text, malformed UTF-8 included: -1.
    static int Validate(const std::string& Text);
    static Exceptions::TExceptionInfo GetErrorInfo(const std::string& Text);
  };

  class TUnicodeUTF8Converter
  {
  public:
    static std::u16string ToUnicode(const std::string& Text);
  };

  // Decodes leniently: a byte below 0xC0 stands for itself, a two- or three-byte sequence
  // is decoded without testing its continuation bytes, a sequence cut off by the end of the
  // text gives "?" and ends the decoding, a four-byte sequence of a character above U+FFFF
  // gives its surrogate pair, and any other byte from 0xF0 up gives "?".
  std::u16string UTF8ToUnicode(const std::string& Text);
  // Encodes each unit in one to three bytes and each surrogate pair in four; a surrogate
  // without its partner is dropped, so the result is always valid UTF-8.
  std::string UnicodeToUTF8(const std::u16string& Text);
  // Characters that the ANSI code page lacks become its default character "?".
  std::string UnicodeToANSI(const std::u16string& Text);
  // Text that is invalid in the ANSI code page gives "?"; of the converted text only XML
  // characters are kept (a surrogate pair counts as one character).
  std::u16string ANSIToUnicode(const std::string& Text);
  std::string UTF8ToANSI(const std::string& Text);
  std::string ANSIToUTF8(const std::string& Text);

  // U+FDD0 to U+FDEF, U+FFFE and U+FFFF.
  bool IsNonCharacter(char16_t Unit);
  // Tab, LF, CR, U+0020 to U+D7FF and U+E000 to U+FFFF except the non-characters.
  bool IsXMLCharacter(char16_t Unit);
  // The text read as UTF-8, with every byte that belongs to no well-formed sequence replaced by
  // "?" and the characters that XML does not allow (controls other than tab, line feed and
  // carriage return, U+FDD0 to U+FDEF, U+FFFE, U+FFFF) dropped: text that any XML document
  // can hold, where one bad byte costs one character.
  std::string KeepXMLCharacters(const std::string& Text);
  // The text as it is shown to the user: every byte that belongs to no well-formed UTF-8
  // sequence becomes U+FFFD, everything else stays. A file name may hold any bytes but '/' and
  // NUL, and is shown so, as GLib shows such names; the name itself keeps its bytes.
  std::string ReadableText(const std::string& Text);
}

// The program's text type: UTF-8 bytes, checked by the UTF-8 validator.
typedef Wrappers::TStringValidatorDualWrapper<std::string, std::u16string, Unicode::TUnicodeUTF8Converter,
                                              Unicode::TUTF8Validator>
  TUnicode;

#endif
