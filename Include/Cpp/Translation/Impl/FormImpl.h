#ifndef VORLAIN_TRANSLATION_IMPL_FORMIMPL_H
#define VORLAIN_TRANSLATION_IMPL_FORMIMPL_H

#include <memory>

#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  class TTranslationProjectImpl;

  // The implementation of a form: made by its owner's reader over the record's element,
  // which it takes over, reads and registers with the project.
  class TFormImpl : public TCopyProtected
  {
  public:
    // Faults in the element raise Translation::EInvalidFile.
    TFormImpl(TTranslationProjectImpl* Owner, XML::TElement* Element);
    ~TFormImpl() override;

    // The element of the current values, rebuilt when the cached one was dropped; the item
    // keeps it. The project compresses it when it saves the record.
    XML::TElement* GetElement();

  private:
    TTranslationProjectImpl* MOwner;
    std::unique_ptr<XML::TElement> MElement;
  };
}

#endif
