#include "ItemFixture.h"

#include <sstream>
#include <stdexcept>

#include "Translation/Impl/TextListImpl.h"
#include "Translation/ProjectFileErrors.h"
#include "Xml/XMLParser.h"

namespace Testing
{
  TItemProject::TItemProject(bool IDRefRequired) : Context(Registries)
  {
    Registries.SetIDRefRequired(IDRefRequired);
    Registries.SetLoading(true);
  }

  TItemProject::~TItemProject()
  {
    // The lists unregister what they hold, and so do the project's.
    for (const auto& List : MTextLists)
      Registries.EraseTextListPointer(*List);
    MTextLists.clear();
  }

  Translation::TTextListPointer TItemProject::ReadTextList(const std::string& Xml)
  {
    std::unique_ptr<TranslationImpl::TTextListImpl> Impl(
      new TranslationImpl::TTextListImpl(this, ParseElement(Xml).release()));
    std::unique_ptr<Translation::TTextList> List(new Translation::TTextList(Impl.get()));
    Impl.release();
    std::unique_ptr<Translation::TTextListPointer> Handle(new Translation::TTextListPointer(List.get()));
    List.release();
    Registries.AddTextListPointer(*Handle);
    MTextLists.push_back(std::move(Handle));
    return *MTextLists.back();
  }

  std::string TItemProject::TextListRefusal(const std::string& Xml)
  {
    try
    {
      ReadTextList(Xml);
    }
    catch (const Translation::EInvalidFile& Error)
    {
      return Error.what();
    }
    return "read";
  }

  void TItemProject::TextListChanged(TranslationImpl::TTextListImpl* List)
  {
    Notices.push_back(List);
  }

  void TItemProject::MessageListChanged(TranslationImpl::TMessageListImpl* List)
  {
    Notices.push_back(List);
  }

  TranslationImpl::TItemContext* TItemProject::GetItemContext()
  {
    return &Context;
  }

  const TranslationImpl::TItemContext* TItemProject::GetItemContext() const
  {
    return &Context;
  }

  std::unique_ptr<XML::TElement> ParseElement(const std::string& Xml)
  {
    XML::TParser Parser;
    std::unique_ptr<XML::TDocument> Document(Parser.ParseString(Xml));
    if (!Document)
      throw std::invalid_argument("Not XML: " + Xml);
    return std::unique_ptr<XML::TElement>(Document->ReleaseRootElement());
  }

  std::string RecordText(const XML::TElement& Element)
  {
    std::ostringstream Stream;
    Element.Write(Stream, "", true, true);
    return Stream.str();
  }
}
