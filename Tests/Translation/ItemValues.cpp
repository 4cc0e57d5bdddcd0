#include "ItemValues.h"

#include "Translation/Text.h"

namespace Testing
{
  void ChangeTextList(TranslationImpl::TTextListImpl* List, const std::string& Value)
  {
    List->Get(0)->SetText("", TUnicode(Value));
  }

  std::string TextListValue(const Translation::TTextList& List)
  {
    return List.Get(0)->GetText("");
  }
}
