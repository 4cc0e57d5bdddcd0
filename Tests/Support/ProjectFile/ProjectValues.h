#ifndef VORLAIN_TESTS_SUPPORT_PROJECTFILE_PROJECTVALUES_H
#define VORLAIN_TESTS_SUPPORT_PROJECTFILE_PROJECTVALUES_H

#include <map>
#include <string>

#include "Translation/ItemPointers.h"

// Every value that an open project shows through its getters, so that a test can compare a
// project before a save with the same project reopened, value for value. Each value stands
// under a key that says where it is, for example
//   "Form 0 Main/Component 2 OkButton/Caption DE"
// (items by their position and ID, per-language values by their language key, the source
// language as ""). An item's languages are those it holds values for.
namespace Testing
{
  typedef std::map<std::string, std::string> TProjectValues;

  void AddFormValues(TProjectValues& Values, const std::string& Key, const Translation::TConstFormPointer& Form);
  void AddTextListValues(TProjectValues& Values, const std::string& Key,
                         const Translation::TConstTextListPointer& List);
  void AddMessageListValues(TProjectValues& Values, const std::string& Key,
                            const Translation::TConstMessageListPointer& List);

  // The values of the project (TTranslationProject or its implementation) and of its items.
  template <typename TProject>
  TProjectValues ProjectValues(const TProject& Project)
  {
    TProjectValues Values;
    Values["Identifier"] = Project.GetIdentifier();
    Values["Version"] = std::to_string(Project.GetVersion());
    Values["BackVersion"] = std::to_string(Project.GetBackVersion());
    Values["Label"] = Project.GetLabel();
    Values["Comment"] = Project.GetComment();
    Values["TestFile"] = Project.GetTestFile();
    Values["DefaultLanguage"] = Project.GetDefaultLanguage();
    Values["TranslationLanguage"] = Project.GetTranslationLanguage();
    for (int i = 0; i < Project.LanguageCount(); ++i)
      Values["Language " + std::to_string(i)] =
        Project.GetLanguage(i) + (Project.IsLanguageSelected(i) ? "" : " (deselected)");
    for (int i = 0; i < Project.FormCount(); ++i)
      AddFormValues(Values, "Form " + std::to_string(i), Project.GetForm(i));
    for (int i = 0; i < Project.TextListCount(); ++i)
      AddTextListValues(Values, "TextList " + std::to_string(i), Project.GetTextList(i));
    for (int i = 0; i < Project.MessageListCount(); ++i)
      AddMessageListValues(Values, "MessageList " + std::to_string(i), Project.GetMessageList(i));
    return Values;
  }

  // One line per key whose value differs: "<key>: <expected> -> <actual>", "(none)" for a
  // missing value; empty when both hold the same.
  std::string ValueDifferences(const TProjectValues& Expected, const TProjectValues& Actual);
}

#endif
