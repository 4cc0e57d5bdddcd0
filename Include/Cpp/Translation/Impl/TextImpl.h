#ifndef VORLAIN_TRANSLATION_IMPL_TEXTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_TEXTIMPL_H

#include <memory>
#include <set>
#include <string>

#include "StringUtils/Unicode.h"
#include "Translation/Impl/ItemElements.h"
#include "Translation/Impl/LanguageValues.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  class TItemContext;
  class TTextListImpl;

  // The implementation of a text: read from a Text element that its list detached, with an ID
  // that is unique in the project without regard to case and starts with an ASCII letter. The
  // ID stays in the project's text-ID registry until the text is destroyed; the list registers
  // and unregisters the IDRef.
  class TTextImpl
  {
  public:
    // Takes Element over and reads it; faults raise Translation::EInvalidFile.
    TTextImpl(TTextListImpl* Owner, std::unique_ptr<XML::TElement> Element);
    ~TTextImpl();
    TTextImpl(const TTextImpl&) = delete;
    TTextImpl& operator=(const TTextImpl&) = delete;

    void SetText(const std::string& Language, const TUnicode& Text);
    void SetNote(const std::string& Language, const TUnicode& Note);
    void SetVersion(const std::string& Language, int Version);

    int GetIDRef() const;
    std::string GetID() const;
    int GetLink() const;
    TUnicode GetLabel() const;
    bool GetEnabled() const;
    bool GetMultiLine() const;
    TUnicode GetText(const std::string& Language) const;
    TUnicode GetNote(const std::string& Language) const;
    int GetVersion(const std::string& Language) const;
    TUnicode GetComment() const;
    int GetImage() const;
    bool HasImageRect() const;
    void GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const;
    // The codes that have a value, a note or a version, in byte order.
    std::set<std::string> GetLanguages() const;

    // Built when none is cached; the text keeps it until its next change.
    XML::TElement* GetElement();
    // Drops the cached element and tells the list, except while the text reads itself.
    void Changed();

  private:
    void Initialize();
    std::unique_ptr<XML::TElement> BuildElement();

    TTextListImpl* MOwner;
    int MIDRef;
    TItemElement MElement;
    // Kept from the construction: the text withdraws its ID through it also while a list that
    // fails to read is taken apart.
    TItemContext* MContext;
    std::string MID;
    TUnicode MLabel;
    int MLink;
    bool MEnabled;
    bool MMultiLine;
    TLanguageValues MTexts;
    TLanguageValues MNotes;
    TLanguageVersions MVersions;
    TUnicode MComment;
    int MImage;
    TImageRect MImageRect;
  };
}

#endif
