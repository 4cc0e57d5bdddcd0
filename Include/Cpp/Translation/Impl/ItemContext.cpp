/*
 * Gives items one access point to the registries and the image catalogue, mostly by forwarding
 * calls. It owns neither: the registries are held by reference, and the catalogue by a pointer
 * that is null until SetImages. SkipExplicitIDRefs does work of its own, walking a raw record to
 * reserve the numbers it carries, and must run before NewIDRef is used for items of that file.
 */
#include "Translation/Impl/ItemContext.h"

#include <vector>

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "Translation/Impl/Images.h"
#include "Translation/Impl/Records.h"

namespace TranslationImpl
{
  namespace
  {
    bool IsItemElement(const XML::TElement& Element)
    {
      static const char* const KINDS[] = {"Form", "Component", "TextList", "Text", "MessageList", "Message",
                                          "ImageList"};
      for (const char* Kind : KINDS)
        if (Element.GetName() == Kind)
          return true;
      return false;
    }
  }

  TItemContext::TItemContext(TProjectRegistries& Registries) : MRegistries(Registries), MImages(nullptr)
  {
  }

  TProjectRegistries& TItemContext::GetRegistries()
  {
    return MRegistries;
  }

  const TProjectRegistries& TItemContext::GetRegistries() const
  {
    return MRegistries;
  }

  bool TItemContext::IsIDRefRequired() const
  {
    return MRegistries.IsIDRefRequired();
  }

  bool TItemContext::IsIDRefUsed(int IDRef) const
  {
    return MRegistries.IsIDRefUsed(IDRef);
  }

  int TItemContext::NewIDRef()
  {
    return MRegistries.NewIDRef();
  }

  // A Form with IDRef 5 holding a Component with IDRef 9 reserves 5 and 9. A number that is
  // unreadable or below 1 is passed over without an error.
  void TItemContext::SkipExplicitIDRefs(const XML::TElement& Record)
  {
    // Without recursion: the depth of a record is the parser's to limit, not the stack's.
    std::vector<const XML::TElement*> Pending{&Record};
    while (!Pending.empty())
    {
      const XML::TElement& Element = *Pending.back();
      Pending.pop_back();
      int IDRef = 0;
      if (IsItemElement(Element) && Element.HasAttribute(XML::TName("IDRef")) &&
          FromString<int>(AttributeText(Element, "IDRef"), IDRef) && IDRef >= 1)
        MRegistries.SkipInNewIDRef(IDRef);
      // Children are queued whatever the element's own name, so items nested in other elements are
      // found too. The queue holds plain pointers, so Record must not change during the walk.
      for (int i = 0; i < Element.ElementCount(); ++i)
        Pending.push_back(Element.GetElement(i));
    }
  }

  // Only the pointer is stored, so the catalogue must stay alive while items can ask for images.
  void TItemContext::SetImages(const TImages* Images)
  {
    MImages = Images;
  }

  bool TItemContext::ContainsImage(int ImageID) const
  {
    return MImages != nullptr && MImages->Contains(ImageID);
  }

  // Unlike ContainsImage, which answers false without a catalogue, this treats the question itself
  // as a broken precondition; ask ContainsImage first.
  bool TItemContext::HasImageData(int ImageID) const
  {
    VORLAIN_INVARIANT(MImages!=NULL, "No image exists with ID=" + ToString<int>(ImageID) + ".",
                      "TItemContext::HasImageData");
    return MImages->HasImageData(ImageID);
  }

  Translation::TImageData TItemContext::GetImageData(int ImageID) const
  {
    // Without a catalogue no image exists, which the catalogue too reports as a broken
    // precondition.
    VORLAIN_INVARIANT(MImages!=NULL, "No image exists with ID=" + ToString<int>(ImageID) + ".",
                      "TItemContext::GetImageData");
    return MImages->GetImageData(ImageID);
  }
}
