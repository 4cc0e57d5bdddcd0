#ifndef VORLAIN_TESTS_TRANSLATION_ITEMFIXTURE_H
#define VORLAIN_TESTS_TRANSLATION_ITEMFIXTURE_H

#include <memory>
#include <string>
#include <vector>

#include "Translation/Impl/FormManager.h"
#include "Translation/Impl/ItemContext.h"
#include "Translation/Impl/MessageListManager.h"
#include "Translation/Impl/Registries.h"
#include "Translation/Impl/TextListManager.h"
#include "Translation/ItemPointers.h"
#include "Xml/XMLDocument.h"

namespace Testing
{
  // The project as its items see it, without a file: registries of its own, set as while a
  // file is read (a clash is a fault of the file, not a broken precondition), and the owner of
  // the forms and lists it reads, which records the change notices they send.
  class TItemProject : public TranslationImpl::TFormManager,
                       public TranslationImpl::TTextListManager,
                       public TranslationImpl::TMessageListManager
  {
  public:
    // Required: whether item elements must bring their IDRefs (the current format).
    explicit TItemProject(bool IDRefRequired = true);
    ~TItemProject();

    // Reads the form or list of the XML text and registers it, as the project does with a record.
    Translation::TFormPointer ReadForm(const std::string& Xml);
    Translation::TTextListPointer ReadTextList(const std::string& Xml);
    Translation::TMessageListPointer ReadMessageList(const std::string& Xml);
    // The message of the Translation::EInvalidFile that reading the form or list raises; "read"
    // when it is read.
    std::string FormRefusal(const std::string& Xml);
    std::string TextListRefusal(const std::string& Xml);
    std::string MessageListRefusal(const std::string& Xml);

    void FormChanged(TranslationImpl::TFormImpl* Form) override;
    bool ContainsForm(const std::string& ID) const override;
    void TextListChanged(TranslationImpl::TTextListImpl* List) override;
    void MessageListChanged(TranslationImpl::TMessageListImpl* List) override;
    TranslationImpl::TItemContext* GetItemContext() override;
    const TranslationImpl::TItemContext* GetItemContext() const override;

    TranslationImpl::TProjectRegistries Registries;
    TranslationImpl::TItemContext Context;
    // The forms and lists whose notices reached the project, one entry per notice.
    std::vector<const void*> Notices;

  private:
    std::vector<std::unique_ptr<Translation::TFormPointer>> MForms;
    std::vector<std::unique_ptr<Translation::TTextListPointer>> MTextLists;
    std::vector<std::unique_ptr<Translation::TMessageListPointer>> MMessageLists;
  };

  // The root element of an XML text; the caller owns it.
  std::unique_ptr<XML::TElement> ParseElement(const std::string& Xml);
  // The element as a record holds it: no indentation, a line end after each tag and text.
  std::string RecordText(const XML::TElement& Element);
}

#endif
