// The components of the main window, as its design lays them out.
#include <limits>

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "ActionMenuItem.h"
#include "Components/EqualSizers.h"
#include "Components/FormStateSaver.h"
#include "Components/Gradient.h"
#include "Components/PageControlEx.h"
#include "Components/RichEditEx.h"
#include "Components/Splitter.h"
#include "Components/SplitterAligner.h"
#include "GlobalsGUI.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "NodeStatus.h"

namespace
{
  // Pixel sizes that the Add functions below build their rows from. The fixed panel heights of the
  // text and component pages are sums of these, so a change here needs new values for the 79 and
  // 124 passed to Panel.
  const int EDITOR_HEIGHT = 43;
  const int LABEL_GAP = 1;
  const int ROW_GAP = 5;

  // Returns the widget with its own type, so that it can be made, named and stored in one
  // expression.
  template <class T> T* Named(T* Widget, const char* Name)
  {
    Widget->setObjectName(Name);
    return Widget;
  }

  // Installs the layout on Parent. A widget can have only one layout, so call this once for each.
  // Margins and spacing are zero because the rows add their gaps themselves with addSpacing; Qt's
  // default spacing would come on top and break the fixed panel heights.
  QVBoxLayout* Column(QWidget* Parent)
  {
    QVBoxLayout* Layout = new QVBoxLayout(Parent);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    return Layout;
  }

  // The first half of a row: the label and a gap of one pixel, to be followed by the editor or box
  // it names.
  QLabel* AddLabel(QVBoxLayout* Layout, QWidget* Parent, const char* Name, const char* Caption)
  {
    QLabel* Label = Named(new QLabel(Caption, Parent), Name);
    Layout->addWidget(Label);
    Layout->addSpacing(LABEL_GAP);
    return Label;
  }

  // Source-language and help editors can be read but not changed, look like the window's
  // face and are left out of the tab order.
  void MakeReadOnly(QWidget* Editor)
  {
    // Works on a copy of the editor's palette, so other widgets keep their colours. Base is the
    // background that text editors draw. The function does not block typing; the callers use
    // setReadOnly for that.
    QPalette Face = Editor->palette();
    Face.setColor(QPalette::Base, Face.color(QPalette::Button));
    Editor->setPalette(Face);
    // Focus by click but not by Tab: the text can still be selected and copied with the mouse.
    Editor->setFocusPolicy(Qt::ClickFocus);
  }

  // Adds an editor of one line and the gap that ends its row, 21 + 5 = 26 pixels together.
  QLineEdit* AddLineEdit(QVBoxLayout* Layout, QWidget* Parent, const char* Name, bool ReadOnly)
  {
    QLineEdit* Edit = Named(new QLineEdit(Parent), Name);
    Edit->setFixedHeight(21);
    // Qt would cut a text at 32,767 characters; a value of the project may be longer.
    Edit->setMaxLength(std::numeric_limits<int>::max());
    Edit->setReadOnly(ReadOnly);
    if (ReadOnly)
      MakeReadOnly(Edit);
    Layout->addWidget(Edit);
    Layout->addSpacing(ROW_GAP);
    return Edit;
  }

  // A multi-line editor scrolls both ways, so its lines are not wrapped.
  TRichEditEx* AddRichEdit(QVBoxLayout* Layout, QWidget* Parent, const char* Name, bool ReadOnly, int Height)
  {
    TRichEditEx* Edit = Named(new TRichEditEx(Parent), Name);
    Edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    Edit->setReadOnly(ReadOnly);
    if (ReadOnly)
      MakeReadOnly(Edit);
    // A positive Height gives a fixed editor followed by the row gap. With 0 the editor gets the
    // stretch of its layout and no gap, so it fills what its label leaves; the message page uses
    // this, as its panels change their height.
    if (Height > 0)
    {
      Edit->setFixedHeight(Height);
      Layout->addWidget(Edit);
      Layout->addSpacing(ROW_GAP);
    }
    else
      Layout->addWidget(Edit, 1);
    return Edit;
  }

  // A status box whose entry only a click or a key chooses. Qt's box would take the focus from
  // the wheel and choose the next entry on every wheel step, focused or not, writing a version
  // nobody meant to; the wheel goes on to the page instead.
  class TStatusBox : public QComboBox
  {
  public:
    explicit TStatusBox(QWidget* Parent) : QComboBox(Parent)
    {
      // StrongFocus takes in Tab and click but not the wheel, unlike the WheelFocus that QComboBox
      // starts with.
      setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void wheelEvent(QWheelEvent* Event) override
    {
      // Qt hands an ignored wheel event on to the parent widget. Calling the base class here would
      // change the entry.
      Event->ignore();
    }
  };

  // QComboBox selects the first entry added to an empty box, so a new box stands at index 0 until
  // a page sets its status.
  QComboBox* AddStatusBox(QVBoxLayout* Layout, QWidget* Parent, const char* Name)
  {
    QComboBox* Box = Named(new TStatusBox(Parent), Name);
    // The entries in the order of the statuses, so that an entry's index is its status.
    for (const TNodeStatus Status : {NEEDS_TRANSLATION, NEEDS_REVIEW, TRANSLATION_OK})
      Box->addItem(StatusText(Status));
    Layout->addWidget(Box);
    Layout->addSpacing(ROW_GAP);
    return Box;
  }

