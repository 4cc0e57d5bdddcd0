#include "ProjectShell.h"

#include <optional>
#include <vector>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include "Components/Desktop/Ui.h"
#include "Errors/Hooks.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "NodeStatus.h"
#include "Platform/FileNameCase.h"
#include "ProjectFiles.h"
#include "ProjectTree.h"
#include "Utils/Progress.h"
#include "Utils/Tracker.h"

namespace
{
  Translation::TTranslationProject& ProjectOf(TMainForm& Form)
  {
    return Form.GetDocument().GetProject();
  }

  // The name as the user's file is spelt on disk, so that one file opened under two
  // spellings is one project.
  FileUtils::TFileName SpeltOnDisk(const FileUtils::TFileName& Name)
  {
    std::string Expanded;
    if (Platform::ExpandFileNameCase(Name.GetFullPath(), Expanded) == Platform::TFileNameCaseMatch::NONE)
      return Name;
    try
    {
      return FileUtils::TFileName(Expanded);
    }
    catch (const FileUtils::EInvalidFileName&)
    {
      return Name;
    }
  }

  // A damaged project is refused before any question or dialog, with the lock kept: no name
  // would take it. True after the box.
  bool RefusedAsDamaged(TMainForm& Form)
  {
    if (!ProjectOf(Form).IsDamaged())
      return false;
    ShowDamagedWorkingCopy(ProjectOf(Form));
    return true;
  }

  // The progress window for the life of the object.
  class TShowProgress
  {
  public:
    explicit TShowProgress(TMainForm& Form) : MForm(Form)
    {
      if (MForm.GetProgressForm())
        MForm.GetProgressForm()->BeginWork();
    }

    ~TShowProgress()
    {
      if (MForm.GetProgressForm())
        MForm.GetProgressForm()->EndWork();
    }

    TShowProgress(const TShowProgress&) = delete;
    TShowProgress& operator=(const TShowProgress&) = delete;

  private:
    TMainForm& MForm;
  };

  // The hourglass and the progress window of a save, from the moment it begins to write to its
  // end: a question that the save asks first comes without them, as it did before the save.
  class TSaveWork
  {
  public:
    explicit TSaveWork(TMainForm& Form) : MForm(Form)
    {
    }

    void Begin()
    {
      if (MWait)
        return;
      MWait.emplace();
      MProgress.emplace(MForm);
    }

  private:
    TMainForm& MForm;
    std::optional<Desktop::TWaitCursor> MWait;
    std::optional<TShowProgress> MProgress;
  };

  // A node of the project tree: its font and colour are the document's style of its node,
  // asked each time the tree paints it.
  class TProjectViewItem : public QTreeWidgetItem
  {
  public:
    explicit TProjectViewItem(const TProjectDocument& Document) : MDocument(Document)
    {
    }

    QVariant data(int Column, int Role) const override
    {
      if (Role != Qt::FontRole && Role != Qt::ForegroundRole)
        return QTreeWidgetItem::data(Column, Role);
      const TNodeStyle Style = MDocument.GetNodeStyle(GetNodeData(this));
      if (Role == Qt::FontRole && Style.Bold)
      {
        // Only the weight is set: the rest comes from the tree's font.
        QFont Font;
        Font.setBold(true);
        return Font;
      }
      if (Role == Qt::ForegroundRole && Style.HasColour)
        return QBrush(QColor(Style.Red, Style.Green, Style.Blue));
      return QTreeWidgetItem::data(Column, Role);
    }

    // The tree repaints the node.
    using QTreeWidgetItem::emitDataChanged;

  private:
    const TProjectDocument& MDocument;
  };

  // The tree control as the view of the document's build. The nodes are made apart from the
  // control and the root joins it once the build is done, so a large project costs the
  // control one insertion. The document keeps the status marks.
  class TProjectViewSink : public AProjectTreeSink
  {
  public:
    explicit TProjectViewSink(TMainForm& Form) : MForm(Form)
    {
    }

