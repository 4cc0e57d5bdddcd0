/*
 * Tests the hint manager, the cursor offset it can use for placing a hint, and the mouse tracker.
 * The fixture shows a window, puts the cursor in it and hands out hint states whose handlers
 * append to one event list, so each test reads a hint's life as a sequence such as shown, left
 * area, hidden. Timed steps run while the test waits in the event loop. Cursor positions are real
 * screen positions, so the tests depend on the platform letting them move the cursor.
 */
#include <string>
#include <vector>

#include <QCursor>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "Components/Hints.h"
#include "Components/MouseTracker.h"

TEST(CursorOffset, IsTheLastVisibleRowBelowTheHotSpot)
{
  // The result is the index of the last visible row plus one, less the hot spot's row: 2 + 1 + 16
  // = 19 here, and 3 + 1 - 2 = 2 in the third case. A negative result, as 1 + 1 - 5, becomes 0,
  // and so does a cursor without visible rows.
  EXPECT_EQ(19, CursorOffset({true, true, true, false, false}, -16));
  EXPECT_EQ(3, CursorOffset({false, true, true, false}, 0));
  EXPECT_EQ(2, CursorOffset({true, true, true, true, false, false}, 2));
  EXPECT_EQ(0, CursorOffset({true, true}, 5));
  EXPECT_EQ(0, CursorOffset({false, false}, 0));
  EXPECT_EQ(0, CursorOffset({}, 0));
}

namespace
{
  class Hints : public ::testing::Test
  {
  protected:
    // The hint goes first: hiding it on the way out still reports to the others.
    std::vector<std::string> Events;
    QWidget Window;
    // Must stay the last member, since C++ destroys members in reverse order of declaration.
    THint Hint;

    void SetUp() override
    {
      Window.setGeometry(100, 100, 300, 200);
      Window.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
      QCursor::setPos(200, 150);
    }

    // Starts from the manager's default state and limits the cursor area to the window's
    // rectangle. The user data of 7 differs from the default 0, so a test can tell whether the
    // state was taken over.
    THintState State(int ShowDelay, int HideDelay)
    {
      THintState Result = Hint.GetDefaultState();
      Result.ShowDelay = ShowDelay;
      Result.HideDelay = HideDelay;
      Result.CursorArea = QRect(100, 100, 300, 200);
      Result.UserData = 7;
      Result.OnShown = [this](QObject* Sender) {
        EXPECT_EQ(&Hint, Sender);
        Events.push_back("shown");
      };
      Result.OnHidden = [this](QObject*) { Events.push_back("hidden"); };
      Result.OnCancelled = [this](QObject*) { Events.push_back("cancelled"); };
      Result.OnMouseLeftArea = [this](QObject*) { Events.push_back("left area"); };
      return Result;
    }

    // Runs the event loop until the newest event is the given one, or returns false when the time
    // is up. An event that is quickly followed by another can be missed, as earlier entries are
    // not looked at.
    bool WaitFor(const char* Event, int Milliseconds)
    {
      return QTest::qWaitFor([&]() { return !Events.empty() && Events.back() == Event; }, Milliseconds);
    }
  };
}

TEST_F(Hints, TheDefaultStateCoversTheScreen)
{
  const THintState& Default = Hint.GetDefaultState();
  EXPECT_EQ(500, Default.ShowDelay);
  EXPECT_EQ(2000, Default.HideDelay);
  EXPECT_EQ(400, Default.MaxWidth);
  // Holds on a screen of 800 by 800 pixels; another display size makes this line fail.
  EXPECT_EQ(QRect(0, 0, 800, 800), Default.CursorArea);
  EXPECT_EQ(0, Default.UserData);

  THintState Changed = State(10, 20);
  Hint.SetDefaultState(Changed);
  EXPECT_EQ(10, Hint.GetDefaultState().ShowDelay);
  // The delays are taken over, but user data and handlers are dropped from a default, as they
  // belong to a single hint.
  EXPECT_EQ(0, Hint.GetDefaultState().UserData);
  EXPECT_FALSE(Hint.GetDefaultState().OnShown);
  Hint.InitializeDefaultState();
  EXPECT_EQ(500, Hint.GetDefaultState().ShowDelay);
}

