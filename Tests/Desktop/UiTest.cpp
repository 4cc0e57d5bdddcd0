/*
 * Checks the desktop service behind Desktop::Ui(): how file dialog filters are converted, how a
 * recorder answers in place of a user, how the process picks its service, and how the Qt service
 * drives real message boxes and the cursor. Tests with a TScopedUiRecorder script an answer where
 * they need one, call through Desktop::Ui() and then read back what was recorded. The service, its
 * maker, the environment and the current folder belong to the whole process, so a test that
 * replaces one of them has to put it back for the tests that follow.
 */
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "BugwispParams/MessageBoxes.h"
#include "Components/Desktop/FileDialogFilter.h"
#include "Components/Desktop/QtServices.h"
#include "Components/Desktop/QtUi.h"
#include "Components/Desktop/Ui.h"
#include "Components/Desktop/UiRecorder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"

TEST(NameFiltersOf, TurnsDescriptionAndPatternPairsIntoQtFilters)
{
  struct TCase
  {
    const char* Filter;
    std::vector<std::string> Filters;
  };
  // The input alternates descriptions and patterns, split at the bars. Semicolons between patterns
  // become spaces, and the patterns are appended in parentheses unless the description already
  // ends with them: "Text files (*.txt)" gets a second pair because "(*.txt)" differs from "(*.txt
  // *.text)". A description without a pattern gets "(*)".
  const TCase Cases[] = {
    {"Vorlain Translator's File (*.vtrf)|*.vtrf", {"Vorlain Translator's File (*.vtrf)"}},
    {"Pictures|*.jpg;*.png|All files (*.*)|*.*", {"Pictures (*.jpg *.png)", "All files (*.*)"}},
    {"Text files (*.txt)|*.txt;*.text", {"Text files (*.txt) (*.txt *.text)"}},
    {"Everything", {"Everything (*)"}},
    {"", {}},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Filters, Desktop::NameFiltersOf(Case.Filter)) << Case.Filter;

  EXPECT_EQ("vtrf", Desktop::SuffixOf("*.vtrf"));
  EXPECT_EQ("vtrf", Desktop::SuffixOf(".vtrf"));
  EXPECT_EQ("vtrf", Desktop::SuffixOf("vtrf"));
  EXPECT_EQ("", Desktop::SuffixOf("*."));
}

TEST(UiRecorder, BoxesTakeTheScriptedAnswerElseTheirDefaultButton)
{
  Desktop::TScopedUiRecorder Recorder;
  Recorder->AnswerNextBox(Desktop::TAnswer::Cancel);
  EXPECT_EQ(Desktop::TAnswer::Cancel,
            Desktop::Ui().MessageBox("Save changes?", "Vorlain", Desktop::TIcon::Question, Desktop::TButtons::YesNoCancel));
  // The first box used up the scripted answer, so this one falls back to its default: Yes for this
  // button set, Ok for the next.
  EXPECT_EQ(Desktop::TAnswer::Yes,
            Desktop::Ui().MessageBox("Again?", "Vorlain", Desktop::TIcon::Question, Desktop::TButtons::YesNoCancel));
  EXPECT_EQ(Desktop::TAnswer::Ok,
            Desktop::Ui().MessageBox("Done.", "Vorlain", Desktop::TIcon::Information, Desktop::TButtons::OkCancel));
  ASSERT_EQ(3u, Recorder->GetBoxes().size());
  const Desktop::TUiRecorder::TBox& First = Recorder->GetBoxes()[0];
  EXPECT_EQ("Save changes?", First.Text);
  EXPECT_EQ("Vorlain", First.Caption);
  EXPECT_EQ(Desktop::TIcon::Question, First.Icon);
  EXPECT_EQ(Desktop::TButtons::YesNoCancel, First.Buttons);
  EXPECT_EQ(Desktop::TAnswer::Cancel, First.Answer);
}

