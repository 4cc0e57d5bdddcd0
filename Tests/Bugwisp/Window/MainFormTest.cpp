/*
 * Drives the real report window against scratch folders and checks what it shows, writes and
 * opens. The fixture writes an English language file and fills MParams; a test changes these as
 * needed, calls SaveParams, and only then builds the form, whose constructor reads the parameter
 * file. Boxes and opened addresses land in the recorder. Paths that end the process run as death
 * tests, which match the boxes printed to standard error.
 */
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "Application.h"
#include "BugwispParams/ParamsReader.h"
#include "FileUtils/FileUtils.h"
#include "LanguageFileWriter.h"
#include "LanguageTexts.h"
#include "Main.h"
#include "ReportPage.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Window/RecordingUi.h"

namespace
{
  // Text 3 of the file shipped with the program, in short.
  const std::vector<std::string> ENGLISH = {
    "Error in %s",     "&Report", "&Close", "An error in %s.%nReport it to %s.", "Error information:",
    "Your e-mail:",    "Report for %s", "Report for %s", "Comment:", "Send it.%nThanks.", "Send",
    "Thank you.",
  };

  // A scratch application-data folder with an error-parameter file, a program folder with
  // language files, and a recorder in place of boxes and the browser.
  class MainForm : public ::testing::Test
  {
  protected:
    MainForm() : MXdgDataHome("XDG_DATA_HOME", MFolder.PathOf("data"))
    {
      std::filesystem::create_directory(MFolder.PathOf("program"));
      WriteLanguage("eng", ENGLISH);
      MParams.SetTrace(TUnicode("main(a.cpp@1)\n"));
      MParams.SetMessage(TUnicode("Error: <x> & \"y\"\r\nline two \xC3\xBC\r\n"));
      MParams.SetCompanyName(TUnicode("Vorlain"));
      MParams.SetProgramName(TUnicode("Tool <1> %s"));
      MParams.SetReportURL(TUnicode("https://example.org/report"));
      MParams.SetMemStatusAfter(TUnicode("from the file"));
    }

    void WriteLanguage(const std::string& Code, const std::vector<std::string>& Texts)
    {
      Testing::WriteWholeFile(MFolder.PathOf("program/Bugwisp" + Code + ".btx"), Bugwisp::MakeLanguageFileBytes({Texts}));
    }

    // Writes below the scratch data folder, because the fixture has already redirected
    // XDG_DATA_HOME. Call it after the last change to MParams and before the form is built.
    void SaveParams()
    {
      ASSERT_TRUE(Bugwisp::SaveParams(MParams));
    }

    FileUtils::TFileName ProgramFolder() const
    {
      FileUtils::TFileName Folder;
      Folder.SetDirectory(MFolder.PathOf("program"));
      return Folder;
    }

    std::string PagePath() const
    {
      return MFolder.PathOf("data/Vorlain/Bugwisp/Bugwisp.html");
    }

    // Finds a control by its object name at any depth in the form. The names are therefore a
    // contract with the form: renaming a control there makes the lookup fail here.
    template <typename T>
    static T* Child(const Bugwisp::TMainForm& Form, const char* Name)
    {
      T* Found = Form.findChild<T*>(QString::fromLatin1(Name));
      EXPECT_NE(nullptr, Found) << Name;
      return Found;
    }

    // Shows the form and presses Key on the control that has the focus, as a user would.
    static void ShowAndPress(Bugwisp::TMainForm& Form, Qt::Key Key)
    {
      Form.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
      // Without a focused control the key goes to the form itself, so the dialog's own key
      // handling still sees it.
      QWidget* Target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &Form;
      QTest::keyClick(Target, Key);
    }

    // The order of these members matters: MXdgDataHome is initialised from MFolder, so the folder
    // must be made first and is removed last.
    Testing::TScratchFolder MFolder;
    Testing::TScopedEnvironment MXdgDataHome;
    Testing::TRecordingUi MUi;
    Bugwisp::TParams MParams;
  };

  std::string Utf8(const QString& Text)
  {
    return Text.toUtf8().toStdString();
  }

  // Throws out of its event handler when it gets a User event: a FileUtils error if MLibrary is
  // set, otherwise a standard exception. Other events keep their normal handling.
  class TThrowingObject : public QObject
  {
  public:
    explicit TThrowingObject(bool Library) : MLibrary(Library)
    {
    }

    bool event(QEvent* Event) override
    {
      if (Event->type() != QEvent::User)
        return QObject::event(Event);
      if (MLibrary)
        FileUtils::InvalidOp("raised in a handler");
      throw std::runtime_error("thrown in a handler");
    }

  private:
    bool MLibrary;
  };

  void SendUserEvent(bool Library)
  {
    TThrowingObject Object(Library);
    QEvent Event(QEvent::User);
    // sendEvent delivers at once, so the exception leaves the handler while this call is still
    // running.
    QApplication::sendEvent(&Object, &Event);
  }
}

