#ifndef VORLAIN_PLATFORM_RETRYONSIGNAL_H
#define VORLAIN_PLATFORM_RETRYONSIGNAL_H

#include <cerrno>

namespace Platform
{
  // Calls Call until it ends otherwise than interrupted by a signal, and returns its last
  // result. Call follows the usual system-call convention: -1 with errno EINTR means that a
  // signal arrived before the call could finish, and the call is simply made again. Calls
  // that return an error number instead of setting errno are adapted by the caller.
  template <typename TCall>
  auto RetryOnSignal(TCall&& Call) -> decltype(Call())
  {
    for (;;)
    {
      const auto Result = Call();
      if (Result != -1 || errno != EINTR)
        return Result;
    }
  }
}

#endif
