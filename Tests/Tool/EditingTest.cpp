/*
 * Drives the main form over a demo project and compares what the user sees with what the project
 * stores. A test opens the file that the fixture wrote, selects nodes by kind and IDRef, acts
 * through the widgets, and then reads editors, status boxes, node sets and project objects. The
 * expected numbers and texts come from WriteDemoProject, so a change there reaches many tests.
 * Open must come before Project, Select and the lambdas that hold a project reference; tests that
 * send keys to the focused widget need Activate as well.
 */
#include <functional>
#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "Components/Desktop/SettingsStore.h"
#include "Components/Desktop/UiRecorder.h"
#include "Components/PageControlEx.h"
#include "Components/RichEditEx.h"
#include "CommandLine.h"
#include "EditHandlers.h"
#include "HTMLPages.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "ProjectShell.h"
#include "Screenshots.h"
#include "Support/Images/JPEGSamples.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "TreeNodes.h"
#include "WidgetText.h"

namespace
{
  // Starts with a space so that it can follow an element's name directly: Ref(2) turns
  // "<Component" into "<Component IDRef="2"".
  std::string Ref(int IDRef)
  {
    return " IDRef=\"" + std::to_string(IDRef) + "\"";
  }

  // A project with every case the pages show: a form with a screenshot and the frame of its
  // rectangle, components of every layout and screenshot fault, a form without a caption, a
  // text list and message lists with links. Source "en", translation "de".
  void WriteDemoProject(const std::string& Path)
  {
    Testing::TProjectFileBuilder Builder(200603);
    Builder.SetIdentifier("DEMO-1").SetVersion(3).SetBackVersion(2);
    // The line break inside the comment and the escaped ampersand are there for the project page,
    // which must show a space for the one and a correctly escaped "&" for the other.
    Builder.SetProjectInfo("<ProjectInfo Label=\"Demo &amp; Co\"><Comment>A demo\nproject</Comment>"
                           "<Languages Default=\"en\"><Lang Code=\"de\"/></Languages></ProjectInfo>");
    // AddPicture returns the number under which the image table refers to the data. Images 1 and 3
    // share this picture, so image 3 is sound in itself and fails only where a form's list leaves
    // it out.
    const int White = Builder.AddPicture(Testing::EncodePlainJPEG(60, 40, {255, 255, 255}));
    const int Garbage = Builder.AddPicture("not a picture");
    // Image 4 names a data block that the file does not hold.
    Builder.SetImages("<Images><Image ID=\"1\" DataID=\"" + std::to_string(White) + "\"/><Image ID=\"2\" DataID=\"" +
                      std::to_string(Garbage) + "\"/><Image ID=\"3\" DataID=\"" + std::to_string(White) +
                      "\"/><Image ID=\"4\" DataID=\"" + std::to_string(Garbage + 60) + "\"/></Images>");
    // Component 2 is complete, with equal versions and a rectangle larger than its picture.
    // Component 3 shows only a hint and names undecodable bytes. Component 4 has a multi-line
    // caption, source version 0 and an image that the form's list lacks. Component 5 has a line
    // break in a one-line caption, versions 2 and 1, and a rectangle without a picture. Literals
    // such as "\xB6" "ffnen" are split because a hex escape would otherwise swallow the letters f
    // that follow.
    Builder.AddForm(
      "<Form" + Ref(1) + " ID=\"Main\" Image=\"1\">"
      "<Component" + Ref(2) + " ID=\"Open\" Type=\"TButton\" Image=\"1\"><Caption>Open</Caption>"
      "<Caption Lang=\"de\">\xC3\xB6" "ffnen \xE6\x89\x93\xE5\xBC\x80</Caption><Hint>Opens a file</Hint>"
      "<Hint Lang=\"de\">\xC3\x96" "ffnet\xC2\xA0" "eine Datei</Hint><Version Value=\"4\"/><Version Value=\"4\" Lang=\"de\"/>"
      "<ImageRect Left=\"20\" Top=\"10\" Right=\"200\" Bottom=\"300\"/></Component>"
      "<Component" + Ref(3) + " ID=\"HintOnly\" Type=\"TPanel\" ShowCaption=\"FALSE\" Image=\"2\"><Caption>Panel</Caption>"
      "<Hint>Only the hint</Hint><ImageRect Left=\"0\" Top=\"0\" Right=\"5\" Bottom=\"5\"/></Component>"
      "<Component" + Ref(4) + " ID=\"Memo\" Type=\"TMemo\" MultiLineCaption=\"TRUE\" Image=\"3\">"
      "<Caption><![CDATA[first\nsecond]]></Caption><Caption Lang=\"de\"><![CDATA[erste\nzweite]]></Caption>"
      "<Version Value=\"0\"/></Component>"
      "<Component" + Ref(5) + " ID=\"Flat\" Type=\"TLabel\"><Caption><![CDATA[one\ntwo]]></Caption>"
      "<Caption Lang=\"de\">eins</Caption><Version Value=\"2\"/><Version Value=\"1\" Lang=\"de\"/>"
      "<ImageRect Left=\"0\" Top=\"0\" Right=\"10\" Bottom=\"10\"/></Component>"
      "<Caption>Main window</Caption><Caption Lang=\"de\">Hauptfenster</Caption><Version Value=\"7\"/>"
      "<Version Value=\"7\" Lang=\"de\"/><Comment>The main window</Comment>"
      "<ImageRect Left=\"0\" Top=\"0\" Right=\"10\" Bottom=\"10\"/>"
      "<ImageList" + Ref(6) + "><Image ID=\"1\"/><Image ID=\"2\"/></ImageList></Form>");
    // The caption is a single space, which the pages treat as blank. The form thus has a note but
    // nothing to translate, while its button has a caption without a translation.
    Builder.AddForm("<Form" + Ref(10) + " ID=\"Blank\"><Component" + Ref(11) + " ID=\"Ok\" Type=\"TButton\">"
                    "<Caption>OK</Caption></Component><Caption> </Caption><Note Lang=\"de\">kurz</Note>"
                    "<ImageList" + Ref(12) + "/></Form>");
    // The text's image is in the list here, unlike component 4's, so the lookup gets as far as the
    // data block that does not exist.
    Builder.AddTextList("<TextList" + Ref(20) + "><Text" + Ref(21) + " ID=\"Hello\" MultiLine=\"FALSE\" Image=\"4\">"
                        "<Txt>Hello</Txt><Txt Lang=\"de\">Hallo</Txt><Version Value=\"3\"/><Version Value=\"3\" Lang=\"de\"/></Text><Comment>Greetings &lt;b&gt;</Comment>"
                        "<ImageList" + Ref(22) + "><Image ID=\"4\"/></ImageList></TextList>");
    // Message 32 has no German title of its own: TitleLink makes it show the one of message 31.
    // Neither message has a version, and the list has no comment, which leaves its description
    // page empty.
    Builder.AddMessageList("<MessageList" + Ref(30) + "><Message" + Ref(31) + " ID=\"Saved\"><Title>Saved</Title>"
                           "<Title Lang=\"de\">Gespeichert</Title><Msg>Done.</Msg><Msg Lang=\"de\">Fertig.</Msg></Message>"
                           "<Message" + Ref(32) + " ID=\"Again\" TitleLink=\"31\"><Title>Saved again</Title>"
                           "<Msg>Done again.</Msg></Message></MessageList>");
    Builder.Write(Path);
  }

