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
#include "NodeStatus.h"

namespace
{
  const int EDITOR_HEIGHT = 43;
  const int LABEL_GAP = 1;
  const int ROW_GAP = 5;

  template <class T> T* Named(T* Widget, const char* Name)
  {
    Widget->setObjectName(Name);
    return Widget;
  }

  QVBoxLayout* Column(QWidget* Parent)
  {
    QVBoxLayout* Layout = new QVBoxLayout(Parent);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    return Layout;
  }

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
    QPalette Face = Editor->palette();
    Face.setColor(QPalette::Base, Face.color(QPalette::Button));
    Editor->setPalette(Face);
    Editor->setFocusPolicy(Qt::ClickFocus);
  }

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
      setFocusPolicy(Qt::StrongFocus);
    }

  protected:
    void wheelEvent(QWheelEvent* Event) override
    {
      Event->ignore();
    }
  };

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
    QScrollArea* Box = Named(new QScrollArea(Parent), Name);
    QWidget* Content = new QWidget;
    Image = Named(new QLabel(Content), ImageName);
    PaintBox = Named(new QWidget(Content), PaintBoxName);
    PaintBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    Box->setWidget(Content);
    Layout->addWidget(Box, 1);
    return Box;
  }

  QWidget* Panel(QWidget* Parent, const char* Name, int FixedHeight)
  {
    QWidget* Widget = Named(new QWidget(Parent), Name);
    if (FixedHeight > 0)
      Widget->setFixedHeight(FixedHeight);
    return Widget;
  }
}

void TMainForm::CreateComponents()
{
  setObjectName("MainForm");
  setMinimumSize(650, 750);
  resize(777, 750);
  setAcceptDrops(true);

  CreateActions();
  CreateMenus();
  CreateToolBar();

  AnchorBugFixPanel = Named(new QWidget(this), "AnchorBugFixPanel");
  setCentralWidget(AnchorBugFixPanel);
  SplitterAligner = Named(new TSplitterAligner(AnchorBugFixPanel), "SplitterAligner");
  Column(AnchorBugFixPanel)->addWidget(SplitterAligner);
  Splitter = Named(new TSplitter(Qt::Horizontal, SplitterAligner), "Splitter");
  Splitter->setHandleWidth(5);
  Splitter->SetMinSize(250);
  // No snapping: a pane never collapses, not even while the window is still being laid out.
  Splitter->setChildrenCollapsible(false);
  Column(SplitterAligner)->addWidget(Splitter);

  ProjectViewPanel = Panel(Splitter, "ProjectViewPanel", 0);
  QVBoxLayout* Tree = Column(ProjectViewPanel);
  Tree->setContentsMargins(4, 4, 0, 4);
  ProjectContentLabel = AddLabel(Tree, ProjectViewPanel, "ProjectContentLabel", "Project Content:");
  ProjectView = Named(new QTreeWidget(ProjectViewPanel), "ProjectView");
  ProjectView->setHeaderHidden(true);
  ProjectView->setColumnCount(1);
  ProjectView->setIconSize(QSize(19, 17));
  ProjectView->setIndentation(22);
  // Hot tracking: the tree follows the mouse, and its drawing marks the node under it.
  ProjectView->setMouseTracking(true);
  ProjectView->viewport()->setAttribute(Qt::WA_Hover);
  Tree->addWidget(ProjectView, 1);

  CreateEditPanel();
  Splitter->addWidget(ProjectViewPanel);
  Splitter->addWidget(EditPanel);
  // The tree keeps its width when the window changes size; the editor side takes the rest.
  // A window that was never shown has not laid out its panels, and a splitter without its
  // width cannot take the tree's: the window lays itself out at its design size first, as a
  // form of the original class library had its bounds from the start.
  Splitter->setStretchFactor(0, 0);
  Splitter->setStretchFactor(1, 1);
  for (QWidget* Level : {static_cast<QWidget*>(this), AnchorBugFixPanel, static_cast<QWidget*>(SplitterAligner)})
    Level->layout()->activate();
  Splitter->setSizes({280, Splitter->width() - 280 - Splitter->handleWidth()});

  for (QWidget* Field : GetTextFields())
    Field->setContextMenuPolicy(Qt::CustomContextMenu);
  HTMLView->setContextMenuPolicy(Qt::CustomContextMenu);

  // The window, its splitter and its page control come back as the user left them.
  FormStateSaver = Named(new TFormStateSaver(this), "FormStateSaver");
  if (GlobalsModule != nullptr)
    FormStateSaver->SetKey(GlobalsModule->RegistryKey);
  // The tool-bar buttons are no buttons with a state of their own.
  FormStateSaver->OnCanSave = [](TFormStateSaver*, QObject* Component, bool& CanSave) {
    CanSave = qobject_cast<QToolButton*>(Component) == nullptr;
  };
  FormStateSaver->Loaded();
}

