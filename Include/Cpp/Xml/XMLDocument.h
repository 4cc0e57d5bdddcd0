#ifndef VORLAIN_XML_XMLDOCUMENT_H
#define VORLAIN_XML_XMLDOCUMENT_H

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Errors/Exceptions.h"
#include "Utils/CopyProtected.h"
#include "Xml/XMLTypes.h"

// The in-memory XML tree from which every XML text of the tool is written and into which
// every XML text is read. Misc sequences and documents keep their data in a class of XMLImpl
// on the heap; elements hold theirs by value and the small nodes theirs directly, as a
// parsed document has millions of nodes.
namespace XML
{
  class TElement;
  class TAttribute;
  class TElementContent;
}

namespace XMLImpl
{
  class TMiscSequenceImpl;
  class TDocumentImpl;

  // Held by value in its element: a parsed document has an element for every few dozen bytes.
  class TElementImpl
  {
  public:
    explicit TElementImpl(XML::TElement* Owner);

    [[noreturn]] static void InvalidOp(const std::string& Message);

    // Appends a character-data or CDATA node for a non-empty text.
    void SetText(const TUnicode& Text);
    // A text with a line feed, a tab, two white-space characters in a row, or white space
    // at either end is kept verbatim, since character data would lose that white space.
    static bool NeedsCdata(const std::string& Text);
    // Position among the element children of the first one named Name, or -1.
    int FindElement(const XML::TName& Name) const;
    // The attribute named Name, or NULL.
    XML::TAttribute* FindAttribute(const XML::TName& Name) const;
    // For the parser: expat has refused duplicate attributes already, and the check of
    // AddAttribute would make an element with many attributes take quadratic time.
    static void AppendParsedAttribute(XML::TElement* Element, XML::TAttribute* Attribute);
    std::unique_ptr<XML::TElement> Detach(int Index);

    XML::TElement* MOwner;
    XML::TElement* MParent;
    std::vector<XML::TAttribute*> MAttributes;
    std::vector<XML::TElementContent*> MContents;
    std::vector<XML::TElement*> MElements;
  };
}

namespace XML
{
  VORLAIN_DECLARE_EXCEPTION(EElementError);
  VORLAIN_DECLARE_EXCEPTION(EMiscSequenceError);
  VORLAIN_DECLARE_EXCEPTION(EDocumentError);

  // True when the name's bytes and the C string's bytes are the same; case-sensitive.
  bool operator==(const TName& Name, const char* Text);

  class TNode : public TCopyProtected
  {
  public:
    TNode() = default;
    ~TNode() override = default;
  };

  // Anything that can be written as XML text. Compact leaves out all indentation; with
  // Compact, NewLines decides whether line ends are written between tags and nodes.
  class TStreamableNode
  {
  public:
    TStreamableNode() = default;
    TStreamableNode(const TStreamableNode&) = delete;
    TStreamableNode& operator=(const TStreamableNode&) = delete;
    virtual ~TStreamableNode() = default;

    virtual void Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const = 0;
  };

  // Writes the node indented from column 0, not compact.
  std::ostream& operator<<(std::ostream& Stream, const TStreamableNode& Node);

  class TNamedNode : public TNode
  {
  public:
    explicit TNamedNode(const TName& Name);
    ~TNamedNode() override;

    TName GetName() const;

  protected:
    friend class XMLImpl::TElementImpl;
    TName MName;
  };

  // Anything that may be content of an element.
  class TElementContent : public TNode, public TStreamableNode
  {
  public:
    ~TElementContent() override = default;
  };

  // Anything that may stand outside the root element.
  class TMisc : public TNode, public TStreamableNode
  {
  public:
    ~TMisc() override = default;
  };

  class TAttribute : public TNamedNode, public TStreamableNode
  {
  public:
    TAttribute(const TName& Name, const TAttributeValue& Value);
    ~TAttribute() override;

    TAttributeValue GetValue() const;
    void Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const override;

  private:
    TAttributeValue MValue;
  };

