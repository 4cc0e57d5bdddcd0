#ifndef VORLAIN_TESTS_TRANSLATION_ITEMVALUES_H
#define VORLAIN_TESTS_TRANSLATION_ITEMVALUES_H

#include <string>

#include "Translation/Impl/TextListImpl.h"
#include "Translation/TextList.h"

// The one value of a record that the project's tests change and read back, set through the
// item setters as the translator's edits set it.
namespace Testing
{
  // The source-language value of the list's first text; the list's record is marked changed
  // (an empty value on a text without one changes nothing).
  void ChangeTextList(TranslationImpl::TTextListImpl* List, const std::string& Value);
  std::string TextListValue(const Translation::TTextList& List);
}

#endif
