#ifndef VORLAIN_TRANSLATION_IMPL_TEXTLISTMANAGER_H
#define VORLAIN_TRANSLATION_IMPL_TEXTLISTMANAGER_H

namespace TranslationImpl
{
  class TTextListImpl;
  class TTranslationProjectImpl;

  // Owner interface of a text list: the project for its own lists, a form for the form's.
  // An owner is never deleted through it.
  class TTextListManager
  {
  public:
    virtual void TextListChanged(TTextListImpl* List) = 0;
    virtual TTranslationProjectImpl* GetTranslationProjectImpl() = 0;
    virtual const TTranslationProjectImpl* GetTranslationProjectImpl() const = 0;

  protected:
    ~TTextListManager() = default;
  };
}

#endif
