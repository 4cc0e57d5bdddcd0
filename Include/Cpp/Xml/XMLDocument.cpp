/*
 * Builds, searches and takes apart the XML tree in memory. An element keeps its children in two
 * lists: MContents holds every content node in document order and owns it, while MElements repeats
 * only the child elements, for access by index or name. AddElement, Detach and RemoveElements
 * change both lists together and keep the child's parent pointer in step. AddElement makes room in
 * both lists before it links anything, so running out of memory cannot leave a child in just one
 * of them. Misuse such as a bad index or an unknown name is raised through the InvalidOp of the
 * class concerned.
 */
#include "Xml/XMLDocument.h"

#include <cstring>
#include <utility>

#include "StringUtils/StringUtils.h"
#include "Xml/XMLDocumentImpl.h"

namespace XMLImpl
{
  namespace
  {
    // Grows a list ahead of an insertion so that the insertion itself cannot fail.
    template <typename T>
    void MakeRoom(std::vector<T>& List)
    {
      // A full list grows to at least twice its size plus one, so 0 becomes 1, 1 becomes 3 and 3
      // becomes 7. The extra one is what gets an empty list started.
      if (List.size() == List.capacity())
        List.reserve(2 * List.size() + 1);
    }
  }

  TElementImpl::TElementImpl(XML::TElement* Owner) : MOwner(Owner), MParent(nullptr)
  {
  }

  void TElementImpl::InvalidOp(const std::string& Message)
  {
    throw XML::EElementError(VORLAIN_EXCEPTION_INFO(Message, "TElementImpl::InvalidOp"));
  }

  void TElementImpl::SetText(const TUnicode& Text)
  {
    const std::string& Bytes = Text;
    // An empty text adds no node, so an element built with one has no content at all.
    if (Bytes.empty())
      return;
    std::unique_ptr<XML::TCharData> Node;
    if (NeedsCdata(Bytes))
      Node.reset(new XML::TCdataSection(Text));
    else
      Node.reset(new XML::TCharData(Text));
    MOwner->AddContent(std::move(Node));
  }

  bool TElementImpl::NeedsCdata(const std::string& Text)
  {
    // Must come first, since front and back are undefined on an empty string.
    if (Text.empty())
      return false;
    if (IsXMLWhiteSpace(Text.front()) || IsXMLWhiteSpace(Text.back()))
      return true;
    bool PreviousIsSpace = false;
    for (char c : Text)
    {
      const bool IsSpace = IsXMLWhiteSpace(c);
      // In "a b" the lone space passes and the result is false; in "a  b" the second space finds
      // PreviousIsSpace set and the result is true.
      if (c == '\n' || c == '\t' || (IsSpace && PreviousIsSpace))
        return true;
      PreviousIsSpace = IsSpace;
    }
    return false;
  }

  int TElementImpl::FindElement(const XML::TName& Name) const
  {
    const std::string& Wanted = Name;
    for (std::size_t i = 0; i < MElements.size(); ++i)
      if (static_cast<const std::string&>(MElements[i]->MName) == Wanted)
        return static_cast<int>(i);
    return -1;
  }

  XML::TAttribute* TElementImpl::FindAttribute(const XML::TName& Name) const
  {
    const std::string& Wanted = Name;
    for (XML::TAttribute* Attribute : MAttributes)
      if (static_cast<const std::string&>(Attribute->MName) == Wanted)
        return Attribute;
    return nullptr;
  }

  void TElementImpl::AppendParsedAttribute(XML::TElement* Element, XML::TAttribute* Attribute)
  {
    MakeRoom(Element->MImpl.MAttributes);
    Element->MImpl.MAttributes.push_back(Attribute);
  }

