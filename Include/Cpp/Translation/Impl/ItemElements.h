#ifndef VORLAIN_TRANSLATION_IMPL_ITEMELEMENTS_H
#define VORLAIN_TRANSLATION_IMPL_ITEMELEMENTS_H

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "StringUtils/Unicode.h"
#include "Translation/Impl/LanguageValues.h"
#include "Utils/SafePointer.h"
#include "Utils/Shared.h"
#include "Xml/XMLDocument.h"

// The rules by which every kind of item reads its element and builds it again. Reading stops at
// the first fault with Translation::EInvalidFile; Kind is the element name that the messages
// give (<Kind> element ...).
namespace TranslationImpl
{
  class TItemContext;

  // The rectangle of an item on its screenshot; all four are -1 when there is none.
  struct TImageRect
  {
    int Left = -1;
    int Top = -1;
    int Right = -1;
    int Bottom = -1;

    bool IsSet() const
    {
      return Left >= 0;
    }
  };

  // A per-language value child: its name and the setter that takes its text.
  struct TValueChild
  {
    const char* Name;
    std::function<void(const std::string& Language, const TUnicode& Value)> Set;
  };

  typedef std::function<void(const std::string& Language, int Version)> TVersionSetter;

  // Reading, in the order of the steps that use them.

  // "<Kind> element expected, got '<name>' element." unless the element is named Kind.
  void CheckElementName(const XML::TElement& Element, const char* Kind);
  // The IDRef attribute, checked against what the context knows, or a fresh IDRef when the
  // element has none and the context lets it. Drawn tells which of the two it is.
  int ReadIDRef(const XML::TElement& Element, const char* Kind, TItemContext& Context, bool& Drawn);
  // The same for an item that holds no others, which has no later check that needs Drawn.
  int ReadIDRef(const XML::TElement& Element, const char* Kind, TItemContext& Context);
  // The ID attribute, trimmed; it must be there and not be empty.
  std::string ReadID(const XML::TElement& Element, const char* Kind);
  // An optional number of at least 1 (a link or an image); -1 when the attribute is absent.
  int ReadPositive(const XML::TElement& Element, const char* Kind, const char* Attribute);
  // A link to another item, which must not be the item itself.
  int ReadLink(const XML::TElement& Element, const char* Kind, const char* Attribute, int IDRef);
  // An image of the project's catalogue.
  int ReadImage(const XML::TElement& Element, const char* Kind, const TItemContext& Context);
  // A flag: only the exact text of the value that is not the default changes it.
  bool ReadFlag(const XML::TElement& Element, const char* Attribute, bool Default);
  // Untrimmed; empty when absent.
  TUnicode ReadLabel(const XML::TElement& Element);
  // The text of the first Comment child; empty when there is none.
  TUnicode ReadComment(const XML::TElement& Element);
  // The first ImageRect child; unset when there is none.
  TImageRect ReadImageRect(const XML::TElement& Element);
  // The four attributes of an ImageRect element: all present first, then each a number of
  // at least 0, both in the order Left, Top, Right, Bottom.
  TImageRect ParseImageRect(const XML::TElement* ImageRectElement);
  // Visits the child elements in document order and hands each value child of one of the
  // names, and each Version child, to its setter with the child's Lang (empty for the source
  // language). Other children are passed over.
  void ReadLanguageChildren(const XML::TElement& Element, std::initializer_list<TValueChild> Values,
                            const TVersionSetter& SetVersion);
  // After a container has read everything inside it: its own IDRef, which is registered only
  // after the container is complete, must not have been taken by anything read so far.
  void CheckContainerIDRef(const char* Kind, int IDRef, bool Drawn, const TItemContext& Context);

  // Building.

