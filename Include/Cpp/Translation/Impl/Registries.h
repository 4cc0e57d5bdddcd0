#ifndef VORLAIN_TRANSLATION_IMPL_REGISTRIES_H
#define VORLAIN_TRANSLATION_IMPL_REGISTRIES_H

#include <map>
#include <set>
#include <string>

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "StringUtils/StringUtils.h"
#include "Translation/ItemPointers.h"
#include "Translation/ProjectFileErrors.h"

namespace TranslationImpl
{
  // The registries through which the items of one project are unique and find each other: the
  // string IDs of texts and of messages, unique without regard to case, and the IDRef space
  // that the seven kinds of item share, with one map per kind from IDRef to a non-owning handle
  // of the item.
  //
  // The project owns one and forwards its registry operations to it. It needs no project file,
  // so items and their tests can work against one of their own. THandles names the handle type
  // of each kind (TItemHandles for the program); a handle gives its item's IDRef through
  // ->GetIDRef(). A broken precondition names the project operation through which the program
  // reaches the check.
  template <typename THandles>
  class TRegistries
  {
  public:
    typedef typename THandles::TForm TFormHandle;
    typedef typename THandles::TTextList TTextListHandle;
    typedef typename THandles::TMessageList TMessageListHandle;
    typedef typename THandles::TComponent TComponentHandle;
    typedef typename THandles::TText TTextHandle;
    typedef typename THandles::TMessage TMessageHandle;
    typedef typename THandles::TImageList TImageListHandle;

    TRegistries()
      : MIDRefRequired(true), MLoading(false), MLastIDRef(0), MForms("Form", "form"), MTextLists("TextList"),
        MMessageLists("MessageList"), MComponents("Component"), MTexts("Text"), MMessages("Message"),
        MImageLists("ImageList")
    {
    }

    TRegistries(const TRegistries&) = delete;
    TRegistries& operator=(const TRegistries&) = delete;

    // Text and message IDs. The Add and Erase operations take the ID as the readers trimmed
    // it; the Contains operations trim it themselves.
    void AddTextID(const std::string& ID)
    {
      AddID(MTextIDs, "Text", ID);
    }

    void EraseTextID(const std::string& ID)
    {
      EraseID(MTextIDs, "Text", ID);
    }

    bool ContainsText(const std::string& ID) const
    {
      return MTextIDs.count(ToUpper(Trim(ID))) != 0;
    }

    void AddMessageID(const std::string& ID)
    {
      AddID(MMessageIDs, "Message", ID);
    }

    void EraseMessageID(const std::string& ID)
    {
      EraseID(MMessageIDs, "Message", ID);
    }

    bool ContainsMessage(const std::string& ID) const
    {
      return MMessageIDs.count(ToUpper(Trim(ID))) != 0;
    }

    // True (the default) when every item must bring its IDRef from the file; the older
    // formats let an item without one draw a new one.
    bool IsIDRefRequired() const
    {
      return MIDRefRequired;
    }

    void SetIDRefRequired(bool Required)
    {
      MIDRefRequired = Required;
    }

    // While set, the registrations come from a file being read: an IDRef that is taken
    // already is a fault of the file (Translation::EInvalidFile), not a programming error.
    bool IsLoading() const
    {
      return MLoading;
    }

    void SetLoading(bool Loading)
    {
      MLoading = Loading;
    }

    // Taken by a registered item or handed out by NewIDRef.
    bool IsIDRefUsed(int IDRef) const
    {
      return MUsedIDRefs.count(IDRef) != 0 || MReservedIDRefs.count(IDRef) != 0;
    }

    // The next number that is not taken. It stays reserved, so that no later registration
    // from the file can take it, and numbers only grow, so two calls never return the same.
    int NewIDRef()
    {
      do
        ++MLastIDRef;
      while (IsIDRefUsed(MLastIDRef) || MSkippedIDRefs.count(MLastIDRef) != 0);
      MReservedIDRefs.insert(MLastIDRef);
      return MLastIDRef;
    }