  // Index is not tested here, so callers must pass a valid one: RemoveElement checks the range or
  // uses what FindElement returned. Ownership moves from the content list to the returned pointer.
  std::unique_ptr<XML::TElement> TElementImpl::Detach(int Index)
  {
    std::unique_ptr<XML::TElement> Element(MElements[Index]);
    MElements.erase(MElements.begin() + Index);
    // Index counts only elements, so the place in the content list has to be searched for by
    // address. With a text followed by elements a and b, b has element index 1 but content index
    // 2.
    for (auto It = MContents.begin(); It != MContents.end(); ++It)
      if (*It == static_cast<XML::TElementContent*>(Element.get()))
      {
        MContents.erase(It);
        break;
      }
    // The detached element may outlive this one, so it must not keep pointing to it.
    Element->MImpl.MParent = nullptr;
    return Element;
  }

  TMiscSequenceImpl::~TMiscSequenceImpl()
  {
    // The sequence owns its nodes; the virtual destructor of TMisc lets each be deleted as the
    // type it really is.
    for (XML::TMisc* Misc : MMiscs)
      delete Misc;
  }

  void TMiscSequenceImpl::InvalidOp(const std::string& Message)
  {
    throw XML::EMiscSequenceError(VORLAIN_EXCEPTION_INFO(Message, "TMiscSequenceImpl::InvalidOp"));
  }

  int TMiscSequenceImpl::Count() const
  {
    return static_cast<int>(MMiscs.size());
  }

  const XML::TMisc* TMiscSequenceImpl::GetMisc(int Index) const
  {
    // The cast covers both ends with one comparison: -1 turns into the largest unsigned value and
    // fails like any index that is too high.
    if (static_cast<unsigned int>(Index) >= MMiscs.size())
      InvalidOp("'Index' out of bounds");
    return MMiscs[Index];
  }

  // Unlike TMiscSequence::Add, this does not look for null or for a node already present, so the
  // caller must pass a new node each time; the destructor deletes every entry.
  void TMiscSequenceImpl::AppendParsedMisc(XML::TMiscSequence& Sequence, XML::TMisc* Misc)
  {
    MakeRoom(Sequence.MImpl->MMiscs);
    Sequence.MImpl->MMiscs.push_back(Misc);
  }

  void TDocumentImpl::InvalidOp(const std::string& Message)
  {
    throw XML::EDocumentError(VORLAIN_EXCEPTION_INFO(Message, "TDocumentImpl::InvalidOp"));
  }
}

namespace XML
{
  bool operator==(const TName& Name, const char* Text)
  {
    const std::string& Bytes = Name;
    // Text must not be null. Comparing lengths first keeps a prefix from matching: "item" has 4
    // bytes and "items" has 5, so they differ before any byte is compared.
    const std::size_t Length = std::strlen(Text);
    return Bytes.size() == Length && Bytes.compare(0, Length, Text, Length) == 0;
  }

  TNamedNode::TNamedNode(const TName& Name) : MName(Name)
  {
  }

  TNamedNode::~TNamedNode() = default;

  TName TNamedNode::GetName() const
  {
    return MName;
  }

  TAttribute::TAttribute(const TName& Name, const TAttributeValue& Value)
    : TNamedNode(Name), MValue(Value)
  {
  }

  TAttribute::~TAttribute() = default;

  TAttributeValue TAttribute::GetValue() const
  {
    return MValue;
  }

  TElement::TElement(const TName& Name) : TNamedNode(Name), MImpl(this)
  {
  }

  TElement::TElement(const TName& Name, const TUnicode& Text) : TElement(Name)
  {
    // The delegated constructor has finished by now, so the element counts as constructed: if
    // SetText throws, the destructor still runs and frees what was added.
    MImpl.SetText(Text);
  }

  TElement::~TElement()
  {
    for (TAttribute* Attribute : MImpl.MAttributes)
      delete Attribute;
    // Child elements are deleted here too, each taking its own subtree along. MElements holds the
    // same pointers again, so deleting through it as well would free them twice.
    for (TElementContent* Content : MImpl.MContents)
      delete Content;
  }

