#ifndef VORLAIN_TRANSLATION_IMPL_RECORDS_H
#define VORLAIN_TRANSLATION_IMPL_RECORDS_H

#include <string>

#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  // The record bytes of an element: the Huffman code of "<?xml version='1.0'?>" directly
  // followed by the element written compact with new lines.
  std::string CompressElement(const XML::TElement& Element);
}

#endif
