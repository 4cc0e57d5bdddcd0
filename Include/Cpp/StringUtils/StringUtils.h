#ifndef VORLAIN_STRINGUTILS_STRINGUTILS_H
#define VORLAIN_STRINGUTILS_STRINGUTILS_H

#include <string>

#include "Conversion/Conversion.h"

// Small text functions shared by the whole system. They work on bytes; none of them knows
// UTF-8 sequences, and none cuts one apart, since every byte they treat specially is ASCII
// (TextToHTML works on the ANSI form of its text).

// Upper-cases the ASCII letters a to z and copies every other byte unchanged: the case
// folding of a UTF-8 locale, independent of the user's locale. Keys that compare without
// regard to case are stored in this form.
std::string ToUpper(const std::string& Text);
// Drops leading and trailing white space. The leading scan stops at a NUL byte, so a text
// whose first byte after the leading white space is NUL gives the empty string.
std::string Trim(const std::string& Text);
// Every LF becomes a space and every CR is dropped.
std::string ToSingleLine(const std::string& Text);
// The number of maximal runs of bytes that are not word separators.
int CountWords(const std::string& Text);
// The text in the ANSI code page as an HTML fragment: "<br/>" for LF, "&quot;", "&amp;" and
// "&lt;" for the double quote, ampersand and less-than sign, "&nbsp;" for a space after a
// space; CR dropped; everything else, ">" included, copied.
std::string TextToHTML(const std::string& Text);
// Drops leading and trailing XML white space and turns every inner run of it into one space.
std::string NormalizeWhiteSpace(const std::string& Text);

// XML's white space: no other byte, 0xA0 least of all, since that one ends UTF-8 characters
// such as "\xC3\xA0" that trimming must not cut apart.
bool IsWhiteSpace(char Character);
// White space and , - . : ;
bool IsWordSeparator(char Character);
// Tab, LF, CR and space, as XML defines white space.
bool IsXMLWhiteSpace(char Character);

// A pseudo-random number from 0 to 32767; the generator is seeded with the calendar time on
// the first call of the run.
int Random();

#endif