  void TElement::AddAttribute(const TName& Name, const TAttributeValue& Value)
  {
    if (HasAttribute(Name))
      XMLImpl::TElementImpl::InvalidOp("'Attribute' already exist");
    std::unique_ptr<TAttribute> Attribute(new TAttribute(Name, Value));
    // The unique_ptr keeps the attribute until there is room for it; release then hands it to a
    // push_back that need not allocate.
    XMLImpl::MakeRoom(MImpl.MAttributes);
    MImpl.MAttributes.push_back(Attribute.release());
  }

  // The element owns Attribute once it is in the list; when the call is refused for a duplicate
  // name, it still belongs to the caller.
  void TElement::AddAttribute(TAttribute* Attribute)
  {
    if (Attribute == nullptr)
      XMLImpl::TElementImpl::InvalidOp("Attribute==NULL");
    if (HasAttribute(Attribute->GetName()))
      XMLImpl::TElementImpl::InvalidOp("'Attribute' already exist");
    MImpl.MAttributes.push_back(Attribute);
  }

  TAttribute* TElement::GetAttribute(const TName& Name)
  {
    // Casting const away is sound because this overload runs only on a non-const element, whose
    // list holds non-const pointers anyway.
    return const_cast<TAttribute*>(static_cast<const TElement*>(this)->GetAttribute(Name));
  }

  const TAttribute* TElement::GetAttribute(const TName& Name) const
  {
    if (const TAttribute* Attribute = MImpl.FindAttribute(Name))
      return Attribute;
    // InvalidOp is declared noreturn, which is why no return statement follows.
    XMLImpl::TElementImpl::InvalidOp("'" + static_cast<const std::string&>(Name) + "' doesn't exist");
  }

  bool TElement::HasAttribute(const TName& Name) const
  {
    return MImpl.FindAttribute(Name) != nullptr;
  }

  void TElement::AddContent(std::unique_ptr<TElementContent> Content)
  {
    if (Content == nullptr)
      XMLImpl::TElementImpl::InvalidOp("Content==NULL");
    // An element handed in as plain content has to go through AddElement; otherwise it would lack
    // its parent and be missing from MElements, where index and name lookups search.
    if (TElement* Element = dynamic_cast<TElement*>(Content.get()))
    {
      Content.release();
      AddElement(std::unique_ptr<TElement>(Element));
      return;
    }
    XMLImpl::MakeRoom(MImpl.MContents);
    MImpl.MContents.push_back(Content.release());
  }

  TElement* TElement::AddElement(const TName& Name)
  {
    std::unique_ptr<TElement> Element(new TElement(Name));
    // The address is taken before the move empties the pointer. The caller gets it only to work
    // with the child, which stays owned by this element.
    TElement* const Added = Element.get();
    AddElement(std::move(Element));
    return Added;
  }

  TElement* TElement::AddElement(const TName& Name, const TUnicode& Text)
  {
    std::unique_ptr<TElement> Element(new TElement(Name, Text));
    TElement* const Added = Element.get();
    AddElement(std::move(Element));
    return Added;
  }

  void TElement::AddElement(std::unique_ptr<TElement> Element)
  {
    if (Element == nullptr)
      XMLImpl::TElementImpl::InvalidOp("Element==NULL");
    // Everything that can fail comes before the first link. If the second list cannot grow, the
    // first has merely gained capacity, and Element is still freed by its unique_ptr.
    XMLImpl::MakeRoom(MImpl.MElements);
    XMLImpl::MakeRoom(MImpl.MContents);
    Element->MImpl.MParent = this;
    MImpl.MElements.push_back(Element.get());
    // Ownership passes here, to the content list; the pointer stored in MElements a line earlier
    // owns nothing.
    MImpl.MContents.push_back(Element.release());
  }

