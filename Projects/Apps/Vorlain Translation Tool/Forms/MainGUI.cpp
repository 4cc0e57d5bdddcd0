#include "MainGUI.h"
#include "MainFormUi.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

#include "AboutGUI.h"
#include "Components/EqualSizers.h"
#include "Components/FormStateSaver.h"
#include "Components/Gradient.h"
#include "Components/PageControlEx.h"
#include "Components/RichEditEx.h"
#include "CommandLine.h"
#include "Components/Desktop/Application.h"
#include "Components/Desktop/Ui.h"
#include "EditHandlers.h"
#include "Errors/CaughtException.h"
#include "FatalErrors.h"
#include "ItemPages.h"
#include "ProgramIdentity.h"
#include "ProjectFiles.h"
#include "ProjectShell.h"
#include "ReopenMenu.h"
#include "Screenshots.h"
#include "SearchCommands.h"
#include "Utils/Tracker.h"

TMainForm* MainForm = nullptr;

namespace
{
  // The start-up flag: set from program load until the main window is initialised.
  bool MainFormInitializing = true;

  Desktop::TApplication* ToolApplication()
  {
    return dynamic_cast<Desktop::TApplication*>(QCoreApplication::instance());
  }

  bool IsTextField(const QWidget* Widget)
  {
    return qobject_cast<const QLineEdit*>(Widget) != nullptr || qobject_cast<const TRichEditEx*>(Widget) != nullptr ||
           qobject_cast<const QTextEdit*>(Widget) != nullptr;
  }

  // Asks a rich edit whether an edit command is possible, the way the edit commands ask it.
  bool RichEditCan(TRichEditEx* Editor, const char* Question)
  {
    bool Answer = false;
    TEditCommandEvent Event(Question, &Answer);
    QCoreApplication::sendEvent(Editor, &Event);
    return Answer;
  }

  void RichEditDo(TRichEditEx* Editor, const char* Order)
  {
    TEditCommandEvent Event(Order);
    QCoreApplication::sendEvent(Editor, &Event);
  }

  bool ClipboardHasText()
  {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    return Data != nullptr && Data->hasText() && !Data->text().isEmpty();
  }

  // The local files among the dropped things, in the order of the drop. A file URL carries the
  // name's bytes percent-encoded; they are decoded to bytes, since a name need not be UTF-8 and
  // a QString would lose its other bytes.
  std::vector<std::string> DroppedFiles(const QMimeData* Data)
  {
    std::vector<std::string> Files;
    if (Data == nullptr)
      return Files;
    for (const QUrl& Url : Data->urls())
      if (Url.isLocalFile())
      {
        QByteArray Path = QByteArray::fromPercentEncoding(Url.path(QUrl::FullyEncoded).toLatin1());
        // A host that is not this machine stays in the name, as QUrl::toLocalFile keeps it.
        if (!Url.host().isEmpty())
          Path.prepend("//" + Url.host(QUrl::FullyEncoded).toLatin1());
        Files.emplace_back(Path.constData(), static_cast<std::size_t>(Path.size()));
      }
    return Files;
  }
}

bool IsMainFormInitializing()
{
  return MainFormInitializing;
}

void RestartMainFormInitializing()
{
  MainFormInitializing = true;
}