  // An element owns its attributes and its content, child elements included.
  class TElement : public TElementContent, public TNamedNode
  {
  public:
    explicit TElement(const TName& Name);
    TElement(const TName& Name, const TUnicode& Text);
    ~TElement() override;

    void AddAttribute(const TName& Name, const TAttributeValue& Value);
    void AddAttribute(TAttribute* Attribute);
    TAttribute* GetAttribute(const TName& Name);
    const TAttribute* GetAttribute(const TName& Name) const;
    bool HasAttribute(const TName& Name) const;

    void AddContent(std::unique_ptr<TElementContent> Content);
    TElement* AddElement(const TName& Name);
    TElement* AddElement(const TName& Name, const TUnicode& Text);
    void AddElement(std::unique_ptr<TElement> Element);
    std::unique_ptr<TElement> RemoveElement(int Index);
    std::unique_ptr<TElement> RemoveElement(const TName& Name);
    // Detaches every child element named Name and hands them over in document order; the
    // other content keeps its order. One pass over the content, where detaching them one by
    // one takes time that grows with the square of their number.
    std::vector<std::unique_ptr<TElement>> RemoveElements(const TName& Name);

    int ElementCount() const;
    TElement* GetElement(int Index);
    const TElement* GetElement(int Index) const;
    TElement* GetElement(const TName& Name);
    const TElement* GetElement(const TName& Name) const;
    bool HasElement(const TName& Name) const;
    TElement* GetParent() const;
    // The texts of all character-data children, joined in content order.
    TUnicode GetText() const;

    void Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const override;

  private:
    friend class XMLImpl::TElementImpl;
    XMLImpl::TElementImpl MImpl;
  };

  // Character data; stores its text with white space normalised.
  class TCharData : public TElementContent
  {
  public:
    explicit TCharData(const TUnicode& Text);
    ~TCharData() override;

    TUnicode GetText() const;
    void Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const override;
    virtual TUnicode NormalizeText(const TUnicode& Text) const;

  protected:
    // Empty text; a derived constructor stores its own normalised text with SetStoredText.
    TCharData();
    void SetStoredText(const TUnicode& Text);

  private:
    // Already normalised.
    TUnicode MText;
  };

  // Character data kept exactly as given and written as CDATA sections.
  class TCdataSection : public TCharData
  {
  public:
    explicit TCdataSection(const TUnicode& Text);
    ~TCdataSection() override;

    void Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const override;
    TUnicode NormalizeText(const TUnicode& Text) const override;
  };

  class TComment : public TElementContent, public TMisc
  {
  public:
    explicit TComment(const TUnicode& Text);
    ~TComment() override;

    void Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const override;

  private:
    TUnicode MText;
  };

  class TProcessingInstruction : public TElementContent, public TMisc
  {
  public:
    TProcessingInstruction(const TPITarget& Target, const TPIData& Data);
    ~TProcessingInstruction() override;

    void Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const override;

  private:
    TPITarget MTarget;
    TPIData MData;
  };

  // An ordered list of the nodes outside the root element; owns them.
  class TMiscSequence : public TNode, public TStreamableNode
  {
  public:
    TMiscSequence();
    ~TMiscSequence() override;

    void Add(TMisc* Misc);
    void Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const override;

  private:
    friend class XMLImpl::TMiscSequenceImpl;
    std::unique_ptr<XMLImpl::TMiscSequenceImpl> MImpl;
  };

  // A root element and three misc sequences: 0 and 1 stand before the root, 2 after it.
  class TDocument : public TNode, public TStreamableNode
  {
  public:
    TDocument();
    explicit TDocument(TElement* Root);
    ~TDocument() override;

    // Deletes the current root unless it is Root itself.
    void SetRootElement(TElement* Root);
    // Hands the root over to the caller; the document has none afterwards.
    std::unique_ptr<TElement> ReleaseRootElement();
    TElement* GetRootElement() const;
    TMiscSequence& GetMisc(int Index);
    const TMiscSequence& GetMisc(int Index) const;

    void Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const override;

  private:
    std::unique_ptr<XMLImpl::TDocumentImpl> MImpl;
  };
}

#endif