TEST(UiRecorder, AChosenFileMovesTheCurrentFolderAndACancelledDialogLeavesIt)
{
  Testing::TScratchFolder Scratch;
  const QString Before = QDir::currentPath();
  Desktop::TScopedUiRecorder Recorder;
  // The folder must exist for the process to be able to move into it; the chosen file itself is
  // not created.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Scratch.PathOf("projects"))));
  Recorder->ChooseNextFile(Scratch.PathOf("projects/a.vtrf"));

  Desktop::TFileDialog Dialog;
  Dialog.Title = "Select file to open";
  Dialog.InitialDir = "/nowhere";
  EXPECT_EQ(Scratch.PathOf("projects/a.vtrf"), Desktop::Ui().GetOpenFileName(Dialog).value_or("cancelled"));
  // Both sides are made canonical, so a scratch folder reached through a symbolic link still
  // compares equal.
  EXPECT_EQ(QDir(QString::fromStdString(Scratch.PathOf("projects"))).canonicalPath(), QDir::current().canonicalPath());

  // Going back first gives the cancelled dialog a known folder to leave alone, and takes the
  // process out of the scratch folder.
  QDir::setCurrent(Before);
  // No second file was scripted, which counts as the user cancelling: the result is empty.
  EXPECT_FALSE(Desktop::Ui().GetSaveFileName(Dialog));
  EXPECT_EQ(Before, QDir::currentPath());
  ASSERT_EQ(2u, Recorder->GetDialogs().size());
  EXPECT_FALSE(Recorder->GetDialogs()[0].Save);
  EXPECT_EQ("/nowhere", Recorder->GetDialogs()[0].Request.InitialDir);
  EXPECT_TRUE(Recorder->GetDialogs()[1].Save);
}

TEST(UiRecorder, WaitCursorsNestAndUrlsAreKeptUnopened)
{
  Desktop::TScopedUiRecorder Recorder;
  {
    Desktop::TWaitCursor Outer;
    {
      Desktop::TWaitCursor Inner;
      EXPECT_EQ(2, Recorder->GetWaitCursorDepth());
    }
    EXPECT_EQ(1, Recorder->GetWaitCursorDepth());
  }
  EXPECT_EQ(0, Recorder->GetWaitCursorDepth());
  // The count adds up the cursors begun, so it stays at 2 after the depth has gone back to 0.
  EXPECT_EQ(2, Recorder->GetWaitCursorCount());

  EXPECT_TRUE(Desktop::Ui().OpenUrl("mailto:help@example.com?subject=Vorlain Translation Tool v1.04"));
  EXPECT_EQ(std::vector<std::string>{"mailto:help@example.com?subject=Vorlain Translation Tool v1.04"},
            Recorder->GetUrls());
}

TEST(UiRecorder, TheEnvironmentTurnsTheProcessServiceIntoALoggingRecorder)
{
  Testing::TScratchFolder Scratch;
  const std::string Log = Scratch.PathOf("ui.log");
  Testing::TScopedEnvironment Environment("VORLAIN_TEST_UI_LOG", Log);
  // Dropping the service makes the next call of Ui() build a new one, which reads the variable set
  // above; the order of these two steps matters.
  std::unique_ptr<Desktop::TUi> Old = Desktop::ReplaceUi(nullptr);
  Desktop::Ui().MessageBox("The minimum desktop area is to small.\nTry\tagain \\ later.", "Could not start",
                           Desktop::TIcon::Error, Desktop::TButtons::Ok);
  Desktop::Ui().GetOpenFileName(Desktop::TFileDialog{"Select file to open", "", "", "/home", ""});
  {
    Desktop::TWaitCursor Wait;
  }
  Desktop::Ui().OpenUrl("file:///tmp/Bugwisp.html");
  EXPECT_NE(nullptr, dynamic_cast<Desktop::TUiRecorder*>(&Desktop::Ui()));
  Desktop::ReplaceUi(std::move(Old));

  // One line per event, with fields split by tabs. A line break, tab or backslash inside a text is
  // written as an escape, so that a box with a two-line text still takes one line of the log.
  EXPECT_EQ("box\terror\tok\tCould not start\tThe minimum desktop area is to small.\\nTry\\tagain \\\\ later.\tok\n"
            "open\tSelect file to open\t/home\t\t\n"
            "cursor\twait\n"
            "cursor\trestore\n"
            "url\tfile:///tmp/Bugwisp.html\n",
            Testing::ReadWholeFile(Log));
}

