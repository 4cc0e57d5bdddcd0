#ifndef VORLAIN_TRANSLATION_IMPL_MESSAGELISTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_MESSAGELISTIMPL_H

#include <memory>

#include "Translation/Impl/MessageListManager.h"
#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  // The implementation of a message list: made by its owner's reader over the record's element,
  // which it takes over, reads and registers with the project.
  class TMessageListImpl : public TCopyProtected
  {
  public:
    // Faults in the element raise Translation::EInvalidFile.
    TMessageListImpl(TMessageListManager* Owner, XML::TElement* Element);
    ~TMessageListImpl() override;

    // The element of the current values, rebuilt when the cached one was dropped; the item
    // keeps it. The project compresses it when it saves the record.
    XML::TElement* GetElement();

  private:
    TMessageListManager* MOwner;
    std::unique_ptr<XML::TElement> MElement;
  };
}

#endif
