/*
 * Drives a real main window through commands, keys, mouse events, drops and notices, and compares
 * what it shows with fixed expectations. A recording frame stands in for the window's
 * surroundings: it answers the window's questions and notes what would be opened, closed or
 * filled. A typical test adopts a small project into the document, adds tree nodes by hand,
 * selects one and reads the actions, labels or page. UpdateActions, UpdateCaption and
 * UpdateLanguageLabels have to run before their results are read, while an executed command
 * refreshes the actions itself. Saved settings count only if they are written before the window is
 * constructed.
 */
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include "Components/EqualSizers.h"
#include "Components/Gradient.h"
#include "Components/PageControlEx.h"
#include "Components/ComponentSavers.h"
#include "Components/Splitter.h"
#include "Components/RichEditEx.h"
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include "ActionMenuItem.h"
#include "CommandLine.h"
#include "Components/Desktop/SettingsStore.h"
#include "Components/Desktop/UiRecorder.h"
#include "GlobalsGUI.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "ProjectShell.h"
#include "ProgramIdentity.h"
#include "RecordingFrame.h"
#include "SearchProject.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "ToolMain.h"
#include "Updating.h"

namespace
{
  // toStdString converts to UTF-8, so captions and paths compare with the plain literals of the
  // tests and print readably when a check fails.
  std::string Text(const QString& Value)
  {
    return Value.toStdString();
  }

  // GoogleTest builds a new fixture for each test, so window, settings and folders do not pass
  // from one to the next. The command line arguments, the starting state and GlobalsModule lie
  // outside the fixture; a test that changes one of them puts it back before it ends.
  class MainFormTest : public ::testing::Test
  {
  protected:
    MainFormTest()
    {
      // The arguments are emptied before the window exists. A test that wants files on the command
      // line sets them afterwards and calls Initialize or OpenProjectFromParameters itself.
      SetCommandLineArguments({});
      Form = std::make_unique<TMainForm>(Frame.StandIns());
      // Needs the finished window. A window that a test builds anew from StandIns alone does not
      // pass through this call, so Frame.Executed cannot be relied on there.
      Frame.RecordCommands(*Form);
    }

    // A project of one form with a component, a text list with a text and a message list with
    // a message, opened as the window's project under the user's name Demo.vtrf.
    void OpenProject()
    {
      // The tests rely on these IDRef numbers: 1 is the form, 2 its component, 3 the text list, 4
      // its text, 5 the message list and 6 its message. The image lists have 7 and 8, so no number
      // occurs twice.
      Testing::TProjectFileBuilder()
        .AddForm("<Form ID=\"Main\" IDRef=\"1\"><Component IDRef=\"2\" ID=\"C\" Type=\"TButton\"/>"
                 "<ImageList IDRef=\"8\"/></Form>")
        .AddTextList("<TextList IDRef=\"3\"><Text ID=\"T\" IDRef=\"4\"/><ImageList IDRef=\"7\"/></TextList>")
        .AddMessageList("<MessageList IDRef=\"5\"><Message ID=\"M\" IDRef=\"6\"/></MessageList>")
        .Build()
        .Write(Folder.PathOf("Temp#1.~TRPRJ"));
      Form->GetDocument().Adopt(std::make_unique<Translation::TTranslationProject>(Folder.PathOf("Temp#1.~TRPRJ")));
      // The project is read from the temporary path and only then given its user's name. Demo.vtrf
      // is not written to disk here; the name alone is what the caption test sees as Demo.
      Form->GetDocument().GetProject().SetFileName(Folder.PathOf("Demo.vtrf"));
    }

    // A null Parent is used for the project node at the top. IDRef links the node to an item of
    // the project and has to match one only where a test asks a selection accessor for that item;
    // page tests use a number without any project open.
    QTreeWidgetItem* AddNode(QTreeWidgetItem* Parent, int Kind, int IDRef = 0)
    {
      return Testing::AddProjectViewNode(*Form, Parent, Kind, IDRef);
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // window goes while the settings, the recorder, the folders and the frame still exist, and it
    // does use them then: it saves its state and reports the closing of the project.
    Desktop::TScopedSettings Settings;
    Desktop::TScopedUiRecorder Ui;
    Testing::TScratchFolder Folder;
    // The windows' instance bus listens here, never beside a tool that the user runs, which
    // would hear of the test's reopen lists.
    Testing::TScratchFolder Sockets;
    // Stands after Sockets, whose path it takes, and before Form, because the window puts its
    // socket into this folder while it lives.
    Testing::TScopedEnvironment Runtime{"XDG_RUNTIME_DIR", Sockets.GetPath()};
    // The questions and closes of the window's stand-ins; it outlives every window of the test.
    std::vector<std::string> Calls;
    // Stands after Calls, which it is given, and before Form, whose destruction still adds
    // CloseProject to the calls.
    Testing::TRecordingFrame Frame{Calls};
    // A pointer, so that a test can end the window early to see what it leaves behind, or build a
    // second one that reads changed settings.
    std::unique_ptr<TMainForm> Form;
  };

  // Looks the components up by object name, at whatever depth they lie. Such names also turn up in
  // the stored settings, where EditPages is a value's name and HTMLViewTab its content, so a
  // renamed component concerns more than this list.
  TEST_F(MainFormTest, ComponentsCarryTheNamesOfTheDesign)
  {
    const char* const Names[] = {
      "MainMenu", "FileMItem", "ReopenMItem", "EditMItem", "NavigationMItem", "ViewMItem", "HelpMItem", "EditPopupMenu",
      "MainToolBar", "AnchorBugFixPanel", "SplitterAligner", "Splitter", "ProjectViewPanel", "ProjectContentLabel",
      "ProjectView", "EditPanel", "EditTitlePanel", "TitleGradient", "TitleLabel", "EditContentPanel", "EditPages",
      "TextTab", "ComponentTab", "FormTab", "HTMLViewTab", "MessageTab", "SLTextTextPanel", "MLTextTextPanel",
      "TextTranslationHelpPanel", "TestStatusLabel", "TextStatusCB", "TextNoteEdit", "TextCommentEdit", "TextImageSB",
      "TextImage", "TextPB", "MLCompCaptionPanel", "SLCompCaptionPanel", "CompHintPanel", "CompTranslationHelpPanel",
      "Label1", "ComponentStatusCB", "CompNoteEdit", "ComponentCommentEdit", "ComponentImageSB", "ComponentImage",
      "ComponentPB", "FormStatusCB", "FormNoteEdit", "FormCommentEdit", "FormImageSB", "FormImage", "FormPB",
      "HTMLViewBorderPanel", "HTMLView", "MessageES", "MessageTitlePanel", "DefLangMessageMessagePanel",
      "TransLangMessageMessagePanel", "MessageStatusPanel", "MessageStatusCB", "MessageNotePanel",
      "MessageCommentPanel", "FormStateSaver"};
    for (const char* Name : Names)
      EXPECT_NE(nullptr, Form->findChild<QObject*>(Name)) << Name;
    // findChild returns one widget for a name, so two text fields that shared a name would fail
    // here: the lookup would give the same widget for both.
    for (QWidget* Field : Form->GetTextFields())
      EXPECT_EQ(Field, Form->findChild<QWidget*>(Field->objectName())) << Text(Field->objectName());
    EXPECT_EQ(24u, Form->GetTextFields().size());

    const QStringList Pages = {"TextTab", "ComponentTab", "FormTab", "HTMLViewTab", "MessageTab"};
    // Stops the test on a wrong count, since the loop below dereferences widget(i), which is null
    // for an index past the last page.
    ASSERT_EQ(5, Form->Ui().EditPages->count());
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(Pages[i], Form->Ui().EditPages->widget(i)->objectName());

    for (QComboBox* Box : {Form->Ui().TextStatusCB, Form->Ui().ComponentStatusCB, Form->Ui().FormStatusCB, Form->Ui().MessageStatusCB})
    {
      ASSERT_EQ(3, Box->count());
      EXPECT_EQ("Needs Translation", Box->itemText(0));
      EXPECT_EQ("Needs Review", Box->itemText(1));
      EXPECT_EQ("Translation OK", Box->itemText(2));
    }
    // Source-language and help fields are read-only; translations and notes are not.
    EXPECT_TRUE(Form->Ui().DefLangFormCaptionEdit->isReadOnly());
    EXPECT_TRUE(Form->Ui().FormCommentEdit->isReadOnly());
    EXPECT_TRUE(Form->Ui().DefLangMessageMessageEdit->isReadOnly());
    EXPECT_FALSE(Form->Ui().TransLangFormCaptionEdit->isReadOnly());
    EXPECT_FALSE(Form->Ui().MessageNoteEdit->isReadOnly());
    EXPECT_EQ(QSize(650, 750), Form->minimumSize());
  }

