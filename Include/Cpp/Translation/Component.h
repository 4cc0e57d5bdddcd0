#ifndef VORLAIN_TRANSLATION_COMPONENT_H
#define VORLAIN_TRANSLATION_COMPONENT_H

#include <string>

#include "StringUtils/Unicode.h"

namespace TranslationImpl
{
  class TComponentImpl;
}

namespace Translation
{
  // A control of a form (a button, a label, a menu entry...) with a caption and a hint in each
  // language: the public handle over its implementation, which it owns. Language codes are
  // taken in any case; the empty code names the source language.
  class TComponent
  {
  public:
    explicit TComponent(TranslationImpl::TComponentImpl* Impl);
    ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TranslationImpl::TComponentImpl* GetImpl() const
    {
      return MImpl;
    }

    // An empty value erases the language's entry; the form learns of every change.
    void SetCaption(const std::string& Language, const TUnicode& Caption);
    void SetHint(const std::string& Language, const TUnicode& Hint);
    void SetNote(const std::string& Language, const TUnicode& Note);
    void SetVersion(const std::string& Language, int Version);

    int GetIDRef() const;
    std::string GetID() const;
    TUnicode GetLabel() const;
    bool HasLink() const;
    // The IDRef of the component whose texts this one shares; -1 for none.
    int GetLink() const;
    bool GetEnabled() const;
    // On one line (line feeds become spaces, carriage returns go) unless the caption may hold
    // several; the stored caption keeps its line breaks.
    TUnicode GetCaption(const std::string& Language) const;
    bool GetMultiLineCaption() const;
    bool GetShowCaption() const;
    TUnicode GetHint(const std::string& Language) const;
    bool GetShowHint() const;
    bool GetHintUsesCaption() const;
    TUnicode GetNote(const std::string& Language) const;
    // 0 when the language has none.
    int GetVersion(const std::string& Language) const;
    TUnicode GetComment() const;
    // The image ID of the component's screenshot; -1 for none.
    int GetImage() const;
    bool HasImageRect() const;
    // All four -1 when the component has no rectangle.
    void GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const;

  private:
    TranslationImpl::TComponentImpl* MImpl;
  };
}

#endif
