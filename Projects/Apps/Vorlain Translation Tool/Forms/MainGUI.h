#ifndef VORLAIN_TOOL_MAINGUI_H
#define VORLAIN_TOOL_MAINGUI_H

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include "CommandTable.h"
#include "Components/Desktop/InstanceBus.h"
#include "FileUtils/FileName.h"
#include "MainActions.h"
#include "Menues/ReopenList.h"
#include "ProgressGUI.h"
#include "ProjectDocument.h"
#include "TestFileCommands.h"
#include "Translation/ItemPointers.h"
#include "TreeNodes.h"

class QAction;
class QLabel;

class TMainForm;
struct TMainFormUi;

// Stand-ins for what the window asks the units that open, save, close and show its project,
// for tests of the window's frame without translator's files. The program leaves every one
// empty, and the window calls those units (ProjectShell.h, ItemPages.h).
struct TMainFormStandIns
{
  std::function<bool(TMainForm&, const FileUtils::TFileName&)> OpenProject;
  // Asks "Save changes?"; false when the window must stay open.
  std::function<bool(TMainForm&)> SaveChanges;
  std::function<void(TMainForm&)> CloseProject;
  std::function<bool(TMainForm&)> IsUnsaved;
  std::function<void(TMainForm&, TNodeKind)> ShowPage;
};

// The translation tool's document window: the project tree on the left, the pages of the
// selected node on the right, the main menu, the tool bar and the commands. It is a view of
// its document (TProjectDocument), which owns the open project and everything that describes
// it; the window owns the progress window. Opening, saving, the tree, the pages and search are
// done by their units, which register their commands in the window's command table.
class TMainForm : public QMainWindow
{
  Q_OBJECT

public:
  explicit TMainForm(TMainFormStandIns StandIns = {});
  ~TMainForm() override;

  // Called once by the program start after construction: ends the start-up, shows the window,
  // opens the file named on the command line and sets the caption.
  void Initialize();
  void UpdateCaption();
  // Opens the first file named on the command line; every argument that names no file is told
  // in an error box first.
  bool OpenProjectFromParameters();
  // Opens the user's translator's file FileName through the unit that opens projects; false
  // when it could not, after the user was told why.
  bool OpenProject(const FileUtils::TFileName& FileName);
  // Opens the first of the dropped local files; a name longer than Linux allows is told in an
  // error box instead.
  void OpenDroppedFiles(const std::vector<std::string>& FileNames);
  // The reopen list changed in the instance with SenderProcessId.
  void ReopenListChanged(long long SenderProcessId);

  // Has the command table decide the enabled state of every command and sets the actions from
  // it; runs when the program is idle and after each command.
  void UpdateActions();
  // Runs the command of Action through the command table, which runs nothing while Action is
  // disabled, and updates the commands after it. Every action of the window triggers this.
  void ExecuteAction(TMainAction Action);
  // The window's commands; a test may register its own handler for an action.
  TCommandTable& GetCommands();
  // True while an operation holds the program and its progress window shows.
  bool IsWorking() const;
  QAction* GetAction(TMainAction Action) const;

  // The application-exception handler: reports the exception and ends the program.
  [[noreturn]] void ApplicationEventsException(const std::exception_ptr& E);

  // The pages of the selected node.
  void ShowSelectedNode();
  void ProjectViewChange();
  // The user never changes the page; only the program does.
  void EditPagesChanging(bool& AllowChange);
  // The sixteen language labels: "<Prefix> in <name>:" with the English names of the open
  // project's source and translation languages (a code without a name stands for itself).
  void UpdateLanguageLabels();

  // True when a change event of an editor or status box may write into the project.
  bool CanEdit() const;
  Translation::TFormPointer GetSelectedForm();
  Translation::TFormPointer GetSelectedComponentForm();
  Translation::TTextListPointer GetSelectedTextList();
  Translation::TTextListPointer GetSelectedTextTextList();
  Translation::TMessageListPointer GetSelectedMessageList();
  Translation::TComponentPointer GetSelectedComponent();
  Translation::TTextPointer GetSelectedText();
  Translation::TMessagePointer GetSelectedMessage();

  // Command handlers of this window's own commands.
  void ExitActionExecute();
  void AboutActionExecute();

  // The open project and everything that describes it.
  TProjectDocument& GetDocument();
  const TProjectDocument& GetDocument() const;
  // Whether a search hit lies before, or after, the selected node in the tree's full order.
  // Worked out when the selection or the result changes, so that the idle update walks no
  // tree: whoever changes the result calls UpdateSearchResultPlace.
  void UpdateSearchResultPlace();
  // The progress window of long work; null before the window is made and after it is gone.
  TProgressForm* GetProgressForm() const;
  // The files opened most recently, shared with the other running instances.
  TReopenList& GetReopenList();
  // The open project that was last warned of its test file.
  TTestFileWarning& GetTestFileWarning();

  // The 24 text fields of the pages, which share the edit popup menu with HTMLView.
  std::vector<QWidget*> GetTextFields() const;
  // The sixteen language labels in the order UpdateLanguageLabels sets them.
  std::vector<QLabel*> GetLanguageLabels() const;

  // The window's widgets (MainFormUi.h), for the window's own units and its tests.
  TMainFormUi& Ui();
  const TMainFormUi& Ui() const;

protected:
  void closeEvent(QCloseEvent* Event) override;
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  const std::unique_ptr<TMainFormUi> MUi;

  void CreateComponents();
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateEditPanel();
  void CreateTextTab();
  void CreateComponentTab();
  void CreateFormTab();
  void CreateHTMLViewTab();
  void CreateMessageTab();

  void RegisterOwnCommands();
  void ExecuteEditAction(TMainAction Action);
  void GatherEditFacts(TActionFacts& Facts) const;
  QWidget* EditTarget() const;
  void FocusChanged(QWidget* Old, QWidget* Now);
  // The tree shows as selected the node whose page is shown, whatever the user clicks.
  void KeepSelectedNodeSelected();

  int SelectedIDRef(const char* Function, bool OfParent);

  // What the window asks of the units that hold its project, by the stand-ins where a test
  // gave them.
  bool AskSaveChanges();
  void CloseOpenProject();
  bool IsProjectUnsaved();
  void ShowPageOf(TNodeKind Kind);

  TProjectDocument MDocument;
  // Whether a search hit lies before, or after, the selected node (UpdateSearchResultPlace).
  bool MEarlierSearchResult;
  bool MLaterSearchResult;
  std::unique_ptr<TProgressForm> MProgressForm;
  // This instance's end of the messages between the running instances of the tool; made
  // before the reopen list, which announces its changes through it.
  std::unique_ptr<Desktop::TInstanceBus> MInstanceBus;
  std::unique_ptr<TReopenList> MReopenList;
  // Raised while the window fills its own editors and status boxes (TUpdating).
  bool MUpdating;
  friend class TUpdating;
  TTestFileWarning MTestFileWarning;
  TMainFormStandIns MStandIns;
  TCommandTable MCommands;
  std::array<QAction*, MAIN_ACTION_COUNT> MActions;
  QTimer MIdleUpdate;
  // The text field that the edit commands act on: the focused one, kept while a menu is open.
  QPointer<QWidget> MEditTarget;
};

// The main window of the running program, null before it is created and after it is gone.
extern TMainForm* MainForm;

// True from the start of the program until TMainForm::Initialize.
bool IsMainFormInitializing();
// Sets the start-up flag again, as a new start of the program would; for tests that go
// through the start more than once in one process.
void RestartMainFormInitializing();

#endif