void TMainForm::CreateActions()
{
  for (const TActionDescription& Description : GetMainActions())
  {
    QAction* Action = Named(new QAction(Description.Caption, this), Description.Name);
    Action->setProperty("Category", Description.Category);
    Action->setShortcut(QKeySequence(Description.Shortcut));
    Action->setToolTip(QString::fromStdString(ShortHint(Description.Hint)));
    Action->setStatusTip(QString::fromStdString(LongHint(Description.Hint)));
    Action->setIcon(ActionImages.Get(Description.ImageIndex));
    Action->setEnabled(Description.DesignEnabled);
    const TMainAction Which = Description.Action;
    connect(Action, &QAction::triggered, this, [this, Which] { ExecuteAction(Which); });
    // The window holds every command, so its key works wherever the focus is in the window.
    addAction(Action);
    MActions[static_cast<std::size_t>(Which)] = Action;
  }
}

void TMainForm::CreateMenus()
{
  MainMenu = Named(new QMenuBar(this), "MainMenu");
  setMenuBar(MainMenu);
  auto Item = [this](QMenu* Menu, const char* Name, TMainAction Action) {
    Menu->addAction(new TActionMenuItem(Name, GetAction(Action), Menu));
  };
  auto TopMenu = [this](const char* Name, const char* Caption) {
    QMenu* Menu = Named(MainMenu->addMenu(Caption), Name);
    // Commands are brought up to date before their menu opens, not only at the next idle time.
    connect(Menu, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);
    return Menu;
  };

  FileMItem = TopMenu("FileMItem", "&File");
  Item(FileMItem, "OpenMItem", TMainAction::OPEN);
  ReopenMItem = Named(FileMItem->addMenu("Reopen"), "ReopenMItem");
  FileMItem->addSeparator();
  Item(FileMItem, "SaveMItem", TMainAction::SAVE);
  Item(FileMItem, "SaveAsMItem", TMainAction::SAVE_AS);
  FileMItem->addSeparator();
  Item(FileMItem, "TestTranslationMItem", TMainAction::CREATE_TEST_FILE);
  Item(FileMItem, "DeleteTestFileMItem", TMainAction::DELETE_TEST_FILE);
  FileMItem->addSeparator();
  Item(FileMItem, "ExitMItem", TMainAction::EXIT);

  EditMItem = TopMenu("EditMItem", "&Edit");
  Item(EditMItem, "SearchMItem", TMainAction::SEARCH);
  Item(EditMItem, "ClearSearchResultMItem", TMainAction::CLEAR_SEARCH_RESULT);
  EditMItem->addSeparator();
  Item(EditMItem, "SelectAllNeedsTranslationMItem", TMainAction::SELECT_ALL_NEEDS_TRANSLATION);
  Item(EditMItem, "SelectAllNeedsReviewMItem", TMainAction::SELECT_ALL_NEEDS_REVIEW);
  EditMItem->addSeparator();
  // The names of these four items do not follow their commands; the design named them so.
  Item(EditMItem, "CopyMItem", TMainAction::EDIT_CUT);
  Item(EditMItem, "SelectAllMItem", TMainAction::EDIT_COPY);
  Item(EditMItem, "Paste1", TMainAction::EDIT_PASTE);
  Item(EditMItem, "SelectAll1", TMainAction::EDIT_SELECT_ALL);

  NavigationMItem = TopMenu("NavigationMItem", "&Navigation");
  Item(NavigationMItem, "GoToNextNodeMItem", TMainAction::GO_TO_NEXT_NODE);
  Item(NavigationMItem, "GoToPreviousNodeMItem", TMainAction::GO_TO_PREVIOUS_NODE);
  NavigationMItem->addSeparator();
  Item(NavigationMItem, "GoToNextSearchResultMItem", TMainAction::GO_TO_NEXT_SEARCH_RESULT);
  Item(NavigationMItem, "GoToPreviousSearchResultMItem", TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT);

  ViewMItem = TopMenu("ViewMItem", "&View");
  Item(ViewMItem, "ExpandAllNodesMItem", TMainAction::EXPAND_ALL_NODES);
  Item(ViewMItem, "CollapseAllNodesMItem", TMainAction::COLLAPSE_ALL_NODES);

  HelpMItem = TopMenu("HelpMItem", "&Help");
  Item(HelpMItem, "AboutMItem", TMainAction::ABOUT);

  EditPopupMenu = Named(new QMenu(this), "EditPopupMenu");
  for (TMainAction Action : {TMainAction::EDIT_CUT, TMainAction::EDIT_COPY, TMainAction::EDIT_PASTE,
                             TMainAction::EDIT_SELECT_ALL})
    EditPopupMenu->addAction(new TActionMenuItem("", GetAction(Action), EditPopupMenu));
}

