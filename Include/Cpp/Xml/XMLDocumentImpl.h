#ifndef VORLAIN_XML_XMLDOCUMENTIMPL_H
#define VORLAIN_XML_XMLDOCUMENTIMPL_H

#include <string>
#include <vector>

#include "Xml/XMLDocument.h"

// The data of the document model's classes; shared by the model and its writer only.
namespace XMLImpl
{
  class TNamedNodeImpl
  {
  public:
    explicit TNamedNodeImpl(const XML::TName& Name) : MName(Name)
    {
    }

    XML::TName MName;
  };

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
    XML::TElement* Detach(int Index);

    XML::TElement* MOwner;
    XML::TElement* MParent;
    std::vector<XML::TAttribute*> MAttributes;
    std::vector<XML::TElementContent*> MContents;
    std::vector<XML::TElement*> MElements;
  };

  class TAttributeImpl
  {
  public:
    TAttributeImpl(XML::TAttribute* Owner, const XML::TAttributeValue& Value) : MOwner(Owner), MValue(Value)
    {
    }

    XML::TAttribute* MOwner;
    XML::TAttributeValue MValue;
  };

  class TCharDataImpl
  {
  public:
    explicit TCharDataImpl(XML::TCharData* Owner) : MOwner(Owner)
    {
    }

    XML::TCharData* MOwner;
    TUnicode MText;
  };

  class TCommentImpl
  {
  public:
    explicit TCommentImpl(const TUnicode& Text) : MText(Text)
    {
    }

    TUnicode MText;
  };

  class TProcessingInstructionImpl
  {
  public:
    TProcessingInstructionImpl(const XML::TPITarget& Target, const XML::TPIData& Data) : MTarget(Target), MData(Data)
    {
    }

    XML::TPITarget MTarget;
    XML::TPIData MData;
  };

  class TMiscSequenceImpl
  {
  public:
    TMiscSequenceImpl() = default;
    TMiscSequenceImpl(const TMiscSequenceImpl&) = delete;
    TMiscSequenceImpl& operator=(const TMiscSequenceImpl&) = delete;
    ~TMiscSequenceImpl();

    [[noreturn]] static void InvalidOp(const std::string& Message);

    int Count() const;
    const XML::TMisc* GetMisc(int Index) const;

    std::vector<XML::TMisc*> MMiscs;
  };

  class TDocumentImpl
  {
  public:
    explicit TDocumentImpl(XML::TElement* Root) : MRootElement(Root)
    {
    }
    TDocumentImpl(const TDocumentImpl&) = delete;
    TDocumentImpl& operator=(const TDocumentImpl&) = delete;
    ~TDocumentImpl();

    [[noreturn]] static void InvalidOp(const std::string& Message);

    XML::TElement* MRootElement;
    XML::TMiscSequence MMisc[3];
  };
}

#endif