TEST(ProcessUi, TheApplicationMakesQtsDesktopTheDefaultAndAProgramWithoutADesktopIsAtFault)
{
  Testing::TScopedEnvironment NoLog("VORLAIN_TEST_UI_LOG", nullptr);
  std::unique_ptr<Desktop::TUi> Old = Desktop::ReplaceUi(nullptr);
  // Kept in a flag because the service it looks at is dropped by the next call.
  const bool Qt = dynamic_cast<Desktop::TQtUi*>(&Desktop::Ui()) != nullptr;
  Desktop::ReplaceUi(nullptr);
  Desktop::SetDesktopUiMaker(nullptr);
  EXPECT_INVARIANT(Desktop::Ui(), "Maker!=nullptr", "The program has no desktop to show its boxes on.", "Desktop::Ui");
  // Puts back the maker cleared above, without which later tests in this process could not get a
  // service.
  Desktop::InstallQtServices();
  Desktop::ReplaceUi(std::move(Old));
  EXPECT_TRUE(Qt);
}

TEST(LibraryMessageBoxes, ReachTheDesktopServiceWithTheirIconAndAnswer)
{
  Desktop::TScopedUiRecorder Recorder;
  EXPECT_EQ(IDOK, ShowWarningMessage("Disk full.", "Save Translator's File"));
  ASSERT_EQ(1u, Recorder->GetBoxes().size());
  EXPECT_EQ("Disk full.", Recorder->GetBoxes()[0].Text);
  EXPECT_EQ("Save Translator's File", Recorder->GetBoxes()[0].Caption);
  EXPECT_EQ(Desktop::TIcon::Warning, Recorder->GetBoxes()[0].Icon);
  EXPECT_EQ(Desktop::TButtons::Ok, Recorder->GetBoxes()[0].Buttons);

  Recorder->AnswerNextBox(Desktop::TAnswer::No);
  // The number 35 carries both the button set and the icon, as the two checks below show, and the
  // scripted No comes back as the number 7.
  EXPECT_EQ(7, Desktop::ShowLibraryMessageBox("Save changes?", "Vorlain", 3 | 32));
  EXPECT_EQ(Desktop::TIcon::Question, Recorder->GetBoxes()[1].Icon);
  EXPECT_EQ(Desktop::TButtons::YesNoCancel, Recorder->GetBoxes()[1].Buttons);
}

namespace
{
  // Presses a button of the next message box as soon as it is up.
  void PressInNextBox(QMessageBox::StandardButton Button, QString* Title, QString* Text)
  {
    // MessageBox blocks in an event loop of its own, so a timer set before the call fires inside
    // it, once the box is up. The lambda copies the two pointers; the strings they point to must
    // live until the box has closed.
    QTimer::singleShot(0, [=]() {
      QMessageBox* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(nullptr, Box);
      *Title = Box->windowTitle();
      *Text = Box->text();
      // The click closes the box, so its title and text are read before it.
      Box->button(Button)->click();
    });
  }
}

TEST(QtUi, ShowsTheBoxWithItsCaptionAndMapsTheButtonPressed)
{
  Desktop::TQtUi Ui;
  struct TCase
  {
    Desktop::TButtons Buttons;
    QMessageBox::StandardButton Pressed;
    Desktop::TAnswer Answer;
  };
  const TCase Cases[] = {
    {Desktop::TButtons::YesNoCancel, QMessageBox::No, Desktop::TAnswer::No},
    {Desktop::TButtons::YesNoCancel, QMessageBox::Cancel, Desktop::TAnswer::Cancel},
    {Desktop::TButtons::YesNo, QMessageBox::Yes, Desktop::TAnswer::Yes},
    {Desktop::TButtons::Ok, QMessageBox::Ok, Desktop::TAnswer::Ok},
  };
  for (const TCase& Case : Cases)
  {
    QString Title;
    QString Text;
    // Has to come before the blocking call, or nobody would press the button and the test would
    // hang.
    PressInNextBox(Case.Pressed, &Title, &Text);
    EXPECT_EQ(Case.Answer, Ui.MessageBox("Save <b>changes</b>?", "Vorlain", Desktop::TIcon::Question, Case.Buttons));
    EXPECT_EQ("Vorlain", Title.toStdString());
    EXPECT_EQ("Save <b>changes</b>?", Text.toStdString());
  }
}

TEST(QtUi, TheWaitCursorIsQtsOverrideCursor)
{
  Desktop::TQtUi Ui;
  Ui.BeginWaitCursor();
  // Asserted rather than expected, since the next line dereferences the pointer.
  ASSERT_NE(nullptr, QApplication::overrideCursor());
  EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
  Ui.EndWaitCursor();
  EXPECT_EQ(nullptr, QApplication::overrideCursor());
}
