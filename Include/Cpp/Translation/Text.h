#ifndef VORLAIN_TRANSLATION_TEXT_H
#define VORLAIN_TRANSLATION_TEXT_H

#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TTextImpl;
}

namespace Translation
{
  // Public handle of a text over its implementation, which it owns.
  class TText : public TCopyProtected
  {
  public:
    explicit TText(TranslationImpl::TTextImpl* Impl);
    ~TText() override;

    TranslationImpl::TTextImpl* GetImpl() const
    {
      return MImpl;
    }

    int GetIDRef() const;

  private:
    TranslationImpl::TTextImpl* MImpl;
  };
}

#endif
