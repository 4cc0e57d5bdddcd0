#include "Xml/XMLParser.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <utility>

#include <expat.h>

#include "Errors/Hooks.h"
#include "FileUtils/File.h"
#include "FileUtils/FileUtils.h"
#include "Xml/XMLDocumentImpl.h"

namespace XMLImpl
{
  namespace
  {
    // Records and parameter files nest a few levels; deeper input is refused so that
    // building, writing and deleting the tree cannot exhaust the stack.
    const int MAX_DEPTH = 64;
    const int CHUNK_SIZE = 4096;
    const std::size_t MAX_PIECE = std::size_t(1) << 30;

    struct TParserState
    {
      XML_Parser Parser = nullptr;
      XML::TDocument* Document = nullptr;
      // The innermost element whose end tag has not been seen; NULL outside the root.
      XML::TElement* Element = nullptr;
      bool InCdata = false;
      // Character data since the last flush, the pieces joined in arrival order; the buffer
      // keeps its room from one text node to the next.
      std::string PendingText;
      bool HasPendingText = false;
      int Depth = 0;
      // Set when a callback stopped the parse; expat may still deliver a few callbacks.
      bool Stopped = false;
      // An exception raised inside a callback, rethrown once expat has returned.
      std::exception_ptr Error;
    };

    void Stop(TParserState* ParserState)
    {
      ParserState->Stopped = true;
      XML_StopParser(ParserState->Parser, XML_FALSE);
    }

    // No exception may unwind through expat's frames: it is kept and the parse stopped.
    template <typename TAction>
    void Guarded(void* UserData, TAction Action)
    {
      TParserState* ParserState = static_cast<TParserState*>(UserData);
      if (ParserState->Stopped)
        return;
      try
      {
        Action(ParserState);
      }
      catch (...)
      {
        ParserState->Error = std::current_exception();
        Stop(ParserState);
      }
    }

    // Expat has made every line end LF; text kept in a CDATA section holds CR LF.
    std::string CdataLineEnds(const std::string& Text)
    {
      std::string Result;
      Result.reserve(Text.size() * 2);
      for (char c : Text)
      {
        if (c == '\r')
          continue;
        if (c == '\n')
          Result += '\r';
        Result += c;
      }
      return Result;
    }

    void Flush(TParserState* ParserState)
    {
      if (!ParserState->HasPendingText)
        return;
      VORLAIN_ASSERT(ParserState->Element!=NULL);
      const std::string& Text = ParserState->PendingText;
      std::unique_ptr<XML::TCharData> Node;
      if (ParserState->InCdata)
        Node.reset(new XML::TCdataSection(TUnicode(CdataLineEnds(Text))));
      else
        Node.reset(new XML::TCharData(TUnicode(Text)));
      ParserState->Element->AddContent(std::move(Node));
      ParserState->PendingText.clear();
      ParserState->HasPendingText = false;
    }

    // Comments and processing instructions go into the current element, else after or
    // before the root.
    template <typename TNodeType>
    void Place(TParserState* ParserState, std::unique_ptr<TNodeType> Node)
    {
      if (ParserState->Element != nullptr)
      {
        ParserState->Element->AddContent(std::move(Node));
        return;
      }
      const int Sequence = ParserState->Document->GetRootElement() != nullptr ? 2 : 0;
      TMiscSequenceImpl::AppendParsedMisc(ParserState->Document->GetMisc(Sequence), Node.get());
      Node.release();
    }

    void XMLCALL StartElement(void* UserData, const XML_Char* Name, const XML_Char** Attributes)
    {
      Guarded(UserData, [Name, Attributes](TParserState* ParserState) {
        Flush(ParserState);
        if (++ParserState->Depth > MAX_DEPTH)
        {
          Stop(ParserState);
          return;
        }
        std::unique_ptr<XML::TElement> Element(new XML::TElement(XML::TName(Name)));
        for (const XML_Char** Pair = Attributes; *Pair != nullptr; Pair += 2)
        {
          std::unique_ptr<XML::TAttribute> Attribute(
            new XML::TAttribute(XML::TName(Pair[0]), XML::TAttributeValue(Pair[1])));
          TElementImpl::AppendParsedAttribute(Element.get(), Attribute.get());
          Attribute.release();
        }
        XML::TElement* const Opened = Element.get();
        if (ParserState->Element != nullptr)
          ParserState->Element->AddElement(std::move(Element));
        else
          ParserState->Document->SetRootElement(Element.release());
        ParserState->Element = Opened;
      });
    }

