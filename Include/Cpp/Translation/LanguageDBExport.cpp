/*
 * Turns a translation project into a language database on disk and works out where that file
 * belongs. ExportLanguageDB checks and clears the target, hands the identifier and versions to a
 * TLanguageDBWriter, then adds one list of strings per language and commits. The overloads of
 * GetLanguageStrings walk from the project through forms, components, lists and messages,
 * appending to one shared TLanguageStrings, and AddEntry decides whether a field gets an entry and
 * with which value. Links are followed at the level of the single item, so a linked item keeps its
 * own entry ID but shows the text of its target. Refusals raised here go through InvalidOp as
 * ELanguageDBError.
 */
#include "Translation/LanguageDBExport.h"

#include <cstdint>
#include <string>
#include <unordered_set>

#include "FileUtils/FileUtils.h"
#include "StringUtils/Unicode.h"
#include "Translation/Impl/LanguageDBWriter.h"
#include "Utils/Progress.h"
#include "Utils/Tracker.h"

using TranslationImpl::LangDBImpl::TLanguageDBWriter;
using TranslationImpl::LangDBImpl::TLanguageString;
using TranslationImpl::LangDBImpl::TLanguageStrings;

namespace Translation
{
  namespace
  {
    // Marked as never returning, so callers can use it as the last step of a failed check and need
    // no return of their own after it.
    [[noreturn]] void InvalidOp(const std::string& Message)
    {
      throw ELanguageDBError(VORLAIN_EXCEPTION_INFO(Message, "<unnamedNS>::InvalidOp"));
    }

    FileUtils::TFileName LocalAppDataFolder()
    {
      const FileUtils::TFileName Folder = FileUtils::FindLocalAppDataFolder();
      if (Folder.IsEmpty())
      {
        // Fetched straight after the failed lookup, before the message is put together, so that no
        // other call comes between the failure and its reason. An empty reason adds nothing to the
        // message, not even the space.
        const std::string Reason = GetLastErrorText();
        InvalidOp("The local application-data folder cannot be found or made." + (Reason.empty() ? "" : " " + Reason));
      }
      return Folder;
    }

    // The project keeps its versions as the file's unsigned 32-bit values; the database takes
    // them as signed, so a value from 2^31 on reaches the writer as negative and is refused.
    int AsSigned(std::uint32_t Value)
    {
      // 0x7FFFFFFF stays 2147483647, while 0x80000000 becomes -2147483648 and 0xFFFFFFFF becomes
      // -1. The subtraction is done in 64 bits, where it cannot overflow, and its result fits an
      // int.
      return Value <= 0x7FFFFFFFu ? static_cast<int>(Value)
                                  : static_cast<int>(static_cast<std::int64_t>(Value) - 0x100000000LL);
    }

    // The value rule of every field: no entry without a source value; otherwise the value of
    // the walk's language, or the source value where it has none. The empty language is the
    // source language, whose value is the source value itself.
    template <typename TGetter>
    void AddEntry(TLanguageStrings& Strings, const std::string& Language, std::string ID, const TGetter& Get)
    {
      // The source value is asked for first because it alone decides whether there is an entry.
      // Source "Open" without a translation gives "Open"; an empty source gives no entry even if a
      // translation exists. Every language therefore yields the same entry IDs.
      TUnicode Value = Get(std::string());
      if (Value.empty())
        return;
      if (!Language.empty())
      {
        TUnicode Translation = Get(Language);
        if (!Translation.empty())
          Value = Translation;
      }
      Strings.push_back(TLanguageString{std::move(ID), Value});
    }