void TMainForm::CreateToolBar()
{
  MainToolBar = Named(new QToolBar(this), "MainToolBar");
  MainToolBar->setMovable(false);
  MainToolBar->setFloatable(false);
  MainToolBar->setFixedHeight(33);
  MainToolBar->setIconSize(QSize(19, 17));
  MainToolBar->toggleViewAction()->setEnabled(false);
  addToolBar(Qt::TopToolBarArea, MainToolBar);
  auto Button = [this](const char* Name, TMainAction Action) {
    QToolButton* Tool = Named(new QToolButton(MainToolBar), Name);
    Tool->setDefaultAction(GetAction(Action));
    Tool->setAutoRaise(true);
    MainToolBar->addWidget(Tool);
  };
  MainToolBar->addSeparator();
  Button("OpenBtn", TMainAction::OPEN);
  Button("SaveBtn", TMainAction::SAVE);
  MainToolBar->addSeparator();
  Button("SearchBtn", TMainAction::SEARCH);
  MainToolBar->addSeparator();
  Button("CutBtn", TMainAction::EDIT_CUT);
  Button("CopyBtn", TMainAction::EDIT_COPY);
  Button("PasteBtn", TMainAction::EDIT_PASTE);
  MainToolBar->addSeparator();
  Button("ExpandAllNodesBtn", TMainAction::EXPAND_ALL_NODES);
  MainToolBar->addSeparator();
  Button("GoToPreviousSearchResultBtn", TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT);
  Button("GoToNextSearchResultBtn", TMainAction::GO_TO_NEXT_SEARCH_RESULT);
}

void TMainForm::CreateEditPanel()
{
  EditPanel = Panel(Splitter, "EditPanel", 0);
  QVBoxLayout* Layout = Column(EditPanel);

  EditTitlePanel = Named(new TFixedHeightPanel(EditPanel), "EditTitlePanel");
  EditTitlePanel->setFixedHeight(49);
  TitleGradient = Named(new TGradient(EditTitlePanel), "TitleGradient");
  TitleGradient->SetFromColor(clBtnShadow);
  TitleGradient->SetToColor(clBtnFace);
  TitleGradient->SetDirection(gdHorizontal);
  TitleGradient->setGeometry(0, 21, 482, 23);
  TitleLabel = Named(new QLabel("Title", EditTitlePanel), "TitleLabel");
  TitleLabel->setGeometry(5, 26, 473, 13);
  QFont Bold = TitleLabel->font();
  Bold.setBold(true);
  TitleLabel->setFont(Bold);
  TitleLabel->setAttribute(Qt::WA_TranslucentBackground);
  TitleLabel->setFixedHeight(TitleLabel->sizeHint().height());
  // The gradient and the title follow the panel's width; they keep their left and top.
  EditTitlePanel->installEventFilter(this);
  Layout->addWidget(EditTitlePanel);

  EditContentPanel = Panel(EditPanel, "EditContentPanel", 0);
  Layout->addWidget(EditContentPanel, 1);
  EditPages = Named(new TPageControlEx(EditContentPanel), "EditPages");
  EditPages->SetTabsVisible(false);
  EditPages->setFocusPolicy(Qt::NoFocus);
  // The user never changes the page, not even with Ctrl+Tab.
  EditPages->installEventFilter(this);
  Column(EditContentPanel)->addWidget(EditPages);

  CreateTextTab();
  CreateComponentTab();
  CreateFormTab();
  CreateHTMLViewTab();
  CreateMessageTab();
}