TEST_F(MainForm, ShowsTheLanguageTextsTheProgramNameAndTheMessage)
{
  SaveParams();
  Bugwisp::TMainForm Form(ProgramFolder());
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  // The title takes the program name alone, so the "%s" inside that name survives. In the
  // explanation below, the company name fills it.
  EXPECT_EQ("Error in Tool <1> %s", Utf8(Form.windowTitle()));
  EXPECT_EQ("&Report", Utf8(Child<QPushButton>(Form, "ReportButton")->text()));
  EXPECT_EQ("&Close", Utf8(Child<QPushButton>(Form, "CloseButton")->text()));
  // The second "%s" is the first one left after the program name went in.
  EXPECT_EQ("An error in Tool <1> Vorlain.\nReport it to %s.",
            Utf8(Child<QPlainTextEdit>(Form, "InfoEdit")->toPlainText()));
  EXPECT_EQ("Error information:", Utf8(Child<QLabel>(Form, "ErrorMessageLabel")->text()));
  EXPECT_EQ("Error: <x> & \"y\"\nline two \xC3\xBC\n", Utf8(Child<QPlainTextEdit>(Form, "ErrorMessageEdit")->toPlainText()));
  EXPECT_TRUE(Child<QPushButton>(Form, "ReportButton")->isDefault());
  EXPECT_TRUE(Child<QPushButton>(Form, "ReportButton")->hasFocus());
  EXPECT_TRUE(Child<QPlainTextEdit>(Form, "ErrorMessageEdit")->isReadOnly());
  EXPECT_GE(Form.width(), 447);
  EXPECT_GE(Form.height(), 284);
  EXPECT_TRUE(MUi->GetBoxes().empty());
  EXPECT_TRUE(MUi->GetUrls().empty());
}

TEST_F(MainForm, TextsWithoutMarkersStayAsTheyAreAndWindows1252IsDecoded)
{
  MParams.SetProgramName(TUnicode("Tool"));
  MParams.SetLanguage(TUnicode("deu"));
  SaveParams();
  // The decoding is chosen for each text: the first is valid UTF-8 and keeps its dash, while the
  // lone bytes DF and 80 are read as Windows-1252. The literal is split after \xDF because the "e"
  // would otherwise count as another hex digit.
  WriteLanguage("deu", {"Fehler \xE2\x80\x93 kein Name", "&Melden", "&Schlie\xDF" "en", "Nur %s.", "\x80 Fehler:"});
  Bugwisp::TMainForm Form(ProgramFolder());
  Form.show();
  EXPECT_EQ("Fehler \xE2\x80\x93 kein Name", Utf8(Form.windowTitle()));
  EXPECT_EQ("&Schlie\xC3\x9F" "en", Utf8(Child<QPushButton>(Form, "CloseButton")->text()));
  EXPECT_EQ("Nur Tool.", Utf8(Child<QPlainTextEdit>(Form, "InfoEdit")->toPlainText()));
  EXPECT_EQ("\xE2\x82\xAC Fehler:", Utf8(Child<QLabel>(Form, "ErrorMessageLabel")->text()));
}

TEST_F(MainForm, ALongExplanationShowsWholeInATallerWindow)
{
  SaveParams();
  std::vector<std::string> Texts = ENGLISH;
  // Seven "%n" make eight lines, too many for the usual height. The scroll bar's maximum of 0
  // below shows that no line is hidden.
  Texts[3] = "One.%nTwo.%nThree.%nFour.%nFive.%nSix.%nSeven.%nEight.";
  WriteLanguage("eng", Texts);
  Bugwisp::TMainForm Form(ProgramFolder());
  Form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
  QApplication::processEvents();
  QPlainTextEdit* Info = Child<QPlainTextEdit>(Form, "InfoEdit");
  EXPECT_GT(Info->height(), 73);
  EXPECT_GT(Form.height(), 284);
  EXPECT_EQ(0, Info->verticalScrollBar()->maximum());
}

TEST_F(MainForm, TakesItsOwnMemoryStatusInPlaceOfTheFilesOne)
{
  SaveParams();
  Bugwisp::TMainForm Form(ProgramFolder());
  const std::string After = Form.GetParams().GetMemStatusAfter();
  unsigned long long Physical = 0, Total = 0, Available = 0;
  // Catches trailing text: sscanf returns 3 when the three numbers match and nothing follows, but
  // 4 if one more character does. The fixture's "from the file" would give 0.
  char End = 0;
  EXPECT_EQ(3, std::sscanf(After.c_str(), "Total Physical=%llu, Total=%llu, Available=%llu%c", &Physical, &Total,
                           &Available, &End))
    << After;
  EXPECT_GT(Physical, 0u) << After;
  EXPECT_EQ("Tool <1> %s", static_cast<const std::string&>(Form.GetParams().GetProgramName()));
}

