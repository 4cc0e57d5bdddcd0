// The pages of the node selected in the project tree, and the way from that node to its item.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTreeWidget>

#include "Components/Desktop/Ui.h"
#include "Components/PageControlEx.h"
#include "Errors/Hooks.h"
#include "Language/LanguageCodes.h"
#include "MainGUI.h"
#include "MainFormUi.h"

namespace
{
  struct TNodePage
  {
    TNodeKind Kind;
    const char* Title;
    // The page's object name.
    const char* Page;
    bool ClearHTMLView;
  };

  const TNodePage NodePages[] = {
    {PROJECT_NODE, "Project Information", "HTMLViewTab", true},
    {STATISTICS_NODE, "Statistics", "HTMLViewTab", true},
    {FORM_NODE, "Form", "FormTab", false},
    {TEXT_LIST_NODE, "Text List Information", "HTMLViewTab", false},
    {MESSAGE_LIST_NODE, "Message List Information", "HTMLViewTab", false},
    {COMPONENT_NODE, "Component", "ComponentTab", false},
    {TEXT_NODE, "Text", "TextTab", false},
    {MESSAGE_NODE, "Message", "MessageTab", false},
  };

  bool IsEditable(const QWidget* Editor)
  {
    if (const QLineEdit* Line = qobject_cast<const QLineEdit*>(Editor))
      return !Line->isReadOnly();
    if (const QPlainTextEdit* Rich = qobject_cast<const QPlainTextEdit*>(Editor))
      return !Rich->isReadOnly();
    return false;
  }

  // The first field of Page that the user can type into: its translation, else its note. The
  // window's fields come page by page, each page's translations before its note.
  void FocusPageEditor(const TMainForm& Form, QWidget* Page)
  {
    for (QWidget* Field : Form.GetTextFields())
      if (Page->isAncestorOf(Field) && Field->isVisibleTo(Page) && Field->isEnabled() && IsEditable(Field))
      {
        Field->setFocus();
        return;
      }
  }
}

void TMainForm::ShowSelectedNode()
{
  Desktop::TWaitCursor Wait;
  // The focus stays in the tree; anywhere else, an item page takes it into its first editable
  // field. Left to itself, the focus of a hidden editor would pass to whatever follows it, a
  // status box too, where the next keys would choose a status.
  const bool TreeHasFocus = focusWidget() == MUi->ProjectView;
  QTreeWidgetItem* Selected = MUi->ProjectView->currentItem();
  if (Selected == nullptr || GetNodeData(Selected) == 0)
  {
    MUi->HTMLView->clear();
    MUi->EditPages->setCurrentWidget(MUi->HTMLViewTab);
    MUi->TitleLabel->setText("");
    return;
  }
  const int Kind = MDocument.GetNodeMap().GetMappedNode(GetNodeData(Selected)).GetType();
  for (const TNodePage& Page : NodePages)
  {
    if (Page.Kind != Kind)
      continue;
    MUi->TitleLabel->setText(Page.Title);
    if (Page.ClearHTMLView)
      MUi->HTMLView->clear();
    QWidget* Shown = MUi->EditPages->findChild<QWidget*>(Page.Page);
    MUi->EditPages->setCurrentWidget(Shown);
    ShowPageOf(Page.Kind);
    if (!TreeHasFocus && Shown != MUi->HTMLViewTab)
      FocusPageEditor(*this, Shown);
  }
}

void TMainForm::ProjectViewChange()
{
  UpdateSearchResultPlace();
  ShowSelectedNode();
}

void TMainForm::KeepSelectedNodeSelected()
{
  // A click below the last node, or Ctrl with a click on the selected one, would leave the
  // tree without a selection while the node's page stays shown and editable.
  QTreeWidgetItem* Selected = MUi->ProjectView->currentItem();
  if (Selected != nullptr && !Selected->isSelected())
    Selected->setSelected(true);
}

void TMainForm::EditPagesChanging(bool& AllowChange)
{
  AllowChange = false;
}