  // Uses bounds in place of one exact colour. White (255, 255, 255) passes the test for red but
  // fails those for green and blue, so the picture itself does not count as frame.
  bool IsRed(QRgb Pixel)
  {
    return qRed(Pixel) > 200 && qGreen(Pixel) < 60 && qBlue(Pixel) < 60;
  }

  // Builds a form over a freshly written demo project for each test, but leaves opening it to the
  // test. Open and Activate use ASSERT macros, which end only the helper and not the test that
  // called it.
  class EditingTest : public ::testing::Test
  {
  protected:
    EditingTest()
    {
      // Clears what an earlier test in the same process may have stored, before the form is
      // initialized.
      SetCommandLineArguments({});
      WriteDemoProject(UserPath);
      Form = std::make_unique<TMainForm>();
      Form->resize(900, 900);
      Form->Initialize();
    }

    ~EditingTest() override
    {
      // Destroyed here and not with the other members, so that no form is left when the
      // initializing state is restarted.
      Form.reset();
      RestartMainFormInitializing();
    }

    void Open()
    {
      // The boxes are reported before the assertions, so a failed opening comes with its reason. A
      // box fails the test even when the project opened, and since the recorder lives as long as
      // the fixture, a box from before a second Open counts too.
      const bool Opened = OpenProject(*Form, FileUtils::TFileName(UserPath));
      for (const Desktop::TUiRecorder::TBox& Box : Ui->GetBoxes())
        ADD_FAILURE() << Box.Caption << ": " << Box.Text;
      ASSERT_TRUE(Opened);
      ASSERT_TRUE(Form->GetDocument().IsOpen());
    }

    // Walks the tree from its first top-level item with NextNode and looks each node up in the
    // document's map. An IDRef of 0 accepts the first node of the kind, which suits kinds that
    // occur once, such as the statistics; the "IDREF" property is then not read. Without a match
    // the test fails and the result is null.
    QTreeWidgetItem* NodeOf(int Kind, int IDRef = 0)
    {
      for (QTreeWidgetItem* Node = Form->Ui().ProjectView->topLevelItem(0); Node != nullptr; Node = NextNode(Node))
      {
        Utils::TMappedNode& Entry = Form->GetDocument().GetNodeMap().GetMappedNode(GetNodeData(Node));
        if (Entry.GetType() == Kind && (IDRef == 0 || Entry.GetIntProperty("IDREF") == IDRef))
          return Node;
      }
      ADD_FAILURE() << "no node of kind " << Kind << " for " << IDRef;
      return nullptr;
    }

    // Changes the current item as a click would and lets pending events run, so that the page is
    // filled and laid out before the test looks at it. Selecting the item that is already current
    // signals no change.
    QTreeWidgetItem* Select(int Kind, int IDRef = 0)
    {
      QTreeWidgetItem* Node = NodeOf(Kind, IDRef);
      Form->Ui().ProjectView->setCurrentItem(Node);
      QApplication::processEvents();
      return Node;
    }

    Translation::TTranslationProject& Project()
    {
      return Form->GetDocument().GetProject();
    }

    std::string Page()
    {
      return GetLoadedHTML(Form->Ui().HTMLView);
    }

    // The set holds node data and not tree items, so the item is translated to its data first.
    bool InNeedsTranslation(QTreeWidgetItem* Node)
    {
      return Form->GetDocument().GetNeedsTranslationNodes().count(GetNodeData(Node)) > 0;
    }

    bool InNeedsReview(QTreeWidgetItem* Node)
    {
      return Form->GetDocument().GetNeedsReviewNodes().count(GetNodeData(Node)) > 0;
    }

    // The user picks entry Index of Box.
    void Choose(QComboBox* Box, int Index)
    {
      // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
      // signal is sent by hand after the index has changed.
      Box->setCurrentIndex(Index);
      emit Box->activated(Index);
    }

    // Grabs the viewport, so pixel positions count from the corner of the visible area and include
    // the margin around the picture.
    QImage Shot(QScrollArea* Box)
    {
      return Box->viewport()->grab().toImage();
    }