  // A screen shot: the picture and the paint box that draws the item's frame over it, in a
  // scroll box that takes the rest of the page.
  QScrollArea* AddScreenShot(QVBoxLayout* Layout, QWidget* Parent, const char* Name, const char* ImageName,
                             const char* PaintBoxName, QLabel*& Image, QWidget*& PaintBox)
  {
    // Image and PaintBox are handed back through the reference parameters, straight into the
    // window's fields.
    QScrollArea* Box = Named(new QScrollArea(Parent), Name);
    QWidget* Content = new QWidget;
    Image = Named(new QLabel(Content), ImageName);
    // Made after the label with the same parent, so it lies above it and the frame is drawn over
    // the picture.
    PaintBox = Named(new QWidget(Content), PaintBoxName);
    // Clicks and moves pass through the paint box to what lies below it.
    PaintBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The scroll box becomes the owner of Content, which has no parent before. Content has no
    // layout and the box does not resize it, so its size has to be set together with the
    // picture's.
    Box->setWidget(Content);
    Layout->addWidget(Box, 1);
    return Box;
  }

  // A FixedHeight of 0 leaves the height to the parent's layout.
  QWidget* Panel(QWidget* Parent, const char* Name, int FixedHeight)
  {
    QWidget* Widget = Named(new QWidget(Parent), Name);
    if (FixedHeight > 0)
      Widget->setFixedHeight(FixedHeight);
    return Widget;
  }
}

// Builds the whole window once, in an order that matters: the actions before the menus and buttons
// that show them, the editors before the loops over them, and the state saver last, when all the
// components it may restore exist. The widgets are owned through their Qt parents; the pointers in
// MUi only refer to them.
void TMainForm::CreateComponents()
{
  setObjectName("MainForm");
  // The minimum height equals the design height, so the window can be made narrower than it
  // starts, from 777 down to 650, but never lower.
  setMinimumSize(650, 750);
  resize(777, 750);
  // Without this Qt sends the window no drag and drop events.
  setAcceptDrops(true);

  CreateActions();
  CreateMenus();
  CreateToolBar();

  // Three widgets are nested around the panes: this central panel, the aligner and the splitter.
  // Each fills the one around it through a column without margins.
  MUi->AnchorBugFixPanel = Named(new QWidget(this), "AnchorBugFixPanel");
  setCentralWidget(MUi->AnchorBugFixPanel);
  MUi->SplitterAligner = Named(new TSplitterAligner(MUi->AnchorBugFixPanel), "SplitterAligner");
  Column(MUi->AnchorBugFixPanel)->addWidget(MUi->SplitterAligner);
  MUi->Splitter = Named(new TSplitter(Qt::Horizontal, MUi->SplitterAligner), "Splitter");
  MUi->Splitter->setHandleWidth(5);
  MUi->Splitter->SetMinSize(250);
  // No snapping: a pane never collapses, not even while the window is still being laid out.
  MUi->Splitter->setChildrenCollapsible(false);
  Column(MUi->SplitterAligner)->addWidget(MUi->Splitter);

  MUi->ProjectViewPanel = Panel(MUi->Splitter, "ProjectViewPanel", 0);
  QVBoxLayout* Tree = Column(MUi->ProjectViewPanel);
  // No margin on the right, where the splitter's handle already separates the tree from the
  // editors.
  Tree->setContentsMargins(4, 4, 0, 4);
  MUi->ProjectContentLabel = AddLabel(Tree, MUi->ProjectViewPanel, "ProjectContentLabel", "Project Content:");
  MUi->ProjectView = Named(new QTreeWidget(MUi->ProjectViewPanel), "ProjectView");
  MUi->ProjectView->setHeaderHidden(true);
  MUi->ProjectView->setColumnCount(1);
  MUi->ProjectView->setIconSize(QSize(19, 17));
  MUi->ProjectView->setIndentation(22);
  // Hot tracking: the tree follows the mouse, and its drawing marks the node under it.
  MUi->ProjectView->setMouseTracking(true);
  MUi->ProjectView->viewport()->setAttribute(Qt::WA_Hover);
  Tree->addWidget(MUi->ProjectView, 1);

  CreateEditPanel();
  // The order of these two calls makes the tree pane 0 and the editor pane 1; the stretch factors
  // and the sizes below refer to the panes by these positions.
  MUi->Splitter->addWidget(MUi->ProjectViewPanel);
  MUi->Splitter->addWidget(MUi->EditPanel);
  // The tree keeps its width when the window changes size; the editor side takes the rest.
  // A window that was never shown has not laid out its panels, and a splitter without its
  // width cannot take the tree's: the window lays itself out at its design size first, as a
  // form of the original class library had its bounds from the start.
  MUi->Splitter->setStretchFactor(0, 0);
  // With factors of 0 and 1, all the extra width goes to the editor pane.
  MUi->Splitter->setStretchFactor(1, 1);
  // From the outside in, since each layout can only share out the size its own widget has: the
  // window sizes the central panel, that one the aligner, and the aligner the splitter, whose
  // width is read next.
  for (QWidget* Level : {static_cast<QWidget*>(this), MUi->AnchorBugFixPanel, static_cast<QWidget*>(MUi->SplitterAligner)})
    Level->layout()->activate();
  // The two panes and the handle together must make up the splitter's width. At a width of 777
  // with the handle of 5, the tree gets 280 and the editors 777 - 280 - 5 = 492.
  MUi->Splitter->setSizes({280, MUi->Splitter->width() - 280 - MUi->Splitter->handleWidth()});

  // With this policy a right click makes the field emit customContextMenuRequested instead of
  // opening Qt's own menu. The HTML view is no member of GetTextFields and gets the same setting
  // separately.
  for (QWidget* Field : GetTextFields())
    Field->setContextMenuPolicy(Qt::CustomContextMenu);
  MUi->HTMLView->setContextMenuPolicy(Qt::CustomContextMenu);

  // The window, its splitter and its page control come back as the user left them.
  MUi->FormStateSaver = Named(new TFormStateSaver(this), "FormStateSaver");
  // Without the globals module the saver simply gets no key.
  if (GlobalsModule != nullptr)
    MUi->FormStateSaver->SetKey(GlobalsModule->RegistryKey);
  // The tool-bar buttons are no buttons with a state of their own.
  MUi->FormStateSaver->OnCanSave = [](TFormStateSaver*, QObject* Component, bool& CanSave) {
    // Decided by type, so a tool button added later is left out too.
    CanSave = qobject_cast<QToolButton*>(Component) == nullptr;
  };
  // Comes after the key and the filter are set, and after the default pane sizes, so that saved
  // sizes are not overwritten by them.
  MUi->FormStateSaver->Loaded();
}

// Makes one QAction for each row of the action table and files it under its TMainAction. Menus and
// tool bar fetch their actions with GetAction, so a command has one place for its caption, icon,
// key and enabled state.
void TMainForm::CreateActions()
{
  for (const TActionDescription& Description : GetMainActions())
  {
    QAction* Action = Named(new QAction(Description.Caption, this), Description.Name);
    Action->setProperty("Category", Description.Category);
    Action->setShortcut(QKeySequence(Description.Shortcut));
    Action->setToolTip(QString::fromStdString(ShortHint(Description.Hint)));
    Action->setStatusTip(QString::fromStdString(LongHint(Description.Hint)));
    Action->setIcon(MUi->ActionImages.Get(Description.ImageIndex));
    // The state the window starts with; UpdateActions adapts it later.
    Action->setEnabled(Description.DesignEnabled);
    // The lambda outlives the loop, so it captures the action's value and not the reference to the
    // table row.
    const TMainAction Which = Description.Action;
    connect(Action, &QAction::triggered, this, [this, Which] { ExecuteAction(Which); });
    // The window holds every command, so its key works wherever the focus is in the window.
    addAction(Action);
    // The enumerator's value is the index, so MActions needs a place for every action of the
    // table, and two rows with the same action would leave only the later one here.
    MActions[static_cast<std::size_t>(Which)] = Action;
  }
}

// Builds the menu bar and the pop-up menu of the text fields. The entries show the actions made by
// CreateActions, so a click on any of them ends in ExecuteAction.
void TMainForm::CreateMenus()
{
  MUi->MainMenu = Named(new QMenuBar(this), "MainMenu");
  setMenuBar(MUi->MainMenu);
  // The item has the name given here and not that of its action, and its menu is its parent, which
  // deletes it.
  auto Item = [this](QMenu* Menu, const char* Name, TMainAction Action) {
    Menu->addAction(new TActionMenuItem(Name, GetAction(Action), Menu));
  };
  // For the menus of the bar only. Reopen hangs below File, whose own opening has already
  // triggered the update.
  auto TopMenu = [this](const char* Name, const char* Caption) {
    QMenu* Menu = Named(MUi->MainMenu->addMenu(Caption), Name);
    // Commands are brought up to date before their menu opens, not only at the next idle time.
    connect(Menu, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);
    return Menu;
  };

  MUi->FileMItem = TopMenu("FileMItem", "&File");
  Item(MUi->FileMItem, "OpenMItem", TMainAction::OPEN);
  // Left empty here, since its entries are the recently used files and not fixed commands.
  MUi->ReopenMItem = Named(MUi->FileMItem->addMenu("Reopen"), "ReopenMItem");
  MUi->FileMItem->addSeparator();
  Item(MUi->FileMItem, "SaveMItem", TMainAction::SAVE);
  Item(MUi->FileMItem, "SaveAsMItem", TMainAction::SAVE_AS);
  MUi->FileMItem->addSeparator();
  Item(MUi->FileMItem, "TestTranslationMItem", TMainAction::CREATE_TEST_FILE);
  Item(MUi->FileMItem, "DeleteTestFileMItem", TMainAction::DELETE_TEST_FILE);
  MUi->FileMItem->addSeparator();
  Item(MUi->FileMItem, "ExitMItem", TMainAction::EXIT);

  MUi->EditMItem = TopMenu("EditMItem", "&Edit");
  Item(MUi->EditMItem, "SearchMItem", TMainAction::SEARCH);
  Item(MUi->EditMItem, "ClearSearchResultMItem", TMainAction::CLEAR_SEARCH_RESULT);
  MUi->EditMItem->addSeparator();
  Item(MUi->EditMItem, "SelectAllNeedsTranslationMItem", TMainAction::SELECT_ALL_NEEDS_TRANSLATION);
  Item(MUi->EditMItem, "SelectAllNeedsReviewMItem", TMainAction::SELECT_ALL_NEEDS_REVIEW);
  MUi->EditMItem->addSeparator();
  // The names of these four items do not follow their commands; the design named them so.
  Item(MUi->EditMItem, "CopyMItem", TMainAction::EDIT_CUT);
  Item(MUi->EditMItem, "SelectAllMItem", TMainAction::EDIT_COPY);
  Item(MUi->EditMItem, "Paste1", TMainAction::EDIT_PASTE);
  Item(MUi->EditMItem, "SelectAll1", TMainAction::EDIT_SELECT_ALL);

  MUi->NavigationMItem = TopMenu("NavigationMItem", "&Navigation");
  Item(MUi->NavigationMItem, "GoToNextNodeMItem", TMainAction::GO_TO_NEXT_NODE);
  Item(MUi->NavigationMItem, "GoToPreviousNodeMItem", TMainAction::GO_TO_PREVIOUS_NODE);
  MUi->NavigationMItem->addSeparator();
  Item(MUi->NavigationMItem, "GoToNextSearchResultMItem", TMainAction::GO_TO_NEXT_SEARCH_RESULT);
  Item(MUi->NavigationMItem, "GoToPreviousSearchResultMItem", TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT);

  MUi->ViewMItem = TopMenu("ViewMItem", "&View");
  Item(MUi->ViewMItem, "ExpandAllNodesMItem", TMainAction::EXPAND_ALL_NODES);
  Item(MUi->ViewMItem, "CollapseAllNodesMItem", TMainAction::COLLAPSE_ALL_NODES);

  MUi->HelpMItem = TopMenu("HelpMItem", "&Help");
  Item(MUi->HelpMItem, "AboutMItem", TMainAction::ABOUT);

  // Belongs to the window and not to a field, because one menu serves all the editors. It offers
  // the four edit commands of the Edit menu through the same actions.
  MUi->EditPopupMenu = Named(new QMenu(this), "EditPopupMenu");
  for (TMainAction Action : {TMainAction::EDIT_CUT, TMainAction::EDIT_COPY, TMainAction::EDIT_PASTE,
                             TMainAction::EDIT_SELECT_ALL})
    MUi->EditPopupMenu->addAction(new TActionMenuItem("", GetAction(Action), MUi->EditPopupMenu));
}

// Builds the one tool bar, fixed in place and in size; its buttons show the same actions as the
// menus.
void TMainForm::CreateToolBar()
{
  MUi->MainToolBar = Named(new QToolBar(this), "MainToolBar");
  MUi->MainToolBar->setMovable(false);
  MUi->MainToolBar->setFloatable(false);
  MUi->MainToolBar->setFixedHeight(33);
  MUi->MainToolBar->setIconSize(QSize(19, 17));
  // Qt lists a main window's tool bars in a context menu where they can be switched off. With this
  // action disabled the user cannot hide the bar.
  MUi->MainToolBar->toggleViewAction()->setEnabled(false);
  addToolBar(Qt::TopToolBarArea, MUi->MainToolBar);
  // Makes the buttons by hand, so that each can have a name of its own. They are the QToolButtons
  // that the state saver's filter leaves out.
  auto Button = [this](const char* Name, TMainAction Action) {
    QToolButton* Tool = Named(new QToolButton(MUi->MainToolBar), Name);
    // The button takes its icon, text, tool tip and enabled state from the action and follows
    // later changes, so it needs no updating itself.
    Tool->setDefaultAction(GetAction(Action));
    Tool->setAutoRaise(true);
    MUi->MainToolBar->addWidget(Tool);
  };
  MUi->MainToolBar->addSeparator();
  Button("OpenBtn", TMainAction::OPEN);
  Button("SaveBtn", TMainAction::SAVE);
  MUi->MainToolBar->addSeparator();
  Button("SearchBtn", TMainAction::SEARCH);
  MUi->MainToolBar->addSeparator();
  Button("CutBtn", TMainAction::EDIT_CUT);
  Button("CopyBtn", TMainAction::EDIT_COPY);
  Button("PasteBtn", TMainAction::EDIT_PASTE);
  MUi->MainToolBar->addSeparator();
  Button("ExpandAllNodesBtn", TMainAction::EXPAND_ALL_NODES);
  MUi->MainToolBar->addSeparator();
  Button("GoToPreviousSearchResultBtn", TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT);
  Button("GoToNextSearchResultBtn", TMainAction::GO_TO_NEXT_SEARCH_RESULT);
}

// Builds the right pane: a title bar of fixed height above a page control whose pages are switched
// by the program. The title bar has no layout; its parts are placed by hand.
void TMainForm::CreateEditPanel()
{
  MUi->EditPanel = Panel(MUi->Splitter, "EditPanel", 0);
  QVBoxLayout* Layout = Column(MUi->EditPanel);

  MUi->EditTitlePanel = Named(new TFixedHeightPanel(MUi->EditPanel), "EditTitlePanel");
  MUi->EditTitlePanel->setFixedHeight(49);
  MUi->TitleGradient = Named(new TGradient(MUi->EditTitlePanel), "TitleGradient");
  MUi->TitleGradient->SetFromColor(clBtnShadow);
  MUi->TitleGradient->SetToColor(clBtnFace);
  MUi->TitleGradient->SetDirection(gdHorizontal);
  // Placed by hand because the label has to lie on top of the gradient, which a column would not
  // allow. The widths here are just those of the design.
  MUi->TitleGradient->setGeometry(0, 21, 482, 23);
  MUi->TitleLabel = Named(new QLabel("Title", MUi->EditTitlePanel), "TitleLabel");
  MUi->TitleLabel->setGeometry(5, 26, 473, 13);
  QFont Bold = MUi->TitleLabel->font();
  Bold.setBold(true);
  MUi->TitleLabel->setFont(Bold);
  // Lets the gradient behind the label show through. The label is made after the gradient and so
  // lies above it.
  MUi->TitleLabel->setAttribute(Qt::WA_TranslucentBackground);
  // Asked for after the bold font is set, so the height fits the font really drawn; it replaces
  // the 13 pixels of the geometry above.
  MUi->TitleLabel->setFixedHeight(MUi->TitleLabel->sizeHint().height());
  // The gradient and the title follow the panel's width; they keep their left and top.
  MUi->EditTitlePanel->installEventFilter(this);
  Layout->addWidget(MUi->EditTitlePanel);

  MUi->EditContentPanel = Panel(MUi->EditPanel, "EditContentPanel", 0);
  Layout->addWidget(MUi->EditContentPanel, 1);
  MUi->EditPages = Named(new TPageControlEx(MUi->EditContentPanel), "EditPages");
  // Without tabs the page names passed to addTab are never seen; the node selected in the tree
  // decides on the page.
  MUi->EditPages->SetTabsVisible(false);
  MUi->EditPages->setFocusPolicy(Qt::NoFocus);
  // The user never changes the page, not even with Ctrl+Tab.
  MUi->EditPages->installEventFilter(this);
  Column(MUi->EditContentPanel)->addWidget(MUi->EditPages);

  // The order of these calls fixes the page indexes: text 0, component 1, form 2, HTML view 3,
  // message 4. Code that goes by index would be led to other pages by a different order.
  CreateTextTab();
  CreateComponentTab();
  CreateFormTab();
  CreateHTMLViewTab();
  CreateMessageTab();
}

// The page of a text holds both a single-line and a multi-line pair of editors. ShowText shows one
// pair and hides the other, and a hidden panel takes no room, so the rows below move up to the
// visible one.
void TMainForm::CreateTextTab()
{
  MUi->TextTab = Named(new QWidget, "TextTab");
  MUi->EditPages->addTab(MUi->TextTab, "TextTab");
  QVBoxLayout* Page = Column(MUi->TextTab);

  // Two rows of a label, a gap of 1, an editor of 21 and a gap of 5 make 2 * 27 = 54 pixels, which
  // leaves 25 of the 79 for the two labels.
  MUi->SLTextTextPanel = Panel(MUi->TextTab, "SLTextTextPanel", 79);
  QVBoxLayout* SL = Column(MUi->SLTextTextPanel);
  MUi->SLDefLangTextTextLabel = AddLabel(SL, MUi->SLTextTextPanel, "SLDefLangTextTextLabel", "Text in Source lang:");
  MUi->SLDefLangTextTextEdit = AddLineEdit(SL, MUi->SLTextTextPanel, "SLDefLangTextTextEdit", true);
  MUi->SLTransLangTextTextLabel = AddLabel(SL, MUi->SLTextTextPanel, "SLTransLangTextTextLabel", "Text in Dest lang:");
  MUi->SLTransLangTextTextEdit = AddLineEdit(SL, MUi->SLTextTextPanel, "SLTransLangTextTextEdit", false);
  Page->addWidget(MUi->SLTextTextPanel);

  // The same sum with editors of 43 pixels: 2 * (1 + 43 + 5) = 98, which leaves 26 of the 124, or
  // 13 for each label.
  MUi->MLTextTextPanel = Panel(MUi->TextTab, "MLTextTextPanel", 124);
  QVBoxLayout* ML = Column(MUi->MLTextTextPanel);
  MUi->MLDefLangTextTextLabel = AddLabel(ML, MUi->MLTextTextPanel, "MLDefLangTextTextLabel", "Text in Source lang:");
  MUi->MLDefLangTextTextEdit = AddRichEdit(ML, MUi->MLTextTextPanel, "MLDefLangTextTextEdit", true, EDITOR_HEIGHT);
  MUi->MLTransLangTextTextLabel = AddLabel(ML, MUi->MLTextTextPanel, "MLTransLangTextTextLabel", "Text in Dest lang:");
  MUi->MLTransLangTextTextEdit = AddRichEdit(ML, MUi->MLTextTextPanel, "MLTransLangTextTextEdit", false, EDITOR_HEIGHT);
  Page->addWidget(MUi->MLTextTextPanel);

  // No fixed height, and a stretch of 1 when it is added below: this panel takes all that the
  // caption rows leave. Inside it only the screenshot box stretches, so a taller window gives the
  // picture more room and the editors none.
  MUi->TextTranslationHelpPanel = Panel(MUi->TextTab, "TextTranslationHelpPanel", 0);
  QVBoxLayout* Help = Column(MUi->TextTranslationHelpPanel);
  MUi->TestStatusLabel = AddLabel(Help, MUi->TextTranslationHelpPanel, "TestStatusLabel", "Status:");
  MUi->TextStatusCB = AddStatusBox(Help, MUi->TextTranslationHelpPanel, "TextStatusCB");
  MUi->TextNoteLabel = AddLabel(Help, MUi->TextTranslationHelpPanel, "TextNoteLabel", "Note:");
  MUi->TextNoteEdit = AddRichEdit(Help, MUi->TextTranslationHelpPanel, "TextNoteEdit", false, EDITOR_HEIGHT);
  MUi->TextCommentLabel = AddLabel(Help, MUi->TextTranslationHelpPanel, "TextCommentLabel", "Translation help:");
  MUi->TextCommentEdit = AddRichEdit(Help, MUi->TextTranslationHelpPanel, "TextCommentEdit", true, EDITOR_HEIGHT);
  MUi->TextImageLabel = AddLabel(Help, MUi->TextTranslationHelpPanel, "TextImageLabel", "Screen shot:");
  MUi->TextImageSB = AddScreenShot(Help, MUi->TextTranslationHelpPanel, "TextImageSB", "TextImage", "TextPB", MUi->TextImage, MUi->TextPB);
  Page->addWidget(MUi->TextTranslationHelpPanel, 1);
}

// Like the text page, with a third panel for the hint. ShowComponent hides the caption panels and
// the hint panel independently, so from none to two of the three are visible above the rows for
// status, note, help and screenshot.
void TMainForm::CreateComponentTab()
{
  MUi->ComponentTab = Named(new QWidget, "ComponentTab");
  MUi->EditPages->addTab(MUi->ComponentTab, "ComponentTab");
  QVBoxLayout* Page = Column(MUi->ComponentTab);

  MUi->MLCompCaptionPanel = Panel(MUi->ComponentTab, "MLCompCaptionPanel", 124);
  QVBoxLayout* ML = Column(MUi->MLCompCaptionPanel);
  MUi->MLDefLangCompCaptionLabel = AddLabel(ML, MUi->MLCompCaptionPanel, "MLDefLangCompCaptionLabel", "Caption in Source lang:");
  MUi->MLDefLangCompCaptionEdit = AddRichEdit(ML, MUi->MLCompCaptionPanel, "MLDefLangCompCaptionEdit", true, EDITOR_HEIGHT);
  MUi->MLTransLangCompCaptionLabel = AddLabel(ML, MUi->MLCompCaptionPanel, "MLTransLangCompCaptionLabel", "Caption in Dest lang:");
  MUi->MLTransLangCompCaptionEdit = AddRichEdit(ML, MUi->MLCompCaptionPanel, "MLTransLangCompCaptionEdit", false, EDITOR_HEIGHT);
  Page->addWidget(MUi->MLCompCaptionPanel);

  MUi->SLCompCaptionPanel = Panel(MUi->ComponentTab, "SLCompCaptionPanel", 79);
  QVBoxLayout* SL = Column(MUi->SLCompCaptionPanel);
  MUi->SLDefLangCompCaptionLabel = AddLabel(SL, MUi->SLCompCaptionPanel, "SLDefLangCompCaptionLabel", "Caption in Source lang:");
  MUi->SLDefLangCompCaptionEdit = AddLineEdit(SL, MUi->SLCompCaptionPanel, "SLDefLangCompCaptionEdit", true);
  MUi->SLTransLangCompCaptionLabel = AddLabel(SL, MUi->SLCompCaptionPanel, "SLTransLangCompCaptionLabel", "Caption in Dest lang:");
  MUi->SLTransLangCompCaptionEdit = AddLineEdit(SL, MUi->SLCompCaptionPanel, "SLTransLangCompCaptionEdit", false);
  Page->addWidget(MUi->SLCompCaptionPanel);

  // Hints have no single-line variant; this pair serves every hint and has the height of the other
  // multi-line panel.
  MUi->CompHintPanel = Panel(MUi->ComponentTab, "CompHintPanel", 124);
  QVBoxLayout* Hint = Column(MUi->CompHintPanel);
  MUi->DefLangCompHintLabel = AddLabel(Hint, MUi->CompHintPanel, "DefLangCompHintLabel", "Hint in Source lang:");
  MUi->DefLangCompHintEdit = AddRichEdit(Hint, MUi->CompHintPanel, "DefLangCompHintEdit", true, EDITOR_HEIGHT);
  MUi->TransLangCompHintLabel = AddLabel(Hint, MUi->CompHintPanel, "TransLangCompHintLabel", "Hint in Dest lang:");
  MUi->TransLangCompHintEdit = AddRichEdit(Hint, MUi->CompHintPanel, "TransLangCompHintEdit", false, EDITOR_HEIGHT);
  Page->addWidget(MUi->CompHintPanel);

  MUi->CompTranslationHelpPanel = Panel(MUi->ComponentTab, "CompTranslationHelpPanel", 0);
  QVBoxLayout* Help = Column(MUi->CompTranslationHelpPanel);
  MUi->Label1 = AddLabel(Help, MUi->CompTranslationHelpPanel, "Label1", "Status:");
  MUi->ComponentStatusCB = AddStatusBox(Help, MUi->CompTranslationHelpPanel, "ComponentStatusCB");
  MUi->CompNoteLabel = AddLabel(Help, MUi->CompTranslationHelpPanel, "CompNoteLabel", "Note:");
  MUi->CompNoteEdit = AddRichEdit(Help, MUi->CompTranslationHelpPanel, "CompNoteEdit", false, EDITOR_HEIGHT);
  MUi->ComponentCommentLabel = AddLabel(Help, MUi->CompTranslationHelpPanel, "ComponentCommentLabel", "Translation help:");
  MUi->ComponentCommentEdit = AddRichEdit(Help, MUi->CompTranslationHelpPanel, "ComponentCommentEdit", true, EDITOR_HEIGHT);
  MUi->ComponentImageLabel = AddLabel(Help, MUi->CompTranslationHelpPanel, "ComponentImageLabel", "Screen shot:");
  MUi->ComponentImageSB = AddScreenShot(Help, MUi->CompTranslationHelpPanel, "ComponentImageSB", "ComponentImage", "ComponentPB",
                                        MUi->ComponentImage, MUi->ComponentPB);
  Page->addWidget(MUi->CompTranslationHelpPanel, 1);
}

// Has no panels to swap, so its rows stand directly in the page's column. For a form without a
// caption ShowForm locks the translation and the status box instead of hiding them.
void TMainForm::CreateFormTab()
{
  MUi->FormTab = Named(new QWidget, "FormTab");
  MUi->EditPages->addTab(MUi->FormTab, "FormTab");
  QVBoxLayout* Page = Column(MUi->FormTab);
  MUi->DefLangFormCaptionLabel = AddLabel(Page, MUi->FormTab, "DefLangFormCaptionLabel", "Caption in Source lang:");
  MUi->DefLangFormCaptionEdit = AddLineEdit(Page, MUi->FormTab, "DefLangFormCaptionEdit", true);
  MUi->TransLangFormCaptionLabel = AddLabel(Page, MUi->FormTab, "TransLangFormCaptionLabel", "Caption in Dest lang:");
  MUi->TransLangFormCaptionEdit = AddLineEdit(Page, MUi->FormTab, "TransLangFormCaptionEdit", false);
  MUi->FormStatusLabel = AddLabel(Page, MUi->FormTab, "FormStatusLabel", "Status:");
  MUi->FormStatusCB = AddStatusBox(Page, MUi->FormTab, "FormStatusCB");
  MUi->FormNoteLabel = AddLabel(Page, MUi->FormTab, "FormNoteLabel", "Note:");
  MUi->FormNoteEdit = AddRichEdit(Page, MUi->FormTab, "FormNoteEdit", false, EDITOR_HEIGHT);
  MUi->FormCommentLabel = AddLabel(Page, MUi->FormTab, "FormCommentLabel", "Translation help:");
  MUi->FormCommentEdit = AddRichEdit(Page, MUi->FormTab, "FormCommentEdit", true, EDITOR_HEIGHT);
  MUi->FormImageLabel = AddLabel(Page, MUi->FormTab, "FormImageLabel", "Screen shot:");
  // The only row with a stretch on this page, so it gets all the height the fixed rows leave.
  MUi->FormImageSB = AddScreenShot(Page, MUi->FormTab, "FormImageSB", "FormImage", "FormPB", MUi->FormImage, MUi->FormPB);
}

// One page for four kinds of node: the project, the statistics, text lists and message lists all
// load their HTML into this view.
void TMainForm::CreateHTMLViewTab()
{
  MUi->HTMLViewTab = Named(new QWidget, "HTMLViewTab");
  MUi->EditPages->addTab(MUi->HTMLViewTab, "HTMLViewTab");
  MUi->HTMLViewBorderPanel = Named(new QFrame(MUi->HTMLViewTab), "HTMLViewBorderPanel");
  MUi->HTMLViewBorderPanel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  Column(MUi->HTMLViewTab)->addWidget(MUi->HTMLViewBorderPanel);
  MUi->HTMLView = Named(new QTextBrowser(MUi->HTMLViewBorderPanel), "HTMLView");
  // The panel around the view already draws the sunken border; a frame here would double it.
  MUi->HTMLView->setFrameStyle(QFrame::NoFrame);
  // A clicked link is only reported through anchorClicked. The browser would otherwise try to load
  // the target and replace the page shown.
  MUi->HTMLView->setOpenLinks(false);
  Column(MUi->HTMLViewBorderPanel)->addWidget(MUi->HTMLView);
}

// Unlike the other pages this one has no screenshot to take up spare height. A sizer therefore
// shares it among the source, the translation, the note and the help, while the panels for title
// and status stay fixed.
void TMainForm::CreateMessageTab()
{
  MUi->MessageTab = Named(new QWidget, "MessageTab");
  MUi->EditPages->addTab(MUi->MessageTab, "MessageTab");
  MUi->MessageES = Named(new TVerticalEqualSizer(MUi->MessageTab), "MessageES");
  Column(MUi->MessageTab)->addWidget(MUi->MessageES);
  // The sizer stacks its panels in the order of their tops: the two fixed panels keep their
  // height and the four others share the rest equally. It may lay them out before the page
  // has its size, so it starts with the page's design size: squeezed into less room, panels
  // would land above one another and keep that order.
  MUi->MessageES->setGeometry(0, 0, 479, 613);
  // The running top edge, which Place advances through its reference. The panels are placed at 0,
  // 79, 179, 279, 319 and 419 and end at 519.
  int Top = 0;
  // Call it in the order in which the panels should appear, as each call starts where the last one
  // ended and the sizer goes by the tops.
  auto Place = [&Top](QWidget* Panel, int Height) {
    Panel->setGeometry(0, Top, 478, Height);
    Top += Height;
  };

  MUi->MessageTitlePanel = Named(new TFixedHeightPanel(MUi->MessageES), "MessageTitlePanel");
  // The height of a single-line pair, the same as on the text and component pages.
  Place(MUi->MessageTitlePanel, 79);
  QVBoxLayout* Title = Column(MUi->MessageTitlePanel);
  MUi->DefLangMessageTitleLabel = AddLabel(Title, MUi->MessageTitlePanel, "DefLangMessageTitleLabel", "Title in Source lang:");
  MUi->DefLangMessageTitleEdit = AddLineEdit(Title, MUi->MessageTitlePanel, "DefLangMessageTitleEdit", true);
  MUi->TransLangMessageTitleLabel = AddLabel(Title, MUi->MessageTitlePanel, "TransLangMessageTitleLabel", "Title in Dest lang:");
  MUi->TransLangMessageTitleEdit = AddLineEdit(Title, MUi->MessageTitlePanel, "TransLangMessageTitleEdit", false);

  MUi->DefLangMessageMessagePanel = Named(new TRelativeSizePanel(MUi->MessageES), "DefLangMessageMessagePanel");
  Place(MUi->DefLangMessageMessagePanel, 100);
  QVBoxLayout* Source = Column(MUi->DefLangMessageMessagePanel);
  MUi->DefLangMessageMessageLabel =
    AddLabel(Source, MUi->DefLangMessageMessagePanel, "DefLangMessageMessageLabel", "Message in Source lang:");
  // The height of 0 lets the editor grow and shrink with its panel; a fixed one would leave the
  // extra height unused. The translation, the note and the help do the same.
  MUi->DefLangMessageMessageEdit = AddRichEdit(Source, MUi->DefLangMessageMessagePanel, "DefLangMessageMessageEdit", true, 0);

  MUi->TransLangMessageMessagePanel = Named(new TRelativeSizePanel(MUi->MessageES), "TransLangMessageMessagePanel");
  Place(MUi->TransLangMessageMessagePanel, 100);
  QVBoxLayout* Translation = Column(MUi->TransLangMessageMessagePanel);
  MUi->TransLangMessageMessageLabel =
    AddLabel(Translation, MUi->TransLangMessageMessagePanel, "TransLangMessageMessageLabel", "Message in Dest lang:");
  MUi->TransLangMessageMessageEdit =
    AddRichEdit(Translation, MUi->TransLangMessageMessagePanel, "TransLangMessageMessageEdit", false, 0);

  MUi->MessageStatusPanel = Named(new TFixedHeightPanel(MUi->MessageES), "MessageStatusPanel");
  // Fixed, as a status box gains nothing from more height.
  Place(MUi->MessageStatusPanel, 40);
  QVBoxLayout* Status = Column(MUi->MessageStatusPanel);
  MUi->MessageStatusLabel = AddLabel(Status, MUi->MessageStatusPanel, "MessageStatusLabel", "Status:");
  MUi->MessageStatusCB = AddStatusBox(Status, MUi->MessageStatusPanel, "MessageStatusCB");

  MUi->MessageNotePanel = Named(new TRelativeSizePanel(MUi->MessageES), "MessageNotePanel");
  Place(MUi->MessageNotePanel, 100);
  QVBoxLayout* Note = Column(MUi->MessageNotePanel);
  MUi->MessageNoteLabel = AddLabel(Note, MUi->MessageNotePanel, "MessageNoteLabel", "Note:");
  MUi->MessageNoteEdit = AddRichEdit(Note, MUi->MessageNotePanel, "MessageNoteEdit", false, 0);

  MUi->MessageCommentPanel = Named(new TRelativeSizePanel(MUi->MessageES), "MessageCommentPanel");
  Place(MUi->MessageCommentPanel, 100);
  QVBoxLayout* Comment = Column(MUi->MessageCommentPanel);
  MUi->MessageCommentLabel = AddLabel(Comment, MUi->MessageCommentPanel, "MessageCommentLabel", "Translation help:");
  MUi->MessageCommentEdit = AddRichEdit(Comment, MUi->MessageCommentPanel, "MessageCommentEdit", true, 0);
}

// Collects the 24 text editors of the pages, the read-only ones included, since copying makes
// sense there too. They are line edits and multi-line editors, hence the common QWidget type.
// CreateComponents gives the context menu policy to what is listed here, so a new editor has to be
// added. Call it only after CreateEditPanel has made them.
std::vector<QWidget*> TMainForm::GetTextFields() const
{
  return {MUi->SLDefLangTextTextEdit,     MUi->SLTransLangTextTextEdit,   MUi->MLDefLangTextTextEdit,      MUi->MLTransLangTextTextEdit,
          MUi->TextNoteEdit,              MUi->TextCommentEdit,           MUi->MLDefLangCompCaptionEdit,   MUi->MLTransLangCompCaptionEdit,
          MUi->SLDefLangCompCaptionEdit,  MUi->SLTransLangCompCaptionEdit, MUi->DefLangCompHintEdit,       MUi->TransLangCompHintEdit,
          MUi->CompNoteEdit,              MUi->ComponentCommentEdit,      MUi->DefLangFormCaptionEdit,     MUi->TransLangFormCaptionEdit,
          MUi->FormNoteEdit,              MUi->FormCommentEdit,           MUi->DefLangMessageTitleEdit,    MUi->TransLangMessageTitleEdit,
          MUi->DefLangMessageMessageEdit, MUi->TransLangMessageMessageEdit, MUi->MessageNoteEdit,          MUi->MessageCommentEdit};
}

// The 16 labels whose captions speak of the source or the destination language, one pair for each
// pair of editors. The labels for status, note, help and screenshot name no language and are left
// out. A new pair of editors needs its two labels here.
std::vector<QLabel*> TMainForm::GetLanguageLabels() const
{
  return {MUi->DefLangFormCaptionLabel,   MUi->TransLangFormCaptionLabel,   MUi->MLDefLangCompCaptionLabel,
          MUi->MLTransLangCompCaptionLabel, MUi->SLDefLangCompCaptionLabel, MUi->SLTransLangCompCaptionLabel,
          MUi->DefLangCompHintLabel,      MUi->TransLangCompHintLabel,      MUi->SLDefLangTextTextLabel,
          MUi->SLTransLangTextTextLabel,  MUi->MLDefLangTextTextLabel,      MUi->MLTransLangTextTextLabel,
          MUi->DefLangMessageTitleLabel,  MUi->TransLangMessageTitleLabel,  MUi->DefLangMessageMessageLabel,
          MUi->TransLangMessageMessageLabel};
}
