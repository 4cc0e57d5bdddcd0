#ifndef VORLAIN_LANGUAGE_LANGUAGECODES_H
#define VORLAIN_LANGUAGE_LANGUAGECODES_H

#include <string>

#include "StringUtils/Unicode.h"

// English names of the two-letter language codes, for display. The codes are those of ISO 639
// as of 1988 (IN Indonesian, IW Hebrew, JI Yiddish) and NN Norwegian Nynorsk; the names are the
// ones the tool has always shown, odd spellings included.

// The English name of the language, looked up without regard to case; a code that the table
// lacks (the empty code, a code of another length) comes back exactly as it was passed.
// A TUnicode argument converts.
TUnicode GetLanguageName(const std::string& LanguageCode);

#endif