  TEST_F(MainFormTest, TheTreeKeepsItsWidthAndTheEditorSideTakesTheRest)
  {
    Form->show();
    // The layout does its work through posted events, so the sizes are read only after these have
    // been handled. The same goes for the resize below.
    QCoreApplication::processEvents();
    ASSERT_EQ(2, Form->Ui().Splitter->sizes().size());
    EXPECT_EQ(280, Form->Ui().Splitter->sizes()[0]);
    EXPECT_GE(Form->Ui().Splitter->sizes()[1], 250);
    Form->resize(1100, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(280, Form->Ui().Splitter->sizes()[0]);
    // Qt's sizes leave out the handle between the two sides, which takes the remaining 5 pixels.
    // In a splitter 1100 wide the tree would keep 280 and the editor side would get 815.
    EXPECT_EQ(Form->Ui().Splitter->width() - 280 - 5, Form->Ui().Splitter->sizes()[1]);
    // The title bar spans the editor side.
    EXPECT_EQ(Form->Ui().EditTitlePanel->width(), Form->Ui().TitleGradient->width());
  }

  TEST_F(MainFormTest, TheMessagePageStacksItsPanelsInDesignOrder)
  {
    Form->show();
    // Layouts give room to visible widgets, so the message page has to be the current one before
    // its panels have positions worth comparing.
    Form->Ui().EditPages->setCurrentWidget(Form->Ui().MessageTab);
    QCoreApplication::processEvents();
    const std::vector<QWidget*> Panels = {Form->Ui().MessageTitlePanel,          Form->Ui().DefLangMessageMessagePanel,
                                          Form->Ui().TransLangMessageMessagePanel, Form->Ui().MessageStatusPanel,
                                          Form->Ui().MessageNotePanel,           Form->Ui().MessageCommentPanel};
    // A QRect's bottom is its top plus height minus one. A panel at 0 with a height of 79 ends at
    // 78, so the next has to start at 79; a gap or an overlap of a single pixel fails.
    for (std::size_t i = 1; i < Panels.size(); ++i)
      EXPECT_EQ(Panels[i - 1]->geometry().bottom() + 1, Panels[i]->y()) << Text(Panels[i]->objectName());
    EXPECT_EQ(79, Form->Ui().MessageTitlePanel->height());
    EXPECT_EQ(40, Form->Ui().MessageStatusPanel->height());
    // These two panels have no fixed height and share what the others leave. A few pixels of
    // difference are allowed, as that rest need not divide evenly.
    EXPECT_LE(std::abs(Form->Ui().DefLangMessageMessagePanel->height() - Form->Ui().MessageCommentPanel->height()), 3);
    // The last panel ends exactly at the lower edge of its container, so no empty strip remains
    // below the stack.
    EXPECT_EQ(Form->Ui().MessageES->height(), Form->Ui().MessageCommentPanel->geometry().bottom() + 1);
  }

  TEST_F(MainFormTest, MenusAndToolBarBindTheirItemsToTheCommands)
  {
    // Turns a menu into one string per entry: a dash for a separator, the name of a submenu, or
    // the item's name and its command's name joined by an equals sign. The cast is unchecked, so
    // an entry that is neither separator nor submenu has to be a TActionMenuItem.
    auto Items = [](QMenu* Menu) {
      std::vector<std::string> Names;
      for (QAction* Item : Menu->actions())
      {
        if (Item->isSeparator())
          Names.push_back("-");
        else if (Item->menu() != nullptr)
          Names.push_back(Text(Item->menu()->objectName()));
        else
          Names.push_back(Text(Item->objectName()) + "=" +
                          Text(static_cast<TActionMenuItem*>(Item)->GetAction()->objectName()));
      }
      return Names;
    };
    EXPECT_EQ((std::vector<std::string>{"OpenMItem=OpenAction", "ReopenMItem", "-", "SaveMItem=SaveAction",
                                        "SaveAsMItem=SaveAsAction", "-", "TestTranslationMItem=CreateTestFileAction",
                                        "DeleteTestFileMItem=DeleteTestFileAction", "-", "ExitMItem=ExitAction"}),
              Items(Form->Ui().FileMItem));
    // What an entry does is decided by the command on the right, not by the item's name on the
    // left: CopyMItem is bound to EditCutAction. The list fixes these pairs and their order.
    EXPECT_EQ((std::vector<std::string>{"SearchMItem=SearchAction", "ClearSearchResultMItem=ClearSearchResultAction", "-",
                                        "SelectAllNeedsTranslationMItem=SelectAllNeedsTranslationAction",
                                        "SelectAllNeedsReviewMItem=SelectAllNeedsReviewAction", "-",
                                        "CopyMItem=EditCutAction", "SelectAllMItem=EditCopyAction",
                                        "Paste1=EditPasteAction", "SelectAll1=EditSelectAllAction"}),
              Items(Form->Ui().EditMItem));
    EXPECT_EQ((std::vector<std::string>{"GoToNextNodeMItem=GoToNextNodeAction",
                                        "GoToPreviousNodeMItem=GoToPreviousNodeAction", "-",
                                        "GoToNextSearchResultMItem=GoToNextSearchResultAction",
                                        "GoToPreviousSearchResultMItem=GoToPreviousSearchResultAction"}),
              Items(Form->Ui().NavigationMItem));
    EXPECT_EQ((std::vector<std::string>{"ExpandAllNodesMItem=ExpandAllNodesAction",
                                        "CollapseAllNodesMItem=CollapseAllNodesAction"}),
              Items(Form->Ui().ViewMItem));
    EXPECT_EQ((std::vector<std::string>{"AboutMItem=AboutAction"}), Items(Form->Ui().HelpMItem));
    // The items of the popup menu have no object names, so nothing stands before the equals sign.
    EXPECT_EQ((std::vector<std::string>{"=EditCutAction", "=EditCopyAction", "=EditPasteAction",
                                        "=EditSelectAllAction"}),
              Items(Form->Ui().EditPopupMenu));

    std::vector<std::string> Tools;
    for (QAction* Item : Form->Ui().MainToolBar->actions())
    {
      // Entries that are neither separators nor tool buttons are passed over, so another widget in
      // the bar would not show in the list. A tool button has to have a default action, because
      // its name is read without a check.
      QWidget* Widget = Form->Ui().MainToolBar->widgetForAction(Item);
      if (Item->isSeparator())
        Tools.push_back("-");
      else if (QToolButton* Button = qobject_cast<QToolButton*>(Widget))
        Tools.push_back(Text(Button->objectName()) + "=" + Text(Button->defaultAction()->objectName()));
    }
    EXPECT_EQ((std::vector<std::string>{"-", "OpenBtn=OpenAction", "SaveBtn=SaveAction", "-", "SearchBtn=SearchAction",
                                        "-", "CutBtn=EditCutAction", "CopyBtn=EditCopyAction",
                                        "PasteBtn=EditPasteAction", "-", "ExpandAllNodesBtn=ExpandAllNodesAction", "-",
                                        "GoToPreviousSearchResultBtn=GoToPreviousSearchResultAction",
                                        "GoToNextSearchResultBtn=GoToNextSearchResultAction"}),
              Tools);

    // An item follows its command.
    QAction* Save = Form->findChild<QAction*>("SaveMItem");
    ASSERT_NE(nullptr, Save);
    // A tab in a menu text separates the caption from the shortcut shown at the right. The
    // expected text is built with NativeText as well, so it follows the platform's spelling of the
    // keys.
    EXPECT_EQ("Save\t" + QKeySequence("Ctrl+S").toString(QKeySequence::NativeText), Save->text());
    Form->GetAction(TMainAction::SAVE)->setEnabled(true);
    EXPECT_TRUE(Save->isEnabled());
    Form->GetAction(TMainAction::SAVE)->setEnabled(false);
    EXPECT_FALSE(Save->isEnabled());
    // Without a reopen list the Reopen menu is empty and disabled.
    EXPECT_TRUE(Form->Ui().ReopenMItem->actions().isEmpty());
  }

  TEST_F(MainFormTest, CommandsAsDesignedAndEnabledByTheirRules)
  {
    // Compares the actions with their rows in the command table while they are still as
    // constructed. Enabled means DesignEnabled only here; once UpdateActions has run, the rules
    // decide instead.
    for (const TActionDescription& Description : GetMainActions())
    {
      QAction* Action = Form->findChild<QAction*>(Description.Name);
      ASSERT_NE(nullptr, Action) << Description.Name;
      EXPECT_EQ(Action, Form->GetAction(Description.Action));
      EXPECT_EQ(Description.Caption, Text(Action->text()));
      EXPECT_EQ(QKeySequence(Description.Shortcut), Action->shortcut()) << Description.Name;
      EXPECT_EQ(Description.Category, Text(Action->property("Category").toString()));
      EXPECT_EQ(Description.DesignEnabled, Action->isEnabled()) << Description.Name;
      // A negative ImageIndex means that the command has no icon, and then the action must have
      // none either.
      EXPECT_EQ(Description.ImageIndex >= 0, !Action->icon().isNull()) << Description.Name;
    }
    EXPECT_EQ("Open Study...", Text(Form->GetAction(TMainAction::OPEN)->toolTip()));
    EXPECT_EQ("Cut", Text(Form->GetAction(TMainAction::EDIT_CUT)->toolTip()));
    EXPECT_EQ("Inserts Clipboard contents", Text(Form->GetAction(TMainAction::EDIT_PASTE)->statusTip()));
    // These shortcuts are written as key codes, independent of the table's own notation. A text in
    // the table that Qt failed to read as the intended key would pass the loop above, where both
    // sides come from it, but not these lines.
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), Form->GetAction(TMainAction::SAVE_AS)->shortcut());
    EXPECT_EQ(QKeySequence(Qt::Key_PageDown), Form->GetAction(TMainAction::GO_TO_NEXT_NODE)->shortcut());
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_PageUp), Form->GetAction(TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT)->shortcut());

    Form->UpdateActions();
    for (const TActionDescription& Description : GetMainActions())
    {
      // With no project open, just these three commands remain usable; the rest must be disabled
      // whatever their designed state was.
      const bool Always = Description.Action == TMainAction::OPEN || Description.Action == TMainAction::EXIT ||
                          Description.Action == TMainAction::ABOUT;
      EXPECT_EQ(Always, Form->GetAction(Description.Action)->isEnabled()) << Description.Name;
    }

    // A project that names its test file, below an application-data folder of the test.
    Testing::TScopedEnvironment DataHome("XDG_DATA_HOME", Folder.PathOf("data").c_str());
    Form->GetDocument().Adopt(Testing::OpenSearchProject(Folder));
    QTreeWidgetItem* Root = AddNode(nullptr, PROJECT_NODE);
    QTreeWidgetItem* Statistics = AddNode(Root, STATISTICS_NODE);
    Form->Ui().ProjectView->setCurrentItem(Root);
    // The only hit lies on the statistics node, which comes after the selected root. There is
    // therefore a next search result but no previous one, just as there is a next node but no
    // previous node.
    Form->GetDocument().SetSearchResult({{1, GetNodeData(Statistics)}});
    // Has to follow both the selection and the new result, since the two together decide which
    // results lie before and behind; UpdateActions then shows the outcome.
    Form->UpdateSearchResultPlace();
    Form->UpdateActions();
    for (TMainAction Action : {TMainAction::SAVE_AS, TMainAction::CREATE_TEST_FILE, TMainAction::SEARCH,
                               TMainAction::CLEAR_SEARCH_RESULT, TMainAction::SELECT_ALL_NEEDS_TRANSLATION,
                               TMainAction::EXPAND_ALL_NODES, TMainAction::GO_TO_NEXT_NODE,
                               TMainAction::GO_TO_NEXT_SEARCH_RESULT})
      EXPECT_TRUE(Form->GetAction(Action)->isEnabled()) << GetMainAction(Action).Name;
    for (TMainAction Action : {TMainAction::SAVE, TMainAction::DELETE_TEST_FILE, TMainAction::GO_TO_PREVIOUS_NODE,
                               TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT})
      EXPECT_FALSE(Form->GetAction(Action)->isEnabled()) << GetMainAction(Action).Name;

    // Commands of the other units reach them; the window's state follows at once.
    Form->GetAction(TMainAction::SEARCH)->trigger();
    // Save is disabled at this point, so triggering it must leave no trace and the recorded list
    // holds Search alone.
    Form->GetAction(TMainAction::SAVE)->trigger();
    EXPECT_EQ(std::vector<TMainAction>{TMainAction::SEARCH}, Frame.Executed);
  }

  // The actions show what the command table decides, and executing an action asks the same
  // table: a disabled command runs nothing, whether its action is triggered or called directly.
  TEST_F(MainFormTest, ACommandRunsExactlyWhenItsActionShowsEnabled)
  {
    std::vector<TMainAction> Ran;
    for (const TActionDescription& Description : GetMainActions())
    {
      const TMainAction Action = Description.Action;
      // Action is captured by value because the variable ends with its turn of the loop, while the
      // handler runs later. Ran is shared by reference, so a look at it after a call tells whether
      // anything ran.
      Form->GetCommands().Register(Action, [&Ran, Action] { Ran.push_back(Action); });
    }
    // Compares the shown state with both ways to run a command, the direct call and the triggered
    // action. Ran is emptied before each, so that the second is not credited with what the first
    // did.
    const auto ExpectAgreement = [&](const char* State) {
      Form->UpdateActions();
      for (const TActionDescription& Description : GetMainActions())
      {
        const bool Enabled = Form->GetAction(Description.Action)->isEnabled();
        Ran.clear();
        Form->ExecuteAction(Description.Action);
        EXPECT_EQ(Enabled, !Ran.empty()) << State << ": " << Description.Name;
        Ran.clear();
        Form->GetAction(Description.Action)->trigger();
        EXPECT_EQ(Enabled, !Ran.empty()) << State << ": " << Description.Name;
      }
    };
    ExpectAgreement("no project");
    OpenProject();
    QTreeWidgetItem* Root = AddNode(nullptr, PROJECT_NODE);
    // A node below the root gives the navigation commands somewhere to go, so this state has more
    // commands enabled than the first.
    AddNode(Root, STATISTICS_NODE);
    Form->Ui().ProjectView->setCurrentItem(Root);
    ExpectAgreement("project open");

    // An action enabled by hand does not overrule the table.
    Form->GetAction(TMainAction::SAVE)->setEnabled(true);
    Ran.clear();
    Form->GetAction(TMainAction::SAVE)->trigger();
    EXPECT_TRUE(Ran.empty());
    // The refused trigger also brings the action back into line with the table, although nothing
    // here calls UpdateActions.
    EXPECT_FALSE(Form->GetAction(TMainAction::SAVE)->isEnabled());
  }

  TEST_F(MainFormTest, CaptionNamesTheOpenProject)
  {
    Form->UpdateCaption();
    EXPECT_EQ("Vorlain Translation Tool v1.04", Text(Form->windowTitle()));
    // The application gets no display name, which the desktop would append to every caption.
    EXPECT_EQ(Text(QGuiApplication::applicationDisplayName()), Text(QCoreApplication::applicationName()));

    OpenProject();
    Form->UpdateCaption();
    EXPECT_EQ("Vorlain Translation Tool v1.04 - [Demo]", Text(Form->windowTitle()));
    EXPECT_EQ(Text(QGuiApplication::applicationDisplayName()), Text(QCoreApplication::applicationName()));

    // The frame answers whether the project is still unsaved. With yes, the caption says New
    // Project even though the document has the file name Demo.vtrf.
    Frame.Unsaved = true;
    Form->UpdateCaption();
    EXPECT_EQ("Vorlain Translation Tool v1.04 - [New Project]", Text(Form->windowTitle()));
  }

  TEST_F(MainFormTest, TheFirstFileNamedOnTheCommandLineOpens)
  {
    // The files have to exist, as a missing one is reported instead of opened. Their content does
    // not matter, because the frame only notes the path and reads nothing.
    Testing::WriteWholeFile(Folder.PathOf("B.vtrf"), "b");
    Testing::WriteWholeFile(Folder.PathOf("a.vtrf"), "a");
    // The file expected below is a.vtrf although B.vtrf is named earlier, so first does not mean
    // the order of the arguments. Plain byte order does not explain it either, since B is 66 and a
    // is 97.
    SetCommandLineArguments({Folder.PathOf("B.vtrf"), "/NS", Folder.PathOf("a.vtrf")});
    Form->Initialize();
    SetCommandLineArguments({});
    EXPECT_EQ(std::vector<std::string>{Folder.PathOf("a.vtrf")}, Frame.Opened);
    EXPECT_FALSE(IsMainFormInitializing());
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ("Vorlain Translation Tool v1.04", Text(Form->windowTitle()));
    // Initialize ended the starting state, which is kept outside the window and would stay ended
    // for later tests. The editing test, for one, expects a new window to be still starting.
    RestartMainFormInitializing();
  }

  TEST_F(MainFormTest, DroppedFilesOpenOnlyTheFirstLocalOne)
  {
    // Sends the drag's entry and then the drop straight to the target and returns whether the
    // entry was accepted. The drop is sent even after a refusal, so a refused drag also shows that
    // the drop itself opens nothing. Data lives in the lambda until both events are handled, as
    // they only point to it.
    auto Drop = [this](QWidget* Target, const QList<QUrl>& Urls) {
      QMimeData Data;
      Data.setUrls(Urls);
      QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(Target, &Enter);
      QDropEvent Dropped(QPointF(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(Target, &Dropped);
      return Enter.isAccepted();
    };
    // Neither file is created. A dropped name goes to the opening as it is, so its path in
    // Frame.Opened is all that can be seen here.
    const QUrl First = QUrl::fromLocalFile(QString::fromStdString(Folder.PathOf("First.vtrf")));
    const QUrl Second = QUrl::fromLocalFile(QString::fromStdString(Folder.PathOf("Second.vtrf")));
    const QUrl Web("https://example.org/Remote.vtrf");

    // The web address is skipped because it is not local, First.vtrf is taken, and both mentions
    // of Second.vtrf are ignored.
    EXPECT_TRUE(Drop(Form.get(), {Web, First, Second, Second}));
    EXPECT_EQ(std::vector<std::string>{Folder.PathOf("First.vtrf")}, Frame.Opened);

    // A text field does not take the file's name as text: the window opens it.
    Frame.Opened.clear();
    Drop(Form->Ui().TransLangFormCaptionEdit, {Second});
    // Scrolling editors get their mouse and drop events through the viewport, so the drop goes
    // there and not to the editor itself.
    Drop(Form->Ui().TransLangMessageMessageEdit->viewport(), {First});
    EXPECT_EQ((std::vector<std::string>{Folder.PathOf("Second.vtrf"), Folder.PathOf("First.vtrf")}), Frame.Opened);
    EXPECT_TRUE(Form->Ui().TransLangFormCaptionEdit->text().isEmpty());
    EXPECT_TRUE(Form->Ui().TransLangMessageMessageEdit->toPlainText().isEmpty());

    // A drop without local files opens nothing.
    Frame.Opened.clear();
    EXPECT_FALSE(Drop(Form.get(), {Web}));
    // An empty list given directly must be harmless too: nothing is opened, and no message box
    // appears.
    Form->OpenDroppedFiles({});
    EXPECT_TRUE(Frame.Opened.empty());
    EXPECT_TRUE(Ui->GetBoxes().empty());
  }

  // Linux allows every character but the separator and NUL in a name; the characters that
  // Windows refuses reach the opening like any other.
  TEST_F(MainFormTest, DroppedFilesWithAnyCharacterOpen)
  {
    const std::vector<std::string> Names = {"What?.vtrf", "Demo<1>.vtrf", "a*b|c.vtrf", "Say \"hi\" #1 %20.vtrf"};
    for (const std::string& Name : Names)
    {
      Frame.Opened.clear();
      QMimeData Data;
      // fromLocalFile takes the name literally, so the number sign and question mark do not start
      // a fragment or query, and the %20 in the last name has to arrive as these three characters,
      // not as a space.
      Data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Folder.PathOf(Name)))});
      QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(Form.get(), &Enter);
      EXPECT_TRUE(Enter.isAccepted()) << Name;
      QDropEvent Dropped(QPointF(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(Form.get(), &Dropped);
      EXPECT_EQ(std::vector<std::string>{Folder.PathOf(Name)}, Frame.Opened) << Name;
    }
    EXPECT_TRUE(Ui->GetBoxes().empty());
  }

  // A path longer than Linux allows can come only from a drop or the command line; it is told,
  // never passed over in silence.
  TEST_F(MainFormTest, FilesThatCannotBeOpenedAreTold)
  {
    // Linux file systems commonly limit a single name to 255 bytes; this one has 300 plus 5 for
    // the extension.
    const std::string TooLong = Folder.PathOf(std::string(300, 'x') + ".vtrf");
    // Only the first local file of a drop counts. As that one cannot be opened, it is told and
    // Second.vtrf is not tried in its place.
    Form->OpenDroppedFiles({TooLong, Folder.PathOf("Second.vtrf")});
    EXPECT_TRUE(Frame.Opened.empty());
    ASSERT_EQ(1u, Ui->GetBoxes().size());
    EXPECT_EQ("The file '" + TooLong + "' cannot be opened: File name exceeds maximum length.", Ui->GetBoxes()[0].Text);
    EXPECT_EQ("Open Translator's File", Ui->GetBoxes()[0].Caption);
    EXPECT_EQ(Desktop::TIcon::Error, Ui->GetBoxes()[0].Icon);

    Testing::WriteWholeFile(Folder.PathOf("a.vtrf"), "a");
    SetCommandLineArguments({Folder.PathOf("missing.vtrf"), "/NS", Folder.PathOf("a.vtrf")});
    // Unlike a drop, the command line goes on after a file that fails: the missing one is told,
    // a.vtrf is opened, and the result is true. Just one box is added, so /NS is not taken for a
    // missing file.
    EXPECT_TRUE(Form->OpenProjectFromParameters());
    SetCommandLineArguments({});
    EXPECT_EQ(std::vector<std::string>{Folder.PathOf("a.vtrf")}, Frame.Opened);
    ASSERT_EQ(2u, Ui->GetBoxes().size());
    EXPECT_EQ("Cannot find the file '" + Folder.PathOf("missing.vtrf") + "'.", Ui->GetBoxes()[1].Text);
    EXPECT_EQ("Open Translator's File", Ui->GetBoxes()[1].Caption);
  }

  TEST_F(MainFormTest, ClosingAsksTheProjectFirstAndCancelKeepsTheWindow)
  {
    // The answer false plays a user who cancels the question about unsaved changes.
    Frame.SaveChangesAnswer = false;
    OpenProject();
    Form->show();
    // close returns false when the window refuses the close event, which is how the cancelled
    // question shows here.
    EXPECT_FALSE(Form->close());
    Form->GetAction(TMainAction::EXIT)->trigger();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_TRUE(Form->GetDocument().IsOpen());

    // Destroying the window closes the project without asking again.
    Form.reset();
    // The call of close and the Exit command asked once each, which makes two questions. The
    // destruction adds only CloseProject; a third SaveChanges would mean that a window on its way
    // out still asks.
    EXPECT_EQ((std::vector<std::string>{"SaveChanges", "SaveChanges", "CloseProject"}), Calls);
  }

  TEST_F(MainFormTest, AReopenListChangeReloadsOnlyWhenAnotherInstanceMadeIt)
  {
    // Another instance's change, in the settings alone.
    Settings.GetStore().WriteText("Software\\Your Company\\Your Application\\File History", "H0",
                                  Folder.PathOf("Other.vtrf"));
    // A notice with this process's own number is ignored. Had the window reloaded, the entry
    // written above would already be in the menu.
    Form->ReopenListChanged(QCoreApplication::applicationPid());
    EXPECT_TRUE(Form->Ui().ReopenMItem->actions().isEmpty());
    // Any number but the own one stands for another instance; no process with this number has to
    // exist.
    Form->ReopenListChanged(QCoreApplication::applicationPid() + 1);
    ASSERT_EQ(1, Form->Ui().ReopenMItem->actions().size());
    // The value H0 becomes the entry numbered 0, and the ampersand makes that digit its access
    // key.
    EXPECT_EQ("&0 " + Folder.PathOf("Other.vtrf"), Text(Form->Ui().ReopenMItem->actions()[0]->text()));

    // The constructor builds the menu from the settings.
    Form.reset();
    Form = std::make_unique<TMainForm>(Frame.StandIns());
    EXPECT_EQ(1, Form->Ui().ReopenMItem->actions().size());
  }

  TEST_F(MainFormTest, TheWindowListensInTheUsersRuntimeFolderUntilItGoes)
  {
    const std::string Bus = Sockets.PathOf("VorlainTranslationTool");
    // The socket is named after the process number, which keeps instances of one user apart in the
    // shared folder. It has to exist as soon as the window is constructed, without show or
    // Initialize.
    EXPECT_EQ(std::set<std::string>{std::to_string(QCoreApplication::applicationPid()) + ".sock"},
              Testing::FilesIn(Bus));
    Form.reset();
    EXPECT_EQ(std::set<std::string>{}, Testing::FilesIn(Bus));
  }

  TEST_F(MainFormTest, TheSelectedNodesKindChoosesTitleAndPage)
  {
    EXPECT_EQ("", Text(Form->Ui().TitleLabel->text()));
    EXPECT_EQ(Form->Ui().HTMLViewTab, Form->Ui().EditPages->currentWidget());

    QTreeWidgetItem* Root = AddNode(nullptr, PROJECT_NODE);
    struct TCase
    {
      TNodeKind Kind;
      const char* Title;
      QWidget* Page;
      bool Cleared;
    };
    // The form's case comes first, so its node becomes the root's first child; the check of the
    // page keys further down relies on that.
    const TCase Cases[] = {
      {FORM_NODE, "Form", Form->Ui().FormTab, false},
      {PROJECT_NODE, "Project Information", Form->Ui().HTMLViewTab, true},
      {STATISTICS_NODE, "Statistics", Form->Ui().HTMLViewTab, true},
      {TEXT_LIST_NODE, "Text List Information", Form->Ui().HTMLViewTab, false},
      {MESSAGE_LIST_NODE, "Message List Information", Form->Ui().HTMLViewTab, false},
      {COMPONENT_NODE, "Component", Form->Ui().ComponentTab, false},
      {TEXT_NODE, "Text", Form->Ui().TextTab, false},
      {MESSAGE_NODE, "Message", Form->Ui().MessageTab, false},
    };
    for (const TCase& Case : Cases)
    {
      QTreeWidgetItem* Node = Case.Kind == PROJECT_NODE ? Root : AddNode(Root, Case.Kind, 9);
      // Qt reports a selection only when the current item changes, so the tree is first set to no
      // item. That brings up the empty state, which clears the view, so the marker text and the
      // empty page list have to come after it.
      Form->Ui().ProjectView->setCurrentItem(nullptr);
      Form->Ui().HTMLView->setHtml("<p>before</p>");
      Frame.Pages.clear();
      Form->Ui().ProjectView->setCurrentItem(Node);
      EXPECT_EQ(Case.Title, Text(Form->Ui().TitleLabel->text()));
      EXPECT_EQ(Case.Page, Form->Ui().EditPages->currentWidget()) << Case.Title;
      // One selection fills one page; a second fill of the same page would make the list longer
      // and fail.
      EXPECT_EQ(std::vector<TNodeKind>{Case.Kind}, Frame.Pages) << Case.Title;
      EXPECT_EQ(Case.Cleared, Form->Ui().HTMLView->toPlainText().isEmpty()) << Case.Title;
    }

    // Nothing selected, or a node without data: the empty state.
    QTreeWidgetItem* Bare = new QTreeWidgetItem(Root);
    Frame.Pages.clear();
    Form->Ui().ProjectView->setCurrentItem(Bare);
    EXPECT_EQ("", Text(Form->Ui().TitleLabel->text()));
    EXPECT_EQ(Form->Ui().HTMLViewTab, Form->Ui().EditPages->currentWidget());
    EXPECT_TRUE(Form->Ui().HTMLView->toPlainText().isEmpty());
    EXPECT_TRUE(Frame.Pages.empty());

    // The user cannot change the page.
    Form->Ui().ProjectView->setCurrentItem(Root->child(0));
    // Ctrl+Tab turns the pages of a Qt tab widget. The keys go to the page control and to fields
    // inside the page, since a key that a field does not use travels up to its parents.
    QTest::keyClick(Form->Ui().EditPages, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(Form->Ui().TransLangFormCaptionEdit, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(Form->Ui().FormNoteEdit, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Form->Ui().FormTab, Form->Ui().EditPages->currentWidget());
    // Allow goes in as true and has to come back false, so the handler itself refuses the change.
    // Code can still switch pages, as the selections above do.
    bool Allow = true;
    Form->EditPagesChanging(Allow);
    EXPECT_FALSE(Allow);
  }

  TEST_F(MainFormTest, TheTreeAlwaysShowsTheNodeOfTheShownPageAsSelected)
  {
    QTreeWidgetItem* Root = AddNode(nullptr, PROJECT_NODE);
    QTreeWidgetItem* Node = AddNode(Root, FORM_NODE, 1);
    // The node has a rectangle to click on only when its parent is expanded and the tree has been
    // laid out on a shown window.
    Root->setExpanded(true);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    QTreeWidget* Tree = Form->Ui().ProjectView;
    const QPoint OnNode = Tree->visualItemRect(Node).center();
    const QPoint BelowTheNodes(OnNode.x(), Tree->visualItemRect(Node).bottom() + 40);
    // A point outside the viewport would not be a click on the empty area, and the cases below
    // would prove nothing.
    ASSERT_LT(BelowTheNodes.y(), Tree->viewport()->height());
    struct TCase
    {
      const char* What;
      std::function<void()> Do;
    };
    // These gestures can clear or toggle the selection of a Qt item view while its current item
    // stays. Current item and selection are separate there, so both are checked, along with the
    // page.
    const TCase Cases[] = {
      {"a click below the last node", [&] { QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, BelowTheNodes); }},
      {"a drag from the node to below the last node",
       [&] {
         QTest::mousePress(Tree->viewport(), Qt::LeftButton, {}, OnNode);
         // Nothing is pressed or released during a move, so the causing button is NoButton, while
         // the held buttons include the left one; that is what makes the move a drag.
         QMouseEvent Move(QEvent::MouseMove, BelowTheNodes, Tree->viewport()->mapToGlobal(BelowTheNodes), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(Tree->viewport(), &Move);
         QTest::mouseRelease(Tree->viewport(), Qt::LeftButton, {}, BelowTheNodes);
       }},
      {"Ctrl with a click on the node", [&] { QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::ControlModifier, OnNode); }},
      {"Ctrl+Space", [&] { QTest::keyClick(Tree, Qt::Key_Space, Qt::ControlModifier); }},
    };
    for (const TCase& Case : Cases)
    {
      Tree->setCurrentItem(Node);
      Case.Do();
      EXPECT_EQ(Node, Tree->currentItem()) << Case.What;
      EXPECT_EQ(QList<QTreeWidgetItem*>{Node}, Tree->selectedItems()) << Case.What;
      EXPECT_EQ(Form->Ui().FormTab, Form->Ui().EditPages->currentWidget()) << Case.What;
    }
  }

  TEST_F(MainFormTest, TheWindowComesBackAsLeftButItsPageGivesWayToTheEmptyState)
  {
    // The fixture's window was built without savers and stored state. It has to go before the
    // settings are written, or its own saving could overwrite them, and the new window reads them
    // when constructed.
    Form.reset();
    RegisterComponentSavers();
    TGlobalsModule Globals;
    GlobalsModule = &Globals;
    const std::string Key = "Software\\Vorlain\\Translation Tool\\MainForm";
    Desktop::TSettingsStore& Store = Settings.GetStore();
    // The page is stored under the window's own key, the width of the tree and the bounds of the
    // window under subkeys made by ScreenSizeKey. Of the three, only the page must not come back,
    // since nothing is selected after a start.
    Store.WriteText(Key, "EditPages", "FormTab");
    Store.WriteText(Key + "\\" + ScreenSizeKey("Splitter"), "ControlWidth", "333");
    Store.WriteText(Key + "\\" + ScreenSizeKey("MainForm"), "Width", "780");
    Form = std::make_unique<TMainForm>(Frame.StandIns());
    Form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->Ui().HTMLViewTab, Form->Ui().EditPages->currentWidget());
    EXPECT_EQ("", Text(Form->Ui().TitleLabel->text()));
    EXPECT_EQ(780, Form->width());
    EXPECT_EQ(333, Form->Ui().Splitter->sizes()[0]);

    // The sizes leave 5 pixels for the handle, so they fill the splitter exactly and Qt has
    // nothing to redistribute. The store then has to hold 300 in place of the 333 written above.
    Form->Ui().Splitter->setSizes({300, Form->Ui().Splitter->width() - 305});
    Form.reset();
    // Globals is a local variable, so the pointer is reset before it ends, and only after the
    // window that was built with it has gone.
    GlobalsModule = nullptr;
    // Saving replaced the stored FormTab with the page shown at the end.
    EXPECT_EQ(std::optional<std::string>("HTMLViewTab"), Store.ReadText(Key, "EditPages"));
    EXPECT_EQ(std::optional<std::string>("300"), Store.ReadText(Key + "\\" + ScreenSizeKey("Splitter"), "ControlWidth"));
  }

  TEST_F(MainFormTest, AbsurdSavedBoundsBringTheWindowInsideTheWorkArea)
  {
    Form.reset();
    RegisterComponentSavers();
    TGlobalsModule Globals;
    GlobalsModule = &Globals;
    const std::string Geometry = "Software\\Vorlain\\Translation Tool\\MainForm\\" + ScreenSizeKey("MainForm");
    Desktop::TSettingsStore& Store = Settings.GetStore();
    Store.WriteText(Geometry, "Left", "-100000");
    Store.WriteText(Geometry, "Top", "-100000");
    // A thousand million still fits a 32-bit int, so this is a case of limiting readable bounds,
    // not of numbers too large to read.
    Store.WriteText(Geometry, "Width", "1000000000");
    Store.WriteText(Geometry, "Height", "1000000000");
    Form = std::make_unique<TMainForm>(Frame.StandIns());
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // The offscreen screen's work area: 800x800 at 0,0.
    EXPECT_EQ(0, Form->x());
    EXPECT_EQ(0, Form->y());
    EXPECT_EQ(800, Form->width());
    EXPECT_EQ(800, Form->height());
    Form.reset();
    GlobalsModule = nullptr;
    // The corrected bounds are what gets saved: the width of 1000000000 has become 800 and the
    // left edge of -100000 has become 0.
    EXPECT_EQ(std::optional<std::string>("800"), Store.ReadText(Geometry, "Width"));
    EXPECT_EQ(std::optional<std::string>("0"), Store.ReadText(Geometry, "Left"));
  }

  TEST_F(MainFormTest, LanguageLabelsNameTheProjectsLanguages)
  {
    // Without a project the labels still show their design texts, which contain this mark.
    // UpdateLanguageLabels below replaces them with the names of the languages.
    for (QLabel* Label : Form->GetLanguageLabels())
      EXPECT_NE(std::string::npos, Text(Label->text()).find(" lang:")) << Text(Label->objectName());
    auto Labels = [this] {
      std::vector<std::string> Shown;
      for (QLabel* Label : Form->GetLanguageLabels())
        Shown.push_back(Text(Label->text()));
      return Shown;
    };
    // The labels come in pairs, source before translation, so even places name the source language
    // and odd ones the translation. Eight pairs make 16 labels, and the last has index 15.
    auto Expected = [](const std::string& Source, const std::string& Translation) {
      return std::vector<std::string>{
        "Caption in " + Source + ":", "Caption in " + Translation + ":", "Caption in " + Source + ":",
        "Caption in " + Translation + ":", "Caption in " + Source + ":", "Caption in " + Translation + ":",
        "Hint in " + Source + ":",    "Hint in " + Translation + ":",    "Text in " + Source + ":",
        "Text in " + Translation + ":", "Text in " + Source + ":",    "Text in " + Translation + ":",
        "Title in " + Source + ":",   "Title in " + Translation + ":",   "Message in " + Source + ":",
        "Message in " + Translation + ":"};
    };
    // Ties the places in the list to actual labels. Many texts are alike, so two captions in the
    // wrong order would not show in the comparison of texts alone.
    EXPECT_EQ("TransLangFormCaptionLabel", Text(Form->GetLanguageLabels()[1]->objectName()));
    EXPECT_EQ("TransLangMessageMessageLabel", Text(Form->GetLanguageLabels()[15]->objectName()));

    struct TCase
    {
      const char* Source;
      std::vector<std::string> Languages;
      const char* SourceName;
      const char* TranslationName;
    };
    const TCase Cases[] = {
      {"en", {"de"}, "English", "German"},
      // A code without a name stands for itself.
      {"qq", {"QZ"}, "qq", "QZ"},
      {"fr", {"fr"}, "French", "French"},
    };
    for (const TCase& Case : Cases)
    {
      // The three cases use one file name, so the project of the turn before is closed before its
      // file is written again. In the first turn no project is open, and Close has to accept that.
      Form->GetDocument().Close();
      Testing::TProjectFileBuilder()
        .SetProjectInfo(Testing::ProjectInfoElement(Case.Source, Case.Languages))
        .Build()
        .Write(Folder.PathOf("Languages.vtrf"));
      Form->GetDocument().Adopt(std::make_unique<Translation::TTranslationProject>(Folder.PathOf("Languages.vtrf")));
      Form->UpdateLanguageLabels();
      EXPECT_EQ(Expected(Case.SourceName, Case.TranslationName), Labels()) << Case.Source;
    }
  }

  // The obstacles are removed one at a time: the project, the selection and then the start. The
  // first true shows that nothing else stands in the way, and the later checks each bring one
  // obstacle back.
  TEST_F(MainFormTest, EditingIsAllowedOnlyForASelectedNodeOfAnOpenProjectAfterTheStart)
  {
    EXPECT_FALSE(Form->CanEdit()); // no project
    OpenProject();
    QTreeWidgetItem* Root = AddNode(nullptr, PROJECT_NODE);
    EXPECT_FALSE(Form->CanEdit()); // nothing selected
    Form->Ui().ProjectView->setCurrentItem(Root);
    EXPECT_FALSE(Form->CanEdit()); // still starting
    Form->Initialize();
    EXPECT_TRUE(Form->CanEdit());
    {
      TUpdating Updating(*Form);
      EXPECT_FALSE(Form->CanEdit());
      {
        TUpdating Inner(*Form);
      }
      EXPECT_FALSE(Form->CanEdit()); // the inner end puts back the outer's raised flag
    }
    EXPECT_TRUE(Form->CanEdit());
    try
    {
      TUpdating Updating(*Form);
      // Leaving the block destroys Updating before the handler runs, so the flag is put back
      // without any code in the handler.
      throw std::runtime_error("filling failed");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_TRUE(Form->CanEdit()); // a filling that throws leaves editing allowed
    Form->Ui().ProjectView->setCurrentItem(new QTreeWidgetItem(Root));
    EXPECT_FALSE(Form->CanEdit()); // a node without data
    RestartMainFormInitializing();
  }

  TEST_F(MainFormTest, SelectionAccessorsFindTheItemOfTheNodeOrOfItsParent)
  {
    OpenProject();
    QTreeWidgetItem* Root = AddNode(nullptr, PROJECT_NODE);
    // The numbers are those of the items in OpenProject's file; the accessors find an item by the
    // number of its node.
    QTreeWidgetItem* FormNode = AddNode(Root, FORM_NODE, 1);
    QTreeWidgetItem* Component = AddNode(FormNode, COMPONENT_NODE, 2);
    QTreeWidgetItem* TextList = AddNode(Root, TEXT_LIST_NODE, 3);
    QTreeWidgetItem* TextNode = AddNode(TextList, TEXT_NODE, 4);
    QTreeWidgetItem* MessageList = AddNode(Root, MESSAGE_LIST_NODE, 5);
    QTreeWidgetItem* Message = AddNode(MessageList, MESSAGE_NODE, 6);

    Form->Ui().ProjectView->setCurrentItem(FormNode);
    EXPECT_EQ(1, Form->GetSelectedForm()->GetIDRef());
    Form->Ui().ProjectView->setCurrentItem(Component);
    EXPECT_EQ(2, Form->GetSelectedComponent()->GetIDRef());
    // The component stays selected, but the answer comes from its parent node, number 1.
    // GetSelectedTextTextList does the same for a text below its list.
    EXPECT_EQ(1, Form->GetSelectedComponentForm()->GetIDRef());
    Form->Ui().ProjectView->setCurrentItem(TextList);
    EXPECT_EQ(3, Form->GetSelectedTextList()->GetIDRef());
    Form->Ui().ProjectView->setCurrentItem(TextNode);
    EXPECT_EQ(4, Form->GetSelectedText()->GetIDRef());
    EXPECT_EQ(3, Form->GetSelectedTextTextList()->GetIDRef());
    Form->Ui().ProjectView->setCurrentItem(MessageList);
    EXPECT_EQ(5, Form->GetSelectedMessageList()->GetIDRef());
    Form->Ui().ProjectView->setCurrentItem(Message);
    EXPECT_EQ(6, Form->GetSelectedMessage()->GetIDRef());
  }

  // Each step supplies what the step before lacked, so the next condition is the first to fail: a
  // project, a selection, the node's data, a parent and the parent's data. The expected condition
  // and message are texts and have to change along with the accessors.
  TEST_F(MainFormTest, SelectionAccessorsCheckTheirPreconditionsInOrder)
  {
    EXPECT_INVARIANT(Form->GetSelectedForm(), "!MTranslationProject.IsNull()", "No translator's file loaded.",
                     "TMainForm::GetSelectedForm");
    OpenProject();
    EXPECT_INVARIANT(Form->GetSelectedMessage(), "ProjectView->Selected!=NULL", "Nothing selected.",
                     "TMainForm::GetSelectedMessage");
    QTreeWidgetItem* Root = AddNode(nullptr, PROJECT_NODE);
    Form->Ui().ProjectView->setCurrentItem(new QTreeWidgetItem(Root));
    EXPECT_INVARIANT(Form->GetSelectedText(), "ProjectView->Selected->Data!=NULL", "Invalid node.",
                     "TMainForm::GetSelectedText");
    // The project node has data, so the check before passes, but it stands at the top of the tree
    // and has no parent.
    Form->Ui().ProjectView->setCurrentItem(Root);
    EXPECT_INVARIANT(Form->GetSelectedComponentForm(), "ProjectView->Selected->Parent!=NULL", "Invalid node.",
                     "TMainForm::GetSelectedComponentForm");
    // The text node itself is complete; only the item above it has no data, so just the last
    // condition fails.
    QTreeWidgetItem* Bare = new QTreeWidgetItem(Root);
    Form->Ui().ProjectView->setCurrentItem(AddNode(Bare, TEXT_NODE, 4));
    EXPECT_INVARIANT(Form->GetSelectedTextTextList(), "ProjectView->Selected->Parent->Data!=NULL", "Invalid node.",
                     "TMainForm::GetSelectedTextTextList");
  }

  TEST_F(MainFormTest, EditCommandsActOnTheFocusedTextField)
  {
    Form->show();
    // A field gets the keyboard focus only in an active window and on a visible page, and the edit
    // commands follow the focus.
    QApplication::setActiveWindow(Form.get());
    Form->Ui().EditPages->setCurrentWidget(Form->Ui().FormTab);
    // Differs from the field's text, so the clipboard checks can tell whether the cut really
    // replaced it: first pasted, then Hello.
    QGuiApplication::clipboard()->setText("pasted");

    QLineEdit* Editable = Form->Ui().TransLangFormCaptionEdit;
    Editable->setText("Hello");
    Editable->setFocus();
    Editable->selectAll();
    QCoreApplication::processEvents();
    Form->UpdateActions();
    EXPECT_TRUE(Form->GetAction(TMainAction::EDIT_CUT)->isEnabled());
    EXPECT_TRUE(Form->GetAction(TMainAction::EDIT_PASTE)->isEnabled());
    Form->GetAction(TMainAction::EDIT_CUT)->trigger();
    EXPECT_EQ("", Text(Editable->text()));
    EXPECT_EQ("Hello", Text(QGuiApplication::clipboard()->text()));
    // The cut left the field empty, so there is nothing more to cut or select. UpdateActions is
    // not called here; running the command refreshed the actions.
    EXPECT_FALSE(Form->GetAction(TMainAction::EDIT_CUT)->isEnabled());
    EXPECT_FALSE(Form->GetAction(TMainAction::EDIT_SELECT_ALL)->isEnabled());
    Form->GetAction(TMainAction::EDIT_PASTE)->trigger();
    EXPECT_EQ("Hello", Text(Editable->text()));

    QLineEdit* Source = Form->Ui().DefLangFormCaptionEdit;
    Source->setText("Source");
    Source->setFocus();
    Source->selectAll();
    QCoreApplication::processEvents();
    // This field is read-only: its text can be selected and copied but not cut or replaced,
    // although the clipboard still holds a text to paste.
    Form->UpdateActions();
    EXPECT_FALSE(Form->GetAction(TMainAction::EDIT_CUT)->isEnabled());
    EXPECT_TRUE(Form->GetAction(TMainAction::EDIT_COPY)->isEnabled());
    EXPECT_FALSE(Form->GetAction(TMainAction::EDIT_PASTE)->isEnabled());
    EXPECT_TRUE(Form->GetAction(TMainAction::EDIT_SELECT_ALL)->isEnabled());

    // The tree is no text field: nothing to cut, copy or paste there.
    Form->Ui().ProjectView->setFocus();
    QCoreApplication::processEvents();
    Form->UpdateActions();
    for (TMainAction Action : {TMainAction::EDIT_CUT, TMainAction::EDIT_COPY, TMainAction::EDIT_PASTE,
                               TMainAction::EDIT_SELECT_ALL})
      EXPECT_FALSE(Form->GetAction(Action)->isEnabled()) << GetMainAction(Action).Name;

    // Every text field and the HTML view offer the edit popup menu.
    for (QWidget* Field : Form->GetTextFields())
      EXPECT_EQ(Qt::CustomContextMenu, Field->contextMenuPolicy()) << Text(Field->objectName());
    EXPECT_EQ(Qt::CustomContextMenu, Form->Ui().HTMLView->contextMenuPolicy());
  }

  // Opened from the keyboard (the menu bar then takes the keyboard), with the mouse or as the
  // field's own menu, the Edit menu's commands follow the field that had the focus and act on it.
  TEST_F(MainFormTest, TheEditMenuActsOnTheFieldThatHadTheFocusHoweverItIsOpened)
  {
    Form->show();
    QApplication::setActiveWindow(Form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Form->Ui().EditPages->setCurrentWidget(Form->Ui().FormTab);
    QMenuBar* Bar = Form->Ui().MainMenu;
    QLineEdit* Line = Form->Ui().TransLangFormCaptionEdit;
    TRichEditEx* Rich = Form->Ui().FormNoteEdit;
    struct TCase
    {
      const char* What;
      QWidget* Field;
      std::function<void()> Open;
      QMenu* Menu;
    };
    // The inner lambda copies the pointer, because the outer parameter is gone by the time the
    // case is run.
    const auto AltE = [](QWidget* Field) { return [Field] { QTest::keyClick(Field, Qt::Key_E, Qt::AltModifier); }; };
    // Alt by itself moves the focus to the menu bar, so the E that follows goes to the bar as a
    // plain key. This is the case in which the field has lost the focus before the menu opens.
    const auto AltThenE = [Line, Bar] {
      QTest::keyClick(Line, Qt::Key_Alt);
      EXPECT_TRUE(Bar->hasFocus());
      QTest::keyClick(Bar, Qt::Key_E);
    };
    const auto ClickEdit = [this, Bar] {
      QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->actionGeometry(Form->Ui().EditMItem->menuAction()).center());
    };
    const auto ContextMenu = [](QWidget* Field) {
      return [Field] {
        // The reason Keyboard marks a menu asked for by key. The event carries the position twice,
        // in the field's and in the screen's coordinates.
        QContextMenuEvent Event(QContextMenuEvent::Keyboard, QPoint(5, 5), Field->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(Field, &Event);
      };
    };
    const TCase Cases[] = {
      {"Alt+E in the translation", Line, AltE(Line), Form->Ui().EditMItem},
      {"Alt+E in the note", Rich, AltE(Rich), Form->Ui().EditMItem},
      {"a click on Edit", Line, ClickEdit, Form->Ui().EditMItem},
      {"Alt, then E", Line, AltThenE, Form->Ui().EditMItem},
      {"the translation's own menu", Line, ContextMenu(Line), Form->Ui().EditPopupMenu},
    };
    for (const TCase& Case : Cases)
    {
      // Menus and focus changes of the case before may have moved the activation, so the window is
      // made active anew.
      Form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
      Line->setText("Hello");
      Rich->setPlainText("Hello");
      Case.Field->setFocus();
      // Both fields hold the same selected text, so the checks are alike for all cases. The
      // clipboard gets another text afterwards, so a copy that does nothing is noticed.
      Line->selectAll();
      Rich->selectAll();
      QGuiApplication::clipboard()->setText("before");
      QCoreApplication::processEvents();
      Case.Open();
      // The menu may open only after further events, so the test waits for it and stops if it does
      // not come; the key below would otherwise go to a hidden menu.
      ASSERT_TRUE(QTest::qWaitFor([&Case] { return Case.Menu->isVisible(); })) << Case.What;
      EXPECT_TRUE(Form->GetAction(TMainAction::EDIT_COPY)->isEnabled()) << Case.What;
      // The letter picks Copy in the open menu. The clipboard check below shows that it acted on
      // the field, not on the menu or the bar.
      QTest::keyClick(Case.Menu, Qt::Key_C);
      EXPECT_TRUE(QTest::qWaitFor([&Case] { return !Case.Menu->isVisible(); })) << Case.What;
      EXPECT_EQ("Hello", Text(QGuiApplication::clipboard()->text())) << Case.What;
      // The field has the keyboard back, its selection kept.
      EXPECT_TRUE(QTest::qWaitFor([&Case] { return Case.Field->hasFocus(); })) << Case.What;
      // The translation's selection is checked in the note's case too, so opening the menu from
      // another field must not disturb it.
      EXPECT_EQ("Hello", Text(Line->selectedText())) << Case.What;
    }
  }
}
