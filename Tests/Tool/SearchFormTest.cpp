/*
 * Drives the search dialog and the main window's search commands through their widgets, then reads
 * the outcome from the project tree, the document's result list and the recorded message boxes.
 * The first fixture gives a test its own settings and box recorder; the second derives from it and
 * adds a main window with a small, hand-built tree. A search fills the result list with tree
 * positions, and stepping, clearing and the enabled states work from that list. Nodes must be
 * added in tree order, because a position also serves as an index into Nodes. Tests that set
 * GlobalsModule or MainForm reset them before the object behind them goes.
 */
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "CommandLine.h"
#include "Components/ComponentSavers.h"
#include "Components/Desktop/SettingsStore.h"
#include "Components/Desktop/UiRecorder.h"
#include "Components/FormStateSaver.h"
#include "GlobalsGUI.h"
#include "MainGUI.h"
#include "MainFormUi.h"
#include "ProjectShell.h"
#include "RecordingFrame.h"
#include "ReopenMenu.h"
#include "SearchCommands.h"
#include "SearchGUI.h"
#include "SearchProject.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "ToolMain.h"

using Desktop::TIcon;

namespace
{
  // Reads the drop-down list from top to bottom, which is newest first: confirming A, B and A
  // again gives A, B, A, and a further " a " lands in front of them.
  std::vector<std::string> History(const TSearchForm& Dialog)
  {
    std::vector<std::string> Entries;
    for (int i = 0; i < Dialog.SearchCB->count(); ++i)
      Entries.push_back(Dialog.SearchCB->itemText(i).toStdString());
    return Entries;
  }

  // Goes through the button rather than calling the handler, so the OK rule applies: click() does
  // nothing on a disabled button, and a blank text would leave the history as it was. The dialog
  // need not be shown for this.
  void Confirm(TSearchForm& Dialog, const QString& Text)
  {
    Dialog.SearchCB->setEditText(Text);
    Dialog.OKBtn->click();
  }

  // GoogleTest builds a new fixture for each test, so stored settings and recorded boxes do not
  // carry over from one test to the next. Within one test the recorded boxes add up, which is why
  // later checks use index 1 or 2.
  class SearchFormTest : public ::testing::Test
  {
  protected:
    Desktop::TScopedSettings Settings;
    Desktop::TScopedUiRecorder Ui;
  };
}

// With an empty settings store the boxes show their designed state, so this also fixes the
// defaults that the stored values later replace.
TEST_F(SearchFormTest, LooksAsDesignedWithEveryBoxChecked)
{
  TSearchForm Dialog;
  EXPECT_EQ(Dialog.windowTitle().toStdString(), "Search");
  EXPECT_EQ(Dialog.size(), QSize(275, 259));
  EXPECT_EQ(Dialog.SearchLabel->text().toStdString(), "Search for:");
  EXPECT_EQ(Dialog.SearchInGB->title().toStdString(), "Search in: ");
  EXPECT_EQ(Dialog.StatusGB->title().toStdString(), "Status: ");
  EXPECT_EQ(Dialog.OKBtn->text().toStdString(), "&OK");
  EXPECT_EQ(Dialog.CancelBtn->text().toStdString(), "&Cancel");
  EXPECT_TRUE(Dialog.OKBtn->isDefault());
  // The caption doubles as the failure message, since the loop would otherwise not tell which box
  // was wrong.
  const std::vector<std::pair<QCheckBox*, const char*>> Boxes = {
    {Dialog.SearchTranslationLangChk, "Translation language"}, {Dialog.SearchSourceLangChk, "Source language"},
    {Dialog.SearchDescriptionsChk, "Descriptions"},            {Dialog.NeedsTranslationChk, "Needs translation"},
    {Dialog.NeedsReviewChk, "Needs review"},                   {Dialog.TranslationOKChk, "Translation OK"}};
  for (const auto& Box : Boxes)
  {
    EXPECT_EQ(Box.first->text().toStdString(), Box.second);
    EXPECT_TRUE(Box.first->isChecked()) << Box.second;
  }
  EXPECT_TRUE(History(Dialog).empty());
}

