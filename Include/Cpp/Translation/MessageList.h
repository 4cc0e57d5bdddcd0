#ifndef VORLAIN_TRANSLATION_MESSAGELIST_H
#define VORLAIN_TRANSLATION_MESSAGELIST_H

#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TMessageListImpl;
}

namespace Translation
{
  // Public handle of a message list over its implementation.
  class TMessageList : public TCopyProtected
  {
  public:
    // Made by the project's reader over a new implementation.
    explicit TMessageList(TranslationImpl::TMessageListImpl* Impl);
    ~TMessageList() override = default;

    TranslationImpl::TMessageListImpl* GetImpl() const
    {
      return MImpl;
    }

  private:
    TranslationImpl::TMessageListImpl* MImpl;
  };
}

#endif