    void XMLCALL EndElement(void* UserData, const XML_Char*)
    {
      Guarded(UserData, [](TParserState* ParserState) {
        Flush(ParserState);
        ParserState->Element = ParserState->Element->GetParent();
        --ParserState->Depth;
      });
    }

    void XMLCALL CharacterData(void* UserData, const XML_Char* Text, int Length)
    {
      Guarded(UserData, [Text, Length](TParserState* ParserState) {
        ParserState->PendingText.append(Text, static_cast<std::size_t>(Length));
        ParserState->HasPendingText = true;
      });
    }

    void XMLCALL StartCdata(void* UserData)
    {
      Guarded(UserData, [](TParserState* ParserState) {
        Flush(ParserState);
        ParserState->InCdata = true;
      });
    }

    void XMLCALL EndCdata(void* UserData)
    {
      Guarded(UserData, [](TParserState* ParserState) {
        Flush(ParserState);
        ParserState->InCdata = false;
      });
    }

    void XMLCALL ProcessingInstruction(void* UserData, const XML_Char* Target, const XML_Char* Data)
    {
      Guarded(UserData, [Target, Data](TParserState* ParserState) {
        Flush(ParserState);
        Place(ParserState, std::unique_ptr<XML::TProcessingInstruction>(
                               new XML::TProcessingInstruction(XML::TPITarget(Target), XML::TPIData(Data))));
      });
    }

    void XMLCALL Comment(void* UserData, const XML_Char* Text)
    {
      Guarded(UserData, [Text](TParserState* ParserState) {
        Flush(ParserState);
        Place(ParserState, std::unique_ptr<XML::TComment>(new XML::TComment(TUnicode(Text))));
      });
    }

    // No record or parameter file has a document type declaration; refusing it keeps
    // hostile input from declaring entities at all.
    void XMLCALL StartDoctype(void* UserData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
      Guarded(UserData, [](TParserState* ParserState) { Stop(ParserState); });
    }
  }

  class TParserImpl
  {
  public:
    TParserImpl() : MErrorCode(0), MErrorLine(1), MErrorColumn(1)
    {
      MState.Parser = XML_ParserCreate(nullptr);
      if (MState.Parser == nullptr)
        throw std::bad_alloc();
    }

    TParserImpl(const TParserImpl&) = delete;
    TParserImpl& operator=(const TParserImpl&) = delete;

    virtual ~TParserImpl()
    {
      XML_ParserFree(MState.Parser);
    }

    virtual std::unique_ptr<XML::TDocument> Parse(std::istream& Stream)
    {
      Begin();
      char Buffer[CHUNK_SIZE];
      for (;;)
      {
        Stream.read(Buffer, CHUNK_SIZE);
        const int Length = static_cast<int>(Stream.gcount());
        if (!Feed(Buffer, Length, Length != CHUNK_SIZE))
          return Fail();
        if (Length != CHUNK_SIZE)
          return std::move(MDocument);
      }
    }

    virtual std::unique_ptr<XML::TDocument> ParseFile(const std::string& Path)
    {
      using FileUtils::FileExists;
      using FileUtils::TFile;
      const FileUtils::TFileName FileName(Path);
      VORLAIN_ASSERT(FileExists(FileName));
      // The file stays open, readable and writable by others, until its text is parsed.
      TFile File(FileName, TFile::READ, TFile::SHARE_READ_WRITE);
      return ParseString(File.ReadString(0, File.GetSize()));
    }