// OK is enabled only while three conditions hold together: a text that is not blank, a checked box
// among the three places to search, and a checked box among the three states. Each part below
// breaks one condition and then mends it with a single box.
TEST_F(SearchFormTest, OKNeedsATextAndABoxInEachGroup)
{
  TSearchForm Dialog;
  EXPECT_FALSE(Dialog.OKBtn->isEnabled());
  Dialog.SearchCB->setEditText("   ");
  EXPECT_FALSE(Dialog.OKBtn->isEnabled());
  // Blanks are ignored when deciding whether there is a text, but they are not removed from it:
  // the request further down still carries " main " with both blanks.
  Dialog.SearchCB->setEditText(" main ");
  EXPECT_TRUE(Dialog.OKBtn->isEnabled());

  for (QCheckBox* Box : {Dialog.SearchTranslationLangChk, Dialog.SearchSourceLangChk, Dialog.SearchDescriptionsChk})
    Box->setChecked(false);
  EXPECT_FALSE(Dialog.OKBtn->isEnabled());
  Dialog.SearchDescriptionsChk->setChecked(true);
  EXPECT_TRUE(Dialog.OKBtn->isEnabled());
  for (QCheckBox* Box : {Dialog.NeedsTranslationChk, Dialog.NeedsReviewChk, Dialog.TranslationOKChk})
    Box->setChecked(false);
  EXPECT_FALSE(Dialog.OKBtn->isEnabled());
  Dialog.NeedsReviewChk->setChecked(true);
  EXPECT_TRUE(Dialog.OKBtn->isEnabled());

  // By now one box is checked in each group, so a field wired to the wrong box would show up as a
  // swapped true and false.
  const TSearchParams Params = Dialog.GetSearchParams();
  EXPECT_EQ(Params.SearchText, " main ");
  EXPECT_FALSE(Params.SearchTranslationLang);
  EXPECT_FALSE(Params.SearchSourceLang);
  EXPECT_TRUE(Params.SearchDescriptions);
  EXPECT_FALSE(Params.NeedsTranslation);
  EXPECT_TRUE(Params.NeedsReview);
  EXPECT_FALSE(Params.TranslationOK);
}