TEST_F(MainForm, EnterReportsOpensThePageAndCloses)
{
  SaveParams();
  Bugwisp::TMainForm Form(ProgramFolder());
  ShowAndPress(Form, Qt::Key_Return);
  EXPECT_EQ(QDialog::Accepted, Form.result());
  EXPECT_FALSE(Form.isVisible());
  EXPECT_EQ(std::vector<std::string>{"file://" + PagePath()}, MUi->GetUrls());
  // The expected page is built from the form's own parameters, since these hold the memory status
  // it measured and not the one saved in the file.
  EXPECT_EQ(Bugwisp::MakeReportPage(Form.GetParams(), Bugwisp::GetLanguageText), Testing::ReadWholeFile(PagePath()));
  EXPECT_TRUE(MUi->GetBoxes().empty());
}

TEST_F(MainForm, EscapeAndTheCloseButtonCloseWithoutAPage)
{
  SaveParams();
  {
    Bugwisp::TMainForm Form(ProgramFolder());
    ShowAndPress(Form, Qt::Key_Escape);
    EXPECT_EQ(QDialog::Rejected, Form.result());
    EXPECT_FALSE(Form.isVisible());
  }
  {
    // Built from the same saved file, so opening and closing the first form must have left that
    // file in place.
    Bugwisp::TMainForm Form(ProgramFolder());
    Form.show();
    QTest::mouseClick(Child<QPushButton>(Form, "CloseButton"), Qt::LeftButton);
    EXPECT_EQ(QDialog::Rejected, Form.result());
    EXPECT_FALSE(Form.isVisible());
  }
  EXPECT_FALSE(std::filesystem::exists(PagePath()));
  EXPECT_TRUE(MUi->GetUrls().empty());
}

TEST_F(MainForm, MissingParameterFileLeavesTheConstructor)
{
  EXPECT_THROW(Bugwisp::TMainForm Form(ProgramFolder()), Bugwisp::EParamsIOError);
}

// A death test's child runs the test afresh and dies before its fixture's end: it makes its
// scratch folders below one that the parent made and removes.
class MainFormDeathTest : public MainForm
{
protected:
  Testing::TScratchFolder MChildren;
  // The child process inherits this TMPDIR, so even its base fixture's MFolder, made before this
  // member, lands below the parent's MChildren.
  Testing::TScopedEnvironment MChildrenTemp{"TMPDIR", MChildren.GetPath()};
};

// The old page cannot be removed: the internal-error box, exit code 3, and nothing opened.
TEST_F(MainFormDeathTest, APageThatCannotBeWrittenEndsInABoxNotInTheOldPage)
{
  SaveParams();
  // A non-empty directory at the page's place cannot be removed like a file.
  std::filesystem::create_directories(PagePath() + "/old");
  EXPECT_EXIT(
    {
      Bugwisp::TMainForm Form(ProgramFolder());
      ShowAndPress(Form, Qt::Key_Return);
    },
    ::testing::ExitedWithCode(3),
    "box \\[Internal program error in Bugwisp.exe!\\]: There was an internal error(.|\n)*Error: The report page "
    "\"[^\"]*Bugwisp.html\" of an earlier report could not be removed.\nException name: Bugwisp::EReportPageError\n"
    "(.|\n)*File complied at: [^\n]*\n\n");
}

TEST_F(MainFormDeathTest, WhatAnEventHandlerRaisesEndsInABox)
{
  EXPECT_EXIT(SendUserEvent(true), ::testing::ExitedWithCode(3),
              "Error: raised in a handler\nException name: FileUtils::EFileUtilsError\nThrown from function: InvalidOp\n");
  // A standard exception carries no function name, so an empty line follows the exception name
  // directly.
  EXPECT_EXIT(SendUserEvent(false), ::testing::ExitedWithCode(3),
              "Error: thrown in a handler\nException name: std::runtime_error\n\n");
}

TEST(DisplayText, IsUtf8WhenValidElseWindows1252)
{
  EXPECT_EQ("\xC3\xA4\xE2\x82\xAC", Utf8(Bugwisp::DisplayText("\xC3\xA4\xE2\x82\xAC")));
  // E4 80 81 alone would be valid UTF-8, but the stray 9F makes the whole text invalid, so all
  // four bytes are decoded singly: E4 and 80 give a-umlaut and the euro sign, 81 becomes the
  // control character U+0081, and 9F a Y with diaeresis.
  EXPECT_EQ("\xC3\xA4\xE2\x82\xAC\xC2\x81\xC5\xB8", Utf8(Bugwisp::DisplayText("\xE4\x80\x81\x9F")));
  // A CRLF pair becomes one line feed; a carriage return on its own stays.
  EXPECT_EQ("a\nb\r", Utf8(Bugwisp::DisplayLines("a\r\nb\r")));
}