  std::unique_ptr<TElement> TElement::RemoveElement(int Index)
  {
    if (static_cast<unsigned int>(Index) >= MImpl.MElements.size())
      XMLImpl::TElementImpl::InvalidOp("'Index' out of bounds");
    return MImpl.Detach(Index);
  }

  std::unique_ptr<TElement> TElement::RemoveElement(const TName& Name)
  {
    const int Index = MImpl.FindElement(Name);
    if (Index < 0)
      XMLImpl::TElementImpl::InvalidOp("'" + static_cast<const std::string&>(Name) + "' doesn't exist");
    return MImpl.Detach(Index);
  }

  // Sorts the children into kept and removed lists, then swaps the kept ones in. For content a,
  // text, b, a and the name a, the element keeps text and b, and the two a elements are returned.
  // When nothing matches, the result is empty and no error is raised.
  std::vector<std::unique_ptr<TElement>> TElement::RemoveElements(const TName& Name)
  {
    const std::string& Wanted = Name;
    const auto Matches = [&Wanted](const TElement* Element)
    { return static_cast<const std::string&>(Element->MName) == Wanted; };
    // Everything is allocated before the element changes, so a failed allocation leaves it whole.
    std::vector<TElement*> KeptElements;
    KeptElements.reserve(MImpl.MElements.size());
    std::vector<TElementContent*> KeptContents;
    KeptContents.reserve(MImpl.MContents.size());
    std::vector<std::unique_ptr<TElement>> Removed;
    // Sized for the case that every child matches, so that emplace_back below cannot allocate
    // after parent pointers have begun to change.
    Removed.reserve(MImpl.MElements.size());
    for (TElement* Element : MImpl.MElements)
      if (!Matches(Element))
        KeptElements.push_back(Element);
    for (TElementContent* Content : MImpl.MContents)
    {
      const TElement* Element = dynamic_cast<const TElement*>(Content);
      // Text, comments and other nodes that are not elements fail the cast and are kept.
      if (Element == nullptr || !Matches(Element))
        KeptContents.push_back(Content);
    }
    for (TElement* Element : MImpl.MElements)
      if (Matches(Element))
      {
        Element->MImpl.MParent = nullptr;
        Removed.emplace_back(Element);
      }
    // Swapping cannot fail. The old lists end up in the local vectors, which drop only their raw
    // pointers and not the nodes.
    MImpl.MElements.swap(KeptElements);
    MImpl.MContents.swap(KeptContents);
    return Removed;
  }

  int TElement::ElementCount() const
  {
    return static_cast<int>(MImpl.MElements.size());
  }

  TElement* TElement::GetElement(int Index)
  {
    return const_cast<TElement*>(static_cast<const TElement*>(this)->GetElement(Index));
  }

  const TElement* TElement::GetElement(int Index) const
  {
    if (static_cast<unsigned int>(Index) >= MImpl.MElements.size())
      XMLImpl::TElementImpl::InvalidOp("'Index' out of bounds");
    return MImpl.MElements[Index];
  }

  TElement* TElement::GetElement(const TName& Name)
  {
    return const_cast<TElement*>(static_cast<const TElement*>(this)->GetElement(Name));
  }

  const TElement* TElement::GetElement(const TName& Name) const
  {
    const int Index = MImpl.FindElement(Name);
    if (Index < 0)
      XMLImpl::TElementImpl::InvalidOp("'" + static_cast<const std::string&>(Name) + "' doesn't exist");
    return MImpl.MElements[Index];
  }

  bool TElement::HasElement(const TName& Name) const
  {
    return MImpl.FindElement(Name) >= 0;
  }

  TElement* TElement::GetParent() const
  {
    return MImpl.MParent;
  }

  TUnicode TElement::GetText() const
  {
    std::string Text;
    // TCdataSection derives from TCharData, so CDATA text is included. Text inside child elements
    // is not, since the loop does not descend.
    for (const TElementContent* Content : MImpl.MContents)
      if (const TCharData* CharData = dynamic_cast<const TCharData*>(Content))
        Text += static_cast<const std::string&>(CharData->GetText());
    return TUnicode(Text);
  }

