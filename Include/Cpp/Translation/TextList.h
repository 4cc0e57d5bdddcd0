#ifndef VORLAIN_TRANSLATION_TEXTLIST_H
#define VORLAIN_TRANSLATION_TEXTLIST_H

#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TTextListImpl;
}

namespace Translation
{
  // Public handle of a text list over its implementation.
  class TTextList : public TCopyProtected
  {
  public:
    // Made by the project's reader over a new implementation.
    explicit TTextList(TranslationImpl::TTextListImpl* Impl);
    ~TTextList() override = default;

    TranslationImpl::TTextListImpl* GetImpl() const
    {
      return MImpl;
    }

  private:
    TranslationImpl::TTextListImpl* MImpl;
  };
}

#endif
