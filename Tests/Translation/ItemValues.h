#ifndef VORLAIN_TESTS_TRANSLATION_ITEMVALUES_H
#define VORLAIN_TESTS_TRANSLATION_ITEMVALUES_H

#include <string>

#include "Translation/Form.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/MessageList.h"
#include "Translation/TextList.h"

// The one value of each record that the project's tests change and read back, set through the
// item setters as the translator's edits set it: a form's source caption, the source text of a
// text list's first text and the source message text of a message list's first message.
namespace Testing
{
  // The form's record is marked changed by every call; a list's only when the value changes (an
  // empty value where there is none changes nothing).
  void ChangeForm(TranslationImpl::TFormImpl* Form, const std::string& Value);
  void ChangeTextList(TranslationImpl::TTextListImpl* List, const std::string& Value);
  void ChangeMessageList(TranslationImpl::TMessageListImpl* List, const std::string& Value);
  std::string FormValue(const Translation::TForm& Form);
  std::string TextListValue(const Translation::TTextList& List);
  std::string MessageListValue(const Translation::TMessageList& List);
}

#endif
