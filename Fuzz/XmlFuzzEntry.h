#ifndef VORLAIN_FUZZ_XMLFUZZENTRY_H
#define VORLAIN_FUZZ_XMLFUZZENTRY_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "Xml/XMLDocument.h"
#include "Xml/XMLParser.h"
#include "Xml/XMLUtils.h"

namespace Fuzzing
{
  // Parses the input; a document that was read must be written in every layout and read
  // back, and its root cloned, without error. False when a round trip failed.
  inline bool FuzzXmlParse(const std::uint8_t* Data, std::size_t Size)
  {
    XML::TParser Parser;
    std::unique_ptr<XML::TDocument> Document(
      Parser.ParseString(std::string(reinterpret_cast<const char*>(Data), Size)));
    if (!Document)
    {
      const XML::TErrorPosition Position = Parser.GetErrorPosition();
      return Position.Code != 0 && !Parser.GetErrorMessage().empty();
    }
    for (bool Compact : {false, true})
      for (bool NewLines : {false, true})
      {
        std::ostringstream Text;
        Document->Write(Text, "", Compact, NewLines);
        XML::TParser Again;
        std::unique_ptr<XML::TDocument> Copy(Again.ParseString(Text.str()));
        if (!Copy)
          return false;
      }
    if (Document->GetRootElement() != nullptr)
      XML::CloneElement(Document->GetRootElement());
    return true;
  }
}

#endif