// A text is compared with the newest entry only. The second A in a row is dropped, but A after B
// goes in again although the list already holds one further down.
TEST_F(SearchFormTest, HistorySkipsOnlyADirectRepetition)
{
  TSearchForm Dialog;
  Confirm(Dialog, "A");
  Confirm(Dialog, "A");
  EXPECT_EQ(History(Dialog), std::vector<std::string>{"A"});
  Confirm(Dialog, "B");
  Confirm(Dialog, "A");
  EXPECT_EQ(History(Dialog), (std::vector<std::string>{"A", "B", "A"}));
  // Case counts, and the text goes in as typed.
  Confirm(Dialog, " a ");
  EXPECT_EQ(History(Dialog), (std::vector<std::string>{" a ", "A", "B", "A"}));
  EXPECT_EQ(Dialog.SearchCB->currentText().toStdString(), " a ");
  // Typing alone adds nothing.
  Dialog.SearchCB->setEditText("typed");
  // An editable combo box adds its text to the list on Return by Qt's default. The count staying
  // at 4 shows that this one leaves the history to the OK button.
  QTest::keyClick(Dialog.SearchCB->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(Dialog.SearchCB->count(), 4);
}

TEST_F(SearchFormTest, EnterConfirmsOnlyAUsableRequestAndEscapeCancels)
{
  TSearchForm Dialog;
  // Neither Accepted (1) nor Rejected (0), so the later check cannot pass by the starting value.
  int Result = -1;
  // exec() blocks until the dialog closes, so the keystrokes are queued first and run inside the
  // dialog's own event loop. Queued after exec() they would come too late and the test would hang.
  QTimer::singleShot(0, [&Dialog]() {
    QTest::keyClicks(Dialog.SearchCB->lineEdit(), "   ");
    QTest::keyClick(Dialog.SearchCB->lineEdit(), Qt::Key_Return);
    // Still open: OK was disabled.
    EXPECT_TRUE(Dialog.isVisible());
    // The three blanks are still in the box, so the confirmed text is "   word" and not "word".
    QTest::keyClicks(Dialog.SearchCB->lineEdit(), "word");
    QTest::keyClick(Dialog.SearchCB->lineEdit(), Qt::Key_Return);
  });
  Result = Dialog.exec();
  EXPECT_EQ(Result, QDialog::Accepted);
  EXPECT_EQ(History(Dialog), std::vector<std::string>{"   word"});

  QTimer::singleShot(0, [&Dialog]() {
    // The last text stays in the box and is selected, so typing replaces it.
    EXPECT_EQ(Dialog.SearchCB->currentText().toStdString(), "   word");
    QTest::keyClick(Dialog.SearchCB->lineEdit(), Qt::Key_Escape);
  });
  EXPECT_EQ(Dialog.exec(), QDialog::Rejected);
  // Cancelling adds no entry; the one counted here comes from the first round.
  EXPECT_EQ(History(Dialog).size(), 1u);
}

// Each inner block stands for one run of the program: its dialog is destroyed at the closing
// brace, and the next one has nothing but the settings store to start from.
TEST_F(SearchFormTest, TheBoxesButNotTheHistoryLastFromRunToRun)
{
  RegisterComponentSavers();
  TGlobalsModule Globals;
  // Points at a local object, so it is set back to null at the end of the test, before Globals is
  // destroyed.
  GlobalsModule = &Globals;
  {
    TSearchForm Dialog;
    Dialog.SearchSourceLangChk->setChecked(false);
    Dialog.NeedsReviewChk->setChecked(false);
    Confirm(Dialog, "kept for this run only");
  }
  const std::string Key = "Software\\Vorlain\\Translation Tool\\SearchForm";
  Desktop::TSettingsStore& Store = Settings.GetStore();
  // Check states are stored as "1" and "0" under the name of the control. The push buttons get a
  // value too, "0", as they are not checked.
  EXPECT_EQ(Store.ReadText(Key, "SearchSourceLangChk"), std::optional<std::string>("0"));
  EXPECT_EQ(Store.ReadText(Key, "SearchTranslationLangChk"), std::optional<std::string>("1"));
  EXPECT_EQ(Store.ReadText(Key, "OKBtn"), std::optional<std::string>("0"));
  EXPECT_EQ(Store.ReadText(Key, "CancelBtn"), std::optional<std::string>("0"));
  {
    TSearchForm Dialog;
    EXPECT_FALSE(Dialog.SearchSourceLangChk->isChecked());
    EXPECT_FALSE(Dialog.NeedsReviewChk->isChecked());
    EXPECT_TRUE(Dialog.TranslationOKChk->isChecked());
    // The text confirmed in the first block is gone while the two cleared boxes stayed cleared, so
    // the history is not among the stored values.
    EXPECT_TRUE(History(Dialog).empty());
  }
  GlobalsModule = nullptr;
}

namespace
{
  // The main window with the small search project open and its tree built as the tree unit
  // builds it: nodes of the search project in the order of its IDRefs, the component, the
  // text and the spare form needing translation, the main form and the component review.
  class SearchCommandsTest : public SearchFormTest
  {
  protected:
    // Runs after the members below are constructed, so the folders and environment variables are
    // in place before the window is created.
    SearchCommandsTest()
    {
      SetCommandLineArguments({});
      Form = std::make_unique<TMainForm>(Frame.StandIns());
      Form->GetDocument().Adopt(Testing::OpenSearchProject(Folder));

      // The calls yield these positions: 0 project, 1 statistics, 2 main form, 3 its component, 4
      // text list, 5 text, 6 message list, 7 message, 8 spare form. The last argument is the
      // IDRef, which differs from the position: the text has position 5 but IDRef 4.
      QTreeWidgetItem* Root = AddNode(nullptr, PROJECT_NODE, 0);
      AddNode(Root, STATISTICS_NODE, 0);
      QTreeWidgetItem* Main = AddNode(Root, FORM_NODE, 1);
      AddNode(Main, COMPONENT_NODE, 2);
      // The inner call runs first, so the list node gets position 4 and its child position 5. The
      // message pair below works the same way.
      AddNode(AddNode(Main, TEXT_LIST_NODE, 3), TEXT_NODE, 4);
      AddNode(AddNode(Main, MESSAGE_LIST_NODE, 5), MESSAGE_NODE, 6);
      AddNode(Root, FORM_NODE, 7);
      // These are tree positions, not IDRefs. The component at 3 gets both marks, which is what
      // tells the two select-all commands apart.
      for (std::size_t i : {3, 5, 8})
        Form->GetDocument().SetNeedsTranslation(GetNodeData(Nodes[i]), true);
      for (std::size_t i : {2, 3})
        Form->GetDocument().SetNeedsReview(GetNodeData(Nodes[i]), true);
      // A known starting point: the root is not a hit of the searches below, so a selection that
      // moved can be told from one that did not.
      Form->Ui().ProjectView->setCurrentItem(Nodes[0]);
      Form->UpdateActions();
    }

    // Records the node under its position. Adding a node out of tree order would shift the later
    // entries of Nodes against the tree, and the checks in Result and Selected would then compare
    // the wrong nodes.
    QTreeWidgetItem* AddNode(QTreeWidgetItem* Parent, TNodeKind Kind, int IDRef)
    {
      QTreeWidgetItem* Node = Testing::AddProjectViewNode(*Form, Parent, Kind, IDRef);
      Nodes.push_back(Node);
      return Node;
    }

    // The tree positions of the result list, checked against the node set.
    std::vector<int> Result()
    {
      // Cross-checks the two forms in which the document holds a result, the ordered list and the
      // set of node IDs. Every listed ID must be in the set, and the sizes must agree; a duplicate
      // in the list or a leftover in the set would break the second check.
      std::vector<int> Positions;
      for (const TProjectDocument::TSearchResListItem& Item : Form->GetDocument().GetSearchResultList())
      {
        EXPECT_EQ(GetNodeData(Nodes[static_cast<std::size_t>(Item.AbsoluteIndex)]), Item.NodeID);
        EXPECT_EQ(Form->GetDocument().GetSearchResultNodes().count(Item.NodeID), 1u);
        Positions.push_back(Item.AbsoluteIndex);
      }
      EXPECT_EQ(Form->GetDocument().GetSearchResultNodes().size(), Positions.size());
      return Positions;
    }

    // Gives the current node in the same numbering as Result, so the two can be compared directly.
    int Selected()
    {
      return AbsoluteIndex(Form->Ui().ProjectView->currentItem());
    }

    // Refreshes the actions first, because their enabled state is worked out in UpdateActions. A
    // test can therefore ask right after a command or a change of selection.
    bool Enabled(TMainAction Action)
    {
      Form->UpdateActions();
      return Form->GetAction(Action)->isEnabled();
    }

    // Sets just the text; the other fields keep the defaults of TSearchParams.
    TSearchParams Params(const std::string& Text)
    {
      TSearchParams Result;
      Result.SearchText = Text;
      return Result;
    }

    // Declaration order matters from here on. The folder comes first because the two environment
    // variables take their paths from it, Calls precedes the frame that refers to it, and the
    // window comes after the frame. Destruction runs backwards, so the window goes while its
    // folders and frame still exist.
    Testing::TScratchFolder Folder;
    // The window's folders: the local application-data folder, where the test file's commands
    // look, and the runtime folder of its instance bus, both the test's own.
    Testing::TScopedEnvironment DataHome{"XDG_DATA_HOME", Folder.PathOf("data")};
    Testing::TScopedEnvironment Runtime{"XDG_RUNTIME_DIR", Folder.GetPath()};
    std::vector<std::string> Calls;
    Testing::TRecordingFrame Frame{Calls};
    std::unique_ptr<TMainForm> Form;
    // Plain pointers to nodes in the window's tree, indexed by tree position; the vector does not
    // delete them.
    std::vector<QTreeWidgetItem*> Nodes;
  };
}

TEST_F(SearchCommandsTest, ASearchMarksTheHitsSelectsTheFirstAndCountsThem)
{
  // Starts on the last hit, so ending at 2 shows that the search goes to the first hit in the tree
  // and not to the one nearest the selection.
  Form->Ui().ProjectView->setCurrentItem(Nodes[8]);
  SearchProject(*Form, Params("a"));
  EXPECT_EQ(Result(), (std::vector<int>{2, 3, 6, 7, 8}));
  EXPECT_EQ(Selected(), 2);
  // The message list at 6 was opened because its child 7 is a hit. The text list at 4 stays
  // closed, as its child 5 is not.
  EXPECT_TRUE(Nodes[6]->isExpanded());
  EXPECT_FALSE(Nodes[4]->isExpanded());
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "5 fields were found.");
  EXPECT_EQ(Ui->GetBoxes()[0].Caption, "Search Result");
  EXPECT_EQ(Ui->GetBoxes()[0].Icon, TIcon::Information);
  EXPECT_EQ(Ui->GetWaitCursorDepth(), 0);

  // Letter case is ignored: HELLO finds the text at 5. The box text also switches to the singular
  // for one hit.
  SearchProject(*Form, Params("HELLO"));
  EXPECT_EQ(Result(), std::vector<int>{5});
  EXPECT_EQ(Selected(), 5);
  EXPECT_EQ(Ui->GetBoxes()[1].Text, "1 field was found.");

  // A search without hits still replaces the old result with an empty one, but it has nowhere to
  // go, so the selection stays at 5.
  SearchProject(*Form, Params("nowhere"));
  EXPECT_TRUE(Result().empty());
  EXPECT_EQ(Selected(), 5);
  EXPECT_EQ(Ui->GetBoxes()[2].Text, "No fields were found.");
  EXPECT_FALSE(Enabled(TMainAction::CLEAR_SEARCH_RESULT));
}

