#include "ItemPages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTreeWidget>

#include "Components/Desktop/Ui.h"
#include "Components/RichEditEx.h"
#include "EditHandlers.h"
#include "HTMLPages.h"
#include "Language/LanguageCodes.h"
#include "MainGUI.h"
#include "Screenshots.h"
#include "Statistics.h"
#include "StringUtils/StringUtils.h"
#include "TreeNodes.h"
#include "Updating.h"
#include "WidgetText.h"

namespace
{
  std::string TranslationLanguage(TMainForm& Form)
  {
    return Form.GetDocument().GetProject().GetTranslationLanguage();
  }

  bool IsBlank(const std::string& Text)
  {
    return Trim(Text).empty();
  }

  // A status box that can be chosen from, or one without entry that cannot.
  void SetStatusBoxUsable(QComboBox* Box, bool Usable)
  {
    if (!Usable)
      Box->setCurrentIndex(-1);
    Box->setEnabled(Usable);
  }

  void ShowPanel(QWidget* Shown, QWidget* Hidden)
  {
    Hidden->hide();
    Shown->show();
  }
}

void ShowProjectInformation(TMainForm& Form)
{
  const Translation::TTranslationProject& Project = Form.GetDocument().GetProject();
  LoadHTMLFromString(Form.HTMLView,
                     MakeProjectPage(GetProjectInformation(Project, GetLanguageName(Project.GetDefaultLanguage()),
                                                           GetLanguageName(Project.GetTranslationLanguage()))));
}

void ShowTextListInformation(TMainForm& Form)
{
  LoadHTMLFromString(Form.HTMLView, MakeListPage(Form.GetSelectedTextList()->GetComment()));
}

void ShowMessageListInformation(TMainForm& Form)
{
  LoadHTMLFromString(Form.HTMLView, MakeListPage(Form.GetSelectedMessageList()->GetComment()));
}

void CalculateStatistics(TMainForm& Form)
{
  Desktop::TWaitCursor Wait;
  std::vector<int> NodeIDs;
  for (QTreeWidgetItem* Node = Form.ProjectView->topLevelItemCount() > 0 ? Form.ProjectView->topLevelItem(0) : nullptr;
       Node != nullptr; Node = NextNode(Node))
    if (GetNodeData(Node) != 0)
      NodeIDs.push_back(GetNodeData(Node));
  Form.GetDocument().CalculateStatistics(NodeIDs);
}

void ShowStatistics(TMainForm& Form)
{
  CalculateStatistics(Form);
  LoadHTMLFromString(Form.HTMLView, MakeStatisticsPage(Form.GetDocument().GetStatistics()));
}

void ShowForm(TMainForm& Form)
{
  TUpdating Updating(Form);
  const Translation::TFormPointer Item = Form.GetSelectedForm();
  const std::string Source = Item->GetCaption("");
  SetEditorText(Form.DefLangFormCaptionEdit, Source);
  if (!IsBlank(Source))
  {
    SetEditorReadOnly(Form.TransLangFormCaptionEdit, false);
    SetEditorText(Form.TransLangFormCaptionEdit, Item->GetCaption(TranslationLanguage(Form)));
    SetStatusBoxUsable(Form.FormStatusCB, true);
    UpdateFormStatus(Form);
  }
  else
  {
    // The form has a node only for its components or lists: it has no caption to translate.
    SetEditorReadOnly(Form.TransLangFormCaptionEdit, true);
    SetEditorText(Form.TransLangFormCaptionEdit, "");
    SetStatusBoxUsable(Form.FormStatusCB, false);
  }
  SetEditorText(Form.FormCommentEdit, Item->GetComment());
  SetEditorText(Form.FormNoteEdit, Item->GetNote(TranslationLanguage(Form)));
  UpdateImage(Form, Translation::TConstImageListPointer(Item->GetImageList()), Item->GetImage(), Form.FormImage,
              Form.FormPB);
}

