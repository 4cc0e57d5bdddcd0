/*
 * Implements forms, components, message lists and messages on top of the XML element they were
 * read from, with children registered in the project as they are read. Constructors check the
 * element's name, settle the IDRefs and add the children; destructors take the children out of the
 * project again. Owners and children are kept in maps at file level, keyed by the address of the
 * form or list object, so an entry must not outlast its object. ChangeForm and ChangeMessageList
 * alter the element first and then use these maps to find the owner to notify.
 */
#include "FakeItems.h"

#include <map>
#include <memory>
#include <vector>

#include "Conversion/Conversion.h"
#include "Errors/Exceptions.h"
#include "Errors/Hooks.h"
#include "StringUtils/StringUtils.h"
#include "Translation/ItemPointers.h"
#include "Translation/ProjectFileErrors.h"

using Translation::InvalidFile;
using TranslationImpl::TTranslationProjectImpl;

namespace
{
  // The IDRef attribute of an item element, or a new IDRef written into it where the format
  // lets the attribute be missing. The project's registration decides about clashes.
  int ReadIDRef(TTranslationProjectImpl& Project, XML::TElement& Element)
  {
    const std::string Kind = Element.GetName();
    if (!Element.HasAttribute(XML::TName("IDRef")))
    {
      if (Project.IsIDRefRequired())
        InvalidFile(Kind + " element is missing IDRef attribute.");
      const int IDRef = Project.NewIDRef();
      // The new number has to be in the element itself, since GetIDRef of forms and message lists
      // reads it back from there.
      Element.AddAttribute(XML::TName("IDRef"), XML::TAttributeValue(ToString<int>(IDRef)));
      return IDRef;
    }
    int IDRef = 0;
    // Zero and negative numbers are refused together with text that does not convert.
    if (!FromString<int>(Element.GetAttribute(XML::TName("IDRef"))->GetValue(), IDRef) || IDRef < 1)
      InvalidFile(Kind + " element has an invalid IDRef.");
    return IDRef;
  }

  // A missing ID gives an empty string and no refusal.
  std::string ReadID(const XML::TElement& Element)
  {
    if (!Element.HasAttribute(XML::TName("ID")))
      return "";
    return Trim(Element.GetAttribute(XML::TName("ID"))->GetValue());
  }

  void ExpectRoot(const XML::TElement& Element, const std::string& Name)
  {
    if (std::string(Element.GetName()) != Name)
      InvalidFile(Name + " element expected.");
  }

  // The unique_ptr keeps each pointer object at one address while the vector grows, so the object
  // handed to the project on registering is the same one handed over on erasing.
  template <typename T>
  using TOwnedItems = std::vector<std::unique_ptr<Memory::TSafePointer<T>>>;

  // The owners and children of each fake container, which the fixed layout of the declared
  // classes cannot hold.
  std::map<const void*, TTranslationProjectImpl*> FormOwners;
  std::map<const void*, TranslationImpl::TMessageListManager*> MessageListOwners;
  std::map<const void*, TOwnedItems<Translation::TComponent>> Components;
  std::map<const void*, TOwnedItems<Translation::TMessage>> Messages;

  // The project has to let go of the pointers while they still exist, so the map entry is erased
  // last. That also removes the empty entry which the lookup makes for a form without components.
  void EraseComponents(TTranslationProjectImpl& Project, const void* Form)
  {
    for (auto& Component : Components[Form])
      Project.EraseComponentPointer(*Component);
    Components.erase(Form);
  }

  // Deleting a message runs ~TMessageImpl, which calls the project, so the project must still be
  // alive when its lists are destroyed.
  void EraseMessages(TTranslationProjectImpl& Project, const void* List)
  {
    for (auto& Message : Messages[List])
      Project.EraseMessagePointer(*Message);
    Messages.erase(List);
  }

  // The stand-in message lists are only ever the project's own.
  TTranslationProjectImpl& ProjectOf(TranslationImpl::TMessageListManager& Owner)
  {
    // The cast is not checked at run time: an owner of any other class would be undefined
    // behaviour.
    return static_cast<TTranslationProjectImpl&>(Owner);
  }

  // Shared by all forms and message lists, and kept until it is set back, so a test that sets it
  // has to clear it for the tests that follow.
  bool GetElementFails = false;

  XML::TElement* ElementOf(const std::unique_ptr<XML::TElement>& Element, const char* Function)
  {
    if (GetElementFails)
      throw Exceptions::EException(VORLAIN_EXCEPTION_INFO("The element could not be built.", Function));
    return Element.get();
  }

  void ReplaceValue(XML::TElement& Element, const std::string& Value)
  {
    // The removed child belongs to the caller, hence the delete. Taking it out first keeps a
    // second Value child from piling up beside the old one.
    if (Element.HasElement(XML::TName("Value")))
      delete Element.RemoveElement(XML::TName("Value"));
    Element.AddElement(XML::TName("Value"), TUnicode(Value));
  }
}

namespace TranslationImpl
{
  TMessageImpl::~TMessageImpl()
  {
    Project->EraseMessageID(ID);
  }

  // The element is owned by MElement before the first check, so it is freed even if the
  // constructor throws.
  TFormImpl::TFormImpl(TTranslationProjectImpl* Owner, XML::TElement* Element) : MOwner(Owner), MElement(Element)
  {
    ExpectRoot(*MElement, "Form");
    // The result is not needed here. The call is made for its refusals and for writing a new IDRef
    // into the element, which happens before the components draw theirs.
    ReadIDRef(*MOwner, *MElement);
    try
    {
      for (int i = 0; i < MElement->ElementCount(); ++i)
      {
        XML::TElement& Child = *MElement->GetElement(i);
        if (!(Child.GetName() == "Component"))
          continue;
        auto& Owned = Components[this];
        Owned.emplace_back(new Translation::TComponentPointer(
          new Translation::TComponent(new TComponentImpl{ReadIDRef(*MOwner, Child)})));
        MOwner->AddComponentPointer(*Owned.back());
      }
    }
    catch (...)
    {
      // No destructor runs for an object whose constructor threw, so its entry has to be dropped
      // here or it would stay under a dead address.
      Components.erase(this);
      throw;
    }
    // Set last, so a form that could not be read leaves no owner behind.
    FormOwners[this] = MOwner;
  }

