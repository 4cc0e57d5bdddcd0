#ifndef VORLAIN_XML_XMLDOCUMENTIMPL_H
#define VORLAIN_XML_XMLDOCUMENTIMPL_H

#include <string>
#include <vector>

#include "Xml/XMLDocument.h"

// The data of misc sequences and documents; shared by the model and its writer only.
namespace XMLImpl
{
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
    // For the parser: a node it has just made cannot be in the sequence yet, and the check of
    // Add would make many comments outside the root take quadratic time.
    static void AppendParsedMisc(XML::TMiscSequence& Sequence, XML::TMisc* Misc);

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

    [[noreturn]] static void InvalidOp(const std::string& Message);

    std::unique_ptr<XML::TElement> MRootElement;
    XML::TMiscSequence MMisc[3];
  };
}

#endif
