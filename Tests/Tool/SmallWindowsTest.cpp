/*
 * Checks the about box, the splash window and the progress window: their layout with and without a
 * picture, and when each of them may close. The splash tests need a main window that is still
 * starting, so their fixture creates one, disables it and shows the splash over it; Initialize
 * ends the start. The other tests create their window directly.
 */
#include <memory>
#include <string>

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "AboutGUI.h"
#include "Components/Desktop/UiRecorder.h"
#include "MainGUI.h"
#include "ProgramIdentity.h"
#include "ProgressGUI.h"
#include "RecordingFrame.h"
#include "SplashGUI.h"

namespace
{
  std::string Text(const QLabel* Label)
  {
    return Label->text().toStdString();
  }

  // The window is the picture with the panel right below it, so its height is 262 + 84 = 346 and
  // the panel starts at y = 262.
  TEST(AboutForm, PictureOverTheInformationPanel)
  {
    TAboutForm About;
    EXPECT_EQ("About", About.windowTitle().toStdString());
    EXPECT_EQ(QSize(420, 262 + 84), About.size());
    EXPECT_EQ(QRect(0, 0, 420, 262), About.AboutImage->geometry());
    EXPECT_EQ(QRect(0, 262, 420, 84), About.InfoPanel->geometry());
    EXPECT_EQ("Vorlain Translation Tool v1.04", Text(About.ProductName));
    EXPECT_EQ("Author:", Text(About.Comments));
    EXPECT_EQ("Date of production: " + GetBuildDate(), Text(About.CompiledLabel));
    EXPECT_EQ(5, About.ProductName->y());
    EXPECT_EQ(65, About.CompiledLabel->y());

    // Without the picture both are empty and the box is as high as the panel.
    TAboutForm Bare("NO_SUCH_BITMAP");
    EXPECT_EQ(84, Bare.height());
    EXPECT_TRUE(Bare.AboutImage->pixmap().isNull());
  }

  TEST(AboutForm, TheAuthorIsAMailLinkAndEscapeCloses)
  {
    EXPECT_EQ(std::string("mailto:") + AUTHOR_EMAIL + "?subject=Vorlain Translation Tool v1.04 " + GetBuildDate(),
              AuthorMailLink());
    Desktop::TScopedUiRecorder Ui;
    TAboutForm About;
    About.show();
    QTest::mouseClick(About.AuthorLabel, Qt::LeftButton);
    // The recorder takes the address, so the click is checked without a mail program being opened.
    EXPECT_EQ(std::vector<std::string>{AuthorMailLink()}, Ui->GetUrls());

    // An ordinary key leaves the box open, which shows that it is Escape that closes it and not
    // just any key.
    QTest::keyClick(&About, Qt::Key_A);
    EXPECT_TRUE(About.isVisible());
    QTest::keyClick(&About, Qt::Key_Escape);
    EXPECT_FALSE(About.isVisible());
  }

  // The starting state is global and outlasts a window, so it is reset both before the window is
  // created and after the test. MainForm is cleared while the window still exists, because the
  // destructor body runs before the members are destroyed.
  class SplashFormTest : public ::testing::Test
  {
  protected:
    SplashFormTest()
    {
      RestartMainFormInitializing();
      Form = std::make_unique<TMainForm>(Frame.StandIns());
      MainForm = Form.get();
      Form->setEnabled(false);
      Splash.show();
    }

    ~SplashFormTest() override
    {
      MainForm = nullptr;
      RestartMainFormInitializing();
    }

    std::vector<std::string> Calls;
    Testing::TRecordingFrame Frame{Calls};
    std::unique_ptr<TMainForm> Form;
    TSplashForm Splash;
  };

  TEST_F(SplashFormTest, StaysWhileTheMainWindowStartsThenClosesOnAClick)
  {
    // The picture is 420 by 262 with a border of 2 pixels on each side, which gives 424 by 266.
    EXPECT_EQ(QSize(424, 266), Splash.size());
    EXPECT_EQ(QPoint(2, 2), Splash.SplashImage->pos());
    EXPECT_TRUE(Splash.Timer->isActive());
    EXPECT_EQ(1000, Splash.Timer->interval());

    // Neither a click nor a key closes the splash while the main window is starting. Closing it
    // early would enable a window that is not ready.
    QTest::mouseClick(Splash.SplashImage, Qt::LeftButton);
    QTest::keyClick(&Splash, Qt::Key_Space);
    EXPECT_TRUE(Splash.isVisible());
    EXPECT_FALSE(Form->isEnabled());

    Form->Initialize();
    QTest::mouseClick(Splash.SplashImage, Qt::LeftButton);
    EXPECT_FALSE(Splash.isVisible());
    EXPECT_FALSE(Splash.Timer->isActive());
    EXPECT_TRUE(Form->isEnabled());
  }

  // Calls the tick handler directly instead of waiting for the timer of 1000 ms. The third tick is
  // the time limit, but it does not count while the main window is starting; the first tick after
  // Initialize then closes the splash and enables the window.
  TEST_F(SplashFormTest, ClosesAtTheThirdTickOrTheFirstOneAfterTheStart)
  {
    Splash.TimerTimer();
    Splash.TimerTimer();
    EXPECT_TRUE(Splash.isVisible());
    Splash.TimerTimer();
    EXPECT_TRUE(Splash.isVisible()); // the main window is still starting
    Form->Initialize();
    Splash.TimerTimer();
    EXPECT_FALSE(Splash.isVisible());
    EXPECT_TRUE(Form->isEnabled());
  }

  TEST(SplashForm, WithoutItsPictureTheSplashIsOnlyItsBorder)
  {
    TSplashForm Splash("NO_SUCH_BITMAP");
    EXPECT_EQ(QSize(4, 4), Splash.size());
  }

  TEST(ProgressForm, AnimatesAndCannotBeClosedByTheUser)
  {
    TProgressForm Progress;
    EXPECT_EQ("Working, please wait...", Progress.windowTitle().toStdString());
    EXPECT_EQ(QSize(308, 89), Progress.size());
    EXPECT_EQ(QRect(54, 8, 200, 70), Progress.Animate->geometry());
    EXPECT_FALSE(Progress.Animate->pixmap().isNull());

    Progress.show();
    // close() returns false when the window refuses the close event. The program itself takes the
    // window away with hide().
    EXPECT_FALSE(Progress.close());
    EXPECT_TRUE(Progress.isVisible());

    // Frames 1 to 26 in turn, then 1 again.
    int Highest = 0;
    bool Wrapped = false;
    int Last = Progress.CurrentFrame();
    // Polls for at most 80 times 50 ms, about 4 seconds, and stops early at the first wrap. A wrap
    // is seen as a frame number lower than the one before, as when 26 is followed by 1.
    for (int i = 0; i < 80 && !Wrapped; ++i)
    {
      QTest::qWait(50);
      const int Now = Progress.CurrentFrame();
      ASSERT_GE(Now, TProgressForm::FIRST_FRAME);
      ASSERT_LE(Now, TProgressForm::LAST_FRAME);
      Highest = std::max(Highest, Now);
      Wrapped = Now < Last;
      Last = Now;
    }
    EXPECT_TRUE(Wrapped);
    // The polling has to be quick enough to catch the last frame before the wrap; a longer wait
    // could step over it.
    EXPECT_EQ(TProgressForm::LAST_FRAME, Highest);
    Progress.hide();

    TProgressForm Bare("NO_SUCH_ANIMATION");
    EXPECT_TRUE(Bare.Animate->pixmap().isNull());
  }
}