void TMainForm::CreateTextTab()
{
  TextTab = Named(new QWidget, "TextTab");
  EditPages->addTab(TextTab, "TextTab");
  QVBoxLayout* Page = Column(TextTab);

  SLTextTextPanel = Panel(TextTab, "SLTextTextPanel", 79);
  QVBoxLayout* SL = Column(SLTextTextPanel);
  SLDefLangTextTextLabel = AddLabel(SL, SLTextTextPanel, "SLDefLangTextTextLabel", "Text in Source lang:");
  SLDefLangTextTextEdit = AddLineEdit(SL, SLTextTextPanel, "SLDefLangTextTextEdit", true);
  SLTransLangTextTextLabel = AddLabel(SL, SLTextTextPanel, "SLTransLangTextTextLabel", "Text in Dest lang:");
  SLTransLangTextTextEdit = AddLineEdit(SL, SLTextTextPanel, "SLTransLangTextTextEdit", false);
  Page->addWidget(SLTextTextPanel);

  MLTextTextPanel = Panel(TextTab, "MLTextTextPanel", 124);
  QVBoxLayout* ML = Column(MLTextTextPanel);
  MLDefLangTextTextLabel = AddLabel(ML, MLTextTextPanel, "MLDefLangTextTextLabel", "Text in Source lang:");
  MLDefLangTextTextEdit = AddRichEdit(ML, MLTextTextPanel, "MLDefLangTextTextEdit", true, EDITOR_HEIGHT);
  MLTransLangTextTextLabel = AddLabel(ML, MLTextTextPanel, "MLTransLangTextTextLabel", "Text in Dest lang:");
  MLTransLangTextTextEdit = AddRichEdit(ML, MLTextTextPanel, "MLTransLangTextTextEdit", false, EDITOR_HEIGHT);
  Page->addWidget(MLTextTextPanel);

  TextTranslationHelpPanel = Panel(TextTab, "TextTranslationHelpPanel", 0);
  QVBoxLayout* Help = Column(TextTranslationHelpPanel);
  TestStatusLabel = AddLabel(Help, TextTranslationHelpPanel, "TestStatusLabel", "Status:");
  TextStatusCB = AddStatusBox(Help, TextTranslationHelpPanel, "TextStatusCB");
  TextNoteLabel = AddLabel(Help, TextTranslationHelpPanel, "TextNoteLabel", "Note:");
  TextNoteEdit = AddRichEdit(Help, TextTranslationHelpPanel, "TextNoteEdit", false, EDITOR_HEIGHT);
  TextCommentLabel = AddLabel(Help, TextTranslationHelpPanel, "TextCommentLabel", "Translation help:");
  TextCommentEdit = AddRichEdit(Help, TextTranslationHelpPanel, "TextCommentEdit", true, EDITOR_HEIGHT);
  TextImageLabel = AddLabel(Help, TextTranslationHelpPanel, "TextImageLabel", "Screen shot:");
  TextImageSB = AddScreenShot(Help, TextTranslationHelpPanel, "TextImageSB", "TextImage", "TextPB", TextImage, TextPB);
  Page->addWidget(TextTranslationHelpPanel, 1);
}

