#ifndef VORLAIN_TRANSLATION_IMPL_COMPONENTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_COMPONENTIMPL_H

#include <memory>
#include <set>
#include <string>

#include "StringUtils/Unicode.h"
#include "Translation/Impl/ItemElements.h"
#include "Translation/Impl/LanguageValues.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  class TFormImpl;

  // The implementation of a component: read from a Component element that its form detached,
  // with an ID that is unique within the form without regard to case. It registers nothing
  // itself: the form registers and unregisters it.
  class TComponentImpl
  {
  public:
    // Takes Element over and reads it; faults raise Translation::EInvalidFile.
    TComponentImpl(TFormImpl* Owner, std::unique_ptr<XML::TElement> Element);
    ~TComponentImpl();
    TComponentImpl(const TComponentImpl&) = delete;
    TComponentImpl& operator=(const TComponentImpl&) = delete;

    void SetCaption(const std::string& Language, const TUnicode& Caption);
    void SetHint(const std::string& Language, const TUnicode& Hint);
    void SetNote(const std::string& Language, const TUnicode& Note);
    void SetVersion(const std::string& Language, int Version);

    int GetIDRef() const;
    std::string GetID() const;
    TUnicode GetLabel() const;
    int GetLink() const;
    bool GetEnabled() const;
    TUnicode GetCaption(const std::string& Language) const;
    bool GetMultiLineCaption() const;
    bool GetShowCaption() const;
    TUnicode GetHint(const std::string& Language) const;
    bool GetShowHint() const;
    bool GetHintUsesCaption() const;
    TUnicode GetNote(const std::string& Language) const;
    int GetVersion(const std::string& Language) const;
    TUnicode GetComment() const;
    int GetImage() const;
    bool HasImageRect() const;
    void GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const;
    // The codes that have a caption, a hint, a note or a version, in byte order.
    std::set<std::string> GetLanguages() const;

    // Built when none is cached; the component keeps it until its next change.
    XML::TElement* GetElement();
    // Drops the cached element and tells the form, except while the component reads itself.
    void Changed();

  private:
    void Initialize();
    std::unique_ptr<XML::TElement> BuildElement();

    TFormImpl* MOwner;
    int MIDRef;
    TItemElement MElement;
    std::string MID;
    TUnicode MLabel;
    // Trimmed, never empty; kept and written back, read by nothing else.
    std::string MType;
    int MLink;
    bool MEnabled;
    TLanguageValues MCaptions;
    bool MMultiLineCaption;
    bool MShowCaption;
    TLanguageValues MHints;
    bool MShowHint;
    bool MHintUsesCaption;
    TLanguageValues MNotes;
    TLanguageVersions MVersions;
    TUnicode MComment;
    int MImage;
    TImageRect MImageRect;
  };
}

#endif
