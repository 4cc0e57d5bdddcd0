/*
 * Packs an XML element into record bytes and fetches attribute values for the readers of those
 * elements.
 */
#include "Translation/Impl/Records.h"

#include <memory>
#include <sstream>

#include "Compression/Huffman.h"

namespace TranslationImpl
{
  std::string CompressElement(const XML::TElement& Element)
  {
    std::ostringstream Stream;
    Stream << "<?xml version='1.0'?>";
    Element.Write(Stream, "", true, true);
    Compression::THuffman Huffman;
    int Size = 0;
    // The length goes into the string explicitly, since the code may hold zero bytes that would
    // end a C string.
    const std::unique_ptr<unsigned char[]> Block(Huffman.Compress(Stream.str(), &Size));
    return std::string(reinterpret_cast<const char*>(Block.get()), std::size_t(Size));
  }

  std::string AttributeText(const XML::TElement& Element, const char* Name)
  {
    return Element.GetAttribute(XML::TName(Name))->GetValue();
  }
}