  // A new element named Kind with its IDRef attribute.
  std::unique_ptr<XML::TElement> NewItemElement(const char* Kind, int IDRef);
  void AddNumber(XML::TElement& Element, const char* Attribute, int Value);
  // Only when Value is above 0 (links and images).
  void AddPositive(XML::TElement& Element, const char* Attribute, int Value);
  // Only when Value differs from Default, as "TRUE" or "FALSE".
  void AddFlag(XML::TElement& Element, const char* Attribute, bool Value, bool Default);
  // Only when not empty.
  void AddLabel(XML::TElement& Element, const TUnicode& Label);
  // One child named Name for each language whose value, as Get gives it, is written as some
  // text (XML::WritesNoText); a Lang attribute for every language but the source language.
  void AddLanguageChildren(XML::TElement& Element, const char* Name, const std::set<std::string>& Languages,
                           const std::function<TUnicode(const std::string&)>& Get);
  // A Version child for each language whose version is above 0.
  void AddVersions(XML::TElement& Element, const std::set<std::string>& Languages, const TLanguageVersions& Versions);
  // Only when written as some text (XML::WritesNoText).
  void AddComment(XML::TElement& Element, const TUnicode& Comment);
  // Only when the rectangle is set.
  void AddImageRect(XML::TElement& Element, const TImageRect& Rect);
  // A deep copy of Child, so that the child keeps its own cached element.
  void AddCopy(XML::TElement& Element, const XML::TElement& Child);

  // The element of an item. It first holds the element that the item reads itself from; once
  // reading ends, the one built from the item's values, kept until the item's next change. A
  // change while the item reads itself is part of reading: nothing is cached yet and no owner
  // is to be told.
  class TItemElement
  {
  public:
    // Empty until the item, having checked its parameters, starts reading.
    TItemElement() : MReading(true)
    {
    }

    TItemElement(const TItemElement&) = delete;
    TItemElement& operator=(const TItemElement&) = delete;

    // Takes Read over as the element being read.
    void StartReading(std::unique_ptr<XML::TElement> Read)
    {
      MElement = std::move(Read);
    }

    // The element being read; null before reading starts and once it has ended.
    XML::TElement* Reading() const
    {
      return MReading ? MElement.get() : nullptr;
    }

    void EndReading()
    {
      MElement.reset();
      MReading = false;
    }

    // Drops the cached element; false while reading, when the owner is not to be told.
    [[nodiscard]] bool Drop()
    {
      if (MReading)
        return false;
      MElement.reset();
      return true;
    }

    // The cached element, built by Build when none is cached.
    template <typename TBuild>
    XML::TElement* Get(const TBuild& Build)
    {
      if (!MElement)
        MElement = Build();
      return MElement.get();
    }

  private:
    std::unique_ptr<XML::TElement> MElement;
    bool MReading;
  };

  // Child items of a container, each held as the one owning handle that the copies of its
  // entry share.
  template <typename THandle>
  using TItemEntry = Memory::TShared<Memory::TSafePointer<THandle>>;

  // Wraps a new implementation in its handle, its owning safe pointer and a shared entry.
  template <typename THandle, typename TImpl>
  TItemEntry<THandle> MakeItemEntry(std::unique_ptr<TImpl> Impl)
  {
    std::unique_ptr<THandle> Handle(new THandle(Impl.get()));
    Impl.release();
    std::unique_ptr<Memory::TSafePointer<THandle>> Pointer(new Memory::TSafePointer<THandle>(Handle.get()));
    Handle.release();
    TItemEntry<THandle> Entry(Pointer.get());
    Pointer.release();
    return Entry;
  }

  // Reads the children named Name of a container's element into Items in document order. They
  // are detached and read from the last to the first, each registered (Register) before the one
  // before it is read, so that of two clashing children the earlier one in the document is
  // reported. Children of other names stay in the element.
  template <typename THandle, typename TImpl, typename TOwner, typename TRegister>
  void ReadChildItems(XML::TElement& Element, const char* Name, TOwner* Owner, std::vector<TItemEntry<THandle>>& Items,
                      TRegister Register)
  {
    std::vector<std::unique_ptr<XML::TElement>> Children = Element.RemoveElements(XML::TName(Name));
    Items.reserve(Children.size());
    for (auto it = Children.rbegin(); it != Children.rend(); ++it)
    {
      std::unique_ptr<TImpl> Impl(new TImpl(Owner, std::move(*it)));
      Items.push_back(MakeItemEntry<THandle>(std::move(Impl)));
      Register(*Items.back());
    }
    // Appended in reading order, which is the reverse of the document's.
    std::reverse(Items.begin(), Items.end());
  }
}

#endif