    // The window as the user has it: shown and active, so keys reach the focused field and the
    // commands' shortcuts work.
    void Activate()
    {
      // Qt gives keyboard focus only within an active window, and activation may arrive later,
      // hence the wait.
      Form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    QWidget* Focused()
    {
      return QApplication::focusWidget();
    }

    // A key the user presses, wherever the focus is.
    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
    {
      Form->UpdateActions();
      // The focused widget is looked up for each key. After a page change the next key therefore
      // goes where a user's key would go, not to the widget the test last had in mind.
      ASSERT_NE(nullptr, Focused());
      QTest::keyClick(Focused(), Key, Modifiers);
    }

    void Type(const char* Text)
    {
      ASSERT_NE(nullptr, Focused());
      QTest::keyClicks(Focused(), Text);
    }

    Desktop::TScopedSettings Settings;
    // Records message boxes; the widgets of the form are reached through Form->Ui() instead.
    Desktop::TScopedUiRecorder Ui;
    // Stands before Temp and UserPath because both are initialized from its path, and members are
    // built in the order of declaration. Destruction runs the other way, so the folder outlasts
    // both.
    Testing::TScratchFolder Folder;
    Testing::TScopedEnvironment Temp{"TMP", Folder.GetPath()};
    const std::string UserPath = Folder.PathOf("Demo.vtrf");
    std::unique_ptr<TMainForm> Form;
  };
}

// Compares the whole HTML, so a change in spacing or escaping shows. The project comment "A
// demo\nproject" must come out on one line. In the text list's comment only "<" is escaped again,
// which gives "&lt;b>". A list without a comment leaves nothing between the opening and the
// closing of the page. Looking at pages must not mark the project as modified.
TEST_F(EditingTest, OpeningShowsTheProjectPageByteForByteAndTheListsTheirDescriptions)
{
  Open();
  EXPECT_EQ("Project Information", Form->Ui().TitleLabel->text().toStdString());
  EXPECT_EQ(GetHTMLPageOpening() +
              "<h5>Project Name</h5>\nDemo &amp; Co<br/>\n<h5>Source Language</h5>\nEnglish<br/>\n"
              "<h5>Translation Language</h5>\nGerman<br/>\n<h5>Description</h5>\nA demo project<br/>\n"
              "<h5>Identifier</h5>\nDEMO-1<br/>\n<h5>Version</h5>\n3<br/>\n<h5>Back Version</h5>\n2<br/>\n</font>\n",
            Page());
  EXPECT_NE(std::string::npos, Form->Ui().HTMLView->toPlainText().toStdString().find("Demo & Co"));

  Select(TEXT_LIST_NODE, 20);
  EXPECT_EQ(GetHTMLPageOpening() + "<h5>Description</h5>\nGreetings &lt;b><br/>\n</font>\n", Page());
  Select(MESSAGE_LIST_NODE, 30);
  EXPECT_EQ(GetHTMLPageOpening() + GetHTMLPageClosing(), Page());
  EXPECT_FALSE(Project().IsModified());
}

// Form 10 comes first on purpose: form 1, selected after it, proves that the read-only state, the
// disabled box and its index of -1 are undone again. With versions 7 and 7, form 1 shows
// "Translation OK".
TEST_F(EditingTest, TheFormPageFillsItsEditorsAndABlankCaptionLocksTheTranslationAndTheStatus)
{
  Open();
  Select(FORM_NODE, 10);
  EXPECT_EQ(Form->Ui().FormTab, Form->Ui().EditPages->currentWidget());
  EXPECT_TRUE(Form->Ui().TransLangFormCaptionEdit->isReadOnly());
  EXPECT_EQ("", Form->Ui().TransLangFormCaptionEdit->text().toStdString());
  EXPECT_FALSE(Form->Ui().FormStatusCB->isEnabled());
  EXPECT_EQ(-1, Form->Ui().FormStatusCB->currentIndex());
  EXPECT_FALSE(Form->Ui().FormNoteEdit->isReadOnly());
  EXPECT_EQ("kurz", Form->Ui().FormNoteEdit->GetText());

  Select(FORM_NODE, 1);
  EXPECT_FALSE(Form->Ui().TransLangFormCaptionEdit->isReadOnly());
  EXPECT_EQ("Main window", Form->Ui().DefLangFormCaptionEdit->text().toStdString());
  EXPECT_EQ("Hauptfenster", Form->Ui().TransLangFormCaptionEdit->text().toStdString());
  EXPECT_TRUE(Form->Ui().FormStatusCB->isEnabled());
  EXPECT_EQ(TRANSLATION_OK, Form->Ui().FormStatusCB->currentIndex());
  EXPECT_EQ("The main window", Form->Ui().FormCommentEdit->GetText());
  EXPECT_FALSE(Project().IsModified());
}

// The selections run one after the other, so each also checks that the panels of the previous
// component are hidden again. Line breaks in a multi-line caption reach the editor as "\r\n",
// while the one-line editor turns "one\ntwo" into "one two". Component 5 needs review because its
// translation has version 1 against 2 in the source.
TEST_F(EditingTest, TheComponentPageShowsThePanelsItsFlagsAskFor)
{
  Open();
  Select(COMPONENT_NODE, 3);
  EXPECT_TRUE(Form->Ui().CompHintPanel->isVisible());
  EXPECT_FALSE(Form->Ui().SLCompCaptionPanel->isVisible());
  EXPECT_FALSE(Form->Ui().MLCompCaptionPanel->isVisible());
  EXPECT_EQ("Only the hint", Form->Ui().DefLangCompHintEdit->GetText());
  EXPECT_EQ(NEEDS_TRANSLATION, Form->Ui().ComponentStatusCB->currentIndex());

  Select(COMPONENT_NODE, 4);
  EXPECT_TRUE(Form->Ui().MLCompCaptionPanel->isVisible());
  EXPECT_FALSE(Form->Ui().SLCompCaptionPanel->isVisible());
  EXPECT_FALSE(Form->Ui().CompHintPanel->isVisible());
  EXPECT_EQ("first\r\nsecond", Form->Ui().MLDefLangCompCaptionEdit->GetText());
  EXPECT_EQ("erste\r\nzweite", Form->Ui().MLTransLangCompCaptionEdit->GetText());

  Select(COMPONENT_NODE, 5);
  EXPECT_TRUE(Form->Ui().SLCompCaptionPanel->isVisible());
  EXPECT_EQ("one two", Form->Ui().SLDefLangCompCaptionEdit->text().toStdString());
  EXPECT_EQ(NEEDS_REVIEW, Form->Ui().ComponentStatusCB->currentIndex());
  EXPECT_FALSE(Project().IsModified());
}

// Only the title is locked by the link; the message text of the same item stays open to typing.
// Going on to message 31 checks that the title editor is unlocked for a message that owns its
// title.
TEST_F(EditingTest, AMessageWithATitleLinkShowsTheLinkedTranslationReadOnly)
{
  Open();
  Select(MESSAGE_NODE, 32);
  EXPECT_EQ("Saved again", Form->Ui().DefLangMessageTitleEdit->text().toStdString());
  EXPECT_EQ("Gespeichert", Form->Ui().TransLangMessageTitleEdit->text().toStdString());
  EXPECT_TRUE(Form->Ui().TransLangMessageTitleEdit->isReadOnly());
  EXPECT_FALSE(Form->Ui().TransLangMessageMessageEdit->isReadOnly());
  EXPECT_EQ("Done again.", Form->Ui().DefLangMessageMessageEdit->GetText());

  Select(MESSAGE_NODE, 31);
  EXPECT_FALSE(Form->Ui().TransLangMessageTitleEdit->isReadOnly());
  EXPECT_EQ("Fertig.", Form->Ui().TransLangMessageMessageEdit->GetText());
  EXPECT_FALSE(Project().IsModified());
}

TEST_F(EditingTest, TextCrossesTheControlsWithoutLossEvenUnderASingleByteCodePage)
{
  // Set before the project is opened. CP1252 has no code for the Chinese characters in this
  // caption, so a detour through the code page at any step would lose them.
  Testing::TScopedEnvironment CodePage("VORLAIN_ACP", "CP1252");
  Open();
  Select(COMPONENT_NODE, 2);
  EXPECT_EQ("\xC3\xB6" "ffnen \xE6\x89\x93\xE5\xBC\x80", Form->Ui().SLTransLangCompCaptionEdit->text().toStdString());
  QTest::keyClick(Form->Ui().SLTransLangCompCaptionEdit, Qt::Key_End);
  QTest::keyClicks(Form->Ui().SLTransLangCompCaptionEdit, "!");
  // The project is read right after the key, with the editor neither left nor saved: each change
  // of the text has to be stored at once.
  Translation::TComponentPointer Item = Project().GetComponentFromIDRef(2);
  EXPECT_EQ("\xC3\xB6" "ffnen \xE6\x89\x93\xE5\xBC\x80!", std::string(Item->GetCaption("de")));

  // The multi-line hint keeps its no-break space through a keystroke.
  Form->Ui().TransLangCompHintEdit->moveCursor(QTextCursor::End);
  QTest::keyClicks(Form->Ui().TransLangCompHintEdit, ".");
  EXPECT_EQ("\xC3\x96" "ffnet\xC2\xA0" "eine Datei.", std::string(Item->GetHint("de")));
}

TEST_F(EditingTest, ClearingAShownCaptionMakesTheNodeNeedTranslationAndTypingTakesItOut)
{
  Open();
  QTreeWidgetItem* Node = Select(COMPONENT_NODE, 5);
  // The starting point matters: the node needs review already, so the test can tell whether the
  // empty caption adds a state or replaces that one.
  ASSERT_TRUE(InNeedsReview(Node));
  Form->Ui().SLTransLangCompCaptionEdit->clear();
  EXPECT_TRUE(InNeedsTranslation(Node));
  // An empty translation wins over the review state in the box, although the versions 2 and 1
  // still ask for a review.
  EXPECT_EQ(NEEDS_TRANSLATION, Form->Ui().ComponentStatusCB->currentIndex());
  EXPECT_TRUE(Form->GetDocument().GetNodeStyle(GetNodeData(Node)).Bold);
  Translation::TComponentPointer Item = Project().GetComponentFromIDRef(5);
  EXPECT_EQ("", std::string(Item->GetCaption("de")));
  EXPECT_TRUE(Project().IsModified());

  QTest::keyClicks(Form->Ui().SLTransLangCompCaptionEdit, "x");
  EXPECT_FALSE(InNeedsTranslation(Node));
  // The review state was never touched.
  EXPECT_TRUE(InNeedsReview(Node));
  EXPECT_EQ(NEEDS_REVIEW, Form->Ui().ComponentStatusCB->currentIndex());
  EXPECT_EQ("x", std::string(Item->GetCaption("de")));
  EXPECT_EQ(1, Item->GetVersion("de"));
  EXPECT_EQ(2, Item->GetVersion(""));
}

TEST_F(EditingTest, NotesChangeNoStatusAndTheMultiLineTwinSetsTheSameCaption)
{
  Open();
  QTreeWidgetItem* Node = Select(COMPONENT_NODE, 4);
  Translation::TComponentPointer Item = Project().GetComponentFromIDRef(4);
  // The state before typing is kept and compared afterwards, so the test does not depend on which
  // state this component starts in.
  const bool NeedsTranslation = InNeedsTranslation(Node);
  const int Index = Form->Ui().ComponentStatusCB->currentIndex();
  ASSERT_FALSE(Project().IsModified());
  QTest::keyClicks(Form->Ui().CompNoteEdit, "n");
  EXPECT_EQ("n", std::string(Item->GetNote("de")));
  EXPECT_TRUE(Project().IsModified());
  EXPECT_EQ(NeedsTranslation, InNeedsTranslation(Node));
  EXPECT_EQ(Index, Form->Ui().ComponentStatusCB->currentIndex());
  // An emptied note removes the language's entry.
  Form->Ui().CompNoteEdit->selectAll();
  QTest::keyClick(Form->Ui().CompNoteEdit, Qt::Key_Delete);
  EXPECT_EQ("", std::string(Item->GetNote("de")));

  Form->Ui().MLTransLangCompCaptionEdit->moveCursor(QTextCursor::End);
  QTest::keyClicks(Form->Ui().MLTransLangCompCaptionEdit, "!");
  // The break was "\n" in the file and is "\r\n" once the editor has stored its text.
  EXPECT_EQ("erste\r\nzweite!", std::string(Item->GetCaption("de")));
  // Edits never write versions.
  EXPECT_EQ(0, Item->GetVersion("de"));
  EXPECT_EQ(0, Item->GetVersion(""));
}

TEST_F(EditingTest, EveryEditorStoresItsWholeTextForTheTranslationLanguage)
{
  Open();
  Translation::TTranslationProject& P = Project();
  const struct
  {
    int Kind;
    int IDRef;
    QWidget* Editor;
    // A function and not a value, because the text must be read after the keys have been typed.
    std::function<std::string()> Stored;
    std::string Expected;
  } Cases[] = {
    {FORM_NODE, 1, Form->Ui().TransLangFormCaptionEdit, [&P] { return std::string(P.GetFormFromIDRef(1)->GetCaption("de")); },
     "Hauptfenster+"},
    {FORM_NODE, 1, Form->Ui().FormNoteEdit, [&P] { return std::string(P.GetFormFromIDRef(1)->GetNote("de")); }, "+"},
    {TEXT_NODE, 21, Form->Ui().TextNoteEdit, [&P] { return std::string(P.GetTextFromIDRef(21)->GetNote("de")); }, "+"},
    {MESSAGE_NODE, 31, Form->Ui().TransLangMessageTitleEdit,
     [&P] { return std::string(P.GetMessageFromIDRef(31)->GetTitle("de")); }, "Gespeichert+"},
    {MESSAGE_NODE, 31, Form->Ui().TransLangMessageMessageEdit,
     [&P] { return std::string(P.GetMessageFromIDRef(31)->GetMessage("de")); }, "Fertig.+"},
    {MESSAGE_NODE, 31, Form->Ui().MessageNoteEdit, [&P] { return std::string(P.GetMessageFromIDRef(31)->GetNote("de")); },
     "+"},
  };
  for (const auto& Case : Cases)
  {
    Select(Case.Kind, Case.IDRef);
    Case.Editor->setFocus();
    // With Ctrl, End goes to the end of the whole text; alone it would stop at the end of the
    // first line in a multi-line editor. An expected "+" without more means that the note was
    // empty before.
    QTest::keyClick(Case.Editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(Case.Editor, "+");
    EXPECT_EQ(Case.Expected, Case.Stored()) << Case.Editor->objectName().toStdString();
  }
  EXPECT_TRUE(P.IsModified());
  // Edits never write versions.
  EXPECT_EQ(7, P.GetFormFromIDRef(1)->GetVersion("de"));
  EXPECT_EQ(0, P.GetMessageFromIDRef(31)->GetVersion("de"));
}

// An item with untranslated text can take neither of the other two states, and a translated one
// cannot be set back to "Needs Translation": the box returns to the true state and the project
// stays unmodified. The two states that can be chosen differ only in the translation's version,
// which becomes 0 for a review and the source's version, here 4, for "Translation OK".
TEST_F(EditingTest, StatusBoxesSnapBackForNeedsTranslationAndWriteOnlyTheTranslationVersion)
{
  Open();
  QTreeWidgetItem* HintOnly = Select(COMPONENT_NODE, 3);
  ASSERT_TRUE(InNeedsTranslation(HintOnly));
  for (int Index : {NEEDS_REVIEW, TRANSLATION_OK})
  {
    Choose(Form->Ui().ComponentStatusCB, Index);
    EXPECT_EQ(NEEDS_TRANSLATION, Form->Ui().ComponentStatusCB->currentIndex());
  }
  EXPECT_FALSE(Project().IsModified());

  // From here on Open means this node and hides the fixture's method of that name.
  QTreeWidgetItem* Open = Select(COMPONENT_NODE, 2);
  Translation::TComponentPointer Item = Project().GetComponentFromIDRef(2);
  ASSERT_EQ(TRANSLATION_OK, Form->Ui().ComponentStatusCB->currentIndex());
  Choose(Form->Ui().ComponentStatusCB, NEEDS_TRANSLATION);
  EXPECT_EQ(TRANSLATION_OK, Form->Ui().ComponentStatusCB->currentIndex());
  EXPECT_FALSE(Project().IsModified());

  Choose(Form->Ui().ComponentStatusCB, NEEDS_REVIEW);
  EXPECT_EQ(0, Item->GetVersion("de"));
  EXPECT_EQ(4, Item->GetVersion(""));
  EXPECT_TRUE(InNeedsReview(Open));
  EXPECT_TRUE(Project().IsModified());

  Choose(Form->Ui().ComponentStatusCB, TRANSLATION_OK);
  EXPECT_EQ(4, Item->GetVersion("de"));
  EXPECT_FALSE(InNeedsReview(Open));

  // With a source version of 0, "Translation OK" removes the translation's version.
  Select(COMPONENT_NODE, 4);
  Translation::TComponentPointer Memo = Project().GetComponentFromIDRef(4);
  Choose(Form->Ui().ComponentStatusCB, TRANSLATION_OK);
  EXPECT_EQ(0, Memo->GetVersion("de"));
}

TEST_F(EditingTest, TheFrameIsRedTwoPixelsWideInsideTheRectangleFivePixelsFromTheBoxCorner)
{
  Open();
  Select(FORM_NODE, 1);
  EXPECT_EQ(QSize(60, 40), Form->Ui().FormImage->size());
  EXPECT_EQ(QSize(60, 40), Form->Ui().FormPB->size());
  EXPECT_EQ(QPoint(5, 5), Form->Ui().FormImage->pos());
  const QImage Image = Shot(Form->Ui().FormImageSB);
  // The picture starts at (5, 5) and the rectangle runs from 0 to 10, so the frame covers pixels 5
  // to 14 each way, the right and bottom values being exclusive. Two pixels of width make 5, 6, 13
  // and 14 red, leaving 7 to 12 as picture and 4 and 15 outside.
  for (const QPoint Red : {QPoint(5, 5), QPoint(6, 6), QPoint(14, 5), QPoint(13, 13), QPoint(5, 14), QPoint(10, 6)})
    EXPECT_TRUE(IsRed(Image.pixel(Red))) << Red.x() << "," << Red.y();
  for (const QPoint Other : {QPoint(4, 4), QPoint(7, 7), QPoint(12, 12), QPoint(15, 15), QPoint(15, 5), QPoint(5, 15)})
    EXPECT_FALSE(IsRed(Image.pixel(Other))) << Other.x() << "," << Other.y();

  // A rectangle beyond the picture is cut at its edges.
  Select(COMPONENT_NODE, 2);
  const QImage Cut = Shot(Form->Ui().ComponentImageSB);
  // The rectangle starts at 20, 10, so its corner is at (5 + 20, 5 + 10) = (25, 15). Its right
  // side at 200 is cut to the picture's width of 60, which makes 5 + 60 - 1 = 64 the last red
  // column. Row 46 lies below the picture, whose last row is 5 + 40 - 1 = 44.
  EXPECT_TRUE(IsRed(Cut.pixel(25, 15)));
  EXPECT_TRUE(IsRed(Cut.pixel(64, 15)));
  EXPECT_FALSE(IsRed(Cut.pixel(65, 15)));
  EXPECT_FALSE(IsRed(Cut.pixel(25, 46)));
}

TEST_F(EditingTest, PicturesThatCannotBeShownLeaveAnEmptyAreaWithoutFrame)
{
  Open();
  // The count is compared at the end, because a hook's exception could be caught on the way; an
  // unshowable picture must not trip a precondition at all.
  const int HookCalls = Testing::HookCallCount();
  const struct
  {
    int IDRef;
    const char* Case;
  } Cases[] = {{3, "bytes that do not decode"}, {4, "an ID the form's list lacks"}, {5, "no screenshot, a rectangle"}};
  for (const auto& Case : Cases)
  {
    Select(COMPONENT_NODE, Case.IDRef);
    EXPECT_EQ(QSize(0, 0), Form->Ui().ComponentImage->size()) << Case.Case;
    EXPECT_EQ(QSize(0, 0), Form->Ui().ComponentPB->size()) << Case.Case;
    const QImage Image = Shot(Form->Ui().ComponentImageSB);
    // The area would hold a frame drawn by mistake: the rectangle of component 3 would cover
    // pixels 5 to 9 and that of component 5 pixels 5 to 14. The ASSERT stops at the first red
    // pixel and so avoids up to 900 failures for one frame.
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x)
        ASSERT_FALSE(IsRed(Image.pixel(x, y))) << Case.Case;
  }
  // A picture whose data block the file lacks.
  Select(TEXT_NODE, 21);
  EXPECT_EQ(QSize(0, 0), Form->Ui().TextImage->size());
  EXPECT_EQ(QSize(0, 0), Form->Ui().TextPB->size());
  EXPECT_EQ(HookCalls, Testing::HookCallCount());
}

TEST_F(EditingTest, APaintOfAnotherPagesBoxDrawsNothingForTheSelectedKind)
{
  Open();
  Select(MESSAGE_NODE, 31);
  const int HookCalls = Testing::HookCallCount();
  // Qt sends no paint event to a hidden widget, so the handlers are called directly while a
  // message is selected. They must cope with a selected node of a kind that is not theirs.
  FormPBPaint(*Form);
  ComponentPBPaint(*Form);
  TextPBPaint(*Form);
  Form->Ui().FormPB->repaint();
  EXPECT_EQ(HookCalls, Testing::HookCallCount());
}

TEST_F(EditingTest, StatisticsFollowAStatusChosenSinceTheyWereLastShown)
{
  Open();
  Select(STATISTICS_NODE);
  EXPECT_EQ("Statistics", Form->Ui().TitleLabel->text().toStdString());
  const std::string Before = Page();
  // The one node that needs review is the component "Flat": one field, "one two".
  EXPECT_EQ(1, Form->GetDocument().GetStatistics().MNeedsReviewSourceItems);
  EXPECT_EQ(2, Form->GetDocument().GetStatistics().MNeedsReviewSourceWords);
  // Kept as a number, because the statistics are read from the document again after the status has
  // changed.
  const int OKItems = Form->GetDocument().GetStatistics().MTranslationOKSourceItems;

  Select(COMPONENT_NODE, 5);
  // The caption is "eins" already, so the status chosen next is what moves the item from one count
  // to the other.
  Form->Ui().SLTransLangCompCaptionEdit->setText("eins");
  Choose(Form->Ui().ComponentStatusCB, TRANSLATION_OK);
  Select(STATISTICS_NODE);
  EXPECT_EQ(0, Form->GetDocument().GetStatistics().MNeedsReviewSourceItems);
  EXPECT_EQ(OKItems + 1, Form->GetDocument().GetStatistics().MTranslationOKSourceItems);
  EXPECT_NE(Before, Page());
}

// Text 21 has source version 3, so its review mark is stored as a missing translation version and
// can be recognised after reopening. Component 4 shows the contrast: its source version is 0 and
// the mark leaves no trace in the file.
TEST_F(EditingTest, ATranslationAndAReviewMarkSurviveSavingAndReopening)
{
  Open();
  Select(TEXT_NODE, 21);
  EXPECT_TRUE(Form->Ui().SLTextTextPanel->isVisible());
  Form->Ui().SLTransLangTextTextEdit->selectAll();
  QTest::keyClicks(Form->Ui().SLTransLangTextTextEdit, "Servus");
  Choose(Form->Ui().TextStatusCB, NEEDS_REVIEW);
  // Without a source version, "Needs Review" writes the version the source has: the mark lasts
  // only until the tree is built again.
  QTreeWidgetItem* Memo = Select(COMPONENT_NODE, 4);
  Choose(Form->Ui().ComponentStatusCB, NEEDS_REVIEW);
  EXPECT_TRUE(InNeedsReview(Memo));
  ASSERT_TRUE(SaveProject(*Form));
  CloseProject(*Form);
  ASSERT_FALSE(Form->GetDocument().IsOpen());

  Open();
  // The tree was built anew on opening, so nodes have to be looked up again; items kept from
  // before the closing must not be used.
  QTreeWidgetItem* Node = Select(TEXT_NODE, 21);
  EXPECT_EQ("Servus", Form->Ui().SLTransLangTextTextEdit->text().toStdString());
  EXPECT_TRUE(InNeedsReview(Node));
  EXPECT_EQ(NEEDS_REVIEW, Form->Ui().TextStatusCB->currentIndex());
  Memo = Select(COMPONENT_NODE, 4);
  EXPECT_FALSE(InNeedsReview(Memo));
  EXPECT_EQ(TRANSLATION_OK, Form->Ui().ComponentStatusCB->currentIndex());
  EXPECT_TRUE(Ui->GetBoxes().empty());
}

// Each editor has to let Tab and Shift+Tab move the focus although a multi-line field could take a
// tab as text. The stored value is compared once more after all the key presses, so a tab
// character that slipped in would show.
TEST_F(EditingTest, TabAndShiftTabLeaveEveryMultiLineEditorAndNoTabReachesAValue)
{
  Open();
  Activate();
  Translation::TTranslationProject& P = Project();
  const struct
  {
    int Kind;
    int IDRef;
    QWidget* Editor;
    std::function<std::string()> Stored;
  } Cases[] = {
    {COMPONENT_NODE, 4, Form->Ui().MLTransLangCompCaptionEdit,
     [&P] { return std::string(P.GetComponentFromIDRef(4)->GetCaption("de")); }},
    {COMPONENT_NODE, 2, Form->Ui().TransLangCompHintEdit, [&P] { return std::string(P.GetComponentFromIDRef(2)->GetHint("de")); }},
    {COMPONENT_NODE, 2, Form->Ui().CompNoteEdit, [&P] { return std::string(P.GetComponentFromIDRef(2)->GetNote("de")); }},
    {FORM_NODE, 1, Form->Ui().FormNoteEdit, [&P] { return std::string(P.GetFormFromIDRef(1)->GetNote("de")); }},
    {TEXT_NODE, 21, Form->Ui().TextNoteEdit, [&P] { return std::string(P.GetTextFromIDRef(21)->GetNote("de")); }},
    {MESSAGE_NODE, 31, Form->Ui().TransLangMessageMessageEdit,
     [&P] { return std::string(P.GetMessageFromIDRef(31)->GetMessage("de")); }},
    {MESSAGE_NODE, 31, Form->Ui().MessageNoteEdit, [&P] { return std::string(P.GetMessageFromIDRef(31)->GetNote("de")); }},
  };
  for (const auto& Case : Cases)
  {
    const std::string Name = Case.Editor->objectName().toStdString();
    Select(Case.Kind, Case.IDRef);
    Case.Editor->setFocus();
    Press(Qt::Key_End, Qt::ControlModifier);
    Type("Arbeit");
    const std::string Typed = Case.Stored();
    // Only the last six bytes are compared, since some of these editors already held text.
    EXPECT_EQ("Arbeit", Typed.substr(Typed.size() - 6)) << Name;

    Press(Qt::Key_Tab);
    EXPECT_NE(Case.Editor, Focused()) << Name;
    // The Tab before has moved the focus away, so it is brought back for the opposite direction.
    // Qt reports Shift+Tab as a key of its own, Key_Backtab.
    Case.Editor->setFocus();
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(Case.Editor, Focused()) << Name;
    // Ctrl+Tab still turns no page and types nothing.
    Case.Editor->setFocus();
    QWidget* Page = Form->Ui().EditPages->currentWidget();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Page, Form->Ui().EditPages->currentWidget()) << Name;
    EXPECT_EQ(Typed, Case.Stored()) << Name;
  }
}

