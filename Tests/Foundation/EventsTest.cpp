/*
 * Exercises the two-way link between events and the handlers that notify them, using progress
 * level events that write to a log. A test attaches events to a handler, notifies through the
 * handler and compares the log, which shows who was called, in what order and with which level.
 * The link is recorded on both sides, so the tests also break it from either side, by removal, by
 * Clear and by destruction, and then ask the other side to remove it again: an exception proves
 * that the entry is gone.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/ExpectRaised.h"
#include "Support/TestHooks.h"
#include "Utils/Events.h"
#include "Utils/Progress.h"

namespace
{
  using THandler = Progress::TLevelChangedEventMultiHandler;

  // Writes "<name>:<level>" into a shared log for every notification.
  class TRecordingEvent : public Progress::ALevelChangedEvent
  {
  public:
    // Log is kept by reference, so it must outlive the event; the tests declare it first.
    TRecordingEvent(const std::string& Name, std::vector<std::string>& Log) : MName(Name), MLog(Log)
    {
    }

    void Notify(Progress::TProgress&, unsigned Level) override
    {
      // The entry is written before the throw, so a failing event still shows in the log.
      MLog.push_back(MName + ":" + std::to_string(Level));
      if (MThrow)
        throw std::runtime_error("listener failed");
    }

    bool MThrow = false;

  private:
    std::string MName;
    std::vector<std::string>& MLog;
  };
}

TEST(Events, RaisersThrowTheirOwnClassAndRecord)
{
  EXPECT_RAISED(Events::ThrowUnrecognizedEvent(), Events::EUnrecognizedEvent, "Unrecognized event",
                "ThrowUnrecognizedEvent");
  EXPECT_RAISED(Events::ThrowUnrecognizedEventHandler(), Events::EUnrecognizedEventHandler,
                "Unrecognized event handler", "ThrowUnrecognizedEventHandler");
}

TEST(Events, NewHandlerIsEnabledEmptyAndNotifiesNothing)
{
  Progress::TProgress Progress;
  THandler Handler;
  EXPECT_TRUE(Handler.IsEnabled());
  EXPECT_FALSE(Handler.HasEvents());
  // With no events attached this must simply return.
  Handler.Notify(Progress, 1);
}

TEST(Events, NotificationSkipsDisabledEventsAndADisabledHandler)
{
  Progress::TProgress Progress;
  std::vector<std::string> Log;
  TRecordingEvent E1("E1", Log), E2("E2", Log), E3("E3", Log);
  THandler Handler;
  Events::Attach(Handler, E1);
  Events::Attach(Handler, E2);
  Events::Attach(Handler, E3);
  // Disabling leaves the event attached; it is only passed over, so level 7 gives "E1:7" and
  // "E3:7".
  E2.SetEnabled(false);

  Handler.Notify(Progress, 7);
  EXPECT_EQ((std::vector<std::string>{"E1:7", "E3:7"}), Log);

  Log.clear();
  Handler.SetEnabled(false);
  Handler.Notify(Progress, 7);
  EXPECT_TRUE(Log.empty());
  // A disabled handler keeps its events, though it notifies none of them.
  EXPECT_TRUE(Handler.HasEvents());
}

TEST(Events, FailingEventStopsTheNotificationAndReachesTheNotifier)
{
  Progress::TProgress Progress;
  std::vector<std::string> Log;
  TRecordingEvent E1("E1", Log), E2("E2", Log);
  THandler Handler;
  Events::Attach(Handler, E1);
  Events::Attach(Handler, E2);
  E1.MThrow = true;
  // The exception passes through Notify uncaught, and E2, attached after E1, is not reached.
  EXPECT_THROW(Handler.Notify(Progress, 1), std::runtime_error);
  EXPECT_EQ((std::vector<std::string>{"E1:1"}), Log);
}

TEST(Events, RemovingAnUnattachedEventThrowsAndKeepsTheList)
{
  Progress::TProgress Progress;
  std::vector<std::string> Log;
  TRecordingEvent Attached("A", Log), Stranger("S", Log);
  THandler Handler;
  Events::Attach(Handler, Attached);

  // Stranger was never attached; the failed removal must leave Attached in place, as the next
  // notification shows.
  EXPECT_THROW(Handler.RemoveEvent(&Stranger), Events::EUnrecognizedEvent);
  Handler.Notify(Progress, 2);
  EXPECT_EQ((std::vector<std::string>{"A:2"}), Log);
}

TEST(Events, RemovedEventForgetsItsHandler)
{
  Progress::TProgress Progress;
  std::vector<std::string> Log;
  TRecordingEvent Event("E", Log);
  THandler Handler;
  Events::Attach(Handler, Event);

  Handler.RemoveEvent(&Event);
  EXPECT_FALSE(Handler.HasEvents());
  Handler.Notify(Progress, 1);
  EXPECT_TRUE(Log.empty());
  // RemoveEvent on the handler cleared the entry in the event as well, so removal now fails from
  // both sides, each with its own exception class.
  EXPECT_THROW(Event.RemoveEventHandler(&Handler), Events::EUnrecognizedEventHandler);
  EXPECT_THROW(Handler.RemoveEvent(&Event), Events::EUnrecognizedEvent);
}

TEST(Events, DestroyedHandlerLeavesNoEntryInItsEvents)
{
  std::vector<std::string> Log;
  TRecordingEvent E1("E1", Log), E2("E2", Log);
  auto Handler = std::make_unique<THandler>();
  // Kept only as a value to look up in the events; after the reset it must not be dereferenced.
  const Events::AEventHandler* Gone = Handler.get();
  Events::Attach(*Handler, E1);
  Events::Attach(*Handler, E2);
  Handler.reset();

  for (TRecordingEvent* Event : {&E1, &E2})
    EXPECT_THROW(Event->RemoveEventHandler(const_cast<Events::AEventHandler*>(Gone)),
                 Events::EUnrecognizedEventHandler);
  // The events' own destructors must not reach the destroyed handler (AddressSanitizer).
}

TEST(Events, DestroyedEventLeavesEveryHandlerItWasAttachedTo)
{
  Progress::TProgress Progress;
  std::vector<std::string> Log;
  THandler First, Second;
  TRecordingEvent Kept("K", Log);
  Events::Attach(First, Kept);
  {
    // The event dies at the end of this block while attached to two handlers, and has to take
    // itself out of both.
    TRecordingEvent Event("E", Log);
    Events::Attach(First, Event);
    Events::Attach(Second, Event);
  }
  EXPECT_FALSE(Second.HasEvents());
  // First still notifies Kept, so only the dead event's entry was removed; Second has nothing left
  // to call.
  First.Notify(Progress, 3);
  Second.Notify(Progress, 3);
  EXPECT_EQ((std::vector<std::string>{"K:3"}), Log);
}

TEST(Events, ClearDetachesEveryEvent)
{
  std::vector<std::string> Log;
  TRecordingEvent E1("E1", Log), E2("E2", Log);
  THandler Handler;
  Events::Attach(Handler, E1);
  Events::Attach(Handler, E2);
  Handler.Clear();
  EXPECT_FALSE(Handler.HasEvents());
  // Clear has to undo the events' side too, or they would keep a pointer to a handler that no
  // longer knows them.
  EXPECT_THROW(E1.RemoveEventHandler(&Handler), Events::EUnrecognizedEventHandler);
  EXPECT_THROW(E2.RemoveEventHandler(&Handler), Events::EUnrecognizedEventHandler);
}

TEST(Events, HandlerOutlivingItsEntryInTheEventIsDestroyedQuietly)
{
  std::vector<std::string> Log;
  TRecordingEvent Event("E", Log);
  auto Handler = std::make_unique<THandler>();
  Events::Attach(*Handler, Event);
  // The event drops its entry first, so the handler's destructor must cope with an event that no
  // longer lists it.
  Event.RemoveEventHandler(Handler.get());
  Handler.reset();
  // A null handler is treated as one that isn't attached.
  EXPECT_THROW(Event.RemoveEventHandler(nullptr), Events::EUnrecognizedEventHandler);
}
