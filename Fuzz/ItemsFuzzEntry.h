#ifndef VORLAIN_FUZZ_ITEMSFUZZENTRY_H
#define VORLAIN_FUZZ_ITEMSFUZZENTRY_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/FormManager.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/MessageListImpl.h"
#include "Translation/Impl/MessageListManager.h"
#include "Translation/Impl/Registries.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/Impl/TextListManager.h"
#include "Translation/ProjectFileErrors.h"
#include "Xml/XMLParser.h"

namespace Fuzzing
{
  // The project as the items of one record see it, without a file, as while a file is read.
  class TItemsFuzzProject : public TranslationImpl::TFormManager,
                            public TranslationImpl::TTextListManager,
                            public TranslationImpl::TMessageListManager
  {
  public:
    explicit TItemsFuzzProject(bool IDRefRequired) : Context(Registries)
    {
      Registries.SetIDRefRequired(IDRefRequired);
      Registries.SetLoading(true);
    }

    void FormChanged(TranslationImpl::TFormImpl*) override
    {
    }

    bool ContainsForm(const std::string&) const override
    {
      return false;
    }

    void TextListChanged(TranslationImpl::TTextListImpl*) override
    {
    }

    void MessageListChanged(TranslationImpl::TMessageListImpl*) override
    {
    }

    TranslationImpl::TItemContext* GetItemContext() override
    {
      return &Context;
    }

    const TranslationImpl::TItemContext* GetItemContext() const override
    {
      return &Context;
    }

    // Reads the record's root element as a form or list and writes the element that the item
    // builds; empty when the root is none of the three.
    template <typename TImpl, typename TOwner>
    std::string Rebuild(TOwner* Owner, std::unique_ptr<XML::TElement> Root)
    {
      TImpl Item(Owner, std::move(Root));
      std::ostringstream Text;
      Item.GetElement()->Write(Text, "", true, true);
      return Text.str();
    }

    std::string Rebuild(std::unique_ptr<XML::TElement> Root)
    {
      if (Root->GetName() == "Form")
        return Rebuild<TranslationImpl::TFormImpl>(static_cast<TranslationImpl::TFormManager*>(this), std::move(Root));
      if (Root->GetName() == "TextList")
        return Rebuild<TranslationImpl::TTextListImpl>(static_cast<TranslationImpl::TTextListManager*>(this),
                                                       std::move(Root));
      if (Root->GetName() == "MessageList")
        return Rebuild<TranslationImpl::TMessageListImpl>(static_cast<TranslationImpl::TMessageListManager*>(this),
                                                          std::move(Root));
      return "";
    }

    TranslationImpl::TProjectRegistries Registries;
    TranslationImpl::TItemContext Context;
  };

  inline std::unique_ptr<XML::TElement> ParseRoot(const std::string& Text)
  {
    XML::TParser Parser;
    std::unique_ptr<XML::TDocument> Document(Parser.ParseString(Text));
    if (!Document || Document->GetRootElement() == nullptr)
      return nullptr;
    return Document->ReleaseRootElement();
  }

  // Reads the input as the root element of a form, text list or message list record, with
  // IDRefs required or not by the parity of its size. An element that is read must build an
  // element that reads again, in a project that requires IDRefs, and the elements built from
  // then on must be the same: what a save writes reopens with the values saved. False when
  // something else than Translation::EInvalidFile came out of the first reading, or a rebuilt
  // element did not read again or changed.
  inline bool FuzzItems(const std::uint8_t* Data, std::size_t Size)
  {
    std::unique_ptr<XML::TElement> Root = ParseRoot(std::string(reinterpret_cast<const char*>(Data), Size));
    if (!Root)
      return true;
    std::string First;
    try
    {
      TItemsFuzzProject Project(Size % 2 == 0);
      First = Project.Rebuild(std::move(Root));
    }
    catch (const Translation::EInvalidFile&)
    {
      return true;
    }
    catch (...)
    {
      return false;
    }
    if (First.empty())
      return true;
    try
    {
      std::string Last = First;
      std::string Previous;
      // Attribute values with line breaks or tabs come back with spaces once: the second
      // rebuild is the one that must hold.
      for (int Round = 0; Round < 2; ++Round)
      {
        std::unique_ptr<XML::TElement> Again = ParseRoot(Last);
        if (!Again)
          return false;
        TItemsFuzzProject Project(true);
        Previous = Last;
        Last = Project.Rebuild(std::move(Again));
      }
      return Last == Previous;
    }
    catch (...)
    {
      return false;
    }
  }
}

#endif