    virtual std::unique_ptr<XML::TDocument> ParseString(const std::string& Text)
    {
      Begin();
      // Expat counts lengths in int: a longer text goes over in pieces, the last one final.
      const char* Data = Text.data();
      std::size_t Left = Text.size();
      for (;;)
      {
        const int Length = static_cast<int>(std::min<std::size_t>(Left, MAX_PIECE));
        Left -= static_cast<std::size_t>(Length);
        if (!Feed(Data, Length, Left == 0))
          return Fail();
        if (Left == 0)
          return std::move(MDocument);
        Data += Length;
      }
    }

    virtual XML::TErrorPosition GetErrorPosition() const
    {
      return XML::TErrorPosition{MErrorCode, MErrorLine, MErrorColumn};
    }

    virtual std::string GetErrorMessage() const
    {
      const XML_LChar* Message = XML_ErrorString(static_cast<XML_Error>(MErrorCode));
      return Message != nullptr ? std::string(Message) : std::string();
    }

  private:
    // Every parse starts from a freshly reset expat parser: one that has finished or failed
    // a document refuses any further text and keeps reporting its old error. A reset also
    // drops the handlers and the user data, so they are given again.
    void Begin()
    {
      // Refused only for the parser of an external entity, which this one never is.
      const bool Reset = XML_ParserReset(MState.Parser, nullptr) == XML_TRUE;
      VORLAIN_ASSERT(Reset);
      XML_SetUserData(MState.Parser, &MState);
      XML_SetElementHandler(MState.Parser, StartElement, EndElement);
      XML_SetCharacterDataHandler(MState.Parser, CharacterData);
      XML_SetCdataSectionHandler(MState.Parser, StartCdata, EndCdata);
      XML_SetProcessingInstructionHandler(MState.Parser, ProcessingInstruction);
      XML_SetCommentHandler(MState.Parser, Comment);
      XML_SetStartDoctypeDeclHandler(MState.Parser, StartDoctype);
      MErrorCode = 0;
      MErrorLine = 1;
      MErrorColumn = 1;
      MDocument.reset(new XML::TDocument);
      MState.Document = MDocument.get();
      MState.Element = nullptr;
      MState.InCdata = false;
      MState.PendingText.clear();
      MState.HasPendingText = false;
      MState.Depth = 0;
      MState.Stopped = false;
      MState.Error = nullptr;
    }

    // False when expat refused the text; an exception from a callback passes on from here.
    bool Feed(const char* Data, int Length, bool Final)
    {
      const XML_Status Status = XML_Parse(MState.Parser, Data, Length, Final ? XML_TRUE : XML_FALSE);
      if (MState.Error)
      {
        MDocument.reset();
        MState.Document = nullptr;
        std::exception_ptr Error = MState.Error;
        MState.Error = nullptr;
        std::rethrow_exception(Error);
      }
      return Status != XML_STATUS_ERROR;
    }

    std::unique_ptr<XML::TDocument> Fail()
    {
      MErrorCode = static_cast<int>(XML_GetErrorCode(MState.Parser));
      MErrorLine = static_cast<int>(XML_GetCurrentLineNumber(MState.Parser));
      MErrorColumn = static_cast<int>(XML_GetCurrentColumnNumber(MState.Parser));
      MDocument.reset();
      MState.Document = nullptr;
      MState.Element = nullptr;
      return nullptr;
    }

    int MErrorCode;
    int MErrorLine;
    int MErrorColumn;
    std::unique_ptr<XML::TDocument> MDocument;
    TParserState MState;
  };
}

namespace XML
{
  TParser::TParser() : MImpl(new XMLImpl::TParserImpl)
  {
  }

  TParser::~TParser() = default;

  std::unique_ptr<TDocument> TParser::Parse(std::istream& Stream)
  {
    return MImpl->Parse(Stream);
  }

  std::unique_ptr<TDocument> TParser::ParseFile(const std::string& FileName)
  {
    return MImpl->ParseFile(FileName);
  }

  std::unique_ptr<TDocument> TParser::ParseString(const std::string& Text)
  {
    return MImpl->ParseString(Text);
  }

  TErrorPosition TParser::GetErrorPosition() const
  {
    return MImpl->GetErrorPosition();
  }

  std::string TParser::GetErrorMessage() const
  {
    return MImpl->GetErrorMessage();
  }
}
