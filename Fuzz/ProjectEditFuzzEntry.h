#ifndef VORLAIN_FUZZ_PROJECTEDITFUZZENTRY_H
#define VORLAIN_FUZZ_PROJECTEDITFUZZENTRY_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ProjectFuzzFile.h"
#include "Support/ProjectFile/ProjectValues.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/Message.h"
#include "Translation/MessageList.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"
#include "Translation/TranslationProject.h"
#include "Xml/XMLDocument.h"
#include "Xml/XMLUtils.h"

// Opens the input as a translator's file, edits it through the item setters, saves it, opens
// it again and compares. The last byte of the input gives the number of edits (its value modulo
// 9), each of EDIT_SIZE bytes just before it; the bytes before the edits are the file. An input
// too short for its edits is a file without edits.
//
// Each edit names an item (any form, component, text or message, by its position in the
// project), one of its per-language fields, a language and a value from the tables below. The
// values are those that come back from a record byte for byte; a stored value may be read back
// in the form that XML gives it (see Fuzzing::Rewritten).
namespace Fuzzing
{
  const std::size_t EDIT_SIZE = 4;

  struct TEdit
  {
    std::uint8_t Item;
    std::uint8_t Field;
    std::uint8_t Language;
    std::uint8_t Value;
  };

  // The fuzz input of a file and its edits.
  inline std::string ProjectEditInput(const std::string& File, const std::vector<TEdit>& Edits)
  {
    std::string Input = File;
    for (const TEdit& Edit : Edits)
      Input += std::string{char(Edit.Item), char(Edit.Field), char(Edit.Language), char(Edit.Value)};
    return Input + char(Edits.size());
  }

  namespace Editing
  {
    const char* const LANGUAGES[] = {"", "de", "DE", "fr", "It", "xx", "pt"};
    const char* const VALUES[] = {"",
                                  "x",
                                  "Übersetzung",
                                  "a & b < c > \"d\" 'e'",
                                  "Zeile 1\r\nZeile 2",
                                  "two  spaces\r\nand a line",
                                  "x]]>y\r\nz",
                                  "日本語のテキスト",
                                  "Ünïcödé – “quoted” …"};
    const int VERSIONS[] = {0, 1, 2, 17, 2147483647};

    // An item that can be edited, reached again by its IDRef.
    struct TTarget
    {
      enum TKind
      {
        FORM,
        COMPONENT,
        TEXT,
        MESSAGE
      } Kind;
      int IDRef;
    };

    inline void AddTexts(std::vector<TTarget>& Targets, const Translation::TConstTextListPointer& List)
    {
      for (int i = 0; i < List->Count(); ++i)
        Targets.push_back({TTarget::TEXT, List->Get(i)->GetIDRef()});
    }

    inline void AddMessages(std::vector<TTarget>& Targets, const Translation::TConstMessageListPointer& List)
    {
      for (int i = 0; i < List->Count(); ++i)
        Targets.push_back({TTarget::MESSAGE, List->Get(i)->GetIDRef()});
    }

    inline std::vector<TTarget> Targets(const Translation::TTranslationProject& Project)
    {
      std::vector<TTarget> Targets;
      for (int f = 0; f < Project.FormCount(); ++f)
      {
        const Translation::TConstFormPointer Form = Project.GetForm(f);
        Targets.push_back({TTarget::FORM, Form->GetIDRef()});
        for (int i = 0; i < Form->ComponentCount(); ++i)
          Targets.push_back({TTarget::COMPONENT, Form->GetComponent(i)->GetIDRef()});
        for (int i = 0; i < Form->TextListCount(); ++i)
          AddTexts(Targets, Form->GetTextList(i));
        for (int i = 0; i < Form->MessageListCount(); ++i)
          AddMessages(Targets, Form->GetMessageList(i));
      }
      for (int i = 0; i < Project.TextListCount(); ++i)
        AddTexts(Targets, Project.GetTextList(i));
      for (int i = 0; i < Project.MessageListCount(); ++i)
        AddMessages(Targets, Project.GetMessageList(i));
      return Targets;
    }

    template <typename T, std::size_t N>
    const T& Pick(const T (&Table)[N], std::uint8_t Byte)
    {
      return Table[Byte % N];
    }

    template <typename TItem>
    using TSetter = void (TItem::*)(const std::string&, const TUnicode&);

    // Field 0 .. n-1 sets the value of the n setters, field n the version.
    template <typename TItem>
    void EditItem(Memory::TSafePointer<TItem> Item, std::uint8_t Field, const std::string& Language,
                  std::uint8_t ValueByte, std::initializer_list<TSetter<TItem>> Setters)
    {
      const std::size_t Which = Field % (Setters.size() + 1);
      if (Which == Setters.size())
        Item->SetVersion(Language, Pick(VERSIONS, ValueByte));
      else
        (Item.operator->()->*Setters.begin()[Which])(Language, TUnicode(Pick(VALUES, ValueByte)));
    }

    inline void Apply(Translation::TTranslationProject& Project, const std::vector<TTarget>& Targets, const TEdit& Edit)
    {
      if (Targets.empty())
        return;
      const TTarget& Target = Targets[Edit.Item % Targets.size()];
      const std::string Language = Pick(LANGUAGES, Edit.Language);
      switch (Target.Kind)
      {
      case TTarget::FORM:
        EditItem(Project.GetFormFromIDRef(Target.IDRef), Edit.Field, Language, Edit.Value,
                 {&Translation::TForm::SetCaption, &Translation::TForm::SetNote});
        break;
      case TTarget::COMPONENT:
        EditItem(Project.GetComponentFromIDRef(Target.IDRef), Edit.Field, Language, Edit.Value,
                 {&Translation::TComponent::SetCaption, &Translation::TComponent::SetHint,
                  &Translation::TComponent::SetNote});
        break;
      case TTarget::TEXT:
        EditItem(Project.GetTextFromIDRef(Target.IDRef), Edit.Field, Language, Edit.Value,
                 {&Translation::TText::SetText, &Translation::TText::SetNote});
        break;
      case TTarget::MESSAGE:
        EditItem(Project.GetMessageFromIDRef(Target.IDRef), Edit.Field, Language, Edit.Value,
                 {&Translation::TMessage::SetTitle, &Translation::TMessage::SetMessage,
                  &Translation::TMessage::SetNote});
        break;
      }
    }
  }