    void GetLanguageStrings(const std::string& Language, const TTranslationProject& Project,
                            const std::string& FormID, TConstComponentPointer Component, TLanguageStrings& Strings)
    {
      VORLAIN_TRACK("<unnamedNS>::GetLanguageStrings");
      // Built from the component itself, not from its link target: component "OK" on form "Main"
      // gives "#Main:OK$C" for the caption and "#Main:OK$H" for the hint, wherever the text comes
      // from.
      const std::string Prefix = "#" + FormID + ":" + Component->GetID();
      // One link is followed, not a chain of them. The show and hint flags below are read from the
      // target too, so a linked component behaves entirely like the one it points to.
      const TConstComponentPointer Source =
        Component->HasLink() ? Project.GetComponentFromIDRef(Component->GetLink()) : Component;

      // A caption or hint that is not shown translated keeps its source text in every language.
      const std::size_t CaptionIndex = Strings.size();
      AddEntry(Strings, Source->GetShowCaption() ? Language : std::string(), Prefix + "$C",
               [&](const std::string& Code) { return Source->GetCaption(Code); });
      if (Source->GetHintUsesCaption())
      {
        // AddEntry may have added no caption, and then CaptionIndex lies past the end. With 5
        // entries before the call, a caption lands at index 5 and the size becomes 6; if the size
        // is still 5, the hint is left out as well. The copied value already follows the caption's
        // rule, so an untranslated caption gives an untranslated hint.
        if (Strings.size() > CaptionIndex)
          Strings.push_back(TLanguageString{Prefix + "$H", Strings[CaptionIndex].Value});
      }
      else
        AddEntry(Strings, Source->GetShowHint() ? Language : std::string(), Prefix + "$H",
                 [&](const std::string& Code) { return Source->GetHint(Code); });
    }

    void GetLanguageStrings(const std::string& Language, const TTranslationProject& Project, TConstTextPointer Text,
                            TLanguageStrings& Strings)
    {
      VORLAIN_TRACK("<unnamedNS>::GetLanguageStrings");
      const TConstTextPointer Source = Text->HasLink() ? Project.GetTextFromIDRef(Text->GetLink()) : Text;
      // The text's ID is the whole entry ID, without the form or list that holds it. Equal text
      // IDs in two lists would therefore meet in CheckEntryIDs.
      AddEntry(Strings, Language, Text->GetID(), [&](const std::string& Code) { return Source->GetText(Code); });
    }

    void GetLanguageStrings(const std::string& Language, const TTranslationProject& Project,
                            TConstTextListPointer List, TLanguageStrings& Strings)
    {
      VORLAIN_TRACK("<unnamedNS>::GetLanguageStrings");
      Progress::Pulse();
      for (int i = 0; i < List->Count(); ++i)
        GetLanguageStrings(Language, Project, List->Get(i), Strings);
    }

    void GetLanguageStrings(const std::string& Language, const TTranslationProject& Project,
                            TConstMessagePointer Message, TLanguageStrings& Strings)
    {
      VORLAIN_TRACK("<unnamedNS>::GetLanguageStrings");
      const std::string Prefix = "!" + Message->GetID();
      // Title and body have separate links, so one message can take its title from one message and
      // its body from another, while both entries keep this message's own ID.
      const TConstMessagePointer TitleSource =
        Message->HasTitleLink() ? Project.GetMessageFromIDRef(Message->GetTitleLink()) : Message;
      const TConstMessagePointer MessageSource =
        Message->HasMessageLink() ? Project.GetMessageFromIDRef(Message->GetMessageLink()) : Message;
      AddEntry(Strings, Language, Prefix + "$T",
               [&](const std::string& Code) { return TitleSource->GetTitle(Code); });
      AddEntry(Strings, Language, Prefix + "$M",
               [&](const std::string& Code) { return MessageSource->GetMessage(Code); });
    }

    void GetLanguageStrings(const std::string& Language, const TTranslationProject& Project,
                            TConstMessageListPointer List, TLanguageStrings& Strings)
    {
      VORLAIN_TRACK("<unnamedNS>::GetLanguageStrings");
      Progress::Pulse();
      for (int i = 0; i < List->Count(); ++i)
        GetLanguageStrings(Language, Project, List->Get(i), Strings);
    }

    void GetLanguageStrings(const std::string& Language, const TTranslationProject& Project, TConstFormPointer Form,
                            TLanguageStrings& Strings)
    {
      VORLAIN_TRACK("<unnamedNS>::GetLanguageStrings");
      Progress::Pulse();
      const std::string FormID = Form->GetID();
      // The form's own caption has no suffix: form "Main" gives "#Main", which is also the start
      // of its components' IDs.
      AddEntry(Strings, Language, "#" + FormID, [&](const std::string& Code) { return Form->GetCaption(Code); });
      for (int i = 0; i < Form->ComponentCount(); ++i)
        GetLanguageStrings(Language, Project, FormID, Form->GetComponent(i), Strings);
      for (int i = 0; i < Form->TextListCount(); ++i)
        GetLanguageStrings(Language, Project, Form->GetTextList(i), Strings);
      for (int i = 0; i < Form->MessageListCount(); ++i)
        GetLanguageStrings(Language, Project, Form->GetMessageList(i), Strings);
    }

