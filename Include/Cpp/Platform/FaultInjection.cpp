#include "Platform/FaultInjection.h"

#include <cerrno>

namespace Platform
{
  namespace
  {
    const int FAULT_POINT_COUNT = 11;
    const int USUAL_ERROR_CODES[FAULT_POINT_COUNT] = {ENOSPC, ENOSPC, EIO, EIO, EPERM, EACCES, EIO, EIO, EIO, EIO, EIO};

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
    };

    thread_local TFaultState State = {};

    void Arm(TFaultPoint Point, int N, bool KeepFailing)
    {
      State.FirstFailing[Point] = N < 1 ? 0 : State.Calls[Point] + N;
      State.KeepFailing[Point] = KeepFailing;
    }
  }

  TFaultInjection::TFaultInjection()
  {
    State = TFaultState();
    State.Active = true;
  }

  TFaultInjection::~TFaultInjection()
  {
    State = TFaultState();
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