    TNode AddNode(TNode Parent, const std::string& Text, int Data, TNodeImage Image) override
    {
      Progress::Pulse();
      QTreeWidgetItem* Node = NewProjectViewNode(MForm, Data);
      Node->setText(0, QString::fromUtf8(Text.data(), static_cast<int>(Text.size())));
      Node->setIcon(0, MForm.Ui().NodeImages.Get(Image));
      if (Parent != nullptr)
        static_cast<QTreeWidgetItem*>(Parent)->addChild(Node);
      return Node;
    }

    void DeleteNode(TNode Node) override
    {
      QTreeWidgetItem* Item = static_cast<QTreeWidgetItem*>(Node);
      MForm.Ui().ProjectViewNodes[static_cast<std::size_t>(GetNodeData(Item))] = nullptr;
      delete Item;
    }

    int ChildCount(TNode Node) const override
    {
      return static_cast<QTreeWidgetItem*>(Node)->childCount();
    }

  private:
    TMainForm& MForm;
  };

  // Hot tracking underlines the node under the mouse; its colour keeps telling its status.
  class TProjectViewDelegate : public QStyledItemDelegate
  {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
      QStyledItemDelegate::initStyleOption(Option, Index);
      if (Option->state.testFlag(QStyle::State_MouseOver))
        Option->font.setUnderline(true);
    }
  };

}

void ConnectProjectView(TMainForm& Form)
{
  Form.Ui().ProjectView->setItemDelegate(new TProjectViewDelegate(Form.Ui().ProjectView));
  Form.GetDocument().SetNodeChanged([&Form](int NodeID) {
    // Whoever suspends the tree's redrawing (a search filling its result) repaints the whole
    // tree after; a node by node repaint would cost the search its speed.
    if (!Form.Ui().ProjectView->updatesEnabled())
      return;
    if (QTreeWidgetItem* Node = ProjectViewNodeOf(Form, NodeID))
      static_cast<TProjectViewItem*>(Node)->emitDataChanged();
  });
}

QTreeWidgetItem* NewProjectViewNode(TMainForm& Form, int NodeID)
{
  QTreeWidgetItem* Node = new TProjectViewItem(Form.GetDocument());
  SetNodeData(Node, NodeID);
  const std::size_t Index = static_cast<std::size_t>(NodeID);
  if (Index >= Form.Ui().ProjectViewNodes.size())
    Form.Ui().ProjectViewNodes.resize(Index + 1, nullptr);
  Form.Ui().ProjectViewNodes[Index] = Node;
  return Node;
}

QTreeWidgetItem* ProjectViewNodeOf(const TMainForm& Form, int NodeID)
{
  const std::size_t Index = static_cast<std::size_t>(NodeID);
  return NodeID > 0 && Index < Form.Ui().ProjectViewNodes.size() ? Form.Ui().ProjectViewNodes[Index] : nullptr;
}

bool OpenProject(TMainForm& Form, const FileUtils::TFileName& Name)
{
  const FileUtils::TFileName Target = SpeltOnDisk(Name);
  Tracker::TTracker Tracker("TMainForm::OpenProject " + Target.GetFullPath(), __FILE__, __LINE__);
  if (Form.GetDocument().IsOpen() && ProjectOf(Form).GetFileName() == Target)
    return true;
  if (!SaveChanges(Form))
    return true;
  bool Opened = false;
  {
    Desktop::TWaitCursor Wait;
    TShowProgress Progress(Form);
    if (Form.GetDocument().Open(Target))
    {
      Form.UpdateLanguageLabels();
      BuildProjectView(Form);
      if (Form.Ui().ProjectView->isEnabled() && Form.Ui().ProjectView->isVisible())
        Form.Ui().ProjectView->setFocus();
      Form.GetReopenList().Add(Target.GetFullPath());
      Opened = true;
    }
  }
  Form.UpdateCaption();
  return Opened;
}

