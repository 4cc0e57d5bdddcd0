#include "Platform/FaultInjection.h"

#include <cerrno>
#include <utility>

namespace Platform
{
  namespace
  {
    const int FAULT_POINT_COUNT = 12;
    const int USUAL_ERROR_CODES[FAULT_POINT_COUNT] = {ENOSPC, ENOSPC, EIO, EIO, EPERM, EACCES,
                                                      EIO,    EIO,    EIO, EIO, EIO,   EIO};

    struct TFaultState
    {
      bool Active;
      int Calls[FAULT_POINT_COUNT];
      // The call number (counted like Calls) that fails first; 0 = none.
      int FirstFailing[FAULT_POINT_COUNT];
      bool KeepFailing[FAULT_POINT_COUNT];
      // 0 = the usual error of that kind.
      int ErrorCode[FAULT_POINT_COUNT];
      int Failures;
      bool TornWrites;
      // The call number (counted like Calls) at which the action of that kind runs; 0 = none.
      int ActingCall[FAULT_POINT_COUNT];
    };

    // Plain data, so that the test of the flag in every file call costs no guard of a
    // thread-local object; the actions live in the injection object.
    thread_local TFaultState State = {};
    thread_local std::function<void()>* Actions = nullptr;

    void Arm(TFaultPoint Point, int N, bool KeepFailing)
    {
      State.FirstFailing[Point] = N < 1 ? 0 : State.Calls[Point] + N;
      State.KeepFailing[Point] = KeepFailing;
    }
  }

  struct TFaultInjection::TActions
  {
    std::function<void()> Of[FAULT_POINT_COUNT];
  };

  TFaultInjection::TFaultInjection() : MActions(new TActions)
  {
    State = TFaultState();
    State.Active = true;
    Actions = MActions->Of;
  }

  TFaultInjection::~TFaultInjection()
  {
    State = TFaultState();
    Actions = nullptr;
  }

  void TFaultInjection::ActAt(TFaultPoint Point, int N, std::function<void()> Action)
  {
    State.ActingCall[Point] = N < 1 ? 0 : State.Calls[Point] + N;
    MActions->Of[Point] = N < 1 ? nullptr : std::move(Action);
  }

  void TFaultInjection::FailNth(TFaultPoint Point, int N)
  {
    Arm(Point, N, false);
  }

  void TFaultInjection::FailFromNth(TFaultPoint Point, int N)
  {
    Arm(Point, N, true);
  }

  void TFaultInjection::SetErrorCode(TFaultPoint Point, int Code)
  {
    State.ErrorCode[Point] = Code;
  }

  void TFaultInjection::TearFailingWrites()
  {
    State.TornWrites = true;
  }

  int TFaultInjection::GetCallCount(TFaultPoint Point) const
  {
    return State.Calls[Point];
  }

  int TFaultInjection::GetFailureCount() const
  {
    return State.Failures;
  }

  bool IsFaultInjected(TFaultPoint Point)
  {
    if (!State.Active)
      return false;
    const int Call = ++State.Calls[Point];
    if (Call == State.ActingCall[Point] && Actions != nullptr && Actions[Point])
    {
      // It acts as another program would: its own file calls are neither counted nor failed.
      const std::function<void()> Action = std::move(Actions[Point]);
      Actions[Point] = nullptr;
      State.ActingCall[Point] = 0;
      struct TPause
      {
        TPause() { State.Active = false; }
        ~TPause() { State.Active = true; }
      } Pause;
      Action();
    }
    const int First = State.FirstFailing[Point];
    const bool Fails = First != 0 && (Call == First || (State.KeepFailing[Point] && Call > First));
    if (Fails)
      ++State.Failures;
    return Fails;
  }

  int FaultErrorCode(TFaultPoint Point)
  {
    return State.ErrorCode[Point] != 0 ? State.ErrorCode[Point] : USUAL_ERROR_CODES[Point];
  }

  bool AreFailingWritesTorn()
  {
    return State.Active && State.TornWrites;
  }
}
