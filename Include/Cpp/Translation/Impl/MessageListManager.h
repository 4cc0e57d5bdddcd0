#ifndef VORLAIN_TRANSLATION_IMPL_MESSAGELISTMANAGER_H
#define VORLAIN_TRANSLATION_IMPL_MESSAGELISTMANAGER_H

namespace TranslationImpl
{
  class TMessageListImpl;
  class TTranslationProjectImpl;

  // Owner interface of a message list: the project for its own lists, a form for the form's.
  // An owner is never deleted through it.
  class TMessageListManager
  {
  public:
    virtual void MessageListChanged(TMessageListImpl* List) = 0;
    virtual TTranslationProjectImpl* GetTranslationProjectImpl() = 0;
    virtual const TTranslationProjectImpl* GetTranslationProjectImpl() const = 0;

  protected:
    ~TMessageListManager() = default;
  };
}

#endif