TMainForm::TMainForm(TMainFormStandIns StandIns)
  : QMainWindow(nullptr), MUi(std::make_unique<TMainFormUi>()), MEarlierSearchResult(false), MLaterSearchResult(false),
    MUpdating(false), MStandIns(std::move(StandIns))
{
  if (const QScreen* Screen = QGuiApplication::primaryScreen())
    move(Screen->availableGeometry().center() - QPoint(777 / 2, 750 / 2));
  CreateComponents();
  ConnectProjectView(*this);

  Tracker::TTracker Tracker("TMainForm::TMainForm", __FILE__, __LINE__);
  // Files dropped on any part of the window open, also where a text field would take them.
  for (QWidget* Child : findChildren<QWidget*>())
    if (Child->acceptDrops())
      Child->installEventFilter(this);
  connect(MUi->ProjectView, &QTreeWidget::currentItemChanged, this, &TMainForm::ProjectViewChange);
  connect(MUi->ProjectView, &QTreeWidget::currentItemChanged, this, &TMainForm::KeepSelectedNodeSelected);
  connect(MUi->ProjectView, &QTreeWidget::itemSelectionChanged, this, &TMainForm::KeepSelectedNodeSelected);
  connect(qApp, &QApplication::focusChanged, this, &TMainForm::FocusChanged);
  std::vector<QWidget*> PopupOwners = GetTextFields();
  PopupOwners.push_back(MUi->HTMLView);
  for (QWidget* Field : PopupOwners)
  {
    // Its selection outlasts the menu bar's turn with the keyboard (eventFilter).
    Field->installEventFilter(this);
    connect(Field, &QWidget::customContextMenuRequested, this, [this, Field](const QPoint& Position) {
      const QAbstractScrollArea* Area = qobject_cast<const QAbstractScrollArea*>(Field);
      const QPoint Global = Area != nullptr ? Area->viewport()->mapToGlobal(Position) : Field->mapToGlobal(Position);
      MEditTarget = Field;
      UpdateActions();
      MUi->EditPopupMenu->popup(Global);
    });
  }
  if (Desktop::TApplication* Application = ToolApplication())
    Application->SetExceptionHandler([this](const std::exception_ptr& E) { ApplicationEventsException(E); });

  MInstanceBus = MakeInstanceBus(*this);
  MReopenList = MakeReopenList(*MInstanceBus);
  ConnectEditHandlers(*this);
  ConnectPaintHandlers(*this);
  RegisterOwnCommands();
  RegisterProjectShellCommands(*this, MCommands);
  RegisterSearchCommands(*this, MCommands);
  RegisterTestFileCommands(*this, MCommands);

  BuildReopenMenu(*this);
  // Owned by this window, so that the window system keeps it in front of this one.
  MProgressForm = std::make_unique<TProgressForm>(MATRIX_ANIMATION, this);
  ShowSelectedNode();

  MIdleUpdate.setInterval(100);
  connect(&MIdleUpdate, &QTimer::timeout, this, &TMainForm::UpdateActions);
  MIdleUpdate.start();
}

TProgressForm* TMainForm::GetProgressForm() const
{
  return MProgressForm.get();
}

TReopenList& TMainForm::GetReopenList()
{
  return *MReopenList;
}

TTestFileWarning& TMainForm::GetTestFileWarning()
{
  return MTestFileWarning;
}

TMainFormUi& TMainForm::Ui()
{
  return *MUi;
}

const TMainFormUi& TMainForm::Ui() const
{
  return *MUi;
}

TMainForm::~TMainForm()
{
  Tracker::TTracker Tracker(std::nothrow, "TMainForm::~TMainForm", __FILE__, __LINE__);
  // Saving the layout and closing the project write files. Nothing may leave a destructor: what
  // fails there takes the road of an exception that escapes an event.
  try
  {
    MUi->FormStateSaver->SaveOnce();
    MIdleUpdate.stop();
    CloseOpenProject();
  }
  catch (...)
  {
    ApplicationEventsException(std::current_exception());
  }
  MProgressForm.reset();
  if (Desktop::TApplication* Application = ToolApplication())
    Application->SetExceptionHandler(nullptr);
  disconnect(qApp, &QApplication::focusChanged, this, &TMainForm::FocusChanged);
}

void TMainForm::Initialize()
{
  Tracker::TTracker Tracker("TMainForm::Initialize", __FILE__, __LINE__);
  // The window is on the screen before a file named on the command line starts opening. The
  // events let through meanwhile still find the start going on: a close now would end a
  // message loop that has not begun.
  UpdateCaption();
  ShowPainted(*this);
  MainFormInitializing = false;
  OpenProjectFromParameters();
  UpdateCaption();
}

void TMainForm::UpdateCaption()
{
  Tracker::TTracker Tracker("TMainForm::UpdateCaption", __FILE__, __LINE__);
  std::string Caption = GetProgramTitle();
  if (MDocument.IsOpen())
  {
    if (IsProjectUnsaved())
      Caption += " - [New Project]";
    else
      Caption += " - [" + MDocument.GetProject().GetFileName().GetName() + "]";
  }
  // The task bar names the tool by this title; the application has no display name, which the
  // desktop would append to the title of every dialog.
  setWindowTitle(QString::fromUtf8(Caption.c_str()));
}