    // A number that an item of the file being read brings itself: NewIDRef passes it over, so a
    // fresh IDRef never takes it from an item read later. It counts as used only once an item
    // registers it.
    void SkipInNewIDRef(int IDRef)
    {
      MSkippedIDRefs.insert(IDRef);
    }

    void AddFormPointer(const TFormHandle& Form)
    {
      Add(MForms, Form);
    }

    void AddTextListPointer(const TTextListHandle& TextList)
    {
      Add(MTextLists, TextList);
    }

    void AddMessageListPointer(const TMessageListHandle& MessageList)
    {
      Add(MMessageLists, MessageList);
    }

    void AddComponentPointer(const TComponentHandle& Component)
    {
      Add(MComponents, Component);
    }

    void AddTextPointer(const TTextHandle& Text)
    {
      Add(MTexts, Text);
    }

    void AddMessagePointer(const TMessageHandle& Message)
    {
      Add(MMessages, Message);
    }

    void AddImageListPointer(const TImageListHandle& ImageList)
    {
      Add(MImageLists, ImageList);
    }

    // Forms stay registered as long as their project; every other kind is withdrawn by the
    // item that contains it.
    void EraseTextListPointer(const TTextListHandle& TextList)
    {
      Erase(MTextLists, TextList);
    }

    void EraseMessageListPointer(const TMessageListHandle& MessageList)
    {
      Erase(MMessageLists, MessageList);
    }

    void EraseComponentPointer(const TComponentHandle& Component)
    {
      Erase(MComponents, Component);
    }

    void EraseTextPointer(const TTextHandle& Text)
    {
      Erase(MTexts, Text);
    }

    void EraseMessagePointer(const TMessageHandle& Message)
    {
      Erase(MMessages, Message);
    }

    void EraseImageListPointer(const TImageListHandle& ImageList)
    {
      Erase(MImageLists, ImageList);
    }

    // Non-owning copies of the registered handles; an IDRef that is not registered is a
    // broken precondition.
    TFormHandle GetFormFromIDRef(int IDRef) const
    {
      return Get(MForms, IDRef);
    }

    TTextListHandle GetTextListFromIDRef(int IDRef) const
    {
      return Get(MTextLists, IDRef);
    }

    TMessageListHandle GetMessageListFromIDRef(int IDRef) const
    {
      return Get(MMessageLists, IDRef);
    }

    TComponentHandle GetComponentFromIDRef(int IDRef) const
    {
      return Get(MComponents, IDRef);
    }

    TTextHandle GetTextFromIDRef(int IDRef) const
    {
      return Get(MTexts, IDRef);
    }

    TMessageHandle GetMessageFromIDRef(int IDRef) const
    {
      return Get(MMessages, IDRef);
    }

    bool ContainsComponent(int IDRef) const
    {
      return MComponents.Map.count(IDRef) != 0;
    }

    bool ContainsText(int IDRef) const
    {
      return MTexts.Map.count(IDRef) != 0;
    }

    bool ContainsMessage(int IDRef) const
    {
      return MMessages.Map.count(IDRef) != 0;
    }

  private:
    // One kind of item in the IDRef space.
    template <typename THandle>
    struct TKind
    {
      // Name as the messages spell the kind; Lookup as a Get message spells it.
      explicit TKind(const char* Name, const char* Lookup = nullptr) : Name(Name), Lookup(Lookup ? Lookup : Name)
      {
      }

      const char* Name;
      const char* Lookup;
      std::map<int, THandle> Map;
    };

    static std::string IDRefText(int IDRef)
    {
      return "'" + ToString<int>(IDRef) + "'";
    }

    static std::string Function(const char* Operation, const char* Kind, const char* Suffix)
    {
      return std::string("TTranslationProjectImpl::") + Operation + Kind + Suffix;
    }

    void AddID(std::set<std::string>& IDs, const char* Kind, const std::string& ID)
    {
      if (IDs.count(ToUpper(Trim(ID))) != 0)
        ::InvariantTest(std::string("!Contains") + Kind + "(ID)", "The ID '" + ID + "' has already been used.",
                        Function("Add", Kind, "ID"), __FILE__, __LINE__);
      IDs.insert(ToUpper(ID));
    }

