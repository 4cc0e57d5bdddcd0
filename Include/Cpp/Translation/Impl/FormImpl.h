#ifndef VORLAIN_TRANSLATION_IMPL_FORMIMPL_H
#define VORLAIN_TRANSLATION_IMPL_FORMIMPL_H

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "StringUtils/Unicode.h"
#include "Translation/Impl/FormManager.h"
#include "Translation/Impl/ImageListManager.h"
#include "Translation/Impl/ItemElements.h"
#include "Translation/Impl/LanguageValues.h"
#include "Translation/Impl/MessageListManager.h"
#include "Translation/Impl/TextListManager.h"
#include "Translation/ItemPointers.h"
#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  // The implementation of a form: read from the root element of a form record, with its image
  // list, components, text lists and message lists, which it registers with the project while
  // it reads and withdraws when it is destroyed; the project registers the form itself. It owns
  // its lists as their manager and turns every change notice from inside it into a change of
  // its own record.
  class TFormImpl : public TCopyProtected,
                    public TTextListManager,
                    public TMessageListManager,
                    public TImageListManager
  {
  public:
    // Takes Element over and reads it; faults raise Translation::EInvalidFile.
    TFormImpl(TFormManager* Owner, std::unique_ptr<XML::TElement> Element);
    ~TFormImpl() override;

    int GetIDRef() const;
    std::string GetID() const;
    TUnicode GetLabel() const;
    TUnicode GetComment() const;
    int GetImage() const;
    bool HasImageRect() const;
    void GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const;
    TUnicode GetCaption(const std::string& Language) const;
    TUnicode GetNote(const std::string& Language) const;
    int GetVersion(const std::string& Language) const;
    // Unlike the other items' setters, these always mark the record, also when nothing changes.
    void SetCaption(const std::string& Language, const TUnicode& Caption);
    void SetNote(const std::string& Language, const TUnicode& Note);
    void SetVersion(const std::string& Language, int Version);
    // The codes that have a caption, a note or a version in the form itself, in byte order.
    std::set<std::string> GetLanguages() const;

    Translation::TImageListPointer GetImageList() const;
    int ComponentCount() const;
    // Handles that do not own the item at Index.
    Translation::TComponentPointer GetComponent(int Index) const;
    int TextListCount() const;
    Translation::TTextListPointer GetTextList(int Index) const;
    int MessageListCount() const;
    Translation::TMessageListPointer GetMessageList(int Index) const;
    // Whether a component of the form has this ID, without regard to case; the ID is not
    // trimmed here.
    bool ContainsComponent(const std::string& ID) const;

    // Built when none is cached; the form keeps it until its next change.
    XML::TElement* GetElement();
    // Drops the cached element and marks the record, except while the form reads itself.
    void Changed();

    void TextListChanged(TTextListImpl* List) override;
    void MessageListChanged(TMessageListImpl* List) override;
    void ImageListChanged() override;
    TItemContext* GetItemContext() override;
    const TItemContext* GetItemContext() const override;

  private:
    void Initialize();
    std::unique_ptr<XML::TElement> BuildElement();

    TFormManager* MOwner;
    int MIDRef;
    TItemElement MElement;
    std::string MID;
    TUnicode MLabel;
    TUnicode MComment;
    TLanguageValues MCaptions;
    TLanguageValues MNotes;
    TLanguageVersions MVersions;
    int MImage;
    TImageRect MImageRect;
    std::vector<TItemEntry<Translation::TComponent>> MComponents;
    std::vector<TItemEntry<Translation::TTextList>> MTextLists;
    std::vector<TItemEntry<Translation::TMessageList>> MMessageLists;
    Translation::TImageListPointer MImageList;
    // The components' IDs upper-cased, so that each component read finds a clash at once.
    std::set<std::string> MComponentIDs;
  };
}

#endif
