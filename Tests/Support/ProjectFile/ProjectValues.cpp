/*
 * Flattens forms, text lists and message lists into one map of printable strings and compares two
 * such maps. Each level extends its parent's key and hands single items to the helpers in the
 * unnamed namespace. A form passes its own lists to the functions that also serve lists outside a
 * form. The map is written by assignment, so a repeated key would silently replace the earlier
 * value; the position numbers in the keys keep items apart. The comparison relies on both maps
 * being sorted by key.
 */
#include "Support/ProjectFile/ProjectValues.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "FileUtils/DataBuffer.h"
#include "Translation/Impl/ComponentImpl.h"
#include "Translation/Impl/FormImpl.h"
#include "Translation/Impl/MessageImpl.h"
#include "Translation/Impl/TextImpl.h"

namespace Testing
{
  using Translation::TComponent;
  using Translation::TForm;
  using Translation::TMessage;
  using Translation::TText;

  namespace
  {
    std::string Flag(bool Value)
    {
      return Value ? "true" : "false";
    }

    std::string Number(int Value)
    {
      return std::to_string(Value);
    }

    // The index keeps two items with the same ID apart. An empty ID adds no trailing space: key
    // "Form 0 Main", kind "TextList" and index 1 give "Form 0 Main/TextList 1".
    std::string Item(const std::string& Key, const char* Kind, int Index, const std::string& ID)
    {
      return Key + "/" + Kind + " " + Number(Index) + (ID.empty() ? "" : " " + ID);
    }

    // Image and ImageRect of an item with a screenshot.
    template <typename TPointer>
    void AddScreenshot(TProjectValues& Values, const std::string& Key, const TPointer& Item)
    {
      Values[Key + "/Image"] = Number(Item->GetImage());
      int Left, Top, Right, Bottom;
      // Must run before the next statement, which formats the four numbers it fills in.
      Item->GetImageRect(Left, Top, Right, Bottom);
      // The flag stands before the coordinates, so losing the rectangle shows as a difference even
      // if the numbers stay the same, for example "true 10 200 85 225" against "false 10 200 85
      // 225".
      Values[Key + "/ImageRect"] = Flag(Item->HasImageRect()) + " " + Number(Left) + " " + Number(Top) + " " +
                                   Number(Right) + " " + Number(Bottom);
    }

    // Every per-language value and version of an item, for each language it holds any for.
    template <typename TItem>
    using TGetter = std::pair<const char*, TUnicode (TItem::*)(const std::string&) const>;

    // The getters come as pairs of key word and member function, so one loop serves forms,
    // components, texts and messages. A new per-language text needs just another pair at the call.
    template <typename TItem>
    void AddLanguageValues(TProjectValues& Values, const std::string& Key,
                           const Memory::TConstSafePointer<TItem>& Pointer,
                           std::initializer_list<TGetter<TItem>> Getters)
    {
      // A plain pointer, because the getters are applied through ->* below.
      const TItem* Item = Pointer.operator->();
      // A language that the item doesn't list gets no keys at all, so one lost in a save appears
      // as "(none)" lines. A listed language gets a key for every getter, even if it holds nothing
      // but a version.
      for (const std::string& Language : Item->GetImpl()->GetLanguages())
      {
        // For the source language, the empty string, the key ends in a space, as in "Caption ".
        for (const TGetter<TItem>& Getter : Getters)
          Values[Key + "/" + Getter.first + " " + Language] = (Item->*Getter.second)(Language);
        // Handled apart from the getters, since it is turned from a number into text and doesn't
        // fit their signature.
        Values[Key + "/Version " + Language] = Number(Item->GetVersion(Language));
      }
    }

