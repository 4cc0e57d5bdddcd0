#ifndef VORLAIN_TRANSLATION_FORM_H
#define VORLAIN_TRANSLATION_FORM_H

#include <string>

#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TFormImpl;
}

namespace Translation
{
  // Public handle of a form over its implementation, which it owns.
  class TForm : public TCopyProtected
  {
  public:
    explicit TForm(TranslationImpl::TFormImpl* Impl);
    ~TForm() override;

    TranslationImpl::TFormImpl* GetImpl() const
    {
      return MImpl;
    }

    int GetIDRef() const;
    // Trimmed when it was read.
    std::string GetID() const;

  private:
    TranslationImpl::TFormImpl* MImpl;
  };
}

#endif
