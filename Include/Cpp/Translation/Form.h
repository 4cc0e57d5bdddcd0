#ifndef VORLAIN_TRANSLATION_FORM_H
#define VORLAIN_TRANSLATION_FORM_H

#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TFormImpl;
}

namespace Translation
{
  // Public handle of a form over its implementation.
  class TForm : public TCopyProtected
  {
  public:
    // Made by the project's reader over a new implementation.
    explicit TForm(TranslationImpl::TFormImpl* Impl);
    ~TForm() override = default;

    TranslationImpl::TFormImpl* GetImpl() const
    {
      return MImpl;
    }

  private:
    TranslationImpl::TFormImpl* MImpl;
  };
}

#endif
