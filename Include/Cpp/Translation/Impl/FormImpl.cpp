/*
 * Reads a form element into memory and builds an element back from that state when one is asked
 * for. The constructor hands the element to MElement and runs Initialize, which fills the fields,
 * creates the image list, components, text lists and message lists, and enters them in the
 * project's registries. From then on a setter, or a notice from a list inside the form, ends in
 * Changed, which drops the cached element and tells the owner. The next GetElement call then runs
 * BuildElement, which collects the elements of the children along with the form's own values.
 */
#include "Translation/Impl/FormImpl.h"

#include <utility>

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "StringUtils/StringUtils.h"
#include "Translation/Impl/ComponentImpl.h"
#include "Translation/Impl/ImageListImpl.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/ProjectFileErrors.h"

namespace TranslationImpl
{
  using Translation::InvalidFile;

  namespace
  {
    // Reading checks the element name against this constant and BuildElement creates the element
    // with it, so the two stay in step.
    const char* const KIND = "Form";

    std::string IndexMessage(int Index)
    {
      return "Index (" + ToString<int>(Index) + ") out of bounds.";
    }
  }

  // Both pointers are checked before first use: Element is empty once it has been moved into
  // MElement, and Initialize reaches the context through MOwner. StartReading has to precede
  // Initialize, because the setters called there run into Changed, which must not notify the owner
  // while the form is only being read.
  TFormImpl::TFormImpl(TFormManager* Owner, std::unique_ptr<XML::TElement> Element)
    : MOwner(Owner), MIDRef(0), MImage(-1)
  {
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", "TFormImpl::TFormImpl");
    VORLAIN_INVARIANT(Element!=NULL, "Invalid parameter.", "TFormImpl::TFormImpl");
    MElement.StartReading(std::move(Element));
    Initialize();
  }

  // Works in two passes: all handles are first withdrawn from the registries while the items they
  // point to still exist, and only then are the items destroyed. Deleting an item before its Erase
  // call would leave the registry with a handle to a dead object.
  TFormImpl::~TFormImpl()
  {
    TProjectRegistries& Registries = GetItemContext()->GetRegistries();
    for (const TItemEntry<Translation::TComponent>& Component : MComponents)
      Registries.EraseComponentPointer(*Component);
    for (const TItemEntry<Translation::TTextList>& List : MTextLists)
      Registries.EraseTextListPointer(*List);
    for (const TItemEntry<Translation::TMessageList>& List : MMessageLists)
      Registries.EraseMessageListPointer(*List);
    Registries.EraseImageListPointer(MImageList);
    // Initialize allocated the image list with new and stored it in a plain handle, so it needs
    // this explicit deletion.
    MImageList.DeletePointer();
    MMessageLists.clear();
    MTextLists.clear();
    MComponents.clear();
  }

