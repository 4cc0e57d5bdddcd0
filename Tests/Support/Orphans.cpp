/*
 * Makes the test process the reaper of its descendants' orphans and polls until none is left.
 */
#include "Support/Orphans.h"

#include <cerrno>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>

namespace Testing
{
  void AdoptOrphans()
  {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
  }

  bool WaitForOrphans(std::chrono::seconds Deadline)
  {
    const auto End = std::chrono::steady_clock::now() + Deadline;
    for (;;)
    {
      const pid_t Ended = waitpid(-1, nullptr, WNOHANG);
      // Reap the next one at once, without sleeping.
      if (Ended > 0)
        continue;
      // ECHILD means that no children, running or unreaped, are left.
      if (Ended < 0 && errno == ECHILD)
        return true;
      if (Ended < 0 && errno != EINTR)
        return false;
      if (std::chrono::steady_clock::now() > End)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}