TEST_F(Hints, AHintThatCannotBeShownIsGivenUpAtOnce)
{
  Hint.ShowHintAtPosition("", State(0, 0), QPoint(120, 120));
  EXPECT_EQ(std::vector<std::string>{"cancelled"}, Events);

  Events.clear();
  // The point (50, 50) lies outside the state's cursor area, which begins at (100, 100).
  QCursor::setPos(50, 50);
  Hint.ShowHint("Outside", State(200, 0));
  EXPECT_EQ(std::vector<std::string>{"cancelled"}, Events);

  Events.clear();
  QCursor::setPos(200, 150);
  QTest::mousePress(&Window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  Hint.ShowHint("Button held", State(0, 0));
  // Released before the checks, so that no button counts as held in what follows.
  QTest::mouseRelease(&Window, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(std::vector<std::string>{"cancelled"}, Events);
  EXPECT_FALSE(Hint.IsActive());
  // Gives a timer that was left running the chance to show the hint after all.
  QTest::qWait(50);
  EXPECT_EQ(std::vector<std::string>{"cancelled"}, Events);
}

TEST_F(Hints, ShowsAfterItsDelayBelowTheCursorAndHidesAfterItsTime)
{
  Hint.ShowHint("Click to open the panel", State(50, 150));
  EXPECT_TRUE(Hint.IsActive());
  EXPECT_FALSE(Hint.IsShown());
  EXPECT_EQ(7, Hint.GetUserData());
  ASSERT_TRUE(WaitFor("shown", 1000));
  ASSERT_NE(nullptr, Hint.GetHintWindow());
  EXPECT_EQ("Click to open the panel", Hint.GetHintWindow()->text().toStdString());
  // The hint takes the cursor's x as it is, while its y lies below the cursor's 150.
  EXPECT_EQ(200, Hint.GetHintWindow()->x());
  EXPECT_GT(Hint.GetHintWindow()->y(), 150);

  QElapsedTimer Clock;
  Clock.start();
  ASSERT_TRUE(WaitFor("hidden", 2000));
  // The hide delay is 150, but the clock starts only once the wait has noticed the hint, so a
  // lower bound of 100 leaves room.
  EXPECT_GE(Clock.elapsed(), 100);
  EXPECT_EQ((std::vector<std::string>{"shown", "hidden"}), Events);
  EXPECT_FALSE(Hint.IsActive());
  EXPECT_EQ(0, Hint.GetUserData());
}

TEST_F(Hints, AHintAskedForRightAfterTheLastOneHidShowsAfterAHundredMilliseconds)
{
  Hint.ShowHintAtPosition("First", State(0, 0), QPoint(150, 150));
  // With a show delay of 0 the hint appears within the call, before any event loop runs.
  ASSERT_EQ(std::vector<std::string>{"shown"}, Events);
  Hint.HideHint();
  QElapsedTimer Clock;
  Clock.start();
  // The delay of 5000 is overridden because another hint has just gone; the upper bound of 2000
  // proves that. The lower bound of 90 allows for a timer that fires slightly early.
  Hint.ShowHintAtPosition("Second", State(5000, 0), QPoint(150, 150));
  EXPECT_FALSE(Hint.IsShown());
  ASSERT_TRUE(WaitFor("shown", 2000));
  EXPECT_GE(Clock.elapsed(), 90);
  EXPECT_LT(Clock.elapsed(), 2000);
  EXPECT_EQ((std::vector<std::string>{"shown", "hidden", "shown"}), Events);
}

TEST_F(Hints, LeavingTheCursorAreaHidesTheHint)
{
  Hint.ShowHintAtPosition("Area", State(0, 0), QPoint(150, 150));
  ASSERT_TRUE(Hint.IsShown());
  // The area covers x from 100 to 399, so 450 is outside. The hide delay of 0 sets no time limit,
  // which leaves the cursor as the reason for hiding.
  QCursor::setPos(450, 150);
  ASSERT_TRUE(WaitFor("hidden", 1000));
  EXPECT_EQ((std::vector<std::string>{"shown", "left area", "hidden"}), Events);
}

TEST_F(Hints, HidingWithNothingActiveOrPendingFiresNothingAndAPendingHintIsCancelled)
{
  Hint.HideHint();
  EXPECT_TRUE(Events.empty());
  Hint.ShowHint("Pending", State(5000, 0));
  // A hint that was still waiting reports "cancelled" and not "hidden", and a second call adds
  // nothing.
  Hint.HideHint();
  EXPECT_EQ(std::vector<std::string>{"cancelled"}, Events);
  Hint.HideHint();
  EXPECT_EQ(std::vector<std::string>{"cancelled"}, Events);
}

TEST_F(Hints, ANewTextGoesIntoTheShownHintWhichKeepsItsSize)
{
  // Without a hint there is no window to change, and the call must simply return.
  Hint.SetText("Nothing active");
  Hint.ShowHintAtPosition("Short", State(0, 0), QPoint(150, 150));
  const QSize Size = Hint.GetHintWindow()->size();
  Hint.SetText("A much longer text than before");
  EXPECT_EQ("A much longer text than before", Hint.GetHintWindow()->text().toStdString());
  EXPECT_EQ(Size, Hint.GetHintWindow()->size());
}

namespace
{
  // Notes where presses arrive, in its own coordinates.
  class TClickTarget : public QWidget
  {
  public:
    using QWidget::QWidget;
    std::vector<QPoint> Presses;

  protected:
    void mousePressEvent(QMouseEvent* Event) override
    {
      Presses.push_back(Event->position().toPoint());
    }
  };
}

TEST_F(Hints, AClickOnTheHintHidesItAndReachesTheWidgetBeneath)
{
  TClickTarget* Target = new TClickTarget(&Window);
  Target->setGeometry(0, 0, 300, 200);
  Target->show();
  Hint.ShowHintAtPosition("Click through", State(0, 0), QPoint(150, 150));
  // From here on the name hides the fixture's window, which the lines above still use.
  QLabel* Window = Hint.GetHintWindow();
  ASSERT_NE(nullptr, Window);
  // The point (3, 4) in a hint at (150, 150) is (153, 154) on the screen; the target starts at
  // (100, 100), so it must receive (53, 54).
  QTest::mousePress(Window, Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
  EXPECT_FALSE(Hint.IsShown());
  EXPECT_EQ((std::vector<std::string>{"shown", "hidden"}), Events);
  // The hint is gone by now, so the release goes to the widget that got the press.
  QTest::mouseRelease(Target, Qt::LeftButton, Qt::NoModifier, QPoint(53, 54));
  ASSERT_EQ(1u, Target->Presses.size());
  EXPECT_EQ(QPoint(53, 54), Target->Presses[0]);
}

TEST_F(Hints, AKeyAnywhereHidesTheHint)
{
  Hint.ShowHintAtPosition("Keys", State(0, 0), QPoint(150, 150));
  // The key goes to the window and not to the hint, so the manager has to watch keys of the whole
  // application.
  QTest::keyClick(&Window, Qt::Key_A);
  EXPECT_EQ((std::vector<std::string>{"shown", "hidden"}), Events);
}

TEST(MouseTracker, ReportsEachNewCursorPositionUntilStopped)
{
  QCursor::setPos(10, 10);
  std::vector<QPoint> Moves;
  TMouseTracker Tracker;
  Tracker.OnMouseMoved = [&](const QPoint& Position) { Moves.push_back(Position); };
  // The tracker runs from construction, but the position it starts with is no move.
  QTest::qWait(60);
  EXPECT_TRUE(Moves.empty());
  QCursor::setPos(20, 30);
  ASSERT_TRUE(QTest::qWaitFor([&]() { return !Moves.empty(); }, 1000));
  // The cursor rests here, and a position already reported must not be reported again.
  QTest::qWait(60);
  EXPECT_EQ(std::vector<QPoint>{QPoint(20, 30)}, Moves);
  Tracker.Stop();
  EXPECT_FALSE(Tracker.IsRunning());
  QCursor::setPos(40, 40);
  QTest::qWait(60);
  EXPECT_EQ(1u, Moves.size());
}

TEST(GlobalHint, IsOneManagerMadeOnFirstUse)
{
  EXPECT_EQ(&GetHint(), &GetHint());
  EXPECT_FALSE(GetHint().IsActive());
}
