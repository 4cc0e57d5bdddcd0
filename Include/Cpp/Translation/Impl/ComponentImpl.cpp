/*
 * Reads a component from its XML element into members and builds a new element from them when the
 * form needs one. Initialize fills the texts and versions through the same setters that callers
 * use later. A setter that changed a value calls Changed, which drops the cached element and tells
 * the owning form; the next GetElement then builds one from the current members. Initialize and
 * BuildElement mirror each other, so an attribute or child added to one belongs in the other too.
 */
#include "Translation/Impl/ComponentImpl.h"

#include <utility>

#include "Errors/Hooks.h"
#include "StringUtils/StringUtils.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/Records.h"
#include "Translation/ProjectFileErrors.h"

namespace TranslationImpl
{
  using Translation::InvalidFile;

  namespace
  {
    const char* const KIND = "Component";
  }

  TComponentImpl::TComponentImpl(TFormImpl* Owner, std::unique_ptr<XML::TElement> Element)
    : MOwner(Owner), MIDRef(0), MLink(-1), MEnabled(true),
      MMultiLineCaption(false), MShowCaption(true), MShowHint(true), MHintUsesCaption(false), MImage(-1)
  {
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", "TComponentImpl::TComponentImpl");
    VORLAIN_INVARIANT(Element!=NULL, "Invalid parameter.", "TComponentImpl::TComponentImpl");
    // Puts MElement into its reading state, which lasts until EndReading. In between, the setters
    // that Initialize calls do not mark the form as changed.
    MElement.StartReading(std::move(Element));
    Initialize();
  }

  TComponentImpl::~TComponentImpl() = default;

  // Runs once, from the constructor. A fault raises out of the constructor, so no half-read
  // component is left behind. The ID reference is read early because ReadLink takes it as an
  // argument.
  void TComponentImpl::Initialize()
  {
    VORLAIN_INVARIANT(MElement.Reading()!=NULL, "Cannot initialize.", "TComponentImpl::Initialize");
    const XML::TElement& Element = *MElement.Reading();
    TItemContext& Context = *MOwner->GetItemContext();
    CheckElementName(Element, KIND);
    MIDRef = ReadIDRef(Element, KIND, Context);
    // The form has not registered this component yet, so a match in the check below is a different
    // component.
    const std::string ID = ReadID(Element, KIND);
    // The form holds the components after this one in the document: of two with one ID, the
    // earlier one is refused.
    if (MOwner->ContainsComponent(ID))
      InvalidFile("Duplicating Component ID. ID='" + ID + "'.");
    MID = ID;
    if (!Element.HasAttribute(XML::TName("Type")))
      InvalidFile("Component element is missing Type attribute.");
    // Trimmed before the test, so a Type of blanks alone is refused just as an empty one is.
    MType = Trim(AttributeText(Element, "Type"));
    if (MType.empty())
      InvalidFile("Component Type is empty.");
    MLink = ReadLink(Element, KIND, "Link", MIDRef);
    MLabel = ReadLabel(Element);
    MComment = ReadComment(Element);
    // The defaults of the flags here equal those that BuildElement gives to AddFlag. Change them
    // in both places, so that a flag reads back as it was written.
    MEnabled = ReadFlag(Element, "Enabled", true);
    MMultiLineCaption = ReadFlag(Element, "MultiLineCaption", false);
    MShowCaption = ReadFlag(Element, "ShowCaption", true);
    MShowHint = ReadFlag(Element, "ShowHint", true);
    MHintUsesCaption = ReadFlag(Element, "HintUsesCaption", false);
    MImage = ReadImage(Element, KIND, Context);
    MImageRect = ReadImageRect(Element);
    // Sends each language's text to the setter for its child name, and each version to SetVersion.
    // The names are the ones BuildElement writes.
    ReadLanguageChildren(
      Element,
      {{"Caption", [this](const std::string& Language, const TUnicode& Value) { SetCaption(Language, Value); }},
       {"Hint", [this](const std::string& Language, const TUnicode& Value) { SetHint(Language, Value); }},
       {"Note", [this](const std::string& Language, const TUnicode& Value) { SetNote(Language, Value); }}},
      [this](const std::string& Language, int Version) { SetVersion(Language, Version); });
    // From here on a setter that changes a value marks the form for saving.
    MElement.EndReading();
  }

  // When Set returns false, the cached element stays and the form is not told. The other setters
  // follow the same rule.
  void TComponentImpl::SetCaption(const std::string& Language, const TUnicode& Caption)
  {
    if (MCaptions.Set(Language, Caption))
      Changed();
  }

  void TComponentImpl::SetHint(const std::string& Language, const TUnicode& Hint)
  {
    if (MHints.Set(Language, Hint))
      Changed();
  }

  void TComponentImpl::SetNote(const std::string& Language, const TUnicode& Note)
  {
    if (MNotes.Set(Language, Note))
      Changed();
  }

