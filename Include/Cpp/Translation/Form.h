#ifndef VORLAIN_TRANSLATION_FORM_H
#define VORLAIN_TRANSLATION_FORM_H

#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TFormImpl;
}

namespace Translation
{
  // Public handle of a form; it owns its implementation.
  class TForm : public TCopyProtected
  {
  public:
    explicit TForm(TranslationImpl::TFormImpl* Impl);
    ~TForm() override;

    TranslationImpl::TFormImpl* GetImpl() const
    {
      return MImpl;
    }

  private:
    TranslationImpl::TFormImpl* MImpl;
  };
}

#endif
