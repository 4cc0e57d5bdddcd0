/*
 * Copies an element by a round trip through the writer and TParser, and tells from a text's UTF-8
 * bytes whether the CDATA writer would drop all of it.
 */
#include "Xml/XMLUtils.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "Conversion/Conversion.h"
#include "Xml/XMLParser.h"

namespace XML
{
  std::unique_ptr<TElement> CloneElement(const TElement* Element)
  {
    std::stringstream Text;
    // Compact without line ends, since added indentation or breaks would be read back as character
    // data.
    Element->Write(Text, std::string(), true, false);
    TParser Parser;
    std::unique_ptr<TDocument> Document(Parser.Parse(Text));
    // Nesting beyond 64 levels also ends here.
    if (!Document)
    {
      const TErrorPosition Position = Parser.GetErrorPosition();
      throw EDocumentError(VORLAIN_EXCEPTION_INFO("Parsing failed at line " + ToString<int>(Position.Line) +
                                                      " column " + ToString<int>(Position.Column) + " : " +
                                                      Parser.GetErrorMessage(),
                                                  "CloneElement"));
    }
    return Document->ReleaseRootElement();
  }

  bool WritesNoText(const TUnicode& Text)
  {
    const std::string& Bytes = Text;
    // True for "" and "\r\r", false for "\r\n", whose LF is kept.
    return std::all_of(Bytes.begin(), Bytes.end(), [](char c) { return c == '\r'; });
  }
}