  void TComponentImpl::SetVersion(const std::string& Language, int Version)
  {
    if (MVersions.Set(Language, Version))
      Changed();
  }

  int TComponentImpl::GetIDRef() const
  {
    return MIDRef;
  }

  std::string TComponentImpl::GetID() const
  {
    return MID;
  }

  TUnicode TComponentImpl::GetLabel() const
  {
    return MLabel;
  }

  int TComponentImpl::GetLink() const
  {
    return MLink;
  }

  bool TComponentImpl::GetEnabled() const
  {
    return MEnabled;
  }

  // Line breaks are folded here, on the way out, and not in SetCaption. Only a component with
  // MultiLineCaption returns its caption as stored.
  TUnicode TComponentImpl::GetCaption(const std::string& Language) const
  {
    const TUnicode Caption = MCaptions.Get(Language);
    return MMultiLineCaption ? Caption : TUnicode(ToSingleLine(Caption));
  }

  bool TComponentImpl::GetMultiLineCaption() const
  {
    return MMultiLineCaption;
  }

  bool TComponentImpl::GetShowCaption() const
  {
    return MShowCaption;
  }

  TUnicode TComponentImpl::GetHint(const std::string& Language) const
  {
    return MHints.Get(Language);
  }

  bool TComponentImpl::GetShowHint() const
  {
    return MShowHint;
  }

  bool TComponentImpl::GetHintUsesCaption() const
  {
    return MHintUsesCaption;
  }

  TUnicode TComponentImpl::GetNote(const std::string& Language) const
  {
    return MNotes.Get(Language);
  }

  int TComponentImpl::GetVersion(const std::string& Language) const
  {
    return MVersions.Get(Language);
  }

  TUnicode TComponentImpl::GetComment() const
  {
    return MComment;
  }

  int TComponentImpl::GetImage() const
  {
    return MImage;
  }

  bool TComponentImpl::HasImageRect() const
  {
    return MImageRect.IsSet();
  }

  // Copies the members without a test; HasImageRect tells whether they describe a rectangle.
  void TComponentImpl::GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const
  {
    Left = MImageRect.Left;
    Top = MImageRect.Top;
    Right = MImageRect.Right;
    Bottom = MImageRect.Bottom;
  }

  // Joins the codes of all four maps, each listed once: captions in en and de with a hint in fr
  // give de, en, fr.
  std::set<std::string> TComponentImpl::GetLanguages() const
  {
    std::set<std::string> Languages;
    MCaptions.AddLanguages(Languages);
    MHints.AddLanguages(Languages);
    MNotes.AddLanguages(Languages);
    MVersions.AddLanguages(Languages);
    return Languages;
  }

  // The element stays owned by MElement, so the pointer must not be kept across a call that
  // changes the component.
  XML::TElement* TComponentImpl::GetElement()
  {
    return MElement.Get([this] { return BuildElement(); });
  }

  // Drop returns false while the component is being read, which keeps loading a project from
  // marking its forms as changed.
  void TComponentImpl::Changed()
  {
    if (MElement.Drop())
      MOwner->Changed();
  }

  // Builds the element from the members alone; nothing is carried over from the one that was read.
  std::unique_ptr<XML::TElement> TComponentImpl::BuildElement()
  {
    std::unique_ptr<XML::TElement> Element = NewItemElement(KIND, MIDRef);
    Element->AddAttribute(XML::TName("ID"), XML::TAttributeValue(MID));
    Element->AddAttribute(XML::TName("Type"), XML::TAttributeValue(MType));
    AddPositive(*Element, "Link", MLink);
    AddLabel(*Element, MLabel);
    AddFlag(*Element, "Enabled", MEnabled, true);
    AddFlag(*Element, "MultiLineCaption", MMultiLineCaption, false);
    AddFlag(*Element, "ShowCaption", MShowCaption, true);
    AddFlag(*Element, "ShowHint", MShowHint, true);
    AddFlag(*Element, "HintUsesCaption", MHintUsesCaption, false);
    AddPositive(*Element, "Image", MImage);
    // Gathered once and used for all the language children, so a language that has only a hint is
    // also passed to the caption, note and version steps.
    const std::set<std::string> Languages = GetLanguages();
    // Goes through GetCaption and not MCaptions, so a component without MultiLineCaption is
    // written with its caption on one line.
    AddLanguageChildren(*Element, "Caption", Languages,
                        [this](const std::string& Language) { return GetCaption(Language); });
    AddLanguageChildren(*Element, "Hint", Languages, [this](const std::string& Language) { return GetHint(Language); });
    AddLanguageChildren(*Element, "Note", Languages, [this](const std::string& Language) { return GetNote(Language); });
    AddVersions(*Element, Languages, MVersions);
    AddComment(*Element, MComment);
    AddImageRect(*Element, MImageRect);
    return Element;
  }
}
