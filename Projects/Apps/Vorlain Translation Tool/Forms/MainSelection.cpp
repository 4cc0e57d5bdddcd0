// The pages of the node selected in the project tree, and the way from that node to its item.
#include <QLabel>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include "Components/Desktop/Ui.h"
#include "Errors/Hooks.h"
#include "MainGUI.h"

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
}

void TMainForm::ShowSelectedNode()
{
  Desktop::TWaitCursor Wait;
  QTreeWidgetItem* Selected = ProjectView->currentItem();
  if (Selected == nullptr || GetNodeData(Selected) == 0)
  {
    HTMLView->clear();
    EditPages->setCurrentWidget(HTMLViewTab);
    TitleLabel->setText("");
    return;
  }
  const int Kind = MNodeMap.GetMappedNode(GetNodeData(Selected)).GetType();
  for (const TNodePage& Page : NodePages)
  {
    if (Page.Kind != Kind)
      continue;
    TitleLabel->setText(Page.Title);
    if (Page.ClearHTMLView)
      HTMLView->clear();
    EditPages->setCurrentWidget(EditPages->findChild<QWidget*>(Page.Page, Qt::FindDirectChildrenOnly));
    MParts->ShowPage(*this, Page.Kind);
  }
}

void TMainForm::ProjectViewChange()
{
  ShowSelectedNode();
}

void TMainForm::EditPagesChanging(bool& AllowChange)
{
  AllowChange = false;
}

void TMainForm::UpdateLanguageLabels(const std::string& SourceName, const std::string& TranslationName)
{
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
  if (MUpdating || IsMainFormInitializing() || MTranslationProject.IsNull())
    return false;
  const QTreeWidgetItem* Selected = ProjectView->currentItem();
  return Selected != nullptr && GetNodeData(Selected) != 0;
}

int TMainForm::SelectedIDRef(const char* Function, bool OfParent)
{
  if (MTranslationProject.IsNull())
    InvariantTest("!MTranslationProject.IsNull()", "No translator's file loaded.", Function, __FILE__, __LINE__);
  QTreeWidgetItem* Node = ProjectView->currentItem();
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
  return MNodeMap.GetMappedNode(GetNodeData(Node)).GetIntProperty("IDREF");
}

Translation::TFormPointer TMainForm::GetSelectedForm()
{
  return MTranslationProject->GetFormFromIDRef(SelectedIDRef("TMainForm::GetSelectedForm", false));
}

Translation::TFormPointer TMainForm::GetSelectedComponentForm()
{
  return MTranslationProject->GetFormFromIDRef(SelectedIDRef("TMainForm::GetSelectedComponentForm", true));
}

Translation::TTextListPointer TMainForm::GetSelectedTextList()
{
  return MTranslationProject->GetTextListFromIDRef(SelectedIDRef("TMainForm::GetSelectedTextList", false));
}

Translation::TTextListPointer TMainForm::GetSelectedTextTextList()
{
  return MTranslationProject->GetTextListFromIDRef(SelectedIDRef("TMainForm::GetSelectedTextTextList", true));
}

Translation::TMessageListPointer TMainForm::GetSelectedMessageList()
{
  return MTranslationProject->GetMessageListFromIDRef(SelectedIDRef("TMainForm::GetSelectedMessageList", false));
}

Translation::TComponentPointer TMainForm::GetSelectedComponent()
{
  return MTranslationProject->GetComponentFromIDRef(SelectedIDRef("TMainForm::GetSelectedComponent", false));
}

Translation::TTextPointer TMainForm::GetSelectedText()
{
  return MTranslationProject->GetTextFromIDRef(SelectedIDRef("TMainForm::GetSelectedText", false));
}

Translation::TMessagePointer TMainForm::GetSelectedMessage()
{
  return MTranslationProject->GetMessageFromIDRef(SelectedIDRef("TMainForm::GetSelectedMessage", false));
}
