#include "Utils/Events.h"

namespace Events
{
  void ThrowUnrecognizedEvent()
  {
    throw EUnrecognizedEvent(VORLAIN_EXCEPTION_INFO("Unrecognized event", "ThrowUnrecognizedEvent"));
  }

  void ThrowUnrecognizedEventHandler()
  {
    throw EUnrecognizedEventHandler(
      VORLAIN_EXCEPTION_INFO("Unrecognized event handler", "ThrowUnrecognizedEventHandler"));
  }

  AEventHandler::AEventHandler() : MEnabled(true)
  {
  }

  bool AEventHandler::IsEnabled() const
  {
    return MEnabled;
  }

  void AEventHandler::SetEnabled(bool Enabled)
  {
    MEnabled = Enabled;
  }

  void AEventHandler::DetachFromEvent(AEvent* Event)
  {
    Event->RemoveEventHandler(this);
  }

  AEvent::AEvent() : MEnabled(true), MDetaching(false)
  {
  }

  AEvent::~AEvent()
  {
    // Each handler calls back into RemoveEventHandler, which leaves the list alone while
    // it is being walked here.
    MDetaching = true;
    for (AEventHandler* Handler : MEventHandlers)
    {
      try
      {
        Handler->RemoveEvent(this);
      }
      catch (const EUnrecognizedEvent&)
      {
        // The handler had already dropped this event; a throw here would end the program.
      }
    }
  }

  bool AEvent::IsEnabled() const
  {
    return MEnabled;
  }

  void AEvent::SetEnabled(bool Enabled)
  {
    MEnabled = Enabled;
  }

  void AEvent::RemoveEventHandler(AEventHandler* Handler)
  {
    if (MDetaching)
      return;
    const auto Entry = std::find(MEventHandlers.begin(), MEventHandlers.end(), Handler);
    if (Entry == MEventHandlers.end())
      ThrowUnrecognizedEventHandler();
    MEventHandlers.erase(Entry);
  }
}
