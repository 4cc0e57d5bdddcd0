#ifndef VORLAIN_XML_XMLUTILS_H
#define VORLAIN_XML_XMLUTILS_H

#include "Xml/XMLDocument.h"

namespace XML
{
  // A deep copy made by writing the element on one line and parsing it again, so it is what
  // the writer and the parser make of it. The copy has no parent and belongs to the caller;
  // a text that does not parse raises EDocumentError.
  TElement* CloneElement(const TElement* Element);
}

#endif