void OpenActionExecute(TMainForm& Form)
{
  Tracker::TTracker Tracker("TMainForm::OpenActionExecute", __FILE__, __LINE__);
  Desktop::TFileDialog Dialog;
  Dialog.Title = "Select file to open";
  Dialog.Filter = TRANSLATORS_FILE_FILTER;
  Dialog.DefaultExt = "*.vtrf";
  Dialog.InitialDir = LoadInitialDir(LAST_DIR_VALUE);
  for (;;)
  {
    const std::optional<std::string> Chosen = Desktop::Ui().GetOpenFileName(Dialog);
    if (!Chosen)
      return;
    SaveInitialDir(LAST_DIR_VALUE);
    Dialog.InitialDir.clear();
    Dialog.FileName = *Chosen;
    FileUtils::TFileName Name;
    try
    {
      Name = *Chosen;
    }
    catch (const FileUtils::EInvalidFileName& E)
    {
      Desktop::Ui().MessageBox(E.what(), OPEN_CAPTION, Desktop::TIcon::Error, Desktop::TButtons::Ok);
      continue;
    }
    if (OpenProject(Form, Name))
      return;
  }
}

bool IsUnsaved(TMainForm& Form)
{
  VORLAIN_INVARIANT(Form.GetDocument().IsOpen(), "No translator's file loaded.", "TMainForm::IsUnsaved");
  return ProjectOf(Form).GetOpenFileName() == ProjectOf(Form).GetFileName();
}

bool SaveChanges(TMainForm& Form)
{
  Tracker::TTracker Tracker("TMainForm::SaveChanges", __FILE__, __LINE__);
  if (!Form.GetDocument().IsOpen() || !ProjectOf(Form).IsModified())
    return true;
  // Saving would only be refused again: the changes can be dropped or kept open, no more.
  if (ProjectOf(Form).IsDamaged())
    return Desktop::Ui().MessageBox(DamagedWorkingCopy(ProjectOf(Form)) +
                                      "\nDo you want to close it and lose the changes made since?",
                                    "Save changes?", Desktop::TIcon::Warning,
                                    Desktop::TButtons::NoYes) == Desktop::TAnswer::Yes;
  const bool Unsaved = IsUnsaved(Form);
  const std::string Question = Unsaved ? "Do you want to save the translator's file?"
                                       : "Do you want to save the changes you made to '" +
                                           ProjectOf(Form).GetFileName().GetFullPath() + "'?";
  switch (Desktop::Ui().MessageBox(Question, "Save changes?", Desktop::TIcon::Question, Desktop::TButtons::YesNoCancel))
  {
  case Desktop::TAnswer::Cancel:
    return false;
  case Desktop::TAnswer::Yes:
    return Unsaved ? SaveProjectAs(Form) : SaveProject(Form);
  default:
    return true;
  }
}

bool SaveProject(TMainForm& Form)
{
  Tracker::TTracker Tracker("TMainForm::SaveProject", __FILE__, __LINE__);
  if (IsUnsaved(Form))
    return SaveProjectAs(Form);
  if (RefusedAsDamaged(Form))
    return false;
  TSaveWork Work(Form);
  return Form.GetDocument().Save(ProjectOf(Form).GetFileName(), [&Work] { Work.Begin(); });
}

bool SaveProjectAs(TMainForm& Form)
{
  Tracker::TTracker Tracker("TMainForm::SaveProjectAs", __FILE__, __LINE__);
  if (RefusedAsDamaged(Form))
    return false;
  Desktop::TFileDialog Dialog;
  Dialog.Title = "Save Translator's File";
  Dialog.Filter = TRANSLATORS_FILE_FILTER;
  Dialog.DefaultExt = "*.vtrf";
  const bool Unsaved = IsUnsaved(Form);
  if (Unsaved)
    Dialog.InitialDir = LoadInitialDir(LAST_DIR_VALUE);
  else
    Dialog.FileName = ProjectOf(Form).GetFileName().GetFullPath();
  for (;;)
  {
    const std::optional<std::string> Chosen = Desktop::Ui().GetSaveFileName(Dialog);
    if (!Chosen)
      return false;
    SaveInitialDir(LAST_DIR_VALUE);
    Dialog.InitialDir.clear();
    Dialog.FileName = *Chosen;
    FileUtils::TFileName Target;
    try
    {
      Target = SpeltOnDisk(FileUtils::TFileName(*Chosen));
    }
    catch (const FileUtils::EInvalidFileName& E)
    {
      Desktop::Ui().MessageBox(E.what(), SAVE_CAPTION, Desktop::TIcon::Error, Desktop::TButtons::Ok);
      continue;
    }
    // Saving over the file that is open lets its lock go for the moment of the save, as Save
    // does; the lock moves to the file saved.
    bool Saved = false;
    {
      TSaveWork Work(Form);
      Saved = Form.GetDocument().Save(Target, [&Work] { Work.Begin(); });
    }
    // Damage that this save found refuses every other name as well.
    if (!Saved && ProjectOf(Form).IsDamaged())
      return false;
    if (!Saved)
      continue;
    Form.GetReopenList().Add(Target.GetFullPath());
    Form.UpdateCaption();
    return true;
  }
}