  // The order matters: the form's own ID is tested before anything is registered, and the children
  // are read after the context is known, since they reach it through this form. Any setter called
  // here leaves the owner unnotified until EndReading.
  void TFormImpl::Initialize()
  {
    VORLAIN_INVARIANT(MElement.Reading()!=NULL, "Cannot initialize.", "TFormImpl::Initialize");
    XML::TElement& Element = *MElement.Reading();
    TItemContext& Context = *GetItemContext();
    CheckElementName(Element, KIND);
    bool Drawn = false;
    // Drawn is filled in here and used only by CheckContainerIDRef, after the children have been
    // read.
    MIDRef = ReadIDRef(Element, KIND, Context, Drawn);
    const std::string ID = ReadID(Element, KIND);
    // The owner does not count a form that is still being read, so this test cannot hit the form
    // itself.
    if (MOwner->ContainsForm(ID))
      InvalidFile("Duplicating Form ID. ID='" + ID + "'.");
    MID = ID;
    MLabel = ReadLabel(Element);
    MImage = ReadImage(Element, KIND, Context);
    MComment = ReadComment(Element);
    MImageRect = ReadImageRect(Element);
    std::unique_ptr<TImageListImpl> ImageList = ReadOwnedImageList(Element, KIND, this);
    // The unique_ptr lets go only after the wrapper has been created; if new throws, the list is
    // still freed.
    MImageList.SetPointer(new Translation::TImageList(ImageList.get()));
    ImageList.release();
    TProjectRegistries& Registries = Context.GetRegistries();
    Registries.AddImageListPointer(MImageList);
    // Values go through the public setters, so the maps are filled in the same way as by a later
    // edit; their Changed calls have no outward effect during reading.
    ReadLanguageChildren(
      Element,
      {{"Caption", [this](const std::string& Language, const TUnicode& Value) { SetCaption(Language, Value); }},
       {"Note", [this](const std::string& Language, const TUnicode& Value) { SetNote(Language, Value); }}},
      [this](const std::string& Language, int Version) { SetVersion(Language, Version); });
    ReadChildItems<Translation::TComponent, TComponentImpl>(
      Element, "Component", this, MComponents,
      [this, &Registries](const Translation::TComponentPointer& Component)
      {
        Registries.AddComponentPointer(Component);
        // The ID is added once its component has been read, so ContainsComponent answers for the
        // components before it and a component does not clash with itself.
        MComponentIDs.insert(ToUpper(Component->GetID()));
      });
    // The form has several manager bases; the cast picks the one through which a text list knows
    // its owner.
    ReadChildItems<Translation::TTextList, TTextListImpl>(
      Element, "TextList", static_cast<TTextListManager*>(this), MTextLists,
      [&Registries](const Translation::TTextListPointer& List) { Registries.AddTextListPointer(List); });
    ReadChildItems<Translation::TMessageList, TMessageListImpl>(
      Element, "MessageList", static_cast<TMessageListManager*>(this), MMessageLists,
      [&Registries](const Translation::TMessageListPointer& List) { Registries.AddMessageListPointer(List); });
    CheckContainerIDRef(KIND, MIDRef, Drawn, Context);
    MElement.EndReading();
  }

  int TFormImpl::GetIDRef() const
  {
    return MIDRef;
  }

  std::string TFormImpl::GetID() const
  {
    return MID;
  }

  TUnicode TFormImpl::GetLabel() const
  {
    return MLabel;
  }

  TUnicode TFormImpl::GetComment() const
  {
    return MComment;
  }

  int TFormImpl::GetImage() const
  {
    return MImage;
  }

  bool TFormImpl::HasImageRect() const
  {
    return MImageRect.IsSet();
  }

  void TFormImpl::GetImageRect(int& Left, int& Top, int& Right, int& Bottom) const
  {
    Left = MImageRect.Left;
    Top = MImageRect.Top;
    Right = MImageRect.Right;
    Bottom = MImageRect.Bottom;
  }

  // The stored caption keeps its line breaks; they are folded on each call. BuildElement uses this
  // method too, so the written caption is the single-line one, whereas a note is written as
  // stored.
  TUnicode TFormImpl::GetCaption(const std::string& Language) const
  {
    return TUnicode(ToSingleLine(MCaptions.Get(Language)));
  }

  TUnicode TFormImpl::GetNote(const std::string& Language) const
  {
    return MNotes.Get(Language);
  }

  int TFormImpl::GetVersion(const std::string& Language) const
  {
    return MVersions.Get(Language);
  }

  void TFormImpl::SetCaption(const std::string& Language, const TUnicode& Caption)
  {
    MCaptions.Set(Language, Caption);
    Changed();
  }

  void TFormImpl::SetNote(const std::string& Language, const TUnicode& Note)
  {
    MNotes.Set(Language, Note);
    Changed();
  }

  void TFormImpl::SetVersion(const std::string& Language, int Version)
  {
    MVersions.Set(Language, Version);
    Changed();
  }

  // Forms the union of three maps: with a caption in "de", a note in "fr" and a version in "de",
  // the result is "de" and "fr". Languages found only in the components or lists are not included.
  std::set<std::string> TFormImpl::GetLanguages() const
  {
    std::set<std::string> Languages;
    MCaptions.AddLanguages(Languages);
    MNotes.AddLanguages(Languages);
    MVersions.AddLanguages(Languages);
    return Languages;
  }