TEST_F(SearchCommandsTest, TheDialogSearchesOnlyWhenConfirmed)
{
  TSearchForm Dialog;
  ASSERT_TRUE(Enabled(TMainAction::SEARCH));
  // The dialog is expected over this window. The pointer is cleared at the end because the fixture
  // destroys the window after the test body.
  MainForm = Form.get();
  Form->move(100, 50);
  QTimer::singleShot(0, [this, &Dialog]() {
    // Over the middle of the main window.
    EXPECT_LE((Dialog.frameGeometry().center() - Form->frameGeometry().center()).manhattanLength(), 10);
    QTest::keyClicks(Dialog.SearchCB->lineEdit(), "quit");
    QTest::keyClick(Dialog.SearchCB->lineEdit(), Qt::Key_Return);
  });
  // Returns only after the dialog has closed, so the queued keystrokes have run by the time the
  // result is checked.
  SearchActionExecute(*Form, Dialog);
  EXPECT_EQ(Result(), std::vector<int>{7});

  QTimer::singleShot(0, [&Dialog]() {
    QTest::keyClicks(Dialog.SearchCB->lineEdit(), "hello");
    QTest::keyClick(Dialog.SearchCB->lineEdit(), Qt::Key_Escape);
  });
  // The same dialog opens again and is cancelled. The result of the search for "quit" remains at
  // 7, and the single box is the one from that first search.
  SearchActionExecute(*Form, Dialog);
  EXPECT_EQ(Result(), std::vector<int>{7});
  EXPECT_EQ(Ui->GetBoxes().size(), 1u);
  MainForm = nullptr;
}

