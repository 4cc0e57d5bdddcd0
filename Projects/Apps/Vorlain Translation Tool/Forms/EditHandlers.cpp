#include "EditHandlers.h"

#include <optional>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "Components/RichEditEx.h"
#include "Errors/Hooks.h"
#include "MainGUI.h"
#include "NodeStatus.h"
#include "Updating.h"
#include "WidgetText.h"

namespace
{
  QTreeWidgetItem* SelectedNode(TMainForm& Form)
  {
    return Form.ProjectView->currentItem();
  }

  std::string TranslationLanguage(TMainForm& Form)
  {
    return Form.MTranslationProject->GetTranslationLanguage();
  }

  // The editor's whole text; the two handlers that read their sender accept only editors.
  std::string SenderText(QObject* Sender, const char* Function)
  {
    const QWidget* Edit = qobject_cast<const QWidget*>(Sender);
    std::optional<std::string> Text;
    if (Edit != nullptr)
      Text = ReadEditorText(Edit);
    if (!Text)
      InvariantTest("Edit!=NULL", "Invalid paramter.", Function, __FILE__, __LINE__);
    return *Text;
  }

  std::string EditorText(const QWidget* Editor)
  {
    return ReadEditorText(Editor).value_or(std::string());
  }

  // After a value changed: the selected node needs translation or not, and its box and its
  // look in the tree follow.
  void Retest(TMainForm& Form, bool NeedsTranslation, void (*UpdateStatus)(TMainForm&))
  {
    QTreeWidgetItem* Node = SelectedNode(Form);
    if (NeedsTranslation)
      Form.MNeedsTranslationNodes.insert(Node);
    else
      Form.MNeedsTranslationNodes.erase(Node);
    UpdateStatus(Form);
    Form.ProjectView->viewport()->update();
  }

  void UpdateStatus(TMainForm& Form, QComboBox* Box)
  {
    TUpdating Updating(Form);
    QTreeWidgetItem* Node = SelectedNode(Form);
    Box->setCurrentIndex(Form.GetNodeStatus(Node));
  }

  // The choice of Box for the item that GetItem gives.
  template <typename TGetItem>
  void StatusChosen(TMainForm& Form, QComboBox* Box, void (*Update)(TMainForm&), TGetItem GetItem)
  {
    if (!Form.CanEdit())
      return;
    QTreeWidgetItem* Node = SelectedNode(Form);
    if (Form.MNeedsTranslationNodes.count(Node) > 0 || Box->currentIndex() == NEEDS_TRANSLATION)
    {
      Update(Form);
      return;
    }
    auto Item = GetItem();
    if (Box->currentIndex() == NEEDS_REVIEW)
    {
      Item->SetVersion(TranslationLanguage(Form), 0);
      Form.MNeedsReviewNodes.insert(Node);
    }
    else
    {
      Item->SetVersion(TranslationLanguage(Form), Item->GetVersion(""));
      Form.MNeedsReviewNodes.erase(Node);
    }
    Form.ProjectView->viewport()->update();
  }

  void OnLineChange(TMainForm& Form, QLineEdit* Edit, void (*Handler)(TMainForm&))
  {
    QObject::connect(Edit, &QLineEdit::textChanged, &Form, [&Form, Handler] { Handler(Form); });
  }

  void OnRichChange(TMainForm& Form, TRichEditEx* Edit, void (*Handler)(TMainForm&))
  {
    Edit->OnChange = [&Form, Handler](QObject*) { Handler(Form); };
  }

  void OnBoxChoice(TMainForm& Form, QComboBox* Box, void (*Handler)(TMainForm&))
  {
    QObject::connect(Box, qOverload<int>(&QComboBox::activated), &Form, [&Form, Handler] { Handler(Form); });
  }
}

void ConnectEditHandlers(TMainForm& Form)
{
  OnLineChange(Form, Form.TransLangFormCaptionEdit, TransLangFormCaptionEditChange);
  OnRichChange(Form, Form.FormNoteEdit, FormNoteEditChange);
  QObject::connect(Form.SLTransLangCompCaptionEdit, &QLineEdit::textChanged, &Form,
                   [&Form] { TransLangCompCaptionEditChange(Form, Form.SLTransLangCompCaptionEdit); });
  Form.MLTransLangCompCaptionEdit->OnChange = [&Form](QObject* Sender) { TransLangCompCaptionEditChange(Form, Sender); };
  OnRichChange(Form, Form.TransLangCompHintEdit, TransLangCompHintEditChange);
  OnRichChange(Form, Form.CompNoteEdit, CompNoteEditChange);
  QObject::connect(Form.SLTransLangTextTextEdit, &QLineEdit::textChanged, &Form,
                   [&Form] { TransLangTextTextEditChange(Form, Form.SLTransLangTextTextEdit); });
  Form.MLTransLangTextTextEdit->OnChange = [&Form](QObject* Sender) { TransLangTextTextEditChange(Form, Sender); };
  OnRichChange(Form, Form.TextNoteEdit, TextNoteEditChange);
  OnLineChange(Form, Form.TransLangMessageTitleEdit, TransLangMessageTitleEditChange);
  OnRichChange(Form, Form.TransLangMessageMessageEdit, TransLangMessageMessageEditChange);
  OnRichChange(Form, Form.MessageNoteEdit, MessageNoteEditChange);

  OnBoxChoice(Form, Form.FormStatusCB, FormStatusCBClick);
  OnBoxChoice(Form, Form.ComponentStatusCB, ComponentStatusCBClick);
  OnBoxChoice(Form, Form.TextStatusCB, TextStatusCBClick);
  OnBoxChoice(Form, Form.MessageStatusCB, MessageStatusCBClick);
}

void TransLangFormCaptionEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Translation::TFormPointer Item = Form.GetSelectedForm();
  const std::string Language = TranslationLanguage(Form);
  Item->SetCaption(Language, EditorText(Form.TransLangFormCaptionEdit));
  Retest(Form, FormNeedsTranslation(Item, Language), UpdateFormStatus);
}

void FormNoteEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Form.GetSelectedForm()->SetNote(TranslationLanguage(Form), EditorText(Form.FormNoteEdit));
}

void TransLangCompCaptionEditChange(TMainForm& Form, QObject* Sender)
{
  if (!Form.CanEdit())
    return;
  const std::string Text = SenderText(Sender, "TMainForm::TransLangCompCaptionEditChange");
  Translation::TComponentPointer Item = Form.GetSelectedComponent();
  const std::string Language = TranslationLanguage(Form);
  Item->SetCaption(Language, Text);
  Retest(Form, ComponentNeedsTranslation(Item, Language), UpdateComponentStatus);
}

void TransLangCompHintEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Translation::TComponentPointer Item = Form.GetSelectedComponent();
  const std::string Language = TranslationLanguage(Form);
  Item->SetHint(Language, EditorText(Form.TransLangCompHintEdit));
  Retest(Form, ComponentNeedsTranslation(Item, Language), UpdateComponentStatus);
}

void CompNoteEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Form.GetSelectedComponent()->SetNote(TranslationLanguage(Form), EditorText(Form.CompNoteEdit));
}

void TransLangTextTextEditChange(TMainForm& Form, QObject* Sender)
{
  if (!Form.CanEdit())
    return;
  const std::string Text = SenderText(Sender, "TMainForm::TransLangTextTextEditChange");
  Translation::TTextPointer Item = Form.GetSelectedText();
  const std::string Language = TranslationLanguage(Form);
  Item->SetText(Language, Text);
  Retest(Form, TextNeedsTranslation(Item, Language), UpdateTextStatus);
}

void TextNoteEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Form.GetSelectedText()->SetNote(TranslationLanguage(Form), EditorText(Form.TextNoteEdit));
}

void TransLangMessageTitleEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Translation::TMessagePointer Item = Form.GetSelectedMessage();
  const std::string Language = TranslationLanguage(Form);
  Item->SetTitle(Language, EditorText(Form.TransLangMessageTitleEdit));
  Retest(Form, MessageNeedsTranslation(Item, Language), UpdateMessageStatus);
}

void TransLangMessageMessageEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Translation::TMessagePointer Item = Form.GetSelectedMessage();
  const std::string Language = TranslationLanguage(Form);
  Item->SetMessage(Language, EditorText(Form.TransLangMessageMessageEdit));
  Retest(Form, MessageNeedsTranslation(Item, Language), UpdateMessageStatus);
}

void MessageNoteEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Form.GetSelectedMessage()->SetNote(TranslationLanguage(Form), EditorText(Form.MessageNoteEdit));
}

void UpdateFormStatus(TMainForm& Form)
{
  UpdateStatus(Form, Form.FormStatusCB);
}

void UpdateComponentStatus(TMainForm& Form)
{
  UpdateStatus(Form, Form.ComponentStatusCB);
}

void UpdateTextStatus(TMainForm& Form)
{
  UpdateStatus(Form, Form.TextStatusCB);
}

void UpdateMessageStatus(TMainForm& Form)
{
  UpdateStatus(Form, Form.MessageStatusCB);
}

void FormStatusCBClick(TMainForm& Form)
{
  StatusChosen(Form, Form.FormStatusCB, UpdateFormStatus, [&Form] { return Form.GetSelectedForm(); });
}

void ComponentStatusCBClick(TMainForm& Form)
{
  StatusChosen(Form, Form.ComponentStatusCB, UpdateComponentStatus, [&Form] { return Form.GetSelectedComponent(); });
}

void TextStatusCBClick(TMainForm& Form)
{
  StatusChosen(Form, Form.TextStatusCB, UpdateTextStatus, [&Form] { return Form.GetSelectedText(); });
}

void MessageStatusCBClick(TMainForm& Form)
{
  StatusChosen(Form, Form.MessageStatusCB, UpdateMessageStatus, [&Form] { return Form.GetSelectedMessage(); });
}
