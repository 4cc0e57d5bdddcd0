#ifndef VORLAIN_TRANSLATION_IMPL_LANGUAGEVALUES_H
#define VORLAIN_TRANSLATION_IMPL_LANGUAGEVALUES_H

#include <map>
#include <set>
#include <string>

#include "StringUtils/Unicode.h"

namespace TranslationImpl
{
  // One per-language field of an item (a caption, a hint, a note...): the value of each
  // language under its code upper-cased, the source language under the empty code. Any code
  // is taken; none is compared with the project's languages. No empty value is ever held, and
  // neither values nor codes hold characters that XML does not allow.
  class TLanguageValues
  {
  public:
    // Stores Value, or erases the language's value when Value is empty. Characters that XML
    // does not allow are left out first, so that every element built from the values parses
    // again. True when the owner is to be told: the language had a value, or now has one
    // (also when it equals the old one).
    bool Set(const std::string& Language, const TUnicode& Value);
    // The stored value, or the empty text.
    TUnicode Get(const std::string& Language) const;
    // Adds the codes that have a value.
    void AddLanguages(std::set<std::string>& Languages) const;

  private:
    std::map<std::string, TUnicode> MValues;
  };

  // The version of each language, as TLanguageValues keeps values: 0 stands for none and is
  // never held; negative versions are kept.
  class TLanguageVersions
  {
  public:
    bool Set(const std::string& Language, int Version);
    int Get(const std::string& Language) const;
    void AddLanguages(std::set<std::string>& Languages) const;

  private:
    std::map<std::string, int> MVersions;
  };
}

#endif