TEST_F(SearchCommandsTest, TheDialogIsCentredTheFirstTimeThenStaysWhereTheUserLeftIt)
{
  RegisterComponentSavers();
  TGlobalsModule Globals;
  GlobalsModule = &Globals;
  MainForm = Form.get();
  Form->move(100, 50);
  const std::string Key = "Software\\Vorlain\\Translation Tool\\SearchForm\\SearchForm at 800x800";
  Desktop::TSettingsStore& Store = Settings.GetStore();
  // Joins both coordinates as "Left,Top" and puts "absent" for a missing value, so that a place
  // never written differs from one written as 0,0.
  const auto StoredPlace = [&Store, &Key]() {
    return Store.ReadText(Key, "Left").value_or("absent") + "," + Store.ReadText(Key, "Top").value_or("absent");
  };

  // A run that never shows the dialog writes no place.
  {
    TSearchForm Dialog;
  }
  EXPECT_EQ(StoredPlace(), "absent,absent");

  {
    TSearchForm Dialog;
    Dialog.show();
    // The position is read only once the window is really on screen, since placing it is part of
    // showing it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
    EXPECT_LE((Dialog.frameGeometry().center() - Form->frameGeometry().center()).manhattanLength(), 10);
    // The user moves it; the next search shows it there.
    Dialog.move(40, 60);
    // Hiding and showing again must not centre a second time, so within one dialog object the
    // centring applies to the first showing only.
    Dialog.hide();
    Dialog.show();
    EXPECT_EQ(Dialog.pos(), QPoint(40, 60));
  }
  EXPECT_EQ(StoredPlace(), "40,60");

  // The next runs: one that never shows the dialog keeps the place, one that shows it uses it.
  {
    // A dialog that was not shown has no place of its own to save. Writing its position here would
    // replace 40,60 with a place the user did not choose.
    TSearchForm Dialog;
  }
  EXPECT_EQ(StoredPlace(), "40,60");
  {
    TSearchForm Dialog;
    Dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
    EXPECT_EQ(Dialog.pos(), QPoint(40, 60));
  }

  // A place off the screen comes back inside the work area.
  Store.WriteText(Key, "Left", "-100000");
  Store.WriteText(Key, "Top", "100000");
  {
    TSearchForm Dialog;
    Dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
    // Each coordinate is brought to the nearest edge: -100000 becomes 0, and 100000 becomes 800
    // less the height, which is 541 for the designed height of 259. The whole dialog is then
    // visible.
    EXPECT_EQ(Dialog.pos(), QPoint(0, 800 - Dialog.height()));
  }
  GlobalsModule = nullptr;
  MainForm = nullptr;
}

