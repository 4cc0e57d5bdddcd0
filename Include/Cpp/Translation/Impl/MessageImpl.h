#ifndef VORLAIN_TRANSLATION_IMPL_MESSAGEIMPL_H
#define VORLAIN_TRANSLATION_IMPL_MESSAGEIMPL_H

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
  class TMessageListImpl;

  // The implementation of a message: read from a Message element that its list detached, with
  // an ID that is unique in the project without regard to case. The ID stays in the project's
  // message-ID registry until the message is destroyed; the list registers and unregisters the
  // IDRef. The links are only kept and checked against the message's own IDRef here; the
  // project checks that they name messages once every record is read.
  class TMessageImpl
  {
  public:
    // Takes Element over and reads it; faults raise Translation::EInvalidFile.
    TMessageImpl(TMessageListImpl* Owner, std::unique_ptr<XML::TElement> Element);
    ~TMessageImpl();
    TMessageImpl(const TMessageImpl&) = delete;
    TMessageImpl& operator=(const TMessageImpl&) = delete;

    void SetTitle(const std::string& Language, const TUnicode& Title);
    void SetMessage(const std::string& Language, const TUnicode& Message);
    void SetNote(const std::string& Language, const TUnicode& Note);
    void SetVersion(const std::string& Language, int Version);

    int GetIDRef() const;
    std::string GetID() const;
    int GetTitleLink() const;
    int GetMessageLink() const;
    TUnicode GetLabel() const;
    TUnicode GetTitle(const std::string& Language) const;
    TUnicode GetMessage(const std::string& Language) const;
    TUnicode GetNote(const std::string& Language) const;
    int GetVersion(const std::string& Language) const;
    TUnicode GetComment() const;
    // The codes that have a title, a message text, a note or a version, in byte order.
    std::set<std::string> GetLanguages() const;

    // Built when none is cached; the message keeps it until its next change.
    XML::TElement* GetElement();
    // Drops the cached element and tells the list, except while the message reads itself.
    void Changed();

  private:
    void Initialize();
    std::unique_ptr<XML::TElement> BuildElement();

    TMessageListImpl* MOwner;
    int MIDRef;
    TItemElement MElement;
    // Kept from the construction: the message withdraws its ID through it also while a list
    // that fails to read is taken apart.
    TItemContext* MContext;
    std::string MID;
    TUnicode MLabel;
    int MTitleLink;
    int MMessageLink;
    TLanguageValues MTitles;
    TLanguageValues MMessages;
    TLanguageValues MNotes;
    TLanguageVersions MVersions;
    TUnicode MComment;
  };
}

#endif
