/*
 * Carries edits and status choices from the item pages into the document. ConnectEditHandlers
 * binds the controls; a handler then stops unless CanEdit allows it, reads its editor and stores
 * the text for the node selected in the tree at that moment. Values go through Translate, which
 * also refreshes the page's status box, while notes go straight to SetNote and leave the box
 * alone. Status choices go through StatusChosen, which refreshes the box only when the document
 * refuses the choice.
 */
#include "EditHandlers.h"

#include <optional>
#include <string>

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "Components/RichEditEx.h"
#include "Errors/Hooks.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "NodeStatus.h"
#include "Updating.h"
#include "WidgetText.h"

namespace
{
  // The document's node of the selected tree node; 0 for none.
  int SelectedNodeID(TMainForm& Form)
  {
    // The tree's current item is the only link between a page and its node, so the page shown must
    // belong to that item.
    const QTreeWidgetItem* Node = Form.Ui().ProjectView->currentItem();
    return Node != nullptr ? GetNodeData(Node) : 0;
  }

  // The editor's whole text; the two handlers that read their sender accept only editors.
  std::string SenderText(QObject* Sender, const char* Function)
  {
    const QWidget* Edit = qobject_cast<const QWidget*>(Sender);
    std::optional<std::string> Text;
    if (Edit != nullptr)
      Text = ReadEditorText(Edit);
    // One test catches both a sender that is no widget and a widget that ReadEditorText cannot
    // read. Function is passed in so that the report names the handler and not this helper.
    if (!Text)
      InvariantTest("Edit!=NULL", "Invalid paramter.", Function, __FILE__, __LINE__);
    return *Text;
  }

  // For handlers with one fixed editor: where nothing can be read, this gives an empty text and,
  // unlike SenderText, reports nothing.
  std::string EditorText(const QWidget* Editor)
  {
    return ReadEditorText(Editor).value_or(std::string());
  }

  // Stores a translation of the selected node's item; its status box follows, and the
  // document announces the node to the tree when its status changed.
  void Translate(TMainForm& Form, TProjectDocument::TTranslatedField Field, const std::string& Text,
                 void (*UpdateStatus)(TMainForm&))
  {
    // The text must be stored first: UpdateStatus reads the status back from the document and
    // would otherwise show the one from before the edit.
    Form.GetDocument().SetTranslation(SelectedNodeID(Form), Field, Text);
    UpdateStatus(Form);
  }

  void UpdateStatus(TMainForm& Form, QComboBox* Box)
  {
    TUpdating Updating(Form);
    // The status serves directly as the index, so the entries of each box must stand in the order
    // of the status values; StatusChosen relies on the same order when it casts back.
    Box->setCurrentIndex(Form.GetDocument().GetNodeStatus(SelectedNodeID(Form)));
  }

  // The user's choice in Box. A choice that the values refuse (the item needs translation, or
  // "Needs Translation" was chosen) sets the box back to the item's status.
  void StatusChosen(TMainForm& Form, QComboBox* Box, void (*Update)(TMainForm&))
  {
    if (!Form.CanEdit())
      return;
    // An accepted choice needs no refresh, as the box already shows it. For a node that needs
    // translation (0), choosing entry 2 is refused, and Update sets the box back to 0.
    if (!Form.GetDocument().ChooseStatus(SelectedNodeID(Form), static_cast<TNodeStatus>(Box->currentIndex())))
      Update(Form);
  }

  void OnLineChange(TMainForm& Form, QLineEdit* Edit, void (*Handler)(TMainForm&))
  {
    // Qt emits textChanged for text set by the program too, which is why the handlers ask CanEdit
    // first. Form is the context object, so the connection ends with it and the captured reference
    // is not used afterwards.
    QObject::connect(Edit, &QLineEdit::textChanged, &Form, [&Form, Handler] { Handler(Form); });
  }

  void OnRichChange(TMainForm& Form, TRichEditEx* Edit, void (*Handler)(TMainForm&))
  {
    // OnChange is a single callback, so assigning it replaces any earlier one. The sender is
    // ignored because these handlers read a fixed editor.
    Edit->OnChange = [&Form, Handler](QObject*) { Handler(Form); };
  }

  void OnBoxChoice(TMainForm& Form, QComboBox* Box, void (*Handler)(TMainForm&))
  {
    // Unlike currentIndexChanged, activated comes only from the user's choice, so setting the
    // index in UpdateStatus does not lead back here.
    QObject::connect(Box, qOverload<int>(&QComboBox::activated), &Form, [&Form, Handler] { Handler(Form); });
  }
}