    void EraseID(std::set<std::string>& IDs, const char* Kind, const std::string& ID)
    {
      if (IDs.count(ToUpper(Trim(ID))) == 0)
        ::InvariantTest(std::string("Contains") + Kind + "(ID)", "There is no ID='" + ID + "'.",
                        Function("Erase", Kind, "ID"), __FILE__, __LINE__);
      IDs.erase(ToUpper(ID));
    }

    template <typename THandle>
    void Add(TKind<THandle>& Kind, const THandle& Handle)
    {
      const int IDRef = Handle->GetIDRef();
      const auto it = Kind.Map.find(IDRef);
      const bool Used = MUsedIDRefs.count(IDRef) != 0;
      if (MLoading && (it != Kind.Map.end() || Used))
        Translation::InvalidFile(std::string("Duplicating IDRef for ") + Kind.Name + ". IDRef=" + IDRefText(IDRef) +
                                 ".");
      if (it != Kind.Map.end())
        ::InvariantTest(std::string("it==M") + Kind.Name + "IDRefMap.end()",
                        std::string(Kind.Name) + " with IDRef " + IDRefText(IDRef) + " has already been added to " +
                          Kind.Name + "IDRefMap.",
                        Function("Add", Kind.Name, "Pointer"), __FILE__, __LINE__);
      Kind.Map.emplace(IDRef, Handle);
      if (Used)
        ::InvariantTest("MUsedIDRefs.count(IDRef)==0", "IDRef " + IDRefText(IDRef) + " has already been used.",
                        Function("Add", Kind.Name, "Pointer"), __FILE__, __LINE__);
      MUsedIDRefs.insert(IDRef);
      MReservedIDRefs.erase(IDRef);
    }

    template <typename THandle>
    void Erase(TKind<THandle>& Kind, const THandle& Handle)
    {
      const int IDRef = Handle->GetIDRef();
      const auto it = Kind.Map.find(IDRef);
      if (it == Kind.Map.end())
        ::InvariantTest(std::string("it!=M") + Kind.Name + "IDRefMap.end()",
                        std::string("There is no ") + Kind.Name + " with IDRef " + IDRefText(IDRef) + ".",
                        Function("Erase", Kind.Name, "Pointer"), __FILE__, __LINE__);
      Kind.Map.erase(it);
      MUsedIDRefs.erase(IDRef);
    }

    template <typename THandle>
    THandle Get(const TKind<THandle>& Kind, int IDRef) const
    {
      const auto it = Kind.Map.find(IDRef);
      if (it == Kind.Map.end())
        ::InvariantTest(std::string("it!=M") + Kind.Name + "IDRefMap.end()",
                        std::string("There is no ") + Kind.Lookup + " with IDRef " +
                          IDRefText(IDRef) + ".",
                        Function("Get", Kind.Name, "FromIDRef"), __FILE__, __LINE__);
      return it->second;
    }

    std::set<std::string> MTextIDs;
    std::set<std::string> MMessageIDs;
    bool MIDRefRequired;
    bool MLoading;
    int MLastIDRef;
    // Registered by one of the Add operations, whatever the kind.
    std::set<int> MUsedIDRefs;
    // Handed out by NewIDRef and not registered yet.
    std::set<int> MReservedIDRefs;
    // Announced by SkipInNewIDRef.
    std::set<int> MSkippedIDRefs;
    TKind<TFormHandle> MForms;
    TKind<TTextListHandle> MTextLists;
    TKind<TMessageListHandle> MMessageLists;
    TKind<TComponentHandle> MComponents;
    TKind<TTextHandle> MTexts;
    TKind<TMessageHandle> MMessages;
    TKind<TImageListHandle> MImageLists;
  };

  // The handles of the program's items.
  struct TItemHandles
  {
    typedef Translation::TFormPointer TForm;
    typedef Translation::TTextListPointer TTextList;
    typedef Translation::TMessageListPointer TMessageList;
    typedef Translation::TComponentPointer TComponent;
    typedef Translation::TTextPointer TText;
    typedef Translation::TMessagePointer TMessage;
    typedef Translation::TImageListPointer TImageList;
  };

  typedef TRegistries<TItemHandles> TProjectRegistries;
}

#endif
