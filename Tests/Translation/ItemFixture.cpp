/*
 * Stands in for a project towards its forms, text lists and message lists, so that tests can read
 * such items from XML text without a project file. Each read passes through one template that
 * parses the text, builds the item and its handle, registers the handle and only then stores it;
 * the refusal methods run the same read and return the fault's message. Items reach back into the
 * TItemProject for the context, and their change notices collect in Notices.
 */
#include "ItemFixture.h"

#include <sstream>
#include <stdexcept>

#include "StringUtils/StringUtils.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/ProjectFileErrors.h"
#include "Xml/XMLParser.h"

namespace Testing
{
  // Context is built on Registries, which therefore has to be declared before it in the class.
  TItemProject::TItemProject(bool IDRefRequired) : Context(Registries)
  {
    Registries.SetIDRefRequired(IDRefRequired);
    Registries.SetLoading(true);
  }

  namespace
  {
    // Reads an item of a record and keeps it; Register is the registration that the project
    // makes after the item is read.
    template <typename THandle, typename TImpl, typename TOwner, typename TRegister>
    Memory::TSafePointer<THandle> ReadRecordItem(TOwner* Owner, const std::string& Xml,
                                                 std::vector<std::unique_ptr<Memory::TSafePointer<THandle>>>& Items,
                                                 TRegister Register)
    {
      std::unique_ptr<TImpl> Impl(new TImpl(Owner, ParseElement(Xml)));
      // Each layer is released only once the next one holds it, so an exception on the way frees
      // what has been built so far.
      std::unique_ptr<THandle> Item(new THandle(Impl.get()));
      Impl.release();
      std::unique_ptr<Memory::TSafePointer<THandle>> Handle(new Memory::TSafePointer<THandle>(Item.get()));
      Item.release();
      // Registered before it is stored: an item whose registration throws never enters Items, and
      // the destructor does not withdraw a registration that was never made.
      Register(*Handle);
      Items.push_back(std::move(Handle));
      return *Items.back();
    }

    template <typename TRead>
    std::string RefusalOf(TRead Read)
    {
      // Only EInvalidFile counts as a refusal. Other exceptions, such as the one ParseElement
      // raises for text that is not XML, pass through and fail the test.
      try
      {
        Read();
      }
      catch (const Translation::EInvalidFile& Error)
      {
        return Error.what();
      }
      return "read";
    }
  }

  TItemProject::~TItemProject()
  {
    // The records go as the project lets them go: each withdraws what it holds, and its own
    // registration is the project's to withdraw (forms stay registered as long as the project).
    for (const auto& List : MTextLists)
      Registries.EraseTextListPointer(*List);
    for (const auto& List : MMessageLists)
      Registries.EraseMessageListPointer(*List);
    // The items are dropped only after the loops above, which still need the stored handles to
    // withdraw the registrations.
    MForms.clear();
    MTextLists.clear();
    MMessageLists.clear();
  }

  Translation::TFormPointer TItemProject::ReadForm(const std::string& Xml)
  {
    // The cast picks one of the three manager bases, so the template passes the item an owner of
    // that type.
    return ReadRecordItem<Translation::TForm, TranslationImpl::TFormImpl>(
      static_cast<TranslationImpl::TFormManager*>(this), Xml, MForms,
      [this](const Translation::TFormPointer& Form) { Registries.AddFormPointer(Form); });
  }

  Translation::TTextListPointer TItemProject::ReadTextList(const std::string& Xml)
  {
    return ReadRecordItem<Translation::TTextList, TranslationImpl::TTextListImpl>(
      static_cast<TranslationImpl::TTextListManager*>(this), Xml, MTextLists,
      [this](const Translation::TTextListPointer& List) { Registries.AddTextListPointer(List); });
  }

  Translation::TMessageListPointer TItemProject::ReadMessageList(const std::string& Xml)
  {
    return ReadRecordItem<Translation::TMessageList, TranslationImpl::TMessageListImpl>(
      static_cast<TranslationImpl::TMessageListManager*>(this), Xml, MMessageLists,
      [this](const Translation::TMessageListPointer& List) { Registries.AddMessageListPointer(List); });
  }

  // An item that is read after all stays registered and kept, so its IDs are taken for later reads
  // on the same project.
  std::string TItemProject::FormRefusal(const std::string& Xml)
  {
    return RefusalOf([&] { ReadForm(Xml); });
  }

  std::string TItemProject::TextListRefusal(const std::string& Xml)
  {
    return RefusalOf([&] { ReadTextList(Xml); });
  }

  std::string TItemProject::MessageListRefusal(const std::string& Xml)
  {
    return RefusalOf([&] { ReadMessageList(Xml); });
  }

  void TItemProject::FormChanged(TranslationImpl::TFormImpl* Form)
  {
    // The address is stored as an untyped pointer, so that forms and both kinds of lists share one
    // sequence in the order of their notices.
    Notices.push_back(Form);
  }

  bool TItemProject::ContainsForm(const std::string& ID) const
  {
    // Case is ignored, so "main" finds a form with the ID "Main". A form still being read is not
    // found, because it is stored only at the end of ReadRecordItem.
    for (const auto& Form : MForms)
      if (ToUpper((*Form)->GetID()) == ToUpper(ID))
        return true;
    return false;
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
    // Malformed text is a mistake in the test, so it gets an exception type of its own that cannot
    // pass for a fault of a project file.
    if (!Document)
      throw std::invalid_argument("Not XML: " + Xml);
    // The root is detached from the document, which is destroyed on return.
    return std::unique_ptr<XML::TElement>(Document->ReleaseRootElement());
  }

  std::string RecordText(const XML::TElement& Element)
  {
    std::ostringstream Stream;
    Element.Write(Stream, "", true, true);
    return Stream.str();
  }
}
