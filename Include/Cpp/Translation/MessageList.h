#ifndef VORLAIN_TRANSLATION_MESSAGELIST_H
#define VORLAIN_TRANSLATION_MESSAGELIST_H

#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TMessageListImpl;
}

namespace Translation
{
  // Public handle of a message list over its implementation, which it owns.
  class TMessageList : public TCopyProtected
  {
  public:
    explicit TMessageList(TranslationImpl::TMessageListImpl* Impl);
    ~TMessageList() override;

    TranslationImpl::TMessageListImpl* GetImpl() const
    {
      return MImpl;
    }

    int GetIDRef() const;

  private:
    TranslationImpl::TMessageListImpl* MImpl;
  };
}

#endif
