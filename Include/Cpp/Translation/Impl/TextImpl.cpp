/*
 * Reads one Text element into fields, registers its ID in the project, and builds the element
 * again on demand. Construction takes the values through the same setters that later changes use.
 * A setter that alters a value drops the cached element and tells the owning list, and GetElement
 * then builds a fresh one from the fields. The registry behind the item context holds the ID from
 * Initialize until the destructor runs.
 */
#include "Translation/Impl/TextImpl.h"

#include <utility>

#include "Errors/Hooks.h"
#include "StringUtils/StringUtils.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/Text.h"

namespace TranslationImpl
{
  using Translation::InvalidFile;

  namespace
  {
    const char* const KIND = "Text";
    const char* const NO_OWNER = "Cannot call this method if not Owner is set.";
  }

  TTextImpl::TTextImpl(TTextListImpl* Owner, std::unique_ptr<XML::TElement> Element)
    : MOwner(Owner), MIDRef(0), MContext(nullptr), MLink(-1),
      MEnabled(true), MMultiLine(true), MImage(-1)
  {
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", "TTextImpl::TTextImpl");
    VORLAIN_INVARIANT(Element!=NULL, "Invalid parameter.", "TTextImpl::TTextImpl");
    MElement.StartReading(std::move(Element));
    // Has to come before Initialize, which reaches the registries through the context; the
    // destructor uses the same pointer without going through the owner.
    MContext = MOwner->GetItemContext();
    Initialize();
  }

  TTextImpl::~TTextImpl()
  {
    MContext->GetRegistries().EraseTextID(MID);
  }

  void TTextImpl::Initialize()
  {
    VORLAIN_INVARIANT(MOwner!=NULL, NO_OWNER, "TTextImpl::Initialize");
    VORLAIN_INVARIANT(MElement.Reading()!=NULL, "Cannot initialize.", "TTextImpl::Initialize");
    const XML::TElement& Element = *MElement.Reading();
    CheckElementName(Element, KIND);
    MIDRef = ReadIDRef(Element, KIND, *MContext);
    const std::string ID = ReadID(Element, KIND);
    // Tested before AddTextID, where a taken ID would count as a broken precondition; here it
    // refuses the file. The comparison ignores case, so "Ok1" collides with "OK1".
    if (MContext->GetRegistries().ContainsText(ID))
      InvalidFile("Duplicating Text ID. ID='" + ID + "'.");
    if (!Translation::TText::IsLegalFirsIDChar(ID[0]))
      InvalidFile("Text ID must start with a letter. ID='" + ID + "'.");
    MContext->GetRegistries().AddTextID(ID);
    // Set once the registry has accepted the ID, because the destructor erases exactly what MID
    // holds.
    MID = ID;
    MLink = ReadLink(Element, KIND, "Link", MIDRef);
    MLabel = ReadLabel(Element);
    MComment = ReadComment(Element);
    MEnabled = ReadFlag(Element, "Enabled", true);
    MMultiLine = ReadFlag(Element, "MultiLine", true);
    MImage = ReadImage(Element, KIND, *MContext);
    MImageRect = ReadImageRect(Element);
    // Each child element goes through the ordinary setters, so Changed runs while the text is
    // still reading; Drop then keeps the list from being told.
    ReadLanguageChildren(
      Element,
      {{"Txt", [this](const std::string& Language, const TUnicode& Value) { SetText(Language, Value); }},
       {"Note", [this](const std::string& Language, const TUnicode& Value) { SetNote(Language, Value); }}},
      [this](const std::string& Language, int Version) { SetVersion(Language, Version); });
    // Must stay last: from here on a setter that alters a value counts as a real change and
    // reaches the list.
    MElement.EndReading();
  }

  void TTextImpl::SetText(const std::string& Language, const TUnicode& Text)
  {
    if (MTexts.Set(Language, Text))
      Changed();
  }

  void TTextImpl::SetNote(const std::string& Language, const TUnicode& Note)
  {
    if (MNotes.Set(Language, Note))
      Changed();
  }

  void TTextImpl::SetVersion(const std::string& Language, int Version)
  {
    if (MVersions.Set(Language, Version))
      Changed();
  }

  int TTextImpl::GetIDRef() const
  {
    return MIDRef;
  }

  std::string TTextImpl::GetID() const
  {
    return MID;
  }

  int TTextImpl::GetLink() const
  {
    return MLink;
  }

  TUnicode TTextImpl::GetLabel() const
  {
    return MLabel;
  }

  bool TTextImpl::GetEnabled() const
  {
    return MEnabled;
  }

  bool TTextImpl::GetMultiLine() const
  {
    return MMultiLine;
  }

  TUnicode TTextImpl::GetText(const std::string& Language) const
  {
    // The stored value keeps its line breaks and the conversion happens on every call.
    // BuildElement reads through this method too, so a text that is not multi-line is also written
    // in its converted form.
    const TUnicode Text = MTexts.Get(Language);
    return MMultiLine ? Text : TUnicode(ToSingleLine(Text));
  }

  TUnicode TTextImpl::GetNote(const std::string& Language) const
  {
    return MNotes.Get(Language);
  }

  int TTextImpl::GetVersion(const std::string& Language) const
  {
    return MVersions.Get(Language);
  }

  TUnicode TTextImpl::GetComment() const
  {
    return MComment;
  }

  int TTextImpl::GetImage() const
  {
    return MImage;
  }

  bool TTextImpl::HasImageRect() const
  {
    return MImageRect.IsSet();
  }

  void TTextImpl::GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const
  {
    Left = MImageRect.Left;
    Top = MImageRect.Top;
    Right = MImageRect.Right;
    Bottom = MImageRect.Bottom;
  }

  std::set<std::string> TTextImpl::GetLanguages() const
  {
    // A union over the three tables: a text in "de" and a note in "fr" give both codes, although
    // neither table holds both.
    std::set<std::string> Languages;
    MTexts.AddLanguages(Languages);
    MNotes.AddLanguages(Languages);
    MVersions.AddLanguages(Languages);
    return Languages;
  }

  XML::TElement* TTextImpl::GetElement()
  {
    return MElement.Get([this] { return BuildElement(); });
  }

  void TTextImpl::Changed()
  {
    // The list hears of the change when Drop returns true, which is not the case during
    // Initialize.
    if (MElement.Drop())
      MOwner->Changed();
  }

  std::unique_ptr<XML::TElement> TTextImpl::BuildElement()
  {
    VORLAIN_INVARIANT(MOwner!=NULL, NO_OWNER, "TTextImpl::BuildElement");
    std::unique_ptr<XML::TElement> Element = NewItemElement(KIND, MIDRef);
    Element->AddAttribute(XML::TName("ID"), XML::TAttributeValue(MID));
    AddPositive(*Element, "Link", MLink);
    AddLabel(*Element, MLabel);
    // The last argument repeats the default that Initialize gives to ReadFlag for the same
    // attribute; keep the two equal so that a built element reads back unchanged.
    AddFlag(*Element, "Enabled", MEnabled, true);
    AddFlag(*Element, "MultiLine", MMultiLine, true);
    AddPositive(*Element, "Image", MImage);
    const std::set<std::string> Languages = GetLanguages();
    AddLanguageChildren(*Element, "Txt", Languages, [this](const std::string& Language) { return GetText(Language); });
    AddLanguageChildren(*Element, "Note", Languages, [this](const std::string& Language) { return GetNote(Language); });
    AddVersions(*Element, Languages, MVersions);
    AddComment(*Element, MComment);
    AddImageRect(*Element, MImageRect);
    return Element;
  }
}