    void AddImageListValues(TProjectValues& Values, const std::string& Key,
                            const Translation::TConstImageListPointer& List)
    {
      Values[Key + "/ImageList/IDRef"] = Number(List->GetIDRef());
      Values[Key + "/ImageList/Count"] = Number(List->Count());
      for (int i = 0; i < List->Count(); ++i)
      {
        // An index without data still gets an entry, so it differs from a picture of 0 bytes, and
        // GetImageData is not called for it.
        if (!List->HasImageData(i))
        {
          Values[Key + "/ImageList/" + Number(i)] = "no data";
          continue;
        }
        const Translation::TImageData Data = List->GetImageData(i);
        std::string Bytes(std::size_t(Data->GetSize()), '\0');
        // A picture of 0 bytes skips the read; its hash stays at the start value below.
        if (!Bytes.empty())
          Data->Read(&Bytes[0], 0, Data->GetSize());
        // By size and an FNV-1a hash, so that the value stays printable.
        std::uint64_t Hash = 14695981039346656037u;
        // The cast matters where char is signed: byte 0x80 would otherwise widen to a negative
        // number and flip the upper 56 bits of the hash. The product wraps modulo 2^64, which is
        // well defined for unsigned values.
        for (const char Byte : Bytes)
          Hash = (Hash ^ std::uint8_t(Byte)) * 1099511628211u;
        Values[Key + "/ImageList/" + Number(i)] = Number(int(Bytes.size())) + " bytes, hash " + std::to_string(Hash);
      }
    }

    void AddComponentValues(TProjectValues& Values, const std::string& Key,
                            const Translation::TConstComponentPointer& Component)
    {
      Values[Key + "/IDRef"] = Number(Component->GetIDRef());
      Values[Key + "/Label"] = Component->GetLabel();
      // Links are recorded as the number stored, without following them, so a changed target shows
      // up under the target's own key.
      Values[Key + "/Link"] = Number(Component->GetLink());
      Values[Key + "/Enabled"] = Flag(Component->GetEnabled());
      Values[Key + "/MultiLineCaption"] = Flag(Component->GetMultiLineCaption());
      Values[Key + "/ShowCaption"] = Flag(Component->GetShowCaption());
      Values[Key + "/ShowHint"] = Flag(Component->GetShowHint());
      Values[Key + "/HintUsesCaption"] = Flag(Component->GetHintUsesCaption());
      Values[Key + "/Comment"] = Component->GetComment();
      AddScreenshot(Values, Key, Component);
      AddLanguageValues<TComponent>(Values, Key, Component,
                                    {{"Caption", &TComponent::GetCaption},
                                     {"Hint", &TComponent::GetHint},
                                     {"Note", &TComponent::GetNote}});
    }

    void AddMessageValues(TProjectValues& Values, const std::string& Key,
                          const Translation::TConstMessagePointer& Message)
    {
      Values[Key + "/IDRef"] = Number(Message->GetIDRef());
      Values[Key + "/Label"] = Message->GetLabel();
      // Title and message text link separately, so each link has its own key.
      Values[Key + "/TitleLink"] = Number(Message->GetTitleLink());
      Values[Key + "/MessageLink"] = Number(Message->GetMessageLink());
      Values[Key + "/Comment"] = Message->GetComment();
      AddLanguageValues<TMessage>(
        Values, Key, Message,
        {{"Title", &TMessage::GetTitle}, {"Msg", &TMessage::GetMessage}, {"Note", &TMessage::GetNote}});
    }

    void AddTextValues(TProjectValues& Values, const std::string& Key, const Translation::TConstTextPointer& Text)
    {
      Values[Key + "/IDRef"] = Number(Text->GetIDRef());
      Values[Key + "/Label"] = Text->GetLabel();
      Values[Key + "/Link"] = Number(Text->GetLink());
      Values[Key + "/Enabled"] = Flag(Text->GetEnabled());
      Values[Key + "/MultiLine"] = Flag(Text->GetMultiLine());
      Values[Key + "/Comment"] = Text->GetComment();
      AddScreenshot(Values, Key, Text);
      AddLanguageValues<TText>(Values, Key, Text, {{"Txt", &TText::GetText}, {"Note", &TText::GetNote}});
    }
  }

