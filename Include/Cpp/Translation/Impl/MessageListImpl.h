#ifndef VORLAIN_TRANSLATION_IMPL_MESSAGELISTIMPL_H
#define VORLAIN_TRANSLATION_IMPL_MESSAGELISTIMPL_H

#include <memory>
#include <vector>

#include "StringUtils/Unicode.h"
#include "Translation/Impl/ItemElements.h"
#include "Translation/Impl/MessageListManager.h"
#include "Translation/ItemPointers.h"
#include "Utils/CopyProtected.h"
#include "Xml/XMLDocument.h"

namespace TranslationImpl
{
  // The implementation of a message list: read from a MessageList element (the root of a
  // record, or a child that a form detached), with its messages, which it registers with the
  // project while it reads and withdraws when it is destroyed. Its own registration is its
  // owner's. It passes the change notices of its messages on to its owner.
  class TMessageListImpl : public TCopyProtected
  {
  public:
    // Takes Element over and reads it; faults raise Translation::EInvalidFile.
    TMessageListImpl(TMessageListManager* Owner, XML::TElement* Element);
    ~TMessageListImpl() override;

    int GetIDRef() const;
    TUnicode GetLabel() const;
    TUnicode GetComment() const;
    int Count() const;
    // A handle that does not own the message at Index (0 to Count() - 1).
    Translation::TMessagePointer Get(int Index) const;

    // Built when none is cached; the list keeps it until its next change.
    XML::TElement* GetElement();
    // The notice of one of its messages: drops the cached element and tells the owner, except
    // while the list reads itself.
    void Changed();
    // A fresh IDRef for the list and for its messages without one.
    int NewIDRef();
    // The project's context, as the owner gives it.
    TItemContext* GetItemContext();

  private:
    void Initialize();
    void BuildElement();

    TMessageListManager* MOwner;
    int MIDRef;
    std::unique_ptr<XML::TElement> MElement;
    bool MInitializing;
    // Kept from the construction, for the withdrawals of the destructor.
    TItemContext* MContext;
    TUnicode MLabel;
    TUnicode MComment;
    std::vector<TItemEntry<Translation::TMessage>> MMessages;
  };
}

#endif
