#ifndef VORLAIN_XML_XMLPARSER_H
#define VORLAIN_XML_XMLPARSER_H

#include <istream>
#include <memory>
#include <string>

#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace XMLImpl
{
  class TParserImpl;
}

namespace XML
{
  // Where the last parse stopped: expat's error code (0 = none), the line counted from 1
  // and the column counted from 0.
  struct TErrorPosition
  {
    int Code;
    int Line;
    int Column;
  };

  // Reads one XML text into a new document that the caller owns. A text that is not
  // well-formed, that has a document type declaration, or whose elements nest more than
  // 64 deep gives no document; the error record tells where the parse stopped. Every parse
  // starts afresh, so one parser reads any number of documents, whatever became of the last.
  class TParser : public TCopyProtected
  {
  public:
    TParser();
    ~TParser() override;

    // Reads the stream to its end in chunks of 4096 bytes.
    virtual std::unique_ptr<TDocument> Parse(std::istream& Stream);
    // The file must exist; errors of opening or reading it pass out as file errors.
    virtual std::unique_ptr<TDocument> ParseFile(const std::string& FileName);
    virtual std::unique_ptr<TDocument> ParseString(const std::string& Text);
    virtual TErrorPosition GetErrorPosition() const;
    // Expat's text for the stored error code; empty when there is no error.
    virtual std::string GetErrorMessage() const;

  private:
    std::unique_ptr<XMLImpl::TParserImpl> MImpl;
  };
}

#endif