// The walk of a translator going from item to item with Page Down: the keys after a page
// change go into the new item's translation, never into a status box.
TEST_F(EditingTest, AfterAPageChangeTheKeysGoToTheTranslationNotToAStatusBox)
{
  Open();
  Activate();
  Select(COMPONENT_NODE, 4);
  Form->Ui().ProjectView->setFocus();
  // Leaving the tree with Tab must lead straight into the translation, not to the read-only source
  // field or the status box.
  Press(Qt::Key_Tab);
  ASSERT_EQ(Form->Ui().MLTransLangCompCaptionEdit, Focused());
  Press(Qt::Key_End, Qt::ControlModifier);
  Type("x");

  // To "Flat", whose page hides the multi-line caption; it needs review, versions 2 and 1.
  Press(Qt::Key_PageDown);
  QTreeWidgetItem* Flat = NodeOf(COMPONENT_NODE, 5);
  ASSERT_EQ(Flat, Form->Ui().ProjectView->currentItem());
  EXPECT_EQ(Form->Ui().SLTransLangCompCaptionEdit, Focused());
  Type("y");
  // A one-line editor has no use for these keys. On a status box they would choose another entry
  // and so change the version, which the checks below would notice.
  Press(Qt::Key_Up);
  Press(Qt::Key_Down);
  Translation::TComponentPointer Item = Project().GetComponentFromIDRef(5);
  EXPECT_EQ("einsy", std::string(Item->GetCaption("de")));
  EXPECT_TRUE(InNeedsReview(Flat));
  EXPECT_EQ(NEEDS_REVIEW, Form->Ui().ComponentStatusCB->currentIndex());
  EXPECT_EQ(1, Item->GetVersion("de"));

  // A status box that the user went to keeps the focus only until the page changes.
  Form->Ui().ComponentStatusCB->setFocus();
  Press(Qt::Key_PageDown);
  // After the last component of "Main" the walk reaches the form "Blank". Its caption cannot be
  // translated, so the note is the first field that takes typing.
  ASSERT_EQ(NodeOf(FORM_NODE, 10), Form->Ui().ProjectView->currentItem());
  EXPECT_EQ(Form->Ui().FormNoteEdit, Focused());
  Press(Qt::Key_PageDown);
  ASSERT_EQ(NodeOf(COMPONENT_NODE, 11), Form->Ui().ProjectView->currentItem());
  EXPECT_EQ(Form->Ui().SLTransLangCompCaptionEdit, Focused());
  Type("OK");
  EXPECT_EQ("OK", std::string(Project().GetComponentFromIDRef(11)->GetCaption("de")));

  // In the tree the focus stays, so the arrow keys go on walking the tree.
  Form->Ui().ProjectView->setFocus();
  Press(Qt::Key_Up);
  EXPECT_EQ(NodeOf(FORM_NODE, 10), Form->Ui().ProjectView->currentItem());
  EXPECT_EQ(Form->Ui().ProjectView, Focused());
}

