/*
 * Sets and reads one source value for each kind of record, always under the empty language code.
 * The form functions work on the form itself; the list functions go through item 0, so a list must
 * hold an item before they are called.
 */
#include "ItemValues.h"

#include "Translation/Message.h"
#include "Translation/Text.h"

namespace Testing
{
  void ChangeForm(TranslationImpl::TFormImpl* Form, const std::string& Value)
  {
    Form->SetCaption("", TUnicode(Value));
  }

  void ChangeTextList(TranslationImpl::TTextListImpl* List, const std::string& Value)
  {
    List->Get(0)->SetText("", TUnicode(Value));
  }

  void ChangeMessageList(TranslationImpl::TMessageListImpl* List, const std::string& Value)
  {
    List->Get(0)->SetMessage("", TUnicode(Value));
  }

  std::string FormValue(const Translation::TForm& Form)
  {
    return Form.GetCaption("");
  }

  std::string TextListValue(const Translation::TTextList& List)
  {
    return List.Get(0)->GetText("");
  }

  std::string MessageListValue(const Translation::TMessageList& List)
  {
    return List.Get(0)->GetMessage("");
  }
}
