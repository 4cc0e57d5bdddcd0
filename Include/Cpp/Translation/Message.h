#ifndef VORLAIN_TRANSLATION_MESSAGE_H
#define VORLAIN_TRANSLATION_MESSAGE_H

#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TMessageImpl;
}

namespace Translation
{
  // Public handle of a message over its implementation, which it owns.
  class TMessage : public TCopyProtected
  {
  public:
    explicit TMessage(TranslationImpl::TMessageImpl* Impl);
    ~TMessage() override;

    TranslationImpl::TMessageImpl* GetImpl() const
    {
      return MImpl;
    }

    int GetIDRef() const;

  private:
    TranslationImpl::TMessageImpl* MImpl;
  };
}

#endif
