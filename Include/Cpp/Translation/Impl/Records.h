#ifndef VORLAIN_TRANSLATION_IMPL_RECORDS_H
#define VORLAIN_TRANSLATION_IMPL_RECORDS_H

#include <string>

#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  // The record bytes of an element: the Huffman code of "<?xml version='1.0'?>" directly
  // followed by the element written compact with new lines.
  std::string CompressElement(const XML::TElement& Element);

  // The value of the element's attribute Name as UTF-8 text; the readers test for the
  // attribute first, since a missing one raises XML::EElementError.
  std::string AttributeText(const XML::TElement& Element, const char* Name);
}

#endif
