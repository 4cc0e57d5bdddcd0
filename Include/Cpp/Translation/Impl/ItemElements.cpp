/*
 * Turns an item's XML element into checked values, and such values back into an element. On the
 * way in, functions look an attribute or child up, test it and raise through InvalidFile at the
 * first fault, so a returned value has passed its checks. TItemContext is the shared state: it
 * says which IDRefs are taken, whether an IDRef may be left out and which images exist. A
 * container calls ReadIDRef, reads its contents and then calls CheckContainerIDRef. On the way
 * out, values that reading would restore by itself, such as a default flag or an absent link, are
 * left unwritten.
 */
#include "Translation/Impl/ItemElements.h"

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "StringUtils/StringUtils.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/Records.h"
#include "Translation/ProjectFileErrors.h"
#include "Xml/XMLUtils.h"

namespace TranslationImpl
{
  using Translation::InvalidFile;

  namespace
  {
    // ParseImageRect relies on this order twice: it decides which fault is reported first, and the
    // index of a name is the index of its number in Values.
    const char* const RECT_ATTRIBUTES[] = {"Left", "Top", "Right", "Bottom"};

    // The value of a present attribute as a number; "The <Kind> element's <Attribute>
    // attribute was not a number." otherwise.
    int ReadNumber(const XML::TElement& Element, const char* Kind, const char* Attribute)
    {
      int Value = 0;
      if (!FromString<int>(AttributeText(Element, Attribute), Value))
        InvalidFile(std::string("The ") + Kind + " element's " + Attribute + " attribute was not a number.");
      return Value;
    }

    // Below Minimum: "<Attribute> attribute (<n>) was out of range."
    void CheckMinimum(const char* Attribute, int Value, int Minimum)
    {
      // Minimum itself passes: with a minimum of 1, an IDRef of 1 is accepted and 0 gives "IDRef
      // attribute (0) was out of range."
      if (Value < Minimum)
        InvalidFile(std::string(Attribute) + " attribute (" + ToString<int>(Value) + ") was out of range.");
    }

    std::string LanguageOf(const XML::TElement& Child)
    {
      // A missing Lang and an empty one give the same result, the empty string that stands for the
      // source language.
      return Child.HasAttribute(XML::TName("Lang")) ? AttributeText(Child, "Lang") : std::string();
    }

    int ReadVersion(const XML::TElement& Version)
    {
      if (!Version.HasAttribute(XML::TName("Value")))
        InvalidFile("Version element is missing Value attribute.");
      const int Value = ReadNumber(Version, "Version", "Value");
      // 0 is accepted here, but AddVersions writes only versions above 0, so a Version child with
      // Value 0 is not written again.
      CheckMinimum("Value", Value, 0);
      return Value;
    }

    void AddLanguage(XML::TElement& Child, const std::string& Language)
    {
      // The counterpart of LanguageOf: the source language gets no attribute, and its absence is
      // read back as the empty string.
      if (!Language.empty())
        Child.AddAttribute(XML::TName("Lang"), XML::TAttributeValue(Language));
    }
  }

  void CheckElementName(const XML::TElement& Element, const char* Kind)
  {
    if (!(Element.GetName() == Kind))
      InvalidFile(std::string(Kind) + " element expected, got '" + std::string(Element.GetName()) + "' element.");
  }

  // Only tests or draws the number. An IDRef taken from the attribute is not registered here, so
  // until the caller's side registers it, another element can pass with the same one.
  int ReadIDRef(const XML::TElement& Element, const char* Kind, TItemContext& Context, bool& Drawn)
  {
    const bool Present = Element.HasAttribute(XML::TName("IDRef"));
    if (!Present && Context.IsIDRefRequired())
      InvalidFile(std::string(Kind) + " element is missing IDRef attribute.");
    // Kept for CheckContainerIDRef, which must tell a number from the file from one that the
    // context handed out.
    Drawn = !Present;
    if (Drawn)
      return Context.NewIDRef();
    const int IDRef = ReadNumber(Element, Kind, "IDRef");
    CheckMinimum("IDRef", IDRef, 1);
    // Finds clashes only with IDRefs the context knows at this moment, which makes the order in
    // which items are read and registered matter.
    if (Context.IsIDRefUsed(IDRef))
      InvalidFile(std::string("Duplicating IDRef for ") + Kind + ". IDRef='" + ToString<int>(IDRef) + "'.");
    return IDRef;
  }

  int ReadIDRef(const XML::TElement& Element, const char* Kind, TItemContext& Context)
  {
    bool Drawn = false;
    return ReadIDRef(Element, Kind, Context, Drawn);
  }

