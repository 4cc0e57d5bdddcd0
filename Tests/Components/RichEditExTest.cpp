/*
 * Tests the rich text editor: what Enter and Tab do, how text goes in and out, what the selection
 * functions report and how edit commands are answered. The fixture's handlers write into one event
 * list, so a test can check both the text and the order of the events. Commands and questions
 * travel as events whose type is registered under a name; a question carries a pointer through
 * which the editor answers. Positions count a line break as one character, although GetText writes
 * it as two.
 */
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include "Components/RichEditEx.h"

namespace
{
  class RichEditEx : public ::testing::Test
  {
  protected:
    TRichEditEx Edit;
    std::vector<std::string> Events;

    void SetUp() override
    {
      Edit.OnEnterKey = [this](QObject* Sender) {
        EXPECT_EQ(&Edit, Sender);
        Events.push_back("enter");
      };
      Edit.OnCtrlEnter = [this](QObject*) { Events.push_back("ctrl+enter"); };
      Edit.OnShiftCtrlEnter = [this](QObject*) { Events.push_back("shift+ctrl+enter"); };
      Edit.OnChange = [this](QObject*) { Events.push_back("change"); };
    }

    // The anchor is set first and the caret then moved away from it, so the anchor may lie on
    // either side. Leaving the anchor out gives a caret without a selection.
    void PlaceCaret(int Position, int Anchor = -1)
    {
      QTextCursor Cursor = Edit.textCursor();
      Cursor.setPosition(Anchor < 0 ? Position : Anchor);
      Cursor.setPosition(Position, QTextCursor::KeepAnchor);
      Edit.setTextCursor(Cursor);
    }

    // sendEvent returns after the event has been handled, so both the event and the answer can
    // live on the stack. The answer starts as false, so a question nobody handles reads as no.
    bool Ask(const char* Question)
    {
      bool Answer = false;
      TEditCommandEvent Event(Question, &Answer);
      QCoreApplication::sendEvent(&Edit, &Event);
      return Answer;
    }

    // Sends the event without a pointer for an answer, as a command expects none.
    void Order(const char* Command)
    {
      TEditCommandEvent Event(Command);
      QCoreApplication::sendEvent(&Edit, &Event);
    }
  };
}

TEST_F(RichEditEx, EnterIndentsTheNewLineAsDeepAsThePreviousLinesLeadingWhiteSpaceWithBlanks)
{
  Edit.SetText("  \tabc");
  PlaceCaret(6);
  QTest::keyClick(&Edit, Qt::Key_Return);
  // Two blanks and a tab are three characters of white space, so the new line gets three blanks;
  // the tab is neither copied nor widened.
  EXPECT_EQ("  \tabc\r\n   ", Edit.GetText());
  EXPECT_EQ(1, Edit.GetSelLine());
  EXPECT_EQ(3, Edit.GetSelCol());
  // The event comes first; the break and the blanks are changes of the text.
  ASSERT_FALSE(Events.empty());
  // Just the two ends are checked, so the number of changes in between is left open.
  EXPECT_EQ("enter", Events.front());
  EXPECT_EQ("change", Events.back());

  // Enter at the very start leaves an empty first line, which gives no blanks.
  Edit.SetText("  abc");
  PlaceCaret(0);
  QTest::keyClick(&Edit, Qt::Key_Enter);
  EXPECT_EQ("\r\n  abc", Edit.GetText());
  EXPECT_EQ(1, Edit.GetSelLine());
  EXPECT_EQ(0, Edit.GetSelCol());

  // On the first line there is nothing to indent from.
  PlaceCaret(0);
  Edit.SmartIndent();
  EXPECT_EQ("\r\n  abc", Edit.GetText());
}