void TMainForm::CreateComponentTab()
{
  ComponentTab = Named(new QWidget, "ComponentTab");
  EditPages->addTab(ComponentTab, "ComponentTab");
  QVBoxLayout* Page = Column(ComponentTab);

  MLCompCaptionPanel = Panel(ComponentTab, "MLCompCaptionPanel", 124);
  QVBoxLayout* ML = Column(MLCompCaptionPanel);
  MLDefLangCompCaptionLabel = AddLabel(ML, MLCompCaptionPanel, "MLDefLangCompCaptionLabel", "Caption in Source lang:");
  MLDefLangCompCaptionEdit = AddRichEdit(ML, MLCompCaptionPanel, "MLDefLangCompCaptionEdit", true, EDITOR_HEIGHT);
  MLTransLangCompCaptionLabel = AddLabel(ML, MLCompCaptionPanel, "MLTransLangCompCaptionLabel", "Caption in Dest lang:");
  MLTransLangCompCaptionEdit = AddRichEdit(ML, MLCompCaptionPanel, "MLTransLangCompCaptionEdit", false, EDITOR_HEIGHT);
  Page->addWidget(MLCompCaptionPanel);

  SLCompCaptionPanel = Panel(ComponentTab, "SLCompCaptionPanel", 79);
  QVBoxLayout* SL = Column(SLCompCaptionPanel);
  SLDefLangCompCaptionLabel = AddLabel(SL, SLCompCaptionPanel, "SLDefLangCompCaptionLabel", "Caption in Source lang:");
  SLDefLangCompCaptionEdit = AddLineEdit(SL, SLCompCaptionPanel, "SLDefLangCompCaptionEdit", true);
  SLTransLangCompCaptionLabel = AddLabel(SL, SLCompCaptionPanel, "SLTransLangCompCaptionLabel", "Caption in Dest lang:");
  SLTransLangCompCaptionEdit = AddLineEdit(SL, SLCompCaptionPanel, "SLTransLangCompCaptionEdit", false);
  Page->addWidget(SLCompCaptionPanel);

  CompHintPanel = Panel(ComponentTab, "CompHintPanel", 124);
  QVBoxLayout* Hint = Column(CompHintPanel);
  DefLangCompHintLabel = AddLabel(Hint, CompHintPanel, "DefLangCompHintLabel", "Hint in Source lang:");
  DefLangCompHintEdit = AddRichEdit(Hint, CompHintPanel, "DefLangCompHintEdit", true, EDITOR_HEIGHT);
  TransLangCompHintLabel = AddLabel(Hint, CompHintPanel, "TransLangCompHintLabel", "Hint in Dest lang:");
  TransLangCompHintEdit = AddRichEdit(Hint, CompHintPanel, "TransLangCompHintEdit", false, EDITOR_HEIGHT);
  Page->addWidget(CompHintPanel);

  CompTranslationHelpPanel = Panel(ComponentTab, "CompTranslationHelpPanel", 0);
  QVBoxLayout* Help = Column(CompTranslationHelpPanel);
  Label1 = AddLabel(Help, CompTranslationHelpPanel, "Label1", "Status:");
  ComponentStatusCB = AddStatusBox(Help, CompTranslationHelpPanel, "ComponentStatusCB");
  CompNoteLabel = AddLabel(Help, CompTranslationHelpPanel, "CompNoteLabel", "Note:");
  CompNoteEdit = AddRichEdit(Help, CompTranslationHelpPanel, "CompNoteEdit", false, EDITOR_HEIGHT);
  ComponentCommentLabel = AddLabel(Help, CompTranslationHelpPanel, "ComponentCommentLabel", "Translation help:");
  ComponentCommentEdit = AddRichEdit(Help, CompTranslationHelpPanel, "ComponentCommentEdit", true, EDITOR_HEIGHT);
  ComponentImageLabel = AddLabel(Help, CompTranslationHelpPanel, "ComponentImageLabel", "Screen shot:");
  ComponentImageSB = AddScreenShot(Help, CompTranslationHelpPanel, "ComponentImageSB", "ComponentImage", "ComponentPB",
                                   ComponentImage, ComponentPB);
  Page->addWidget(CompTranslationHelpPanel, 1);
}

