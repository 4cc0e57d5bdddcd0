#ifndef VORLAIN_TRANSLATION_IMPL_FORMMANAGER_H
#define VORLAIN_TRANSLATION_IMPL_FORMMANAGER_H

#include <string>

namespace TranslationImpl
{
  class TFormImpl;
  class TItemContext;

  // Owner interface of a form: the project. It is never deleted through it.
  class TFormManager
  {
  public:
    // The form's record is to be written at the next save, and the project is unsaved.
    virtual void FormChanged(TFormImpl* Form) = 0;
    // Whether one of the forms read before has this ID, compared without regard to case (the
    // ID is not trimmed here). A form that is still being read does not count.
    virtual bool ContainsForm(const std::string& ID) const = 0;
    // The project's context, through which the form and its items reach the registries.
    virtual TItemContext* GetItemContext() = 0;
    virtual const TItemContext* GetItemContext() const = 0;

  protected:
    ~TFormManager() = default;
  };
}

#endif
