/*
 * Fills the right side of the window from the selected node. The project, list and statistics
 * pages are built as HTML and loaded into the one HTML view; the form, component, text and message
 * pages copy the item's values into their editors, then set the status box and, except for
 * messages, the screenshot. The editor pages hold a TUpdating object while they work, so that
 * filling a control does not count as the user's typing. Data only flows from the document to the
 * controls here.
 */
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
#include "MainFormUi.h"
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

  // White space alone counts as blank, so a source text of three spaces is treated like a missing
  // one.
  bool IsBlank(const std::string& Text)
  {
    return Trim(Text).empty();
  }

  // A status box that can be chosen from, or one without entry that cannot.
  void SetStatusBoxUsable(QComboBox* Box, bool Usable)
  {
    // Index -1 is Qt's "no entry". A usable box keeps its index here; the caller sets it
    // afterwards, as ShowForm does with UpdateFormStatus.
    if (!Usable)
      Box->setCurrentIndex(-1);
    Box->setEnabled(Usable);
  }

  // Hides first, so the two alternative panels never claim room in the page's layout together.
  void ShowPanel(QWidget* Shown, QWidget* Hidden)
  {
    Hidden->hide();
    Shown->show();
  }
}

void ShowProjectInformation(TMainForm& Form)
{
  const Translation::TTranslationProject& Project = Form.GetDocument().GetProject();
  LoadHTMLFromString(Form.Ui().HTMLView,
                     MakeProjectPage(GetProjectInformation(Project, GetLanguageName(Project.GetDefaultLanguage()),
                                                           GetLanguageName(Project.GetTranslationLanguage()))));
}

void ShowTextListInformation(TMainForm& Form)
{
  LoadHTMLFromString(Form.Ui().HTMLView, MakeListPage(Form.GetSelectedTextList()->GetComment()));
}

void ShowMessageListInformation(TMainForm& Form)
{
  LoadHTMLFromString(Form.Ui().HTMLView, MakeListPage(Form.GetSelectedMessageList()->GetComment()));
}

void CalculateStatistics(TMainForm& Form)
{
  Desktop::TWaitCursor Wait;
  std::vector<int> NodeIDs;
  // Nodes whose data is 0 stand for no item and are left out: data of 4, 0, 7 gives the list 4, 7.
  for (QTreeWidgetItem* Node : GetFlatNodes(Form.Ui().ProjectView))
    if (GetNodeData(Node) != 0)
      NodeIDs.push_back(GetNodeData(Node));
  Form.GetDocument().CalculateStatistics(NodeIDs);
}

void ShowStatistics(TMainForm& Form)
{
  // Counted anew on each visit, so edits made since the last one are in the numbers.
  CalculateStatistics(Form);
  LoadHTMLFromString(Form.Ui().HTMLView, MakeStatisticsPage(Form.GetDocument().GetStatistics()));
}

void ShowForm(TMainForm& Form)
{
  // Made before the first control is touched and destroyed on leaving the function, so the flag
  // covers every setter below, on each path out.
  TUpdating Updating(Form);
  const Translation::TFormPointer Item = Form.GetSelectedForm();
  const std::string Source = Item->GetCaption("");
  SetEditorText(Form.Ui().DefLangFormCaptionEdit, Source);
  // The source caption alone decides whether there is something to translate; a translation stored
  // for a blank source is not shown.
  if (!IsBlank(Source))
  {
    SetEditorReadOnly(Form.Ui().TransLangFormCaptionEdit, false);
    SetEditorText(Form.Ui().TransLangFormCaptionEdit, Item->GetCaption(TranslationLanguage(Form)));
    SetStatusBoxUsable(Form.Ui().FormStatusCB, true);
    // Called only in this branch: in the other one the box has to stay without an entry.
    UpdateFormStatus(Form);
  }
  else
  {
    // The form has a node only for its components or lists: it has no caption to translate.
    SetEditorReadOnly(Form.Ui().TransLangFormCaptionEdit, true);
    SetEditorText(Form.Ui().TransLangFormCaptionEdit, "");
    SetStatusBoxUsable(Form.Ui().FormStatusCB, false);
  }
  SetEditorText(Form.Ui().FormCommentEdit, Item->GetComment());
  SetEditorText(Form.Ui().FormNoteEdit, Item->GetNote(TranslationLanguage(Form)));
  UpdateImage(Form, Translation::TConstImageListPointer(Item->GetImageList()), Item->GetImage(), Form.Ui().FormImage,
              Form.Ui().FormPB);
}