  Translation::TImageListPointer TFormImpl::GetImageList() const
  {
    return MImageList;
  }

  int TFormImpl::ComponentCount() const
  {
    return int(MComponents.size());
  }

  // With three components, indexes 0 to 2 pass; 3 fails with "Index (3) out of bounds."
  Translation::TComponentPointer TFormImpl::GetComponent(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<ComponentCount(), IndexMessage(Index), "TFormImpl::GetComponent");
    return *MComponents[Index];
  }

  int TFormImpl::TextListCount() const
  {
    return int(MTextLists.size());
  }

  Translation::TTextListPointer TFormImpl::GetTextList(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<TextListCount(), IndexMessage(Index), "TFormImpl::GetTextList");
    return *MTextLists[Index];
  }

  int TFormImpl::MessageListCount() const
  {
    return int(MMessageLists.size());
  }

  Translation::TMessageListPointer TFormImpl::GetMessageList(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<MessageListCount(), IndexMessage(Index), "TFormImpl::GetMessageList");
    return *MMessageLists[Index];
  }

  // Both sides are upper-cased, so "btnOk" finds a component stored as "BTNOK".
  bool TFormImpl::ContainsComponent(const std::string& ID) const
  {
    return MComponentIDs.count(ToUpper(ID)) != 0;
  }

  XML::TElement* TFormImpl::GetElement()
  {
    return MElement.Get([this] { return BuildElement(); });
  }

  // Drop decides whether the owner hears of the change; during reading it answers false, which
  // keeps loading a project from marking its forms as changed.
  void TFormImpl::Changed()
  {
    if (MElement.Drop())
      MOwner->FormChanged(this);
  }

  void TFormImpl::TextListChanged(TTextListImpl*)
  {
    Changed();
  }

  void TFormImpl::MessageListChanged(TMessageListImpl*)
  {
    Changed();
  }

  void TFormImpl::ImageListChanged()
  {
    Changed();
  }

  TItemContext* TFormImpl::GetItemContext()
  {
    return MOwner->GetItemContext();
  }

  const TItemContext* TFormImpl::GetItemContext() const
  {
    return MOwner->GetItemContext();
  }

  // Children are asked for their own elements and copies are added, because each child keeps the
  // element it returns. A field added to the form must be written here as well as read in
  // Initialize, or it is lost when the record is rebuilt.
  std::unique_ptr<XML::TElement> TFormImpl::BuildElement()
  {
    std::unique_ptr<XML::TElement> Element = NewItemElement(KIND, MIDRef);
    Element->AddAttribute(XML::TName("ID"), XML::TAttributeValue(MID));
    AddLabel(*Element, MLabel);
    AddPositive(*Element, "Image", MImage);
    for (const TItemEntry<Translation::TComponent>& Component : MComponents)
      AddCopy(*Element, *(*Component)->GetImpl()->GetElement());
    for (const TItemEntry<Translation::TTextList>& List : MTextLists)
      AddCopy(*Element, *(*List)->GetImpl()->GetElement());
    for (const TItemEntry<Translation::TMessageList>& List : MMessageLists)
      AddCopy(*Element, *(*List)->GetImpl()->GetElement());
    // One language set serves captions, notes and versions, so all three are written from the same
    // list of codes.
    const std::set<std::string> Languages = GetLanguages();
    AddLanguageChildren(*Element, "Caption", Languages,
                        [this](const std::string& Language) { return GetCaption(Language); });
    AddLanguageChildren(*Element, "Note", Languages, [this](const std::string& Language) { return GetNote(Language); });
    AddVersions(*Element, Languages, MVersions);
    AddComment(*Element, MComment);
    AddImageRect(*Element, MImageRect);
    AddCopy(*Element, *MImageList->GetImpl()->GetElement());
    return Element;
  }
}
