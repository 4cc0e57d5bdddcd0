#ifndef VORLAIN_TRANSLATION_TEXT_H
#define VORLAIN_TRANSLATION_TEXT_H

#include <string>

#include "StringUtils/Unicode.h"

namespace TranslationImpl
{
  class TTextImpl;
}

namespace Translation
{
  // A text of a text list: the public handle over its implementation, which it owns. Language
  // codes are taken in any case (de and DE are one language); the empty code names the source
  // language.
  class TText
  {
  public:
    explicit TText(TranslationImpl::TTextImpl* Impl);
    ~TText();
    TText(const TText&) = delete;
    TText& operator=(const TText&) = delete;

    TranslationImpl::TTextImpl* GetImpl() const
    {
      return MImpl;
    }

    // An empty value erases the language's entry; the text's list learns of every change.
    void SetText(const std::string& Language, const TUnicode& Text);
    void SetNote(const std::string& Language, const TUnicode& Note);
    void SetVersion(const std::string& Language, int Version);

    int GetIDRef() const;
    std::string GetID() const;
    bool HasLink() const;
    // The IDRef of the text whose values this one takes; -1 for none.
    int GetLink() const;
    TUnicode GetLabel() const;
    bool GetEnabled() const;
    bool GetMultiLine() const;
    // On one line (line feeds become spaces, carriage returns go) unless the text is
    // multi-line; the stored value keeps its line breaks.
    TUnicode GetText(const std::string& Language) const;
    TUnicode GetNote(const std::string& Language) const;
    // 0 when the language has none.
    int GetVersion(const std::string& Language) const;
    TUnicode GetComment() const;
    // The image ID of the text's screenshot; -1 for none.
    int GetImage() const;
    bool HasImageRect() const;
    // All four -1 when the text has no rectangle.
    void GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const;

    // Whether a text ID may start with Ch: only the ASCII letters.
    static bool IsLegalFirsIDChar(char Ch);

  private:
    TranslationImpl::TTextImpl* MImpl;
  };
}

#endif