TEST_F(EditingTest, APageTakesTheFocusIntoItsFirstFieldThatCanBeTyped)
{
  Open();
  Activate();
  // Starts outside the edit pages, so the first case shows that a page takes the focus from
  // elsewhere too.
  Form->Ui().HTMLView->setFocus();
  // Some neighbours in this list share a page, such as components 3 and 4, forms 10 and 1, or
  // messages 32 and 31. The focus must move for them as well, although the page widget itself does
  // not change.
  const struct
  {
    int Kind;
    int IDRef;
    QWidget* Expected;
  } Cases[] = {
    {COMPONENT_NODE, 3, Form->Ui().TransLangCompHintEdit},
    {COMPONENT_NODE, 4, Form->Ui().MLTransLangCompCaptionEdit},
    // A form without a caption can only take a note.
    {FORM_NODE, 10, Form->Ui().FormNoteEdit},
    {FORM_NODE, 1, Form->Ui().TransLangFormCaptionEdit},
    // The title comes from a linked message and cannot be changed here.
    {MESSAGE_NODE, 32, Form->Ui().TransLangMessageMessageEdit},
    {MESSAGE_NODE, 31, Form->Ui().TransLangMessageTitleEdit},
    {TEXT_NODE, 21, Form->Ui().SLTransLangTextTextEdit},
    {COMPONENT_NODE, 5, Form->Ui().SLTransLangCompCaptionEdit},
  };
  // Before each selection the focus is put on the status box in view. One that is disabled is
  // passed over, as for form 10, because a disabled widget cannot take the focus.
  for (const auto& Case : Cases)
  {
    // The user was on the status box of the page before.
    for (QComboBox* Box : {Form->Ui().FormStatusCB, Form->Ui().ComponentStatusCB, Form->Ui().TextStatusCB, Form->Ui().MessageStatusCB})
      if (Box->isVisible() && Box->isEnabled())
        Box->setFocus();
    Select(Case.Kind, Case.IDRef);
    EXPECT_EQ(Case.Expected, Focused()) << Case.Expected->objectName().toStdString();
  }
  EXPECT_FALSE(Project().IsModified());
}

