#include <sstream>
#include <string>

#include "Xml/XMLDocument.h"
#include "Xml/XMLDocumentImpl.h"

// The text layout of every node class.
namespace
{
  const char LINE_END = '\n';
  const char* const INDENT_STEP = "  ";

  // Line ends are written without indentation unless the layout is compact and one-line.
  bool WritesLineEnds(bool Compact, bool NewLines)
  {
    return !Compact || NewLines;
  }

  void WriteIndent(std::ostream& Stream, const std::string& Indent, bool Compact)
  {
    if (!Compact)
      Stream << Indent;
  }

  // Escapes into one buffer so the text reaches the stream in one piece. In an attribute value
  // the double quote is escaped, and so are tab, line feed and carriage return: a parser reads
  // each of them back as a blank when it stands there literally, but keeps it when it comes as
  // a character reference. Character data drops its carriage returns.
  std::string Escape(const std::string& Text, bool AttributeValue)
  {
    std::string Result;
    Result.reserve(Text.size() + Text.size() / 8 + 1);
    for (char c : Text)
    {
      switch (c)
      {
      case '&':
        Result += "&amp;";
        break;
      case '<':
        Result += "&lt;";
        break;
      case '>':
        Result += "&gt;";
        break;
      case '"':
        Result += AttributeValue ? "&quot;" : "\"";
        break;
      case '\t':
        Result += AttributeValue ? "&#9;" : "\t";
        break;
      case '\n':
        Result += AttributeValue ? "&#10;" : "\n";
        break;
      case '\r':
        if (AttributeValue)
          Result += "&#13;";
        break;
      default:
        Result += c;
      }
    }
    return Result;
  }

  // An element has content unless every content node is character data with an empty text.
  bool IsEmptyCharData(const XML::TElementContent* Content)
  {
    const XML::TCharData* CharData = dynamic_cast<const XML::TCharData*>(Content);
    return CharData != nullptr && static_cast<const std::string&>(CharData->GetText()).empty();
  }
}

namespace XML
{
  std::ostream& operator<<(std::ostream& Stream, const TStreamableNode& Node)
  {
    Node.Write(Stream, std::string(), false, true);
    return Stream;
  }

  void TAttribute::Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool) const
  {
    WriteIndent(Stream, Indent, Compact);
    Stream << static_cast<const std::string&>(MName) << "=\""
           << Escape(MValue, true) << '"';
  }

  void TElement::Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const
  {
    const std::string& Name = MName;
    WriteIndent(Stream, Indent, Compact);
    Stream << '<' << Name;
    for (const TAttribute* Attribute : MImpl.MAttributes)
    {
      Stream << ' ';
      Attribute->Write(Stream, std::string(), false, true);
    }

    bool HasContent = false;
    for (const TElementContent* Content : MImpl.MContents)
      if (!IsEmptyCharData(Content))
      {
        HasContent = true;
        break;
      }
    if (!HasContent)
    {
      Stream << "/>";
      return;
    }

    Stream << '>';
    if (WritesLineEnds(Compact, NewLines))
      Stream << LINE_END;
    const std::string ChildIndent = Compact ? Indent : Indent + INDENT_STEP;
    for (const TElementContent* Content : MImpl.MContents)
    {
      if (IsEmptyCharData(Content))
        continue;
      Content->Write(Stream, ChildIndent, Compact, NewLines);
      if (WritesLineEnds(Compact, NewLines))
        Stream << LINE_END;
    }
    WriteIndent(Stream, Indent, Compact);
    Stream << "</" << Name << '>';
  }

  void TCharData::Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool) const
  {
    WriteIndent(Stream, Indent, Compact);
    Stream << Escape(MText, false);
  }

  void TCdataSection::Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const
  {
    const TUnicode StoredValue = GetText();
    const std::string& Stored = StoredValue;
    std::string Text;
    Text.reserve(Stored.size());
    for (char c : Stored)
      if (c != '\r')
        Text += c;

    // "]]>" cannot stand inside a section: the text is cut there and each occurrence is
    // written as character data between the sections.
    const bool LineEnds = WritesLineEnds(Compact, NewLines);
    std::string::size_type Position = 0;
    std::string Pending;
    for (std::string::size_type End; (End = Text.find("]]>", Position)) != std::string::npos; Position = End + 3)
    {
      if (End > Position)
      {
        if (!Pending.empty())
        {
          WriteIndent(Stream, Indent, Compact);
          Stream << Pending;
          if (LineEnds)
            Stream << LINE_END;
          Pending.clear();
        }
        WriteIndent(Stream, Indent, Compact);
        Stream << "<![CDATA[";
        Stream.write(Text.data() + Position, End - Position);
        Stream << "]]>";
        if (LineEnds)
          Stream << LINE_END;
      }
      Pending += "]]&gt;";
    }
    const bool RestRemains = Position < Text.size();
    if (!Pending.empty())
    {
      WriteIndent(Stream, Indent, Compact);
      Stream << Pending;
      if (LineEnds && RestRemains)
        Stream << LINE_END;
    }
    if (RestRemains)
    {
      WriteIndent(Stream, Indent, Compact);
      Stream << "<![CDATA[";
      Stream.write(Text.data() + Position, Text.size() - Position);
      Stream << "]]>";
    }
  }

  void TComment::Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool) const
  {
    WriteIndent(Stream, Indent, Compact);
    Stream << "<!--" << static_cast<const std::string&>(MText) << "-->";
  }

  void TProcessingInstruction::Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool) const
  {
    WriteIndent(Stream, Indent, Compact);
    Stream << "<?" << static_cast<const std::string&>(MTarget);
    const std::string& Data = MData;
    if (!Data.empty())
      Stream << ' ' << Data;
    Stream << "?>";
  }

  void TMiscSequence::Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const
  {
    for (int i = 0; i < MImpl->Count(); ++i)
    {
      MImpl->GetMisc(i)->Write(Stream, Indent, Compact, NewLines);
      if (WritesLineEnds(Compact, NewLines))
        Stream << LINE_END;
    }
  }

  // Composed in memory and handed to the stream in one write.
  void TDocument::Write(std::ostream& Stream, const std::string& Indent, bool Compact, bool NewLines) const
  {
    std::ostringstream Text;
    Text << "<?xml version='1.0' encoding='UTF-8'?>";
    if (WritesLineEnds(Compact, NewLines))
      Text << LINE_END;
    MImpl->MMisc[0].Write(Text, Indent, Compact, NewLines);
    MImpl->MMisc[1].Write(Text, Indent, Compact, NewLines);
    if (MImpl->MRootElement != nullptr)
      MImpl->MRootElement->Write(Text, Indent, Compact, NewLines);
    MImpl->MMisc[2].Write(Text, Indent, Compact, NewLines);
    Text << LINE_END;
    const std::string Composed = Text.str();
    Stream.write(Composed.data(), static_cast<std::streamsize>(Composed.size()));
  }
}
