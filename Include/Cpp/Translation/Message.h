#ifndef VORLAIN_TRANSLATION_MESSAGE_H
#define VORLAIN_TRANSLATION_MESSAGE_H

#include <string>

#include "StringUtils/Unicode.h"

namespace TranslationImpl
{
  class TMessageImpl;
}

namespace Translation
{
  // A message of a message list, with a title and a message text in each language: the public
  // handle over its implementation, which it owns. Language codes are taken in any case; the
  // empty code names the source language.
  class TMessage
  {
  public:
    explicit TMessage(TranslationImpl::TMessageImpl* Impl);
    ~TMessage();
    TMessage(const TMessage&) = delete;
    TMessage& operator=(const TMessage&) = delete;

    TranslationImpl::TMessageImpl* GetImpl() const
    {
      return MImpl;
    }

    // An empty value erases the language's entry; the message's list learns of every change.
    void SetTitle(const std::string& Language, const TUnicode& Title);
    void SetMessage(const std::string& Language, const TUnicode& Message);
    void SetNote(const std::string& Language, const TUnicode& Note);
    void SetVersion(const std::string& Language, int Version);

    int GetIDRef() const;
    std::string GetID() const;
    bool HasTitleLink() const;
    // The IDRef of the message whose title this one takes; -1 for none.
    int GetTitleLink() const;
    bool HasMessageLink() const;
    // The IDRef of the message whose message text this one takes; -1 for none.
    int GetMessageLink() const;
    TUnicode GetLabel() const;
    // On one line: line feeds become spaces, carriage returns go. The stored title keeps its
    // line breaks until the list is next saved.
    TUnicode GetTitle(const std::string& Language) const;
    // As stored.
    TUnicode GetMessage(const std::string& Language) const;
    // On one line, as the title.
    TUnicode GetNote(const std::string& Language) const;
    // 0 when the language has none.
    int GetVersion(const std::string& Language) const;
    TUnicode GetComment() const;

  private:
    TranslationImpl::TMessageImpl* MImpl;
  };
}

#endif