// Every box starts at "Translation OK" and gets the wheel both without and with the focus, as a
// combo box may treat the two differently. Index and stored version must stay as they were.
TEST_F(EditingTest, TheWheelChoosesNoStatusOnlyAClickOrAKeyDoes)
{
  Open();
  Activate();
  Translation::TTranslationProject& P = Project();
  const struct
  {
    int Kind;
    int IDRef;
    QComboBox* Box;
    std::function<int()> Version;
  } Cases[] = {
    {FORM_NODE, 1, Form->Ui().FormStatusCB, [&P] { return P.GetFormFromIDRef(1)->GetVersion("de"); }},
    {COMPONENT_NODE, 2, Form->Ui().ComponentStatusCB, [&P] { return P.GetComponentFromIDRef(2)->GetVersion("de"); }},
    {TEXT_NODE, 21, Form->Ui().TextStatusCB, [&P] { return P.GetTextFromIDRef(21)->GetVersion("de"); }},
    {MESSAGE_NODE, 31, Form->Ui().MessageStatusCB, [&P] { return P.GetMessageFromIDRef(31)->GetVersion("de"); }},
  };
  for (const auto& Case : Cases)
  {
    const std::string Name = Case.Box->objectName().toStdString();
    Select(Case.Kind, Case.IDRef);
    ASSERT_EQ(TRANSLATION_OK, Case.Box->currentIndex()) << Name;
    const int Version = Case.Version();
    Form->Ui().ProjectView->setFocus();
    const QPointF Middle = QRectF(Case.Box->rect()).center();
    for (bool Focused : {false, true})
    {
      if (Focused)
        Case.Box->setFocus();
      // 120 is one notch of a usual wheel. Up, down and up again ends one step away from the
      // start, so a box that followed the wheel would not be back at its old entry when it is
      // checked.
      for (int Delta : {120, -120, 120})
      {
        QWheelEvent Wheel(Middle, Case.Box->mapToGlobal(Middle), QPoint(), QPoint(0, Delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // sendEvent delivers the event before it returns, so the accepted flag can be read from
        // the same object.
        QApplication::sendEvent(Case.Box, &Wheel);
        // Left to the box's parents, which scroll what they can.
        EXPECT_FALSE(Wheel.isAccepted()) << Name;
      }
      EXPECT_EQ(TRANSLATION_OK, Case.Box->currentIndex()) << Name;
      EXPECT_EQ(Version, Case.Version()) << Name;
    }
  }
  EXPECT_FALSE(P.IsModified());

  // A key on the focused box is a choice.
  Select(COMPONENT_NODE, 2);
  Form->Ui().ComponentStatusCB->setFocus();
  // From "Translation OK" one step up is "Needs Review", which writes version 0 for the
  // translation.
  Press(Qt::Key_Up);
  EXPECT_EQ(NEEDS_REVIEW, Form->Ui().ComponentStatusCB->currentIndex());
  EXPECT_EQ(0, P.GetComponentFromIDRef(2)->GetVersion("de"));
  EXPECT_TRUE(InNeedsReview(NodeOf(COMPONENT_NODE, 2)));
}

// QLineEdit cuts text at 32767 characters unless told otherwise, so 40000 shows whether the
// editors lift that limit both when they are filled and when they store.
TEST_F(EditingTest, OneLineEditorsCarryTextsOfFortyThousandCharactersBothWays)
{
  Open();
  // Characters, not bytes: letters of three scripts, some outside the basic plane.
  QString Pattern = QString::fromUtf8("Arbeit \xC3\xBC\xC3\x9F \xE6\x97\xA5\xF0\x9F\x98\x80 ");
  QString Wide;
  while (Wide.size() < 40000)
    Wide += Pattern;
  Wide.truncate(40000);
  // One pattern has 14 UTF-16 units, the last character before its final space taking two. 2857
  // patterns make 39998 units, so the cut falls after "Ar" of the next one and splits no surrogate
  // pair. A change to the pattern or the length could break this.
  ASSERT_FALSE(Wide.back().isHighSurrogate());
  const std::string Long = Wide.toStdString();
  Translation::TTranslationProject& P = Project();
  const struct
  {
    int Kind;
    int IDRef;
    QLineEdit* Editor;
    // Writes to the project and not to the editor, so the first half of each case tests filling
    // the editor and the second half storing from it.
    std::function<void(const std::string&)> Set;
    std::function<std::string()> Stored;
  } Cases[] = {
    {TEXT_NODE, 21, Form->Ui().SLTransLangTextTextEdit, [&P](const std::string& Text) { P.GetTextFromIDRef(21)->SetText("de", Text); },
     [&P] { return std::string(P.GetTextFromIDRef(21)->GetText("de")); }},
    {COMPONENT_NODE, 5, Form->Ui().SLTransLangCompCaptionEdit,
     [&P](const std::string& Text) { P.GetComponentFromIDRef(5)->SetCaption("de", Text); },
     [&P] { return std::string(P.GetComponentFromIDRef(5)->GetCaption("de")); }},
    {FORM_NODE, 1, Form->Ui().TransLangFormCaptionEdit, [&P](const std::string& Text) { P.GetFormFromIDRef(1)->SetCaption("de", Text); },
     [&P] { return std::string(P.GetFormFromIDRef(1)->GetCaption("de")); }},
    {MESSAGE_NODE, 31, Form->Ui().TransLangMessageTitleEdit,
     [&P](const std::string& Text) { P.GetMessageFromIDRef(31)->SetTitle("de", Text); },
     [&P] { return std::string(P.GetMessageFromIDRef(31)->GetTitle("de")); }},
  };
  P.GetTextFromIDRef(21)->SetText("", Long);
  for (const auto& Case : Cases)
  {
    const std::string Name = Case.Editor->objectName().toStdString();
    Case.Set(Long);
    // Goes to another node first, so that the next selection is a real change and fills the editor
    // from the project again.
    Select(STATISTICS_NODE);
    Select(Case.Kind, Case.IDRef);
    EXPECT_EQ(Wide.size(), Case.Editor->text().size()) << Name;
    Case.Editor->setFocus();
    QTest::keyClick(Case.Editor, Qt::Key_End);
    QTest::keyClicks(Case.Editor, "!");
    EXPECT_EQ(Long + "!", Case.Stored()) << Name;
  }
  // The text page was filled in the first case; its source editor must still hold the whole text
  // after the other pages have been shown.
  EXPECT_EQ(Long, Form->Ui().SLDefLangTextTextEdit->text().toStdString());

  ASSERT_TRUE(SaveProject(*Form));
  CloseProject(*Form);
  Open();
  Select(TEXT_NODE, 21);
  EXPECT_EQ(Long + "!", Form->Ui().SLTransLangTextTextEdit->text().toStdString());
}

TEST_F(EditingTest, TheTreeIndentsByTwentyTwoPixelsAndUnderlinesTheNodeUnderTheMouse)
{
  Open();
  QTreeWidget* Tree = Form->Ui().ProjectView;
  QTreeWidgetItem* Statistics = NodeOf(STATISTICS_NODE);
  // The statistics node is one level below the top item, so the distance between their left edges
  // is exactly one indent.
  EXPECT_EQ(22, Tree->visualItemRect(Statistics).left() - Tree->visualItemRect(Tree->topLevelItem(0)).left());

  QWidget* View = Tree->viewport();
  const QRect Row = Tree->visualItemRect(Statistics);
  // Taken before the mouse moves, as the picture of the plain row; the two later grabs of the same
  // row are compared with it.
  const QImage Cold = View->grab(Row).toImage();
  QTest::mouseMove(View, Row.center());
  QApplication::processEvents();
  const QImage Hot = View->grab(Row).toImage();
  EXPECT_NE(Cold, Hot);
  // Once the mouse has left it, the node is drawn as before.
  QTest::mouseMove(View, QPoint(View->width() - 2, View->height() - 2));
  // Lets the view handle the leaving and the repaint first, since a grab taken too early could
  // still show the underlined row.
  QApplication::processEvents();
  EXPECT_EQ(Cold, View->grab(Row).toImage());
}