bool TMainForm::OpenProjectFromParameters()
{
  Tracker::TTracker Tracker("TMainForm::OpenProjectFromParameters", __FILE__, __LINE__);
  std::vector<std::string> Refused;
  const std::set<FileUtils::TFileName> Files = GetFileParameters(&Refused);
  for (const std::string& Message : Refused)
    Desktop::Ui().MessageBox(Message, OPEN_CAPTION, Desktop::TIcon::Error, Desktop::TButtons::Ok);
  if (Files.empty())
    return false;
  return OpenProject(*Files.begin());
}

void TMainForm::OpenDroppedFiles(const std::vector<std::string>& FileNames)
{
  Tracker::TTracker Tracker("TMainForm::OpenDroppedFiles", __FILE__, __LINE__);
  // A drop reaches the window while work keeps it painted; it opens nothing in the middle.
  if (FileNames.empty() || IsWorking())
    return;
  FileUtils::TFileName FileName;
  try
  {
    FileName = FileNames.front();
  }
  catch (const FileUtils::EInvalidFileName& E)
  {
    // A path longer than Linux allows: told, never passed over in silence.
    Desktop::Ui().MessageBox("The file '" + FileNames.front() + "' cannot be opened: " + E.what(), OPEN_CAPTION,
                             Desktop::TIcon::Error, Desktop::TButtons::Ok);
    return;
  }
  OpenProject(FileName);
}

bool TMainForm::OpenProject(const FileUtils::TFileName& FileName)
{
  return MStandIns.OpenProject ? MStandIns.OpenProject(*this, FileName) : ::OpenProject(*this, FileName);
}

bool TMainForm::AskSaveChanges()
{
  return MStandIns.SaveChanges ? MStandIns.SaveChanges(*this) : ::SaveChanges(*this);
}

void TMainForm::CloseOpenProject()
{
  if (MStandIns.CloseProject)
    MStandIns.CloseProject(*this);
  else
    ::CloseProject(*this);
}

bool TMainForm::IsProjectUnsaved()
{
  return MStandIns.IsUnsaved ? MStandIns.IsUnsaved(*this) : ::IsUnsaved(*this);
}

void TMainForm::ShowPageOf(TNodeKind Kind)
{
  if (MStandIns.ShowPage)
    MStandIns.ShowPage(*this, Kind);
  else
    ShowNodePage(*this, Kind);
}

void TMainForm::ReopenListChanged(long long SenderProcessId)
{
  // This instance's own changes are in its list already.
  if (SenderProcessId != QCoreApplication::applicationPid())
    MReopenList->Load();
  BuildReopenMenu(*this);
}

QAction* TMainForm::GetAction(TMainAction Action) const
{
  return MActions[static_cast<std::size_t>(Action)];
}

TCommandTable& TMainForm::GetCommands()
{
  return MCommands;
}

bool TMainForm::IsWorking() const
{
  return MProgressForm && MProgressForm->IsWorking();
}

TProjectDocument& TMainForm::GetDocument()
{
  return MDocument;
}

const TProjectDocument& TMainForm::GetDocument() const
{
  return MDocument;
}

void TMainForm::UpdateActions()
{
  // The project may be half written or half read; the command that works updates the actions
  // when it is done.
  if (IsWorking())
    return;
  TActionFacts Facts;
  Facts.ProjectOpen = MDocument.IsOpen();
  Facts.ProjectModified = Facts.ProjectOpen && MDocument.GetProject().IsModified();
  if (Facts.ProjectOpen)
  {
    const TTestFileState TestFile = GetTestFileState(*this);
    Facts.TestFileNamed = TestFile.Named;
    Facts.TestFileExists = TestFile.Exists;
  }
  Facts.HasSearchResults = !MDocument.GetSearchResultNodes().empty();
  if (QTreeWidgetItem* Selected = MUi->ProjectView->currentItem())
  {
    Facts.NodeSelected = true;
    Facts.HasNextNode = HasNextNode(Selected);
    Facts.HasPreviousNode = HasPreviousNode(Selected);
    Facts.HasLaterSearchResult = MLaterSearchResult;
    Facts.HasEarlierSearchResult = MEarlierSearchResult;
  }
  GatherEditFacts(Facts);
  MCommands.Update(Facts);
  for (const TActionDescription& Description : GetMainActions())
    GetAction(Description.Action)->setEnabled(MCommands.IsEnabled(Description.Action));
}

