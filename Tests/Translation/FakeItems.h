#ifndef VORLAIN_TESTS_TRANSLATION_FAKEITEMS_H
#define VORLAIN_TESTS_TRANSLATION_FAKEITEMS_H

#include <string>

#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/TranslationProjectImpl.h"

// Stand-ins for the form, component, message-list and message classes, just enough for the
// project's loading, registries, change tracking and saving to be tested before the real items
// exist. They define the item surface that the project library declares; nothing of this is
// shipped.
//
// A fake item keeps the record's element as it was read. It takes its IDRef from the IDRef
// attribute (or a new one, written into the element, where the format lets it be missing) and
// registers its children: Component elements of a form, Message elements (with ID) of a message
// list, each with its own IDRef. A Value child element
// holds the value that tests change.
namespace TranslationImpl
{
  class TComponentImpl
  {
  public:
    int IDRef;
  };

  class TMessageImpl
  {
  public:
    TTranslationProjectImpl* Project;
    int IDRef;
    std::string ID;
    ~TMessageImpl();
  };
}

namespace Testing
{
  // While set, GetElement of every fake item raises, as rebuilding an element can.
  void SetGetElementFails(bool Fails);
  // The Value child of an item's element; empty when there is none.
  std::string FakeValue(XML::TElement& Element);
  // Replaces the Value child and reports the change to the item's owner, as an item's setter
  // does.
  void ChangeForm(TranslationImpl::TFormImpl* Form, const std::string& Value);
  void ChangeMessageList(TranslationImpl::TMessageListImpl* List, const std::string& Value);
}

#endif