  // While this constructor runs, the virtual call reaches TCharData's own NormalizeText, never an
  // override.
  TCharData::TCharData(const TUnicode& Text) : MText(NormalizeText(Text))
  {
  }

  TCharData::TCharData() = default;

  TCharData::~TCharData() = default;

  TUnicode TCharData::GetText() const
  {
    return MText;
  }

  TUnicode TCharData::NormalizeText(const TUnicode& Text) const
  {
    return TUnicode(NormalizeWhiteSpace(Text));
  }

  void TCharData::SetStoredText(const TUnicode& Text)
  {
    MText = Text;
  }

  // Starts from the empty base constructor because the one taking a text would already have
  // normalised its white space; here NormalizeText resolves to the version that returns the text
  // unchanged.
  TCdataSection::TCdataSection(const TUnicode& Text)
  {
    SetStoredText(NormalizeText(Text));
  }

  TCdataSection::~TCdataSection() = default;

  TUnicode TCdataSection::NormalizeText(const TUnicode& Text) const
  {
    return Text;
  }

  TComment::TComment(const TUnicode& Text) : MText(Text)
  {
  }

  TComment::~TComment() = default;

  TProcessingInstruction::TProcessingInstruction(const TPITarget& Target, const TPIData& Data)
    : MTarget(Target), MData(Data)
  {
  }

  TProcessingInstruction::~TProcessingInstruction() = default;

  TMiscSequence::TMiscSequence() : MImpl(new XMLImpl::TMiscSequenceImpl)
  {
  }

  // Defined here because deleting through the unique_ptr needs the complete TMiscSequenceImpl,
  // which the public header only declares.
  TMiscSequence::~TMiscSequence() = default;

  void TMiscSequence::Add(TMisc* Misc)
  {
    if (Misc == nullptr)
      XMLImpl::TMiscSequenceImpl::InvalidOp("Misc==NULL");
    // Compares addresses, not content: two comments with equal text may both be added, but one
    // node listed twice would be deleted twice by the destructor.
    for (const TMisc* Present : MImpl->MMiscs)
      if (Present == Misc)
        XMLImpl::TMiscSequenceImpl::InvalidOp("'Misc' already exist");
    XMLImpl::MakeRoom(MImpl->MMiscs);
    MImpl->MMiscs.push_back(Misc);
  }

  TDocument::TDocument() : TDocument(nullptr)
  {
  }

  TDocument::TDocument(TElement* Root) : MImpl(new XMLImpl::TDocumentImpl(Root))
  {
  }

  TDocument::~TDocument() = default;

  void TDocument::SetRootElement(TElement* Root)
  {
    // Resetting to the pointer already held would delete the root and keep its dangling address.
    // Passing null while a root is set goes on to delete that root.
    if (Root == MImpl->MRootElement.get())
      return;
    MImpl->MRootElement.reset(Root);
  }

  std::unique_ptr<TElement> TDocument::ReleaseRootElement()
  {
    return std::move(MImpl->MRootElement);
  }

  TElement* TDocument::GetRootElement() const
  {
    return MImpl->MRootElement.get();
  }

  TMiscSequence& TDocument::GetMisc(int Index)
  {
    return const_cast<TMiscSequence&>(static_cast<const TDocument*>(this)->GetMisc(Index));
  }

  const TMiscSequence& TDocument::GetMisc(int Index) const
  {
    // The valid indexes are 0 to 2; a negative one becomes a large unsigned value and is refused
    // as well.
    if (static_cast<unsigned int>(Index) >= 3)
      XMLImpl::TDocumentImpl::InvalidOp("'Index' out of bounds");
    return MImpl->MMisc[Index];
  }
}