void ShowComponent(TMainForm& Form)
{
  TUpdating Updating(Form);
  const Translation::TComponentPointer Item = Form.GetSelectedComponent();
  const std::string Language = TranslationLanguage(Form);
  const std::string SourceCaption = Item->GetCaption("");
  if (Item->GetShowCaption() && !IsBlank(SourceCaption))
  {
    if (Item->GetMultiLineCaption())
    {
      SetEditorText(Form.MLDefLangCompCaptionEdit, SourceCaption);
      SetEditorText(Form.MLTransLangCompCaptionEdit, Item->GetCaption(Language));
      ShowPanel(Form.MLCompCaptionPanel, Form.SLCompCaptionPanel);
    }
    else
    {
      SetEditorText(Form.SLDefLangCompCaptionEdit, SourceCaption);
      SetEditorText(Form.SLTransLangCompCaptionEdit, Item->GetCaption(Language));
      ShowPanel(Form.SLCompCaptionPanel, Form.MLCompCaptionPanel);
    }
  }
  else
  {
    Form.MLCompCaptionPanel->hide();
    Form.SLCompCaptionPanel->hide();
  }
  const std::string SourceHint = Item->GetHint("");
  if (!Item->GetHintUsesCaption() && Item->GetShowHint() && !IsBlank(SourceHint))
  {
    SetEditorText(Form.DefLangCompHintEdit, SourceHint);
    SetEditorText(Form.TransLangCompHintEdit, Item->GetHint(Language));
    Form.CompHintPanel->show();
  }
  else
    Form.CompHintPanel->hide();
  SetEditorText(Form.ComponentCommentEdit, Item->GetComment());
  SetEditorText(Form.CompNoteEdit, Item->GetNote(Language));
  UpdateComponentStatus(Form);
  const Translation::TFormPointer Owner = Form.GetSelectedComponentForm();
  UpdateImage(Form, Translation::TConstImageListPointer(Owner->GetImageList()), Item->GetImage(),
              Form.ComponentImage, Form.ComponentPB);
}

void ShowText(TMainForm& Form)
{
  TUpdating Updating(Form);
  const Translation::TTextPointer Item = Form.GetSelectedText();
  const std::string Language = TranslationLanguage(Form);
  if (Item->GetMultiLine())
  {
    SetEditorText(Form.MLDefLangTextTextEdit, Item->GetText(""));
    SetEditorText(Form.MLTransLangTextTextEdit, Item->GetText(Language));
    ShowPanel(Form.MLTextTextPanel, Form.SLTextTextPanel);
  }
  else
  {
    SetEditorText(Form.SLDefLangTextTextEdit, Item->GetText(""));
    SetEditorText(Form.SLTransLangTextTextEdit, Item->GetText(Language));
    ShowPanel(Form.SLTextTextPanel, Form.MLTextTextPanel);
  }
  SetEditorText(Form.TextCommentEdit, Item->GetComment());
  SetEditorText(Form.TextNoteEdit, Item->GetNote(Language));
  UpdateTextStatus(Form);
  const Translation::TTextListPointer Owner = Form.GetSelectedTextTextList();
  UpdateImage(Form, Translation::TConstImageListPointer(Owner->GetImageList()), Item->GetImage(), Form.TextImage,
              Form.TextPB);
}

void ShowMessage(TMainForm& Form)
{
  TUpdating Updating(Form);
  const Translation::TMessagePointer Item = Form.GetSelectedMessage();
  const std::string Language = TranslationLanguage(Form);
  SetEditorText(Form.DefLangMessageTitleEdit, Item->GetTitle(""));
  if (Item->HasTitleLink())
  {
    const Translation::TMessagePointer Linked = Form.GetDocument().GetProject().GetMessageFromIDRef(Item->GetTitleLink());
    SetEditorText(Form.TransLangMessageTitleEdit, Linked->GetTitle(Language));
    SetEditorReadOnly(Form.TransLangMessageTitleEdit, true);
  }
  else
  {
    SetEditorText(Form.TransLangMessageTitleEdit, Item->GetTitle(Language));
    SetEditorReadOnly(Form.TransLangMessageTitleEdit, false);
  }
  SetEditorText(Form.DefLangMessageMessageEdit, Item->GetMessage(""));
  if (Item->HasMessageLink())
  {
    const Translation::TMessagePointer Linked = Form.GetDocument().GetProject().GetMessageFromIDRef(Item->GetMessageLink());
    SetEditorText(Form.TransLangMessageMessageEdit, Linked->GetMessage(Language));
    SetEditorReadOnly(Form.TransLangMessageMessageEdit, true);
  }
  else
  {
    SetEditorText(Form.TransLangMessageMessageEdit, Item->GetMessage(Language));
    SetEditorReadOnly(Form.TransLangMessageMessageEdit, false);
  }
  SetEditorText(Form.MessageCommentEdit, Item->GetComment());
  SetEditorText(Form.MessageNoteEdit, Item->GetNote(Language));
  UpdateMessageStatus(Form);
}

void ShowNodePage(TMainForm& Form, TNodeKind Kind)
{
  switch (Kind)
  {
  case PROJECT_NODE:
    ShowProjectInformation(Form);
    break;
  case STATISTICS_NODE:
    ShowStatistics(Form);
    break;
  case FORM_NODE:
    ShowForm(Form);
    break;
  case TEXT_LIST_NODE:
    ShowTextListInformation(Form);
    break;
  case MESSAGE_LIST_NODE:
    ShowMessageListInformation(Form);
    break;
  case COMPONENT_NODE:
    ShowComponent(Form);
    break;
  case TEXT_NODE:
    ShowText(Form);
    break;
  case MESSAGE_NODE:
    ShowMessage(Form);
    break;
  }
}