void TMainForm::CreateFormTab()
{
  FormTab = Named(new QWidget, "FormTab");
  EditPages->addTab(FormTab, "FormTab");
  QVBoxLayout* Page = Column(FormTab);
  DefLangFormCaptionLabel = AddLabel(Page, FormTab, "DefLangFormCaptionLabel", "Caption in Source lang:");
  DefLangFormCaptionEdit = AddLineEdit(Page, FormTab, "DefLangFormCaptionEdit", true);
  TransLangFormCaptionLabel = AddLabel(Page, FormTab, "TransLangFormCaptionLabel", "Caption in Dest lang:");
  TransLangFormCaptionEdit = AddLineEdit(Page, FormTab, "TransLangFormCaptionEdit", false);
  FormStatusLabel = AddLabel(Page, FormTab, "FormStatusLabel", "Status:");
  FormStatusCB = AddStatusBox(Page, FormTab, "FormStatusCB");
  FormNoteLabel = AddLabel(Page, FormTab, "FormNoteLabel", "Note:");
  FormNoteEdit = AddRichEdit(Page, FormTab, "FormNoteEdit", false, EDITOR_HEIGHT);
  FormCommentLabel = AddLabel(Page, FormTab, "FormCommentLabel", "Translation help:");
  FormCommentEdit = AddRichEdit(Page, FormTab, "FormCommentEdit", true, EDITOR_HEIGHT);
  FormImageLabel = AddLabel(Page, FormTab, "FormImageLabel", "Screen shot:");
  FormImageSB = AddScreenShot(Page, FormTab, "FormImageSB", "FormImage", "FormPB", FormImage, FormPB);
}

void TMainForm::CreateHTMLViewTab()
{
  HTMLViewTab = Named(new QWidget, "HTMLViewTab");
  EditPages->addTab(HTMLViewTab, "HTMLViewTab");
  HTMLViewBorderPanel = Named(new QFrame(HTMLViewTab), "HTMLViewBorderPanel");
  HTMLViewBorderPanel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  Column(HTMLViewTab)->addWidget(HTMLViewBorderPanel);
  HTMLView = Named(new QTextBrowser(HTMLViewBorderPanel), "HTMLView");
  HTMLView->setFrameStyle(QFrame::NoFrame);
  HTMLView->setOpenLinks(false);
  Column(HTMLViewBorderPanel)->addWidget(HTMLView);
}