  TFormImpl::~TFormImpl()
  {
    FormOwners.erase(this);
    EraseComponents(*MOwner, this);
  }

  XML::TElement* TFormImpl::GetElement()
  {
    return ElementOf(MElement, "TFormImpl::GetElement");
  }

  TMessageListImpl::TMessageListImpl(TMessageListManager* Owner, XML::TElement* Element)
    : MOwner(Owner), MElement(Element)
  {
    ExpectRoot(*MElement, "MessageList");
    TTranslationProjectImpl& Project = ProjectOf(*MOwner);
    ReadIDRef(Project, *MElement);
    try
    {
      for (int i = 0; i < MElement->ElementCount(); ++i)
      {
        XML::TElement& Child = *MElement->GetElement(i);
        if (!(Child.GetName() == "Message"))
          continue;
        const std::string ID = ReadID(Child);
        // Tested before ReadIDRef, so a refused message draws no new IDRef. IDs are added as the
        // loop goes on, so this finds a repeat within the same list as well as one from another
        // list.
        if (Project.ContainsMessage(ID))
          InvalidFile("Duplicating message ID '" + ID + "'.");
        const int IDRef = ReadIDRef(Project, Child);
        // The ID goes in before the message is made, because ~TMessageImpl is what takes it out
        // again.
        Project.AddMessageID(ID);
        auto& Owned = Messages[this];
        Owned.emplace_back(
          new Translation::TMessagePointer(new Translation::TMessage(new TMessageImpl{&Project, IDRef, ID})));
        Project.AddMessagePointer(*Owned.back());
      }
    }
    catch (...)
    {
      Messages.erase(this);
      throw;
    }
    MessageListOwners[this] = MOwner;
  }

  TMessageListImpl::~TMessageListImpl()
  {
    MessageListOwners.erase(this);
    EraseMessages(ProjectOf(*MOwner), this);
  }

  XML::TElement* TMessageListImpl::GetElement()
  {
    return ElementOf(MElement, "TMessageListImpl::GetElement");
  }
}

namespace Translation
{
  namespace
  {
    // Relies on the constructor having passed the element through ReadIDRef, so neither the
    // attribute's presence nor the conversion is tested again.
    int IDRefOf(XML::TElement& Element)
    {
      int IDRef = 0;
      FromString<int>(Element.GetAttribute(XML::TName("IDRef"))->GetValue(), IDRef);
      return IDRef;
    }
  }

  TForm::TForm(TranslationImpl::TFormImpl* Impl) : MImpl(Impl)
  {
    VORLAIN_INVARIANT(Impl!=NULL, "Invalid parameter value.", "TForm::TForm");
  }

  TForm::~TForm()
  {
    // The form owns its TFormImpl, so deleting the form is what withdraws its components from the
    // project.
    delete MImpl;
  }

  // Goes through GetElement and so raises while SetGetElementFails(true) is in force. A component
  // answers from its own stored number and does not.
  int TForm::GetIDRef() const
  {
    return IDRefOf(*MImpl->GetElement());
  }

  std::string TForm::GetID() const
  {
    return ReadID(*MImpl->GetElement());
  }

  TMessageList::TMessageList(TranslationImpl::TMessageListImpl* Impl) : MImpl(Impl)
  {
    VORLAIN_INVARIANT(Impl!=NULL, "Invalid parameter value.", "TMessageList::TMessageList");
  }

  TMessageList::~TMessageList()
  {
    delete MImpl;
  }

  int TMessageList::GetIDRef() const
  {
    return IDRefOf(*MImpl->GetElement());
  }

  TComponent::TComponent(TranslationImpl::TComponentImpl* Impl) : MImpl(Impl)
  {
  }

  TComponent::~TComponent()
  {
    delete MImpl;
  }

  int TComponent::GetIDRef() const
  {
    return MImpl->IDRef;
  }

  TMessage::TMessage(TranslationImpl::TMessageImpl* Impl) : MImpl(Impl)
  {
  }

  TMessage::~TMessage()
  {
    delete MImpl;
  }

  int TMessage::GetIDRef() const
  {
    return MImpl->IDRef;
  }

}

namespace Testing
{
  void SetGetElementFails(bool Fails)
  {
    GetElementFails = Fails;
  }

  std::string FakeValue(XML::TElement& Element)
  {
    if (!Element.HasElement(XML::TName("Value")))
      return "";
    return Element.GetElement(XML::TName("Value"))->GetText();
  }

  void ChangeForm(TranslationImpl::TFormImpl* Form, const std::string& Value)
  {
    // If GetElement raises, the value stays as it was and the owner is not told.
    ReplaceValue(*Form->GetElement(), Value);
    // The element already holds the new value at this point, so an owner that reads it during the
    // call sees the change. A form that is not in the map makes at() throw.
    FormOwners.at(Form)->FormChanged(Form);
  }

  void ChangeMessageList(TranslationImpl::TMessageListImpl* List, const std::string& Value)
  {
    ReplaceValue(*List->GetElement(), Value);
    // Reports to the list's owner, again after the value is in place.
    MessageListOwners.at(List)->MessageListChanged(List);
  }
}
