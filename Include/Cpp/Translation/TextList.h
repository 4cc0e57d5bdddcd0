#ifndef VORLAIN_TRANSLATION_TEXTLIST_H
#define VORLAIN_TRANSLATION_TEXTLIST_H

#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TTextListImpl;
}

namespace Translation
{
  // Public handle of a text list over its implementation, which it owns.
  class TTextList : public TCopyProtected
  {
  public:
    explicit TTextList(TranslationImpl::TTextListImpl* Impl);
    ~TTextList() override;

    TranslationImpl::TTextListImpl* GetImpl() const
    {
      return MImpl;
    }

    int GetIDRef() const;

  private:
    TranslationImpl::TTextListImpl* MImpl;
  };
}

#endif