    // An empty Language collects the source values. The order is fixed by the project (forms with
    // their contents, then project-level text lists, then message lists) and does not depend on
    // the language.
    TLanguageStrings GetLanguageStrings(const std::string& Language, const TTranslationProject& Project)
    {
      VORLAIN_TRACK("<unnamedNS>::GetLanguageStrings");
      TLanguageStrings Strings;
      for (int i = 0; i < Project.FormCount(); ++i)
        GetLanguageStrings(Language, Project, Project.GetForm(i), Strings);
      for (int i = 0; i < Project.TextListCount(); ++i)
        GetLanguageStrings(Language, Project, Project.GetTextList(i), Strings);
      for (int i = 0; i < Project.MessageListCount(); ++i)
        GetLanguageStrings(Language, Project, Project.GetMessageList(i), Strings);
      return Strings;
    }

    // IDs holding ":" or "$" can give two fields one entry ID ("#A:B$C" is the caption of form
    // "A:B$C" and of component "B" on form "A"); the application could tell them apart by
    // nothing, so such a project is refused.
    void CheckEntryIDs(const TLanguageStrings& Strings)
    {
      std::unordered_set<std::string> IDs;
      IDs.reserve(Strings.size());
      // The insertion reports false for an ID that is already in the set, so the first repeated ID
      // ends the export.
      for (const TLanguageString& String : Strings)
        if (!IDs.insert(String.ID).second)
          InvalidOp("Two items of the project would have the same entry ID '" + String.ID +
                    "' in the test file; IDs that contain ':' or '$' can collide.");
    }

    // The export deletes what is at Dest, so Dest must lie below the local application-data
    // folder whatever the caller hands in.
    void CheckDestination(const FileUtils::TFileName& Dest)
    {
      const std::string Folder = LocalAppDataFolder().GetDirectory();
      const std::string Path = Dest.GetFullPath();
      // Compares the leading characters exactly as the two paths spell them. With a folder of 20
      // characters, the first 20 of the path must match, and the rest from position 20 on is the
      // relative part used below.
      if (Path.compare(0, Folder.size(), Folder) != 0)
        InvalidOp("The test file '" + Path + "' does not lie below the local application-data folder '" + Folder +
                  "'.");
      // The joined name is not needed; the call is made for the checks that JoinRelativeBelow
      // applies to the relative part.
      FileUtils::JoinRelativeBelow(FileUtils::TFileName(Folder), Path.substr(Folder.size()));
    }
  }

  FileUtils::TFileName GetTestFileName(const TTranslationProject& Project)
  {
    // The project stores this path relative to the folder and in Unicode, so it is converted to
    // the narrow form that file names use before it is joined.
    return FileUtils::JoinRelativeBelow(LocalAppDataFolder(), Unicode::UTF8ToANSI(Project.GetTestFile()));
  }

  void ExportLanguageDB(const TTranslationProject& Project, const FileUtils::TFileName& Dest)
  {
    VORLAIN_TRACK("ExportLanguageDB");
    // Has to come before the deletion below, since it is what keeps a wrong Dest from costing the
    // user some other file.
    CheckDestination(Dest);
    // The deletion is tried only when the file may be overwritten; either failure ends the export
    // before the writer exists.
    if (!FileUtils::CanOverwriteFile(Dest) || !FileUtils::DeleteFile(Dest))
      InvalidOp("Cannot overwrite the file '" + Dest.GetFullPath() + "'.");

    TLanguageDBWriter Writer(Dest);
    Writer.SetID(Project.GetIdentifier());
    Writer.SetVersion(AsSigned(Project.GetVersion()));
    Writer.SetBackVersion(AsSigned(Project.GetBackVersion()));
    {
      // Checking the source list is enough for all languages, because AddEntry gives each of them
      // the same IDs. The default language goes in first and without asking IsLanguageSelected.
      const TLanguageStrings Source = GetLanguageStrings(std::string(), Project);
      CheckEntryIDs(Source);
      Writer.AddLanguage(Project.GetDefaultLanguage(), Source);
    }
    // Each list is let go as soon as the writer holds its copy.
    for (int i = 0; i < Project.LanguageCount(); ++i)
      if (Project.IsLanguageSelected(i))
        Writer.AddLanguage(Project.GetLanguage(i), GetLanguageStrings(Project.GetLanguage(i), Project));
    // Reached only when every language has been added; an exception on the way skips it.
    Writer.Commit();
  }
}
