#ifndef VORLAIN_XML_XMLUTILS_H
#define VORLAIN_XML_XMLUTILS_H

#include <memory>

#include "Xml/XMLDocument.h"

namespace XML
{
  // A deep copy made by writing the element on one line and parsing it again, so it is what
  // the writer and the parser make of it. The copy has no parent; a text that does not parse
  // raises EDocumentError.
  std::unique_ptr<TElement> CloneElement(const TElement* Element);

  // Whether an element made with Text (TElement(Name, Text)) is written without any text: Text
  // is empty or holds CRs alone, which its CDATA section leaves out, since a section keeps its
  // line ends as LF. Such an element reads back as an empty one.
  bool WritesNoText(const TUnicode& Text);
}

#endif
