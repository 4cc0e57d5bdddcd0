#ifndef VORLAIN_UTILS_EVENTS_H
#define VORLAIN_UTILS_EVENTS_H

#include <algorithm>
#include <list>

#include "Errors/Exceptions.h"
#include "Utils/CopyProtected.h"

// A small observer framework. An event is a listener object; an event handler keeps the
// ordered list of the events attached to it and notifies them. Each side lists the other,
// so either can be detached from the other.
namespace Events
{
  VORLAIN_DECLARE_EXCEPTION(EUnrecognizedEvent);
  VORLAIN_DECLARE_EXCEPTION(EUnrecognizedEventHandler);

  [[noreturn]] void ThrowUnrecognizedEvent();
  [[noreturn]] void ThrowUnrecognizedEventHandler();

  class AEvent;

  template <typename T>
  class TEventMultiHandler;

  // The event type of a handler, named so that Attach takes the type of its event argument
  // from the handler alone.
  template <typename T>
  struct TEventOf
  {
    using Type = T;
  };

  template <typename T>
  void Attach(TEventMultiHandler<T>& Handler, typename TEventOf<T>::Type& Event);

  class AEventHandler : public TCopyProtected
  {
  public:
    AEventHandler();

    virtual bool HasEvents() const = 0;
    // Detaches Event from this handler and this handler from Event.
    virtual void RemoveEvent(AEvent* Event) = 0;

    bool IsEnabled() const;
    void SetEnabled(bool Enabled);

  protected:
    // Asks Event to drop this handler from its list of handlers.
    void DetachFromEvent(AEvent* Event);

  private:
    bool MEnabled;
  };

  // Common base of event classes. Each derived class adds its own notification operation,
  // the first virtual operation after the destructor.
  class AEvent : public TCopyProtected
  {
  public:
    AEvent();
    // Detaches the event from every handler it is still attached to.
    ~AEvent() override;

    bool IsEnabled() const;
    void SetEnabled(bool Enabled);

    // Drops Handler from this event's list; does nothing while the event detaches itself.
    void RemoveEventHandler(AEventHandler* Handler);

  private:
    template <typename T>
    friend void Attach(TEventMultiHandler<T>& Handler, typename TEventOf<T>::Type& Event);

    std::list<AEventHandler*> MEventHandlers;
    bool MEnabled;
    bool MDetaching;
  };

  // The handler of one kind of event T (derived from AEvent). It does not own its events.
  template <typename T>
  class TEventMultiHandler : public AEventHandler
  {
  public:
    // Detaches every attached event, as Clear does. An event that was told directly to drop
    // this handler no longer lists it; that is no error here, where a throw would end the program.
    ~TEventMultiHandler() override
    {
      for (T* Event : MEvents)
      {
        try
        {
          DetachFromEvent(Event);
        }
        catch (const EUnrecognizedEventHandler&)
        {
        }
      }
    }

    bool HasEvents() const override
    {
      return !MEvents.empty();
    }

    void RemoveEvent(AEvent* Event) override
    {
      const auto Entry =
        std::find_if(MEvents.begin(), MEvents.end(), [Event](T* Attached) { return Attached == Event; });
      if (Entry == MEvents.end())
        ThrowUnrecognizedEvent();
      MEvents.erase(Entry);
      DetachFromEvent(Event);
    }

    // Detaches every attached event, first to last.
    void Clear()
    {
      for (T* Event : MEvents)
        DetachFromEvent(Event);
      MEvents.clear();
    }

  protected:
    // An event must not be removed from the handler that is notifying it, nor that handler
    // destroyed, while its notification runs.
    std::list<T*> MEvents;

  private:
    friend void Attach<T>(TEventMultiHandler<T>& Handler, typename TEventOf<T>::Type& Event);
  };

  // Appends Event to Handler's list and Handler to Event's list of handlers.
  template <typename T>
  void Attach(TEventMultiHandler<T>& Handler, typename TEventOf<T>::Type& Event)
  {
    Handler.MEvents.push_back(&Event);
    static_cast<AEvent&>(Event).MEventHandlers.push_back(&Handler);
  }
}

#endif
