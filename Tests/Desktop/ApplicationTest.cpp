/*
 * Checks what becomes of exceptions that escape Qt event handlers and queued calls. The fixture
 * installs a handler on the test application that records each exception's class name and message;
 * the tests throw during event dispatch and compare the records. The last test does without the
 * fixture and reads the error box from a UI recorder.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include "Components/Desktop/Application.h"
#include "Components/Desktop/UiRecorder.h"
#include "Errors/CaughtException.h"
#include "Errors/Exceptions.h"
#include "Support/Qt/TestApplication.h"

namespace Sample
{
  VORLAIN_DECLARE_EXCEPTION(EHandlerError);
}

namespace
{
  // Throws from its event handler, as an event handler of a window would.
  class TThrowingObject : public QObject
  {
  public:
    bool event(QEvent* Event) override
    {
      if (Event->type() == QEvent::User)
        throw std::runtime_error("thrown by an event handler");
      return QObject::event(Event);
    }
  };

  struct TCaught
  {
    std::string ClassName;
    std::string Message;
  };

  class ApplicationExceptions : public ::testing::Test
  {
  protected:
    std::vector<TCaught> Caught;

    void SetUp() override
    {
      Testing::TestApplication().SetExceptionHandler([this](const std::exception_ptr& E) {
        Caught.push_back(TCaught{Exceptions::ClassNameOf(E), Exceptions::MessageOf(E)});
      });
    }

    void TearDown() override
    {
      // The handler holds this fixture's address, so it must be gone before the fixture is
      // destroyed.
      Testing::TestApplication().SetExceptionHandler(Desktop::TApplication::TExceptionHandler());
    }
  };
}

TEST_F(ApplicationExceptions, AnExceptionFromAnEventHandlerReachesTheHandlerAndTheEventCountsAsUnhandled)
{
  TThrowingObject Object;
  QEvent Event(QEvent::User);
  // The throw leaves event() without a result; the sender gets false in its place.
  EXPECT_FALSE(QCoreApplication::sendEvent(&Object, &Event));
  ASSERT_EQ(1u, Caught.size());
  EXPECT_EQ("std::runtime_error", Caught[0].ClassName);
  EXPECT_EQ("thrown by an event handler", Caught[0].Message);
}

TEST_F(ApplicationExceptions, ExceptionsFromTimersAndQueuedCallsNeverStopTheEventLoop)
{
  // The calls run in the order they were queued, so both throws come before exit(5), and the 5
  // shows that the loop outlived them.
  QTimer::singleShot(0, []() {
    throw Sample::EHandlerError(VORLAIN_EXCEPTION_INFO("no room", "Sample::Handler"));
  });
  // An int carries no what() text, so only its type name is recorded.
  QTimer::singleShot(0, []() { throw 42; });
  QTimer::singleShot(0, []() { QCoreApplication::exit(5); });
  EXPECT_EQ(5, QCoreApplication::exec());
  ASSERT_EQ(2u, Caught.size());
  EXPECT_EQ("Sample::EHandlerError", Caught[0].ClassName);
  EXPECT_EQ("no room", Caught[0].Message);
  EXPECT_EQ("int", Caught[1].ClassName);
  EXPECT_EQ("", Caught[1].Message);
}

TEST(Application, WithoutAHandlerTheExceptionsMessageIsShownInAnErrorBox)
{
  Desktop::TScopedUiRecorder Recorder;
  Testing::TestApplication().SetTitle("Vorlain Translation Tool v1.04");
  TThrowingObject Object;
  QEvent Event(QEvent::User);
  QCoreApplication::sendEvent(&Object, &Event);
  // Cleared before the ASSERT below, which leaves the test on failure and would skip the reset.
  Testing::TestApplication().SetTitle("");
  ASSERT_EQ(1u, Recorder->GetBoxes().size());
  EXPECT_EQ("thrown by an event handler", Recorder->GetBoxes()[0].Text);
  EXPECT_EQ("Vorlain Translation Tool v1.04", Recorder->GetBoxes()[0].Caption);
  EXPECT_EQ(Desktop::TIcon::Error, Recorder->GetBoxes()[0].Icon);
}