void CloseProject(TMainForm& Form)
{
  Form.GetDocument().Close();
}

void BuildProjectView(TMainForm& Form)
{
  Tracker::TTracker Tracker("TMainForm::BuildProjectView", __FILE__, __LINE__);
  QTreeWidget* Tree = Form.Ui().ProjectView;
  Tree->setCurrentItem(nullptr);
  Tree->setUpdatesEnabled(false);
  Tree->clear();
  Form.Ui().ProjectViewNodes.clear();
  TProjectViewSink Sink(Form);
  if (QTreeWidgetItem* Root = static_cast<QTreeWidgetItem*>(Form.GetDocument().BuildTree(Sink)))
  {
    Tree->addTopLevelItem(Root);
    Tree->scrollToItem(Root, QAbstractItemView::PositionAtTop);
    Tree->setCurrentItem(Root);
    Root->setExpanded(true);
  }
  Tree->setUpdatesEnabled(true);
}

void ExpandAllNodes(TMainForm& Form)
{
  Desktop::TWaitCursor Wait;
  Form.Ui().ProjectView->expandAll();
  if (QTreeWidgetItem* Root = Form.Ui().ProjectView->topLevelItem(0))
    Form.Ui().ProjectView->scrollToItem(Root, QAbstractItemView::PositionAtTop);
}

void CollapseAllNodes(TMainForm& Form)
{
  Desktop::TWaitCursor Wait;
  Form.Ui().ProjectView->collapseAll();
  QTreeWidgetItem* Selected = Form.Ui().ProjectView->currentItem();
  if (Selected == nullptr)
    return;
  for (QTreeWidgetItem* Ancestor = Selected->parent(); Ancestor != nullptr; Ancestor = Ancestor->parent())
    if (!Ancestor->isExpanded())
    {
      Form.Ui().ProjectView->setCurrentItem(Form.Ui().ProjectView->topLevelItem(0));
      return;
    }
}

void SelectNode(TMainForm& Form, QTreeWidgetItem* Node)
{
  for (QTreeWidgetItem* Ancestor = Node->parent(); Ancestor != nullptr; Ancestor = Ancestor->parent())
    Ancestor->setExpanded(true);
  Form.Ui().ProjectView->setCurrentItem(Node);
  Form.Ui().ProjectView->scrollToItem(Node);
}

void GoToNextNode(TMainForm& Form)
{
  if (QTreeWidgetItem* Selected = Form.Ui().ProjectView->currentItem())
    if (QTreeWidgetItem* Next = NextNode(Selected))
      SelectNode(Form, Next);
}

void GoToPreviousNode(TMainForm& Form)
{
  if (QTreeWidgetItem* Selected = Form.Ui().ProjectView->currentItem())
    if (QTreeWidgetItem* Previous = PreviousNode(Selected))
      SelectNode(Form, Previous);
}

void RegisterProjectShellCommands(TMainForm& Form, TCommandTable& Table)
{
  Table.Register(TMainAction::OPEN, [&Form] { OpenActionExecute(Form); });
  Table.Register(TMainAction::SAVE, [&Form] { SaveProject(Form); });
  Table.Register(TMainAction::SAVE_AS, [&Form] { SaveProjectAs(Form); });
  Table.Register(TMainAction::EXPAND_ALL_NODES, [&Form] { ExpandAllNodes(Form); });
  Table.Register(TMainAction::COLLAPSE_ALL_NODES, [&Form] { CollapseAllNodes(Form); });
  Table.Register(TMainAction::GO_TO_NEXT_NODE, [&Form] { GoToNextNode(Form); });
  Table.Register(TMainAction::GO_TO_PREVIOUS_NODE, [&Form] { GoToPreviousNode(Form); });
}
