#ifndef VORLAIN_TESTS_SUPPORT_ORPHANS_H
#define VORLAIN_TESTS_SUPPORT_ORPHANS_H

#include <chrono>

namespace Testing
{
  // Programs that a test's child starts without waiting (the error reporter) run on after the
  // child has ended. Once AdoptOrphans was called, they become children of the test process,
  // so the test can wait until everything its children started has ended before it reads what
  // they wrote, and can tell for sure that a program was never started.
  void AdoptOrphans();

  // Waits until no child of the test process runs any more, reaping each; false when one
  // still runs at the deadline. Call it only after every child that the test started itself
  // has been waited for.
  bool WaitForOrphans(std::chrono::seconds Deadline = std::chrono::seconds(60));
}

#endif