  std::string ReadID(const XML::TElement& Element, const char* Kind)
  {
    if (!Element.HasAttribute(XML::TName("ID")))
      InvalidFile(std::string(Kind) + " element is missing ID attribute.");
    // Trimmed before the test for emptiness, so an ID made of blanks alone is refused too.
    const std::string ID = Trim(AttributeText(Element, "ID"));
    if (ID.empty())
      InvalidFile(std::string(Kind) + " ID is empty.");
    return ID;
  }

  int ReadPositive(const XML::TElement& Element, const char* Kind, const char* Attribute)
  {
    // -1 cannot be mistaken for a value from the file, because a present attribute must be at
    // least 1; a written 0 or -1 raises instead of counting as absent.
    if (!Element.HasAttribute(XML::TName(Attribute)))
      return -1;
    const int Value = ReadNumber(Element, Kind, Attribute);
    CheckMinimum(Attribute, Value, 1);
    return Value;
  }

  int ReadLink(const XML::TElement& Element, const char* Kind, const char* Attribute, int IDRef)
  {
    const int Link = ReadPositive(Element, Kind, Attribute);
    // A link of 7 on the item with IDRef 7 is refused. An absent link is -1, which no IDRef read
    // from an attribute can equal. Whether the target exists is not tested here.
    if (Link == IDRef)
      InvalidFile(std::string(Attribute) + " (" + ToString<int>(Link) + ") can not link to itself.");
    return Link;
  }

  int ReadImage(const XML::TElement& Element, const char* Kind, const TItemContext& Context)
  {
    const int Image = ReadPositive(Element, Kind, "Image");
    // -1 means that the item names no image, so there is nothing to look up in the catalogue.
    if (Image != -1 && !Context.ContainsImage(Image))
      InvalidFile("There is no image with ID='" + ToString<int>(Image) + "'.");
    return Image;
  }

  bool ReadFlag(const XML::TElement& Element, const char* Attribute, bool Default)
  {
    if (!Element.HasAttribute(XML::TName(Attribute)))
      return Default;
    // The comparison binds tighter than the conditional. With Default true, "FALSE" gives false,
    // while "false", "0" or an empty text leave it true; no spelling raises an error.
    return AttributeText(Element, Attribute) == (Default ? "FALSE" : "TRUE") ? !Default : Default;
  }

  TUnicode ReadLabel(const XML::TElement& Element)
  {
    return Element.HasAttribute(XML::TName("Label")) ? TUnicode(AttributeText(Element, "Label")) : TUnicode();
  }

  TUnicode ReadComment(const XML::TElement& Element)
  {
    const XML::TName Name("Comment");
    return Element.HasElement(Name) ? Element.GetElement(Name)->GetText() : TUnicode();
  }

  TImageRect ReadImageRect(const XML::TElement& Element)
  {
    const XML::TName Name("ImageRect");
    return Element.HasElement(Name) ? ParseImageRect(Element.GetElement(Name)) : TImageRect();
  }

  TImageRect ParseImageRect(const XML::TElement* ImageRectElement)
  {
    // A null or wrongly named element is the caller's mistake and breaks an invariant; faults in
    // the attributes below belong to the project file and go to InvalidFile. ReadImageRect meets
    // both conditions by looking the child up by name.
    VORLAIN_INVARIANT(ImageRectElement!=NULL, "Invalid parameter.", "ParseImageRect");
    VORLAIN_INVARIANT(ImageRectElement->GetName()=="ImageRect",
                      "ImageRect element expected, got '" + std::string(ImageRectElement->GetName()) + "' element.",
                      "ParseImageRect");
    const XML::TElement& ImageRect = *ImageRectElement;
    // A loop of its own, so a missing attribute is reported before a bad number: with Left="x" and
    // no Bottom, the message is about Bottom.
    for (const char* Attribute : RECT_ATTRIBUTES)
      if (!ImageRect.HasAttribute(XML::TName(Attribute)))
        InvalidFile(std::string("ImageRect element is missing ") + Attribute + " attribute.");
    int Values[4];
    for (int i = 0; i < 4; ++i)
    {
      Values[i] = ReadNumber(ImageRect, "ImageRect", RECT_ATTRIBUTES[i]);
      // The minimum of 0 keeps every parsed rectangle distinct from the unset one, since IsSet
      // tests for Left >= 0.
      CheckMinimum(RECT_ATTRIBUTES[i], Values[i], 0);
    }
    TImageRect Rect;
    Rect.Left = Values[0];
    Rect.Top = Values[1];
    Rect.Right = Values[2];
    Rect.Bottom = Values[3];
    return Rect;
  }