  void AddFormValues(TProjectValues& Values, const std::string& Key, const Translation::TConstFormPointer& Form)
  {
    // The ID is added here because the caller passes just the kind and position: "Form 0" becomes
    // "Form 0 Main", the prefix of everything below.
    const std::string FormKey = Key + " " + Form->GetID();
    Values[FormKey + "/IDRef"] = Number(Form->GetIDRef());
    Values[FormKey + "/Label"] = Form->GetLabel();
    Values[FormKey + "/Comment"] = Form->GetComment();
    AddScreenshot(Values, FormKey, Form);
    AddLanguageValues<TForm>(Values, FormKey, Form, {{"Caption", &TForm::GetCaption}, {"Note", &TForm::GetNote}});
    AddImageListValues(Values, FormKey, Form->GetImageList());
    for (int i = 0; i < Form->ComponentCount(); ++i)
    {
      const Translation::TConstComponentPointer Component = Form->GetComponent(i);
      AddComponentValues(Values, Item(FormKey, "Component", i, Component->GetID()), Component);
    }
    // Lists are told apart by position alone, so swapping two of them shows as differences in
    // their contents.
    for (int i = 0; i < Form->TextListCount(); ++i)
      AddTextListValues(Values, Item(FormKey, "TextList", i, ""), Form->GetTextList(i));
    for (int i = 0; i < Form->MessageListCount(); ++i)
      AddMessageListValues(Values, Item(FormKey, "MessageList", i, ""), Form->GetMessageList(i));
  }

  void AddTextListValues(TProjectValues& Values, const std::string& Key,
                         const Translation::TConstTextListPointer& List)
  {
    Values[Key + "/IDRef"] = Number(List->GetIDRef());
    Values[Key + "/Label"] = List->GetLabel();
    Values[Key + "/Comment"] = List->GetComment();
    AddImageListValues(Values, Key, List->GetImageList());
    for (int i = 0; i < List->Count(); ++i)
    {
      const Translation::TConstTextPointer Text = List->Get(i);
      // Inside a form the key grows to, for example, "Form 0 Main/TextList 0/Text 0 Welcome".
      AddTextValues(Values, Item(Key, "Text", i, Text->GetID()), Text);
    }
  }

  void AddMessageListValues(TProjectValues& Values, const std::string& Key,
                            const Translation::TConstMessageListPointer& List)
  {
    Values[Key + "/IDRef"] = Number(List->GetIDRef());
    Values[Key + "/Label"] = List->GetLabel();
    Values[Key + "/Comment"] = List->GetComment();
    for (int i = 0; i < List->Count(); ++i)
    {
      const Translation::TConstMessagePointer Message = List->Get(i);
      AddMessageValues(Values, Item(Key, "Message", i, Message->GetID()), Message);
    }
  }

  std::string ValueDifferences(const TProjectValues& Expected, const TProjectValues& Actual)
  {
    std::string Lines;
    // A null pointer stands for a key that one side doesn't have.
    const auto Line = [&Lines](const std::string& Key, const std::string* Before, const std::string* After)
    { Lines += Key + ": " + (Before ? *Before : "(none)") + " -> " + (After ? *After : "(none)") + "\n"; };
    auto Left = Expected.begin();
    auto Right = Actual.begin();
    // Merges the two sorted maps in one pass. With keys A, B expected and B, C actual, A is
    // reported as missing, B is compared and C is reported as new. The end checks come first in
    // both conditions, so neither iterator is dereferenced at its end.
    while (Left != Expected.end() || Right != Actual.end())
      if (Right == Actual.end() || (Left != Expected.end() && Left->first < Right->first))
      {
        Line(Left->first, &Left->second, nullptr);
        ++Left;
      }
      else if (Left == Expected.end() || Right->first < Left->first)
      {
        // Right can't be at its end here, or the first branch would have been taken.
        Line(Right->first, nullptr, &Right->second);
        ++Right;
      }
      else
      {
        // Neither key is smaller, so they are equal. Both sides advance even when the values
        // match; otherwise the loop would not end.
        if (Left->second != Right->second)
          Line(Left->first, &Left->second, &Right->second);
        ++Left;
        ++Right;
      }
    return Lines;
  }
}