void TMainForm::UpdateSearchResultPlace()
{
  MEarlierSearchResult = false;
  MLaterSearchResult = false;
  QTreeWidgetItem* Selected = MUi->ProjectView->currentItem();
  if (Selected == nullptr || MDocument.GetSearchResultList().empty())
    return;
  const int Here = AbsoluteIndex(Selected);
  for (const TProjectDocument::TSearchResListItem& Result : MDocument.GetSearchResultList())
  {
    MLaterSearchResult = MLaterSearchResult || Result.AbsoluteIndex > Here;
    MEarlierSearchResult = MEarlierSearchResult || Result.AbsoluteIndex < Here;
  }
}

void TMainForm::ExecuteAction(TMainAction Action)
{
  MCommands.Execute(Action);
  UpdateActions();
}

void TMainForm::RegisterOwnCommands()
{
  MCommands.Register(TMainAction::EXIT, [this] { ExitActionExecute(); });
  MCommands.Register(TMainAction::ABOUT, [this] { AboutActionExecute(); });
  for (TMainAction Action :
       {TMainAction::EDIT_CUT, TMainAction::EDIT_COPY, TMainAction::EDIT_PASTE, TMainAction::EDIT_SELECT_ALL})
    MCommands.Register(Action, [this, Action] { ExecuteEditAction(Action); });
}

QWidget* TMainForm::EditTarget() const
{
  return MEditTarget.data();
}

void TMainForm::FocusChanged(QWidget*, QWidget* Now)
{
  if (Now != nullptr && IsTextField(Now) && isAncestorOf(Now))
    MEditTarget = Now;
  // The menu bar and an open menu take the keyboard without ending the edit the commands act
  // on, however the menu was opened.
  else if (Now != nullptr && Now != MUi->MainMenu && qobject_cast<QMenu*>(Now->window()) == nullptr)
    MEditTarget = nullptr;
}

void TMainForm::GatherEditFacts(TActionFacts& Facts) const
{
  QWidget* Target = EditTarget();
  if (QLineEdit* Line = qobject_cast<QLineEdit*>(Target))
  {
    Facts.CanCut = !Line->isReadOnly() && Line->hasSelectedText();
    Facts.CanCopy = Line->hasSelectedText();
    Facts.CanPaste = !Line->isReadOnly() && ClipboardHasText();
    Facts.CanSelectAll = !Line->text().isEmpty();
  }
  else if (TRichEditEx* Rich = qobject_cast<TRichEditEx*>(Target))
  {
    Facts.CanCut = RichEditCan(Rich, "RM_CAN_CUT");
    Facts.CanCopy = RichEditCan(Rich, "RM_CAN_COPY");
    Facts.CanPaste = RichEditCan(Rich, "RM_CAN_PASTE");
    Facts.CanSelectAll = RichEditCan(Rich, "RM_CAN_SELECTALL");
  }
  else if (QTextEdit* View = qobject_cast<QTextEdit*>(Target))
  {
    const bool Selection = View->textCursor().hasSelection();
    Facts.CanCut = !View->isReadOnly() && Selection;
    Facts.CanCopy = Selection;
    Facts.CanPaste = !View->isReadOnly() && ClipboardHasText();
    Facts.CanSelectAll = !View->document()->isEmpty();
  }
}

void TMainForm::ExecuteEditAction(TMainAction Action)
{
  QWidget* Target = EditTarget();
  if (QLineEdit* Line = qobject_cast<QLineEdit*>(Target))
  {
    if (Action == TMainAction::EDIT_CUT)
      Line->cut();
    else if (Action == TMainAction::EDIT_COPY)
      Line->copy();
    else if (Action == TMainAction::EDIT_PASTE)
      Line->paste();
    else
      Line->selectAll();
  }
  else if (TRichEditEx* Rich = qobject_cast<TRichEditEx*>(Target))
  {
    if (Action == TMainAction::EDIT_CUT)
      RichEditDo(Rich, "PM_DO_CUT");
    else if (Action == TMainAction::EDIT_COPY)
      RichEditDo(Rich, "PM_DO_COPY");
    else if (Action == TMainAction::EDIT_PASTE)
      RichEditDo(Rich, "PM_DO_PASTE");
    else
      RichEditDo(Rich, "PM_DO_SELECTALL");
  }
  else if (QTextEdit* View = qobject_cast<QTextEdit*>(Target))
  {
    if (Action == TMainAction::EDIT_CUT)
      View->cut();
    else if (Action == TMainAction::EDIT_COPY)
      View->copy();
    else if (Action == TMainAction::EDIT_PASTE)
      View->paste();
    else
      View->selectAll();
  }
}