  // What a value that was read from a file becomes when its record is written again and read
  // back: element texts and attribute values as the XML writer and parser give them (white
  // space of character data is normalised; an attribute value is kept).
  inline std::string Rewritten(const std::string& Value, bool Attribute)
  {
    XML::TElement Element(XML::TName("Record"));
    if (Attribute)
      Element.AddAttribute(XML::TName("Value"), XML::TAttributeValue(Value));
    else
      Element.AddElement(XML::TName("Value"), TUnicode(Value));
    const std::unique_ptr<XML::TElement> Copy(XML::CloneElement(&Element));
    if (Attribute)
      return Copy->GetAttribute(XML::TName("Value"))->GetValue();
    return Copy->GetElement(XML::TName("Value"))->GetText();
  }

  // Compares the reopened project with the edited one: every edited value is back as it was set,
  // every other value is back as read or as its record's rewriting gives it (a per-language value
  // that this makes empty goes with its language). Appends a line to Report for each difference.
  inline bool SameValues(const Testing::TProjectValues& Read, const Testing::TProjectValues& Edited,
                         const Testing::TProjectValues& Reopened, std::string& Report)
  {
    static const char* const LANGUAGE_FIELDS[] = {"/Caption ", "/Hint ", "/Note ", "/Txt ", "/Title ", "/Msg "};
    const auto Default = [](const std::string& Key) -> std::string
    {
      if (Key.find("/Version ") != std::string::npos)
        return "0";
      for (const char* Field : LANGUAGE_FIELDS)
        if (Key.find(Field) != std::string::npos)
          return "";
      return "(missing)";
    };
    const auto Value = [&Default](const Testing::TProjectValues& Values, const std::string& Key)
    {
      const auto it = Values.find(Key);
      return it == Values.end() ? Default(Key) : it->second;
    };
    std::set<std::string> Keys;
    for (const Testing::TProjectValues* Values : {&Edited, &Reopened})
      for (const auto& Entry : *Values)
        Keys.insert(Entry.first);
    bool Same = true;
    for (const std::string& Key : Keys)
    {
      const std::string Expected = Value(Edited, Key);
      const std::string Actual = Value(Reopened, Key);
      if (Actual == Expected)
        continue;
      const bool WasEdited = Value(Read, Key) != Expected;
      const auto EndsWith = [&Key](const std::string& End)
      { return Key.size() >= End.size() && Key.compare(Key.size() - End.size(), End.size(), End) == 0; };
      const bool Label = EndsWith("/Label");
      const bool Rewritable = Label || EndsWith("/Comment") || Default(Key) != "(missing)";
      if (!WasEdited && Rewritable && Actual == Rewritten(Expected, Label))
        continue;
      Report += Key + ": " + Expected + " -> " + Actual + "\n";
      Same = false;
    }
    return Same;
  }

  // False when the edited file cannot be opened again, loses or changes a value, or when
  // anything but Translation::EInvalidFile comes out of opening the input. Report tells why.
  inline bool FuzzProjectEdit(const std::uint8_t* Data, std::size_t Size, std::string& Report)
  {
    std::size_t EditCount = Size == 0 ? 0 : Data[Size - 1] % 9;
    if (Size < 1 + EditCount * EDIT_SIZE)
      EditCount = 0;
    const std::size_t FileSize = EditCount == 0 ? Size : Size - 1 - EditCount * EDIT_SIZE;
    std::vector<TEdit> Edits;
    for (std::size_t i = 0; i < EditCount; ++i)
    {
      const std::uint8_t* Edit = Data + FileSize + i * EDIT_SIZE;
      Edits.push_back({Edit[0], Edit[1], Edit[2], Edit[3]});
    }

    const TProjectFuzzFile File("edit", Data, FileSize);
    bool Acceptable = true;
    try
    {
      if (File.IsTestable())
      {
        Testing::TProjectValues Read;
        Testing::TProjectValues Edited;
        bool Opened = false;
        try
        {
          Translation::TTranslationProject Project(File.GetPath());
          Opened = true;
          Read = Testing::ProjectValues(Project);
          const std::vector<Editing::TTarget> Targets = Editing::Targets(Project);
          for (const TEdit& Edit : Edits)
            Editing::Apply(Project, Targets, Edit);
          Edited = Testing::ProjectValues(Project);
          Project.Close();
        }
        catch (const Translation::EInvalidFile&)
        {
          if (Opened)
            throw;
        }
        if (Opened)
        {
          try
          {
            const Translation::TTranslationProject Reopened(File.GetPath());
            Acceptable = SameValues(Read, Edited, Testing::ProjectValues(Reopened), Report);
          }
          catch (const Translation::EInvalidFile& Error)
          {
            Report += std::string("the saved file was refused: ") + Error.what() + "\n";
            Acceptable = false;
          }
        }
      }
    }
    catch (const std::exception& Error)
    {
      Report += std::string("unexpected exception: ") + Error.what() + "\n";
      Acceptable = false;
    }
    catch (...)
    {
      Report += "unexpected exception\n";
      Acceptable = false;
    }
    return Acceptable;
  }
}

#endif