TEST_F(SearchCommandsTest, NextAndPreviousStepFromTheSelectionWithoutWrapping)
{
  SelectAllNeedsTranslationActionExecute(*Form);
  EXPECT_EQ(Result(), (std::vector<int>{3, 5, 8}));
  EXPECT_TRUE(Ui->GetBoxes().empty());

  // Position 4 is not a hit. Stepping works from where the selection stands, so from 4 the
  // previous hit is 3 and the next one would be 5.
  Form->Ui().ProjectView->setCurrentItem(Nodes[4]);
  EXPECT_TRUE(Enabled(TMainAction::GO_TO_NEXT_SEARCH_RESULT));
  EXPECT_TRUE(Enabled(TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT));
  GoToPreviousSearchResultActionExecute(*Form);
  EXPECT_EQ(Selected(), 3);
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT));
  // Called although its action is disabled: at the first hit the command itself does nothing, and
  // it does not jump to the last one.
  GoToPreviousSearchResultActionExecute(*Form);
  EXPECT_EQ(Selected(), 3);

  GoToNextSearchResultActionExecute(*Form);
  EXPECT_EQ(Selected(), 5);
  GoToNextSearchResultActionExecute(*Form);
  EXPECT_EQ(Selected(), 8);
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_NEXT_SEARCH_RESULT));
  GoToNextSearchResultActionExecute(*Form);
  EXPECT_EQ(Selected(), 8);
}

TEST_F(SearchCommandsTest, TheHitsBeforeAndAfterTheSelectionFollowEveryChangeOfTheResult)
{
  // The first hit is selected before the search, so the search leaves the selection as it is.
  Form->Ui().ProjectView->setCurrentItem(Nodes[3]);
  // There is no result yet, so the same selection that allows a next step three lines later allows
  // none here.
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_NEXT_SEARCH_RESULT));
  SelectAllNeedsTranslationActionExecute(*Form);
  ASSERT_EQ(Selected(), 3);
  EXPECT_TRUE(Enabled(TMainAction::GO_TO_NEXT_SEARCH_RESULT));
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT));

  // The new result has the single hit 2, which is also selected, so nothing lies before or after
  // it. Counts kept from the former result 3, 5, 8 would still offer a step.
  SelectAllNeedsReviewActionExecute(*Form);
  ASSERT_EQ(Selected(), 2);
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_NEXT_SEARCH_RESULT));
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT));

  Form->Ui().ProjectView->setCurrentItem(Nodes[8]);
  EXPECT_TRUE(Enabled(TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT));
  ClearSearchResultActionExecute(*Form);
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_PREVIOUS_SEARCH_RESULT));
}