void TMainForm::UpdateLanguageLabels()
{
  // Names go to the labels as UTF-8, so no character is lost on the way.
  const Translation::TTranslationProject& Project = MDocument.GetProject();
  const std::string SourceName = GetLanguageName(Project.GetDefaultLanguage());
  const std::string TranslationName = GetLanguageName(Project.GetTranslationLanguage());
  static const char* const Prefixes[] = {"Caption in ", "Caption in ", "Caption in ", "Caption in ",
                                         "Caption in ", "Caption in ", "Hint in ",    "Hint in ",
                                         "Text in ",    "Text in ",    "Text in ",    "Text in ",
                                         "Title in ",   "Title in ",   "Message in ", "Message in "};
  const std::vector<QLabel*> Labels = GetLanguageLabels();
  for (std::size_t i = 0; i < Labels.size(); ++i)
  {
    // The labels alternate: source language first, then translation language.
    const std::string& Name = i % 2 == 0 ? SourceName : TranslationName;
    Labels[i]->setText(QString::fromUtf8((Prefixes[i] + Name + ":").c_str()));
  }
}

bool TMainForm::CanEdit() const
{
  if (MUpdating || IsMainFormInitializing() || !MDocument.IsOpen())
    return false;
  const QTreeWidgetItem* Selected = MUi->ProjectView->currentItem();
  return Selected != nullptr && GetNodeData(Selected) != 0;
}

int TMainForm::SelectedIDRef(const char* Function, bool OfParent)
{
  if (!MDocument.IsOpen())
    InvariantTest("!MTranslationProject.IsNull()", "No translator's file loaded.", Function, __FILE__, __LINE__);
  QTreeWidgetItem* Node = MUi->ProjectView->currentItem();
  if (Node == nullptr)
    InvariantTest("ProjectView->Selected!=NULL", "Nothing selected.", Function, __FILE__, __LINE__);
  if (GetNodeData(Node) == 0)
    InvariantTest("ProjectView->Selected->Data!=NULL", "Invalid node.", Function, __FILE__, __LINE__);
  if (OfParent)
  {
    if (Node->parent() == nullptr)
      InvariantTest("ProjectView->Selected->Parent!=NULL", "Invalid node.", Function, __FILE__, __LINE__);
    Node = Node->parent();
    if (GetNodeData(Node) == 0)
      InvariantTest("ProjectView->Selected->Parent->Data!=NULL", "Invalid node.", Function, __FILE__, __LINE__);
  }
  return MDocument.GetNodeMap().GetMappedNode(GetNodeData(Node)).GetIntProperty(IDREF_PROPERTY);
}

Translation::TFormPointer TMainForm::GetSelectedForm()
{
  const int IDRef = SelectedIDRef("TMainForm::GetSelectedForm", false);
  return MDocument.GetProject().GetFormFromIDRef(IDRef);
}

Translation::TFormPointer TMainForm::GetSelectedComponentForm()
{
  const int IDRef = SelectedIDRef("TMainForm::GetSelectedComponentForm", true);
  return MDocument.GetProject().GetFormFromIDRef(IDRef);
}

Translation::TTextListPointer TMainForm::GetSelectedTextList()
{
  const int IDRef = SelectedIDRef("TMainForm::GetSelectedTextList", false);
  return MDocument.GetProject().GetTextListFromIDRef(IDRef);
}

Translation::TTextListPointer TMainForm::GetSelectedTextTextList()
{
  const int IDRef = SelectedIDRef("TMainForm::GetSelectedTextTextList", true);
  return MDocument.GetProject().GetTextListFromIDRef(IDRef);
}

Translation::TMessageListPointer TMainForm::GetSelectedMessageList()
{
  const int IDRef = SelectedIDRef("TMainForm::GetSelectedMessageList", false);
  return MDocument.GetProject().GetMessageListFromIDRef(IDRef);
}

Translation::TComponentPointer TMainForm::GetSelectedComponent()
{
  const int IDRef = SelectedIDRef("TMainForm::GetSelectedComponent", false);
  return MDocument.GetProject().GetComponentFromIDRef(IDRef);
}

Translation::TTextPointer TMainForm::GetSelectedText()
{
  const int IDRef = SelectedIDRef("TMainForm::GetSelectedText", false);
  return MDocument.GetProject().GetTextFromIDRef(IDRef);
}

Translation::TMessagePointer TMainForm::GetSelectedMessage()
{
  const int IDRef = SelectedIDRef("TMainForm::GetSelectedMessage", false);
  return MDocument.GetProject().GetMessageFromIDRef(IDRef);
}
