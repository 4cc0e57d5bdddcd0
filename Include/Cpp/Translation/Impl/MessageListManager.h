#ifndef VORLAIN_TRANSLATION_IMPL_MESSAGELISTMANAGER_H
#define VORLAIN_TRANSLATION_IMPL_MESSAGELISTMANAGER_H

namespace TranslationImpl
{
  class TItemContext;
  class TMessageListImpl;

  // Owner interface of a message list: the project for its own lists, a form for the form's.
  // An owner is never deleted through it.
  class TMessageListManager
  {
  public:
    // One of the owner's lists changed: its record is to be written at the next save.
    virtual void MessageListChanged(TMessageListImpl* List) = 0;
    // The project's context, through which the list and its items reach the registries.
    virtual TItemContext* GetItemContext() = 0;
    virtual const TItemContext* GetItemContext() const = 0;

  protected:
    ~TMessageListManager() = default;
  };
}

#endif