void ConnectEditHandlers(TMainForm& Form)
{
  OnLineChange(Form, Form.Ui().TransLangFormCaptionEdit, TransLangFormCaptionEditChange);
  OnRichChange(Form, Form.Ui().FormNoteEdit, FormNoteEditChange);
  // The signal carries the text but not its sender, so the one-line editor is passed by hand; the
  // multi-line editor's OnChange hands over its own. Both reach the same handler.
  QObject::connect(Form.Ui().SLTransLangCompCaptionEdit, &QLineEdit::textChanged, &Form,
                   [&Form] { TransLangCompCaptionEditChange(Form, Form.Ui().SLTransLangCompCaptionEdit); });
  Form.Ui().MLTransLangCompCaptionEdit->OnChange = [&Form](QObject* Sender) { TransLangCompCaptionEditChange(Form, Sender); };
  OnRichChange(Form, Form.Ui().TransLangCompHintEdit, TransLangCompHintEditChange);
  OnRichChange(Form, Form.Ui().CompNoteEdit, CompNoteEditChange);
  QObject::connect(Form.Ui().SLTransLangTextTextEdit, &QLineEdit::textChanged, &Form,
                   [&Form] { TransLangTextTextEditChange(Form, Form.Ui().SLTransLangTextTextEdit); });
  Form.Ui().MLTransLangTextTextEdit->OnChange = [&Form](QObject* Sender) { TransLangTextTextEditChange(Form, Sender); };
  OnRichChange(Form, Form.Ui().TextNoteEdit, TextNoteEditChange);
  OnLineChange(Form, Form.Ui().TransLangMessageTitleEdit, TransLangMessageTitleEditChange);
  OnRichChange(Form, Form.Ui().TransLangMessageMessageEdit, TransLangMessageMessageEditChange);
  OnRichChange(Form, Form.Ui().MessageNoteEdit, MessageNoteEditChange);

  OnBoxChoice(Form, Form.Ui().FormStatusCB, FormStatusCBClick);
  OnBoxChoice(Form, Form.Ui().ComponentStatusCB, ComponentStatusCBClick);
  OnBoxChoice(Form, Form.Ui().TextStatusCB, TextStatusCBClick);
  OnBoxChoice(Form, Form.Ui().MessageStatusCB, MessageStatusCBClick);
}

void TransLangFormCaptionEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Translate(Form, TProjectDocument::CAPTION_FIELD, EditorText(Form.Ui().TransLangFormCaptionEdit), UpdateFormStatus);
}

void FormNoteEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Form.GetDocument().SetNote(SelectedNodeID(Form), EditorText(Form.Ui().FormNoteEdit));
}

void TransLangCompCaptionEditChange(TMainForm& Form, QObject* Sender)
{
  if (!Form.CanEdit())
    return;
  // The text comes from the editor that changed, since the one-line and the multi-line editor both
  // feed this one field.
  const std::string Text = SenderText(Sender, "TMainForm::TransLangCompCaptionEditChange");
  Translate(Form, TProjectDocument::CAPTION_FIELD, Text, UpdateComponentStatus);
}

void TransLangCompHintEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Translate(Form, TProjectDocument::HINT_FIELD, EditorText(Form.Ui().TransLangCompHintEdit), UpdateComponentStatus);
}

void CompNoteEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Form.GetDocument().SetNote(SelectedNodeID(Form), EditorText(Form.Ui().CompNoteEdit));
}

void TransLangTextTextEditChange(TMainForm& Form, QObject* Sender)
{
  if (!Form.CanEdit())
    return;
  const std::string Text = SenderText(Sender, "TMainForm::TransLangTextTextEditChange");
  Translate(Form, TProjectDocument::TEXT_FIELD, Text, UpdateTextStatus);
}

void TextNoteEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Form.GetDocument().SetNote(SelectedNodeID(Form), EditorText(Form.Ui().TextNoteEdit));
}

void TransLangMessageTitleEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  // Title and message are stored as separate fields of one item but share one status box, so both
  // handlers refresh the same one.
  Translate(Form, TProjectDocument::TITLE_FIELD, EditorText(Form.Ui().TransLangMessageTitleEdit), UpdateMessageStatus);
}

void TransLangMessageMessageEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Translate(Form, TProjectDocument::MESSAGE_FIELD, EditorText(Form.Ui().TransLangMessageMessageEdit),
            UpdateMessageStatus);
}

void MessageNoteEditChange(TMainForm& Form)
{
  if (!Form.CanEdit())
    return;
  Form.GetDocument().SetNote(SelectedNodeID(Form), EditorText(Form.Ui().MessageNoteEdit));
}

// Runs after a stored edit and after a refused choice, as do the three functions like it below.
void UpdateFormStatus(TMainForm& Form)
{
  UpdateStatus(Form, Form.Ui().FormStatusCB);
}

void UpdateComponentStatus(TMainForm& Form)
{
  UpdateStatus(Form, Form.Ui().ComponentStatusCB);
}

void UpdateTextStatus(TMainForm& Form)
{
  UpdateStatus(Form, Form.Ui().TextStatusCB);
}

void UpdateMessageStatus(TMainForm& Form)
{
  UpdateStatus(Form, Form.Ui().MessageStatusCB);
}

// The box and the refresh function must belong to the same page here and in the three handlers
// below; otherwise a refused choice would stay on show while another page's box was reset.
void FormStatusCBClick(TMainForm& Form)
{
  StatusChosen(Form, Form.Ui().FormStatusCB, UpdateFormStatus);
}

void ComponentStatusCBClick(TMainForm& Form)
{
  StatusChosen(Form, Form.Ui().ComponentStatusCB, UpdateComponentStatus);
}

void TextStatusCBClick(TMainForm& Form)
{
  StatusChosen(Form, Form.Ui().TextStatusCB, UpdateTextStatus);
}

void MessageStatusCBClick(TMainForm& Form)
{
  StatusChosen(Form, Form.Ui().MessageStatusCB, UpdateMessageStatus);
}
