#ifndef VORLAIN_TRANSLATION_COMPONENT_H
#define VORLAIN_TRANSLATION_COMPONENT_H

#include "Utils/CopyProtected.h"

namespace TranslationImpl
{
  class TComponentImpl;
}

namespace Translation
{
  // Public handle of a component of a form over its implementation, which it owns.
  class TComponent : public TCopyProtected
  {
  public:
    explicit TComponent(TranslationImpl::TComponentImpl* Impl);
    ~TComponent() override;

    TranslationImpl::TComponentImpl* GetImpl() const
    {
      return MImpl;
    }

    int GetIDRef() const;

  private:
    TranslationImpl::TComponentImpl* MImpl;
  };
}

#endif