  void ReadLanguageChildren(const XML::TElement& Element, std::initializer_list<TValueChild> Values,
                            const TVersionSetter& SetVersion)
  {
    // Taken once, so the setters must not add children to Element or remove them during the loop.
    const int Count = Element.ElementCount();
    for (int i = 0; i < Count; ++i)
    {
      const XML::TElement& Child = *Element.GetElement(i);
      // Tested ahead of Values, so an entry of Values named "Version" would never be reached. Two
      // children with the same name and language each call the setter, the later one last.
      if (Child.GetName() == "Version")
      {
        const int Version = ReadVersion(Child);
        SetVersion(LanguageOf(Child), Version);
        continue;
      }
      for (const TValueChild& Value : Values)
        if (Child.GetName() == Value.Name)
        {
          Value.Set(LanguageOf(Child), Child.GetText());
          break;
        }
    }
  }

  // Catches a clash between a container and its contents. With IDRef 5 on both, the container
  // passes ReadIDRef because 5 is still free, the child passes and is registered, and only this
  // second look finds 5 taken.
  void CheckContainerIDRef(const char* Kind, int IDRef, bool Drawn, const TItemContext& Context)
  {
    // A drawn IDRef is reserved by its drawing, which keeps everything read after it off it.
    if (!Drawn && Context.IsIDRefUsed(IDRef))
      InvalidFile(std::string("Duplicating IDRef for ") + Kind + ". IDRef='" + ToString<int>(IDRef) + "'.");
  }

  std::unique_ptr<XML::TElement> NewItemElement(const char* Kind, int IDRef)
  {
    std::unique_ptr<XML::TElement> Element(new XML::TElement(XML::TName(Kind)));
    AddNumber(*Element, "IDRef", IDRef);
    return Element;
  }

  void AddNumber(XML::TElement& Element, const char* Attribute, int Value)
  {
    Element.AddAttribute(XML::TName(Attribute), XML::TAttributeValue(ToString<int>(Value)));
  }

  void AddPositive(XML::TElement& Element, const char* Attribute, int Value)
  {
    // ReadPositive's -1 for an absent attribute writes nothing, so absence survives reading and
    // building.
    if (Value > 0)
      AddNumber(Element, Attribute, Value);
  }

  void AddFlag(XML::TElement& Element, const char* Attribute, bool Value, bool Default)
  {
    // Writes exactly the text that ReadFlag looks for: with a default of true only "FALSE" can
    // appear, with a default of false only "TRUE".
    if (Value != Default)
      Element.AddAttribute(XML::TName(Attribute), XML::TAttributeValue(Value ? "TRUE" : "FALSE"));
  }

  void AddLabel(XML::TElement& Element, const TUnicode& Label)
  {
    if (!Label.empty())
      Element.AddAttribute(XML::TName("Label"), XML::TAttributeValue(static_cast<const std::string&>(Label)));
  }

  void AddLanguageChildren(XML::TElement& Element, const char* Name, const std::set<std::string>& Languages,
                           const std::function<TUnicode(const std::string&)>& Get)
  {
    // The set is sorted, so the children come out in a stable order, with the source language
    // first, as the empty string sorts before all others.
    for (const std::string& Language : Languages)
    {
      // A value that is written as nothing would leave an empty element, which reading drops.
      const TUnicode Value = Get(Language);
      if (!XML::WritesNoText(Value))
        AddLanguage(*Element.AddElement(XML::TName(Name), Value), Language);
    }
  }

  void AddVersions(XML::TElement& Element, const std::set<std::string>& Languages, const TLanguageVersions& Versions)
  {
    for (const std::string& Language : Languages)
    {
      // Asked for each language in the caller's set only; a version kept for a language outside
      // that set is not written.
      const int Version = Versions.Get(Language);
      if (Version <= 0)
        continue;
      XML::TElement& Child = *Element.AddElement(XML::TName("Version"));
      AddNumber(Child, "Value", Version);
      AddLanguage(Child, Language);
    }
  }

  void AddComment(XML::TElement& Element, const TUnicode& Comment)
  {
    if (!XML::WritesNoText(Comment))
      Element.AddElement(XML::TName("Comment"), Comment);
  }

  void AddImageRect(XML::TElement& Element, const TImageRect& Rect)
  {
    // An unset rectangle must not be written: its -1 values would be refused by ParseImageRect on
    // the next reading.
    if (!Rect.IsSet())
      return;
    XML::TElement& Child = *Element.AddElement(XML::TName("ImageRect"));
    AddNumber(Child, "Left", Rect.Left);
    AddNumber(Child, "Top", Rect.Top);
    AddNumber(Child, "Right", Rect.Right);
    AddNumber(Child, "Bottom", Rect.Bottom);
  }

  void AddCopy(XML::TElement& Element, const XML::TElement& Child)
  {
    Element.AddElement(XML::CloneElement(&Child));
  }
}
