/*
 * Reads one message from its XML element, holds its texts, links and versions in fields, and
 * builds the element again from those fields when none is cached. The constructor hands the
 * element to MElement, and Initialize fills the per-language fields through the same setters that
 * callers use later. A setter that reports a change calls Changed, which drops the cached element
 * and passes the news on to the owning list. The message ID is registered during the reading and
 * withdrawn by the destructor.
 */
#include "Translation/Impl/MessageImpl.h"

#include <utility>

#include "Errors/Hooks.h"
#include "StringUtils/StringUtils.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/ItemElements.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/ProjectFileErrors.h"

namespace TranslationImpl
{
  using Translation::InvalidFile;

  namespace
  {
    // Names both the element that Initialize accepts and the one that BuildElement makes, so a
    // saved message can be read again.
    const char* const KIND = "Message";
    const char* const NO_OWNER = "Cannot call this method if not Owner is set.";
  }

  TMessageImpl::TMessageImpl(TMessageListImpl* Owner, std::unique_ptr<XML::TElement> Element)
    : MOwner(Owner), MIDRef(0), MContext(nullptr), MTitleLink(-1),
      MMessageLink(-1)
  {
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", "TMessageImpl::TMessageImpl");
    VORLAIN_INVARIANT(Element!=NULL, "Invalid parameter.", "TMessageImpl::TMessageImpl");
    MElement.StartReading(std::move(Element));
    // Initialize reaches the registries through MContext, so this has to be set first.
    MContext = MOwner->GetItemContext();
    Initialize();
  }

  TMessageImpl::~TMessageImpl()
  {
    MContext->GetRegistries().EraseMessageID(MID);
  }

  void TMessageImpl::Initialize()
  {
    VORLAIN_INVARIANT(MOwner!=NULL, NO_OWNER, "TMessageImpl::Initialize");
    VORLAIN_INVARIANT(MElement.Reading()!=NULL, "Cannot initialize.", "TMessageImpl::Initialize");
    const XML::TElement& Element = *MElement.Reading();
    CheckElementName(Element, KIND);
    // The IDRef is read before the links because ReadLink checks each link against it.
    MIDRef = ReadIDRef(Element, KIND, *MContext);
    const std::string ID = ReadID(Element, KIND);
    // The check comes before the registration, so a duplicate is refused while the entry of the
    // first message stays as it was.
    if (MContext->GetRegistries().ContainsMessage(ID))
      InvalidFile("Duplicating Message ID. ID='" + ID + "'.");
    MContext->GetRegistries().AddMessageID(ID);
    MID = ID;
    MTitleLink = ReadLink(Element, KIND, "TitleLink", MIDRef);
    MMessageLink = ReadLink(Element, KIND, "MsgLink", MIDRef);
    MLabel = ReadLabel(Element);
    MComment = ReadComment(Element);
    // Going through the setters gives values from the file the same key and character rules as
    // later changes.
    ReadLanguageChildren(
      Element,
      {{"Title", [this](const std::string& Language, const TUnicode& Value) { SetTitle(Language, Value); }},
       {"Msg", [this](const std::string& Language, const TUnicode& Value) { SetMessage(Language, Value); }},
       {"Note", [this](const std::string& Language, const TUnicode& Value) { SetNote(Language, Value); }}},
      [this](const std::string& Language, int Version) { SetVersion(Language, Version); });
    // Reading ends only after the last setter has run; until then Changed does not reach the list,
    // so opening a project does not mark it as changed.
    MElement.EndReading();
  }

  void TMessageImpl::SetTitle(const std::string& Language, const TUnicode& Title)
  {
    // Setting an equal title again still counts as a change, while clearing a title that was never
    // set does not.
    if (MTitles.Set(Language, Title))
      Changed();
  }

  void TMessageImpl::SetMessage(const std::string& Language, const TUnicode& Message)
  {
    if (MMessages.Set(Language, Message))
      Changed();
  }

  void TMessageImpl::SetNote(const std::string& Language, const TUnicode& Note)
  {
    if (MNotes.Set(Language, Note))
      Changed();
  }

  void TMessageImpl::SetVersion(const std::string& Language, int Version)
  {
    if (MVersions.Set(Language, Version))
      Changed();
  }

  int TMessageImpl::GetIDRef() const
  {
    return MIDRef;
  }

  std::string TMessageImpl::GetID() const
  {
    return MID;
  }

  int TMessageImpl::GetTitleLink() const
  {
    return MTitleLink;
  }

  int TMessageImpl::GetMessageLink() const
  {
    return MMessageLink;
  }

  TUnicode TMessageImpl::GetLabel() const
  {
    return MLabel;
  }

  TUnicode TMessageImpl::GetTitle(const std::string& Language) const
  {
    // The stored title stays as it was set and is converted at each read; BuildElement reads
    // through this getter, so the element gets the converted form too.
    return TUnicode(ToSingleLine(MTitles.Get(Language)));
  }

  TUnicode TMessageImpl::GetMessage(const std::string& Language) const
  {
    return MMessages.Get(Language);
  }

  TUnicode TMessageImpl::GetNote(const std::string& Language) const
  {
    return TUnicode(ToSingleLine(MNotes.Get(Language)));
  }

  int TMessageImpl::GetVersion(const std::string& Language) const
  {
    return MVersions.Get(Language);
  }

  TUnicode TMessageImpl::GetComment() const
  {
    return MComment;
  }

  std::set<std::string> TMessageImpl::GetLanguages() const
  {
    std::set<std::string> Languages;
    MTitles.AddLanguages(Languages);
    MMessages.AddLanguages(Languages);
    MNotes.AddLanguages(Languages);
    MVersions.AddLanguages(Languages);
    return Languages;
  }

  XML::TElement* TMessageImpl::GetElement()
  {
    return MElement.Get([this] { return BuildElement(); });
  }

  void TMessageImpl::Changed()
  {
    if (MElement.Drop())
      MOwner->Changed();
  }

  std::unique_ptr<XML::TElement> TMessageImpl::BuildElement()
  {
    VORLAIN_INVARIANT(MOwner!=NULL, NO_OWNER, "TMessageImpl::BuildElement");
    std::unique_ptr<XML::TElement> Element = NewItemElement(KIND, MIDRef);
    Element->AddAttribute(XML::TName("ID"), XML::TAttributeValue(MID));
    AddPositive(*Element, "TitleLink", MTitleLink);
    AddPositive(*Element, "MsgLink", MMessageLink);
    AddLabel(*Element, MLabel);
    // The set is the union over all fields: with a title for DE and only a version for FR, both
    // codes are passed for each kind of child, and GetTitle yields an empty text for FR.
    const std::set<std::string> Languages = GetLanguages();
    AddLanguageChildren(*Element, "Title", Languages, [this](const std::string& Language) { return GetTitle(Language); });
    AddLanguageChildren(*Element, "Msg", Languages,
                        [this](const std::string& Language) { return GetMessage(Language); });
    AddLanguageChildren(*Element, "Note", Languages, [this](const std::string& Language) { return GetNote(Language); });
    AddVersions(*Element, Languages, MVersions);
    AddComment(*Element, MComment);
    return Element;
  }
}
