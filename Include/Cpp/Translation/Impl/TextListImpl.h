#ifndef VORLAIN_TRANSLATION_IMPL_TEXTLISTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_TEXTLISTIMPL_H

#include <memory>

#include "Translation/Impl/TextListManager.h"
#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  // The implementation of a text list: made by its owner's reader over the record's element,
  // which it takes over, reads and registers with the project.
  class TTextListImpl : public TCopyProtected
  {
  public:
    // Faults in the element raise Translation::EInvalidFile.
    TTextListImpl(TTextListManager* Owner, XML::TElement* Element);
    ~TTextListImpl() override;

    // The element of the current values, rebuilt when the cached one was dropped; the item
    // keeps it. The project compresses it when it saves the record.
    XML::TElement* GetElement();

  private:
    TTextListManager* MOwner;
    std::unique_ptr<XML::TElement> MElement;
  };
}

#endif