TEST_F(RichEditEx, ShiftEnterBreaksTheLineLikeEnter)
{
  Edit.SetText(" a");
  PlaceCaret(2);
  QTest::keyClick(&Edit, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(" a\r\n ", Edit.GetText());
  // Qt's own Shift+Enter puts a line separator inside the same block; two blocks show that a real
  // line break was made.
  EXPECT_EQ(2, Edit.document()->blockCount());
  EXPECT_EQ("enter", Events.front());
}

TEST_F(RichEditEx, AReadOnlyEditorReportsEnterButInsertsNothing)
{
  Edit.SetText("  x");
  Edit.setReadOnly(true);
  PlaceCaret(3);
  QTest::keyClick(&Edit, Qt::Key_Return);
  EXPECT_EQ("  x", Edit.GetText());
  // The handler still runs in a read-only editor, and the missing "change" shows that the text was
  // not touched.
  EXPECT_EQ(std::vector<std::string>{"enter"}, Events);
}

TEST_F(RichEditEx, CtrlEnterAndShiftCtrlEnterFireOnlyTheirOwnEventAndLeaveTheText)
{
  Edit.SetText("abc");
  PlaceCaret(1);
  // Return and the keypad's Enter are different key codes in Qt; this test uses one for each
  // combination.
  QTest::keyClick(&Edit, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClick(&Edit, Qt::Key_Enter, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ("abc", Edit.GetText());
  EXPECT_EQ((std::vector<std::string>{"ctrl+enter", "shift+ctrl+enter"}), Events);
}

TEST_F(RichEditEx, SetTextFiresNoChangeButTypingDoes)
{
  Edit.SetText("first\r\nsecond\rthird\nfourth");
  EXPECT_TRUE(Events.empty());
  // Each of \r\n, \r and \n counts as one break, which makes four blocks, and GetText writes them
  // all as \r\n.
  EXPECT_EQ(4, Edit.document()->blockCount());
  EXPECT_EQ("first\r\nsecond\r\nthird\r\nfourth", Edit.GetText());
  PlaceCaret(0);
  QTest::keyClicks(&Edit, "x");
  EXPECT_EQ(std::vector<std::string>{"change"}, Events);
}

TEST_F(RichEditEx, GetTextKeepsNoBreakSpacesAndEveryOtherCharacter)
{
  const std::string Text = "100\xC2\xA0%\xE2\x80\xAF\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80";
  Edit.SetText(Text);
  // Qt's toPlainText turns no-break spaces into ordinary ones, so text read that way would fail
  // here.
  EXPECT_EQ(Text, Edit.GetText());
  PlaceCaret(3);
  QTest::keyClicks(&Edit, "\xC2\xA0");
  EXPECT_EQ("100\xC2\xA0\xC2\xA0%\xE2\x80\xAF\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80", Edit.GetText());
}

TEST_F(RichEditEx, SelectionLineColumnAndLength)
{
  Edit.SetText("ab\r\ncdef\r\ng");
  PlaceCaret(5, 1);
  // The selection runs from 1 to 5 with the caret at its end. The line is that of the selection's
  // start, so 0, although the caret stands in the second line.
  EXPECT_EQ(0, Edit.GetSelLine());
  // The column counts from the start of the caret's line, which here is the second.
  EXPECT_EQ(1 - 3, Edit.GetSelCol());
  EXPECT_EQ(4, Edit.GetSelLength());
  Edit.selectAll();
  // The letters make 2 + 4 + 1 = 7, and the two breaks add one each.
  EXPECT_EQ(9, Edit.GetSelLength());
}

TEST_F(RichEditEx, AnswersTheEditQuestionsAsTheStateAllows)
{
  Edit.SetText("text");
  QApplication::clipboard()->setText("clip");
  struct TState
  {
    bool ReadOnly;
    bool Selected;
    bool SelectAll, Cut, Copy, Paste, Delete;
  };
  // Cutting and deleting need a selection and a writable editor, copying needs just the selection,
  // and pasting needs a writable editor and text on the clipboard. Selecting all is possible in
  // each of the four states.
  const TState States[] = {
    {false, true, true, true, true, true, true},
    {false, false, true, false, false, true, false},
    {true, true, true, false, true, false, false},
    {true, false, true, false, false, false, false},
  };
  for (const TState& State : States)
  {
    Edit.setReadOnly(State.ReadOnly);
    // With a selection the caret is at 4 and the anchor at 1; without one both are at 2.
    PlaceCaret(State.Selected ? 4 : 2, State.Selected ? 1 : 2);
    EXPECT_EQ(State.SelectAll, Ask("RM_CAN_SELECTALL"));
    EXPECT_EQ(State.Cut, Ask("RM_CAN_CUT")) << State.ReadOnly << State.Selected;
    EXPECT_EQ(State.Copy, Ask("RM_CAN_COPY")) << State.ReadOnly << State.Selected;
    EXPECT_EQ(State.Paste, Ask("RM_CAN_PASTE")) << State.ReadOnly << State.Selected;
    EXPECT_EQ(State.Delete, Ask("RM_CAN_DELETE")) << State.ReadOnly << State.Selected;
  }
  Edit.setReadOnly(false);
  QApplication::clipboard()->clear();
  // The editor is writable again, so the empty clipboard alone causes this no.
  EXPECT_FALSE(Ask("RM_CAN_PASTE"));
  // An answer once given stays.
  bool Answer = true;
  TEditCommandEvent Event("RM_CAN_PASTE", &Answer);
  QCoreApplication::sendEvent(&Edit, &Event);
  // The clipboard is still empty, so an editor that wrote its own result would have turned this to
  // false. It may raise an answer but not take one back.
  EXPECT_TRUE(Answer);
}

TEST_F(RichEditEx, CarriesOutTheEditCommandsUnlessReadOnly)
{
  Edit.SetText("abcdef");
  PlaceCaret(3, 1);
  Order("PM_DO_COPY");
  EXPECT_EQ("bc", QApplication::clipboard()->text().toStdString());
  // Copying left the selection in place, so the cut takes the same "bc".
  Order("PM_DO_CUT");
  EXPECT_EQ("adef", Edit.GetText());
  PlaceCaret(4);
  QApplication::clipboard()->setText("x\r\ny");
  Order("PM_DO_PASTE");
  EXPECT_EQ("adefx\r\ny", Edit.GetText());
  // Selects "ad", which the delete removes without putting it on the clipboard.
  PlaceCaret(2, 0);
  Order("PM_DO_DELETE");
  EXPECT_EQ("efx\r\ny", Edit.GetText());

  Edit.setReadOnly(true);
  // A line break counts as one character in a selection.
  Order("PM_DO_SELECTALL");
  // The characters are e, f, x, the break and y.
  EXPECT_EQ(5, Edit.GetSelLength());
  // The clipboard still holds text and everything is selected, so being read-only is the one thing
  // that stops these commands.
  for (const char* Command : {"PM_DO_CUT", "PM_DO_PASTE", "PM_DO_DELETE"})
    Order(Command);
  EXPECT_EQ("efx\r\ny", Edit.GetText());
  Order("PM_DO_COPY");
  // The clipboard gets a plain \n for the break, unlike GetText with its \r\n.
  EXPECT_EQ("efx\ny", QApplication::clipboard()->text().toStdString());
}

// Sender and editor find each other by the type number alone, so a name must give the same number
// each time and two names must not share one. Qt leaves the numbers from QEvent::User upwards to
// applications.
TEST(RegisterEditCommand, GivesOneTypePerNameEverywhere)
{
  EXPECT_EQ(RegisterEditCommand("RM_CAN_CUT"), RegisterEditCommand("RM_CAN_CUT"));
  EXPECT_NE(RegisterEditCommand("RM_CAN_CUT"), RegisterEditCommand("PM_DO_CUT"));
  EXPECT_GE(RegisterEditCommand("RM_CAN_CUT"), QEvent::User);
}

TEST(RichEditExMargin, TheTextStartsFivePixelsFromTheLeftAndTop)
{
  TRichEditEx Edit;
  Edit.resize(200, 100);
  Edit.SetText("x");
  Edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Edit));
  const QRect Caret = Edit.cursorRect(QTextCursor(Edit.document()));
  EXPECT_EQ(5, Caret.left());
  EXPECT_EQ(5, Caret.top());
  // The margin must survive a new layout of the text.
  Edit.resize(300, 50);
  EXPECT_EQ(5, Edit.cursorRect(QTextCursor(Edit.document())).left());
}

// Tab and Shift+Tab move between fields as in any other field of a form; no key puts a TAB
// into the text, and the keys the editor leaves alone go on to its parents.
TEST(RichEditExTab, TabAndShiftTabMoveTheFocusAndNoKeyTypesATab)
{
  QWidget Window;
  TRichEditEx* First = new TRichEditEx(&Window);
  TRichEditEx* Second = new TRichEditEx(&Window);
  First->move(0, 0);
  Second->move(0, 120);
  Window.show();
  Window.activateWindow();
  // Qt reports a focus widget only for an active window, so the focus checks below would fail
  // without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  First->SetText("Arbeit");
  // A tab typed at the end would change the text, which the comparisons below would show.
  First->moveCursor(QTextCursor::End);
  First->setFocus();

  QTest::keyClick(First, Qt::Key_Tab);
  EXPECT_EQ(Second, QApplication::focusWidget());
  // Qt delivers Shift+Tab as a key of its own, Key_Backtab.
  QTest::keyClick(Second, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(First, QApplication::focusWidget());
  EXPECT_EQ("Arbeit", First->GetText());
  EXPECT_EQ("", Second->GetText());

  const struct
  {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Text;
  } Keys[] = {
    {Qt::Key_Tab, Qt::ControlModifier, "\t"},
    {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "\t"},
    {Qt::Key_Tab, Qt::AltModifier, "\t"},
    {Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier, "\t"},
    {Qt::Key_I, Qt::ControlModifier | Qt::AltModifier, "\t"},
  };
  for (const auto& Key : Keys)
  {
    // Built by hand so that the event surely carries a tab as its text, the case in which an
    // editor might insert it.
    QKeyEvent Press(QEvent::KeyPress, Key.Key, Key.Modifiers, QString::fromLatin1(Key.Text));
    QApplication::sendEvent(First, &Press);
    // An ignored key event passes on to the parent widgets, so this shows that neither the editor
    // nor the window took it.
    EXPECT_FALSE(Press.isAccepted()) << Key.Key << " " << Key.Modifiers.toInt();
    EXPECT_EQ("Arbeit", First->GetText()) << Key.Key << " " << Key.Modifiers.toInt();
  }
  // A read-only editor passes the focus on as well.
  First->setReadOnly(true);
  QTest::keyClick(First, Qt::Key_Tab);
  EXPECT_EQ(Second, QApplication::focusWidget());
}
