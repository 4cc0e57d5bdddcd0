/*
 * Reads the image IDs of an ImageList element into a vector and a lookup map, and writes them back
 * as a new element on request. An owner obtains its list through ReadOwnedImageList, which either
 * detaches the child element and has it read or creates an empty list. Pictures are not held here:
 * an index is turned into an image ID, and the owner's context fetches the bytes.
 */
#include "Translation/Impl/ImageListImpl.h"

#include <utility>

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/ItemElements.h"
#include "Translation/Impl/Records.h"
#include "Translation/ProjectFileErrors.h"

namespace TranslationImpl
{
  using Translation::InvalidFile;

  namespace
  {
    const char* const KIND = "ImageList";
    const char* const CONSTRUCTOR = "TImageListImpl::TImageListImpl";
  }

  // The fresh IDRef comes from the owner's context, so the owner must already be able to supply it
  // when it creates the list, even from within its own constructor.
  TImageListImpl::TImageListImpl(TImageListManager* Owner) : MOwner(Owner), MIDRef(0)
  {
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", CONSTRUCTOR);
    MIDRef = MOwner->GetItemContext()->NewIDRef();
  }

  TImageListImpl::TImageListImpl(TImageListManager* Owner, std::unique_ptr<XML::TElement> Element)
    : MOwner(Owner), MIDRef(0)
  {
    VORLAIN_INVARIANT(Owner!=NULL, "Invalid parameter.", CONSTRUCTOR);
    VORLAIN_INVARIANT(Element!=NULL, "Invalid parameter.", CONSTRUCTOR);
    MElement = std::move(Element);
    Initialize();
  }

  TImageListImpl::~TImageListImpl() = default;

  // IDs 7, 3, 9 give positions 0, 1, 2, so IndexOf(3) is 1 and IndexOf(4) is -1. Children with
  // other names are skipped, and an ID of 0 or below is refused.
  void TImageListImpl::Initialize()
  {
    VORLAIN_INVARIANT(MElement!=NULL, "Cannot initialize.", "TImageListImpl::Initialize");
    const XML::TElement& Element = *MElement;
    CheckElementName(Element, KIND);
    MIDRef = ReadIDRef(Element, KIND, *MOwner->GetItemContext());
    const int Count = Element.ElementCount();
    for (int i = 0; i < Count; ++i)
    {
      const XML::TElement& Image = *Element.GetElement(i);
      if (!(Image.GetName() == "Image"))
        continue;
      if (!Image.HasAttribute(XML::TName("ID")))
        InvalidFile("Image element is missing ID attribute.");
      int ID = 0;
      if (!FromString<int>(AttributeText(Image, "ID"), ID))
        InvalidFile("ID was not a number.");
      if (ID < 1)
        InvalidFile("ID (" + ToString<int>(ID) + ") was out of range.");
      // The size before push_back is the position this ID is about to take, so the two statements
      // must stay in this order. A repeated ID makes emplace fail and leaves the first position in
      // place.
      if (!MPositions.emplace(ID, int(MIDs.size())).second)
        InvalidFile("Multiple occurences of ID (" + ToString<int>(ID) + ").");
      MIDs.push_back(ID);
    }
    // The source element is released so that GetElement builds a new one from MIDs; children that
    // were skipped do not reappear in it.
    MElement.reset();
  }

  int TImageListImpl::GetIDRef() const
  {
    return MIDRef;
  }

  int TImageListImpl::Count() const
  {
    return int(MIDs.size());
  }

  int TImageListImpl::IndexOf(int ID) const
  {
    const std::map<int, int>::const_iterator it = MPositions.find(ID);
    return it == MPositions.end() ? -1 : it->second;
  }

  bool TImageListImpl::HasImageData(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<Count(), "Index (" + ToString<int>(Index) + ") out of bounds.",
                      "TImageListImpl::HasImageData");
    // Opening keeps an entry that the catalogue does not hold; it has no picture.
    const TItemContext& Context = *MOwner->GetItemContext();
    // ContainsImage has to come first, because HasImageData of the context treats an unknown ID as
    // a broken precondition instead of answering false.
    return Context.ContainsImage(MIDs[Index]) && Context.HasImageData(MIDs[Index]);
  }

  // Only the index is checked here; an ID without an image or without data is caught further down,
  // in the context or the catalogue. HasImageData tells beforehand whether the call can succeed.
  Translation::TImageData TImageListImpl::GetImageData(int Index) const
  {
    VORLAIN_INVARIANT(Index>=0&&Index<Count(), "Index (" + ToString<int>(Index) + ") out of bounds.",
                      "TImageListImpl::GetImageData");
    return MOwner->GetItemContext()->GetImageData(MIDs[Index]);
  }

  XML::TElement* TImageListImpl::GetElement()
  {
    BuildElement();
    return MElement.get();
  }

  void TImageListImpl::BuildElement()
  {
    // An element once built stays valid because MIDs does not change after reading; a setter added
    // to this class would have to reset MElement.
    if (MElement)
      return;
    std::unique_ptr<XML::TElement> Element = NewItemElement(KIND, MIDRef);
    for (const int ID : MIDs)
      AddNumber(*Element->AddElement(XML::TName("Image")), "ID", ID);
    MElement = std::move(Element);
  }

  // RemoveElement takes the child out of the owner's element and passes its ownership to the new
  // list, which is why Element is not const. Kind only words the error message, while KIND is the
  // name searched for.
  std::unique_ptr<TImageListImpl> ReadOwnedImageList(XML::TElement& Element, const char* Kind,
                                                     TImageListManager* Owner)
  {
    const XML::TName Name(KIND);
    if (!Element.HasElement(Name))
    {
      if (Owner->GetItemContext()->IsIDRefRequired())
        InvalidFile(std::string(Kind) + " element is missing ImageList element.");
      return std::unique_ptr<TImageListImpl>(new TImageListImpl(Owner));
    }
    return std::unique_ptr<TImageListImpl>(new TImageListImpl(Owner, Element.RemoveElement(Name)));
  }
}