void TMainForm::CreateMessageTab()
{
  MessageTab = Named(new QWidget, "MessageTab");
  EditPages->addTab(MessageTab, "MessageTab");
  MessageES = Named(new TVerticalEqualSizer(MessageTab), "MessageES");
  Column(MessageTab)->addWidget(MessageES);
  // The sizer stacks its panels in the order of their tops: the two fixed panels keep their
  // height and the four others share the rest equally. It may lay them out before the page
  // has its size, so it starts with the page's design size: squeezed into less room, panels
  // would land above one another and keep that order.
  MessageES->setGeometry(0, 0, 479, 613);
  int Top = 0;
  auto Place = [&Top](QWidget* Panel, int Height) {
    Panel->setGeometry(0, Top, 478, Height);
    Top += Height;
  };

  MessageTitlePanel = Named(new TFixedHeightPanel(MessageES), "MessageTitlePanel");
  Place(MessageTitlePanel, 79);
  QVBoxLayout* Title = Column(MessageTitlePanel);
  DefLangMessageTitleLabel = AddLabel(Title, MessageTitlePanel, "DefLangMessageTitleLabel", "Title in Source lang:");
  DefLangMessageTitleEdit = AddLineEdit(Title, MessageTitlePanel, "DefLangMessageTitleEdit", true);
  TransLangMessageTitleLabel = AddLabel(Title, MessageTitlePanel, "TransLangMessageTitleLabel", "Title in Dest lang:");
  TransLangMessageTitleEdit = AddLineEdit(Title, MessageTitlePanel, "TransLangMessageTitleEdit", false);

  DefLangMessageMessagePanel = Named(new TRelativeSizePanel(MessageES), "DefLangMessageMessagePanel");
  Place(DefLangMessageMessagePanel, 100);
  QVBoxLayout* Source = Column(DefLangMessageMessagePanel);
  DefLangMessageMessageLabel =
    AddLabel(Source, DefLangMessageMessagePanel, "DefLangMessageMessageLabel", "Message in Source lang:");
  DefLangMessageMessageEdit = AddRichEdit(Source, DefLangMessageMessagePanel, "DefLangMessageMessageEdit", true, 0);

  TransLangMessageMessagePanel = Named(new TRelativeSizePanel(MessageES), "TransLangMessageMessagePanel");
  Place(TransLangMessageMessagePanel, 100);
  QVBoxLayout* Translation = Column(TransLangMessageMessagePanel);
  TransLangMessageMessageLabel =
    AddLabel(Translation, TransLangMessageMessagePanel, "TransLangMessageMessageLabel", "Message in Dest lang:");
  TransLangMessageMessageEdit =
    AddRichEdit(Translation, TransLangMessageMessagePanel, "TransLangMessageMessageEdit", false, 0);

  MessageStatusPanel = Named(new TFixedHeightPanel(MessageES), "MessageStatusPanel");
  Place(MessageStatusPanel, 40);
  QVBoxLayout* Status = Column(MessageStatusPanel);
  MessageStatusLabel = AddLabel(Status, MessageStatusPanel, "MessageStatusLabel", "Status:");
  MessageStatusCB = AddStatusBox(Status, MessageStatusPanel, "MessageStatusCB");

  MessageNotePanel = Named(new TRelativeSizePanel(MessageES), "MessageNotePanel");
  Place(MessageNotePanel, 100);
  QVBoxLayout* Note = Column(MessageNotePanel);
  MessageNoteLabel = AddLabel(Note, MessageNotePanel, "MessageNoteLabel", "Note:");
  MessageNoteEdit = AddRichEdit(Note, MessageNotePanel, "MessageNoteEdit", false, 0);

  MessageCommentPanel = Named(new TRelativeSizePanel(MessageES), "MessageCommentPanel");
  Place(MessageCommentPanel, 100);
  QVBoxLayout* Comment = Column(MessageCommentPanel);
  MessageCommentLabel = AddLabel(Comment, MessageCommentPanel, "MessageCommentLabel", "Translation help:");
  MessageCommentEdit = AddRichEdit(Comment, MessageCommentPanel, "MessageCommentEdit", true, 0);
}

std::vector<QWidget*> TMainForm::GetTextFields() const
{
  return {SLDefLangTextTextEdit,     SLTransLangTextTextEdit,   MLDefLangTextTextEdit,      MLTransLangTextTextEdit,
          TextNoteEdit,              TextCommentEdit,           MLDefLangCompCaptionEdit,   MLTransLangCompCaptionEdit,
          SLDefLangCompCaptionEdit,  SLTransLangCompCaptionEdit, DefLangCompHintEdit,       TransLangCompHintEdit,
          CompNoteEdit,              ComponentCommentEdit,      DefLangFormCaptionEdit,     TransLangFormCaptionEdit,
          FormNoteEdit,              FormCommentEdit,           DefLangMessageTitleEdit,    TransLangMessageTitleEdit,
          DefLangMessageMessageEdit, TransLangMessageMessageEdit, MessageNoteEdit,          MessageCommentEdit};
}

std::vector<QLabel*> TMainForm::GetLanguageLabels() const
{
  return {DefLangFormCaptionLabel,   TransLangFormCaptionLabel,   MLDefLangCompCaptionLabel,
          MLTransLangCompCaptionLabel, SLDefLangCompCaptionLabel, SLTransLangCompCaptionLabel,
          DefLangCompHintLabel,      TransLangCompHintLabel,      SLDefLangTextTextLabel,
          SLTransLangTextTextLabel,  MLDefLangTextTextLabel,      MLTransLangTextTextLabel,
          DefLangMessageTitleLabel,  TransLangMessageTitleLabel,  DefLangMessageMessageLabel,
          TransLangMessageMessageLabel};
}