void TMainForm::ExitActionExecute()
{
  Tracker::TTracker Tracker("TMainForm::ExitActionExecute", __FILE__, __LINE__);
  close();
}

void TMainForm::AboutActionExecute()
{
  Tracker::TTracker Tracker("TMainForm::AboutActionExecute", __FILE__, __LINE__);
  TAboutForm About;
  About.exec();
}

void TMainForm::ApplicationEventsException(const std::exception_ptr& E)
{
  BeginFatalError();
  Tracker::TTracker Tracker("TMainForm::ApplicationEventsException", __FILE__, __LINE__);
  ReportAndExit("Error: " + Exceptions::MessageOf(E) + "\nException name: " + Exceptions::ClassNameOf(E) + "\n");
}

void TMainForm::closeEvent(QCloseEvent* Event)
{
  Tracker::TTracker Tracker("TMainForm::FormClose", __FILE__, __LINE__);
  // The window is neither hidden nor freed here: the program start frees it once the message
  // loop has ended.
  Event->ignore();
  if (IsWorking())
    return;
  if (AskSaveChanges())
    QCoreApplication::quit();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* Event)
{
  if (!DroppedFiles(Event->mimeData()).empty())
    Event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* Event)
{
  const std::vector<std::string> Files = DroppedFiles(Event->mimeData());
  if (Files.empty())
    return;
  Event->acceptProposedAction();
  OpenDroppedFiles(Files);
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Event->type() == QEvent::FocusOut && static_cast<const QFocusEvent*>(Event)->reason() == Qt::MenuBarFocusReason &&
      IsTextField(qobject_cast<const QWidget*>(Watched)))
  {
    // The menu bar takes the keyboard while it is worked from the keyboard (Alt, a menu's
    // letter). A field drops its selection when it loses the keyboard, except to a popup menu:
    // the menu bar counts as one, so that the edit commands still find the selection.
    QFocusEvent AsForAPopup(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(Watched, &AsForAPopup);
    return true;
  }
  if (Watched == MUi->EditPages && Event->type() == QEvent::KeyPress)
  {
    // The page control would turn the page on Ctrl+Tab; only the program turns it.
    const QKeyEvent* Key = static_cast<const QKeyEvent*>(Event);
    if ((Key->key() == Qt::Key_Tab || Key->key() == Qt::Key_Backtab) && Key->modifiers().testFlag(Qt::ControlModifier))
    {
      bool AllowChange = true;
      EditPagesChanging(AllowChange);
      return !AllowChange;
    }
    return false;
  }
  if (Watched == MUi->EditTitlePanel && Event->type() == QEvent::Resize)
  {
    MUi->TitleGradient->setGeometry(0, 21, MUi->EditTitlePanel->width(), 23);
    MUi->TitleLabel->setGeometry(5, 26, MUi->EditTitlePanel->width() - 9, MUi->TitleLabel->height());
    return false;
  }
  switch (Event->type())
  {
  case QEvent::DragEnter:
  case QEvent::DragMove:
  {
    QDragMoveEvent* Drag = static_cast<QDragMoveEvent*>(Event);
    if (DroppedFiles(Drag->mimeData()).empty())
      return false;
    Drag->acceptProposedAction();
    return true;
  }
  case QEvent::Drop:
  {
    QDropEvent* Drop = static_cast<QDropEvent*>(Event);
    const std::vector<std::string> Files = DroppedFiles(Drop->mimeData());
    if (Files.empty())
      return false;
    Drop->acceptProposedAction();
    OpenDroppedFiles(Files);
    return true;
  }
  default:
    return QMainWindow::eventFilter(Watched, Event);
  }
}