// The main form at 2 and the component at 3 are both marked for review, but 3 also needs
// translation and is left out. Like the other select-all command it shows no box.
TEST_F(SearchCommandsTest, SelectAllNeedsReviewLeavesOutNodesThatNeedTranslation)
{
  SelectAllNeedsReviewActionExecute(*Form);
  EXPECT_EQ(Result(), std::vector<int>{2});
  EXPECT_EQ(Selected(), 2);
  EXPECT_TRUE(Ui->GetBoxes().empty());
}

TEST_F(SearchCommandsTest, ClearEmptiesTheResultAndKeepsTheSelection)
{
  SelectAllNeedsTranslationActionExecute(*Form);
  // Moves off the hits, so that the later check shows clearing leaves the user's own selection
  // alone.
  Form->Ui().ProjectView->setCurrentItem(Nodes[4]);
  ASSERT_TRUE(Enabled(TMainAction::CLEAR_SEARCH_RESULT));
  ClearSearchResultActionExecute(*Form);
  EXPECT_TRUE(Result().empty());
  EXPECT_EQ(Selected(), 4);
  EXPECT_FALSE(Enabled(TMainAction::CLEAR_SEARCH_RESULT));
  EXPECT_FALSE(Enabled(TMainAction::GO_TO_NEXT_SEARCH_RESULT));
}

TEST_F(SearchCommandsTest, TheReopenMenuShowsTheListAndItsClicksOpenOrForget)
{
  BuildReopenMenu(*Form);
  EXPECT_TRUE(Form->Ui().ReopenMItem->actions().isEmpty());
  // With nothing to reopen the submenu itself is disabled, not just empty.
  EXPECT_FALSE(Form->Ui().ReopenMItem->menuAction()->isEnabled());

  const std::string Existing = Folder.PathOf("search.vtrf");
  const std::string Gone = Folder.PathOf("Tom & Jerry.vtrf");
  // Added in this order, the later file comes to the front: Gone gets number 0 and Existing number
  // 1.
  Form->GetReopenList().Add(Existing);
  Form->GetReopenList().Add(Gone);
  // Each change reached this window itself, which rebuilt its menu.
  const QList<QAction*> Items = Form->Ui().ReopenMItem->actions();
  ASSERT_EQ(Items.size(), 2);
  // The ampersand in the file name is doubled, as Qt would otherwise take it for a mnemonic; the
  // single one before the digit is meant as one. The shortcut belongs to the first entry alone.
  EXPECT_EQ(Items[0]->text().toStdString(), "&0 " + Folder.PathOf("Tom && Jerry.vtrf"));
  EXPECT_EQ(Items[0]->shortcut(), QKeySequence("Ctrl+L"));
  EXPECT_EQ(Items[1]->text().toStdString(), "&1 " + Existing);
  EXPECT_TRUE(Items[1]->shortcut().isEmpty());
  EXPECT_TRUE(Form->Ui().ReopenMItem->menuAction()->isEnabled());

  // The existing file goes first. Clicking the other one changes the list, which rebuilds the
  // menu, so the pointers in Items are not used after that.
  Items[1]->trigger();
  EXPECT_EQ(Frame.Opened, std::vector<std::string>{Existing});
  EXPECT_TRUE(Ui->GetBoxes().empty());

  Items[0]->trigger();
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text,
            "'" + Gone + "'\nCan't find the specified file. The file may have been moved or deleted.");
  EXPECT_EQ(Ui->GetBoxes()[0].Caption, "Open Translator's File");
  EXPECT_EQ(Ui->GetBoxes()[0].Icon, TIcon::Warning);
  // The missing file has been dropped from the list. In the store the remaining entry moves up
  // from H1 to H0 and H1 is deleted, so no stale name returns at the next start.
  ASSERT_EQ(Form->GetReopenList().Count(), 1);
  EXPECT_EQ(Form->GetReopenList().Get(0), Existing);
  EXPECT_EQ(Settings.GetStore().ReadText("Software\\Your Company\\Your Application\\File History", "H0"),
            std::optional<std::string>(Existing));
  EXPECT_FALSE(Settings.GetStore().ValueExists("Software\\Your Company\\Your Application\\File History", "H1"));
}