void ShowComponent(TMainForm& Form)
{
  TUpdating Updating(Form);
  const Translation::TComponentPointer Item = Form.GetSelectedComponent();
  const std::string Language = TranslationLanguage(Form);
  const std::string SourceCaption = Item->GetCaption("");
  // Both conditions must hold: a component can have a caption that is marked as not to be shown,
  // or be marked as shown while its caption is blank. In either case both caption panels go.
  if (Item->GetShowCaption() && !IsBlank(SourceCaption))
  {
    // Only the panel that is shown gets new texts. The editors of the hidden one keep those of an
    // earlier component.
    if (Item->GetMultiLineCaption())
    {
      SetEditorText(Form.Ui().MLDefLangCompCaptionEdit, SourceCaption);
      SetEditorText(Form.Ui().MLTransLangCompCaptionEdit, Item->GetCaption(Language));
      ShowPanel(Form.Ui().MLCompCaptionPanel, Form.Ui().SLCompCaptionPanel);
    }
    else
    {
      SetEditorText(Form.Ui().SLDefLangCompCaptionEdit, SourceCaption);
      SetEditorText(Form.Ui().SLTransLangCompCaptionEdit, Item->GetCaption(Language));
      ShowPanel(Form.Ui().SLCompCaptionPanel, Form.Ui().MLCompCaptionPanel);
    }
  }
  else
  {
    Form.Ui().MLCompCaptionPanel->hide();
    Form.Ui().SLCompCaptionPanel->hide();
  }
  const std::string SourceHint = Item->GetHint("");
  // The hint panel appears only for a hint of its own: one that repeats the caption is translated
  // with the caption, and a hidden or blank one needs no translation.
  if (!Item->GetHintUsesCaption() && Item->GetShowHint() && !IsBlank(SourceHint))
  {
    SetEditorText(Form.Ui().DefLangCompHintEdit, SourceHint);
    SetEditorText(Form.Ui().TransLangCompHintEdit, Item->GetHint(Language));
    Form.Ui().CompHintPanel->show();
  }
  else
    Form.Ui().CompHintPanel->hide();
  SetEditorText(Form.Ui().ComponentCommentEdit, Item->GetComment());
  SetEditorText(Form.Ui().CompNoteEdit, Item->GetNote(Language));
  UpdateComponentStatus(Form);
  // The screenshots are kept by the form, so the image list comes from the owner while the item
  // only tells which image and where its frame lies.
  const Translation::TFormPointer Owner = Form.GetSelectedComponentForm();
  UpdateImage(Form, Translation::TConstImageListPointer(Owner->GetImageList()), Item->GetImage(),
              Form.Ui().ComponentImage, Form.Ui().ComponentPB);
}

void ShowText(TMainForm& Form)
{
  TUpdating Updating(Form);
  const Translation::TTextPointer Item = Form.GetSelectedText();
  const std::string Language = TranslationLanguage(Form);
  // Just one of the two panels is visible afterwards; the choice depends on the text's own flag,
  // not on whether it holds line breaks.
  if (Item->GetMultiLine())
  {
    SetEditorText(Form.Ui().MLDefLangTextTextEdit, Item->GetText(""));
    SetEditorText(Form.Ui().MLTransLangTextTextEdit, Item->GetText(Language));
    ShowPanel(Form.Ui().MLTextTextPanel, Form.Ui().SLTextTextPanel);
  }
  else
  {
    SetEditorText(Form.Ui().SLDefLangTextTextEdit, Item->GetText(""));
    SetEditorText(Form.Ui().SLTransLangTextTextEdit, Item->GetText(Language));
    ShowPanel(Form.Ui().SLTextTextPanel, Form.Ui().MLTextTextPanel);
  }
  SetEditorText(Form.Ui().TextCommentEdit, Item->GetComment());
  SetEditorText(Form.Ui().TextNoteEdit, Item->GetNote(Language));
  UpdateTextStatus(Form);
  // As with components, the owner holds the image list, here the text list.
  const Translation::TTextListPointer Owner = Form.GetSelectedTextTextList();
  UpdateImage(Form, Translation::TConstImageListPointer(Owner->GetImageList()), Item->GetImage(), Form.Ui().TextImage,
              Form.Ui().TextPB);
}

void ShowMessage(TMainForm& Form)
{
  TUpdating Updating(Form);
  const Translation::TMessagePointer Item = Form.GetSelectedMessage();
  const std::string Language = TranslationLanguage(Form);
  SetEditorText(Form.Ui().DefLangMessageTitleEdit, Item->GetTitle(""));
  // A linked title takes its translation from another message. It is shown read-only, because a
  // change belongs to the message the link leads to; the source title still comes from the
  // selected message.
  if (Item->HasTitleLink())
  {
    const Translation::TMessagePointer Linked = Form.GetDocument().GetProject().GetMessageFromIDRef(Item->GetTitleLink());
    SetEditorText(Form.Ui().TransLangMessageTitleEdit, Linked->GetTitle(Language));
    SetEditorReadOnly(Form.Ui().TransLangMessageTitleEdit, true);
  }
  else
  {
    SetEditorText(Form.Ui().TransLangMessageTitleEdit, Item->GetTitle(Language));
    SetEditorReadOnly(Form.Ui().TransLangMessageTitleEdit, false);
  }
  SetEditorText(Form.Ui().DefLangMessageMessageEdit, Item->GetMessage(""));
  // Decided apart from the title: a message can borrow its title and still have a text of its own
  // that can be edited, or the reverse.
  if (Item->HasMessageLink())
  {
    const Translation::TMessagePointer Linked = Form.GetDocument().GetProject().GetMessageFromIDRef(Item->GetMessageLink());
    SetEditorText(Form.Ui().TransLangMessageMessageEdit, Linked->GetMessage(Language));
    SetEditorReadOnly(Form.Ui().TransLangMessageMessageEdit, true);
  }
  else
  {
    SetEditorText(Form.Ui().TransLangMessageMessageEdit, Item->GetMessage(Language));
    SetEditorReadOnly(Form.Ui().TransLangMessageMessageEdit, false);
  }
  SetEditorText(Form.Ui().MessageCommentEdit, Item->GetComment());
  SetEditorText(Form.Ui().MessageNoteEdit, Item->GetNote(Language));
  UpdateMessageStatus(Form);
}

// Calls exactly one page function. A kind without a case leaves the controls as they are, since
// there is no default branch.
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
