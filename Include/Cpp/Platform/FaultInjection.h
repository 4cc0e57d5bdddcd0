#ifndef VORLAIN_PLATFORM_FAULTINJECTION_H
#define VORLAIN_PLATFORM_FAULTINJECTION_H

#include <functional>
#include <memory>

// A test switch in the platform file layer: it makes chosen file calls of the calling thread
// fail as a full disk or a failing disk would, so that every "fails and restores the previous
// state" path can be driven step by step without filling a real disk, or lets the test act as
// another program would at a chosen call, just before the call is made. While no
// TFaultInjection exists, each file call pays one test of a thread-local flag.
namespace Platform
{
  enum TFaultPoint
  {
    // A positional write; an injected failure writes nothing and reports ENOSPC.
    FAULT_WRITE = 0,
    // A reservation of space, or a truncation that would make the file larger; an injected
    // failure changes nothing and reports ENOSPC.
    FAULT_GROWTH = 1,
    // A positional read; an injected failure reads nothing and reports EIO.
    FAULT_READ = 2,
    // A rename of a file; an injected failure changes nothing and reports EIO.
    FAULT_RENAME = 3,
    // A new link to a file; an injected failure changes nothing and reports EPERM, as a file
    // system without hard links does.
    FAULT_LINK = 4,
    // An open that must create a new file; an injected failure creates nothing and reports
    // EACCES, as a folder without write permission does.
    FAULT_CREATE = 5,
    // A sync of a file's data to the disk; an injected failure reports EIO.
    FAULT_SYNC = 6,
    // A truncation that makes a file smaller; an injected failure changes nothing and reports
    // EIO.
    FAULT_CUT = 7,
    // A query of the identity or the permissions of a file named by its path; an injected
    // failure reports EIO, as a failing disk or network file system does.
    FAULT_STATUS = 8,
    // A status query of an open file (its type, size, identity or permissions); an injected
    // failure reports EIO.
    FAULT_HANDLE_STATUS = 9,
    // An open of a file that may exist already (not one that must be new); an injected failure
    // opens nothing and reports EIO.
    FAULT_OPEN = 10,
    // A sync of a folder's entries to the disk; an injected failure reports EIO.
    FAULT_FOLDER_SYNC = 11
  };

  // Counts the file calls of the calling thread from its construction and fails the armed
  // ones until it is destroyed. One object at a time per thread.
  class TFaultInjection
  {
  public:
    TFaultInjection();
    ~TFaultInjection();
    TFaultInjection(const TFaultInjection&) = delete;
    TFaultInjection& operator=(const TFaultInjection&) = delete;

    // The N-th call of that kind from now on (1 = the next one) fails; the calls after it
    // succeed again. N < 1 disarms the point.
    void FailNth(TFaultPoint Point, int N);
    // The N-th call of that kind from now on and every later one fail, like a disk that
    // stays full.
    void FailFromNth(TFaultPoint Point, int N);

    // The error that the failing calls of that kind report from now on, in place of the one
    // named above (ENOENT for a folder that went away, for example).
    void SetErrorCode(TFaultPoint Point, int Code);

    // From now on a failing write first writes the leading half of its bytes, as a transfer
    // that breaks off does, so that a caller cannot take it for one that changed nothing.
    void TearFailingWrites();

    // Runs Action once at the N-th call of that kind from now on (1 = the next one), just
    // before the call is made, which then goes on (or fails, when it is armed to fail): what
    // another program could do at that moment. One action per kind; N < 1 removes it.
    void ActAt(TFaultPoint Point, int N, std::function<void()> Action);

    // Calls of that kind since construction, failed ones included.
    int GetCallCount(TFaultPoint Point) const;
    // Failures injected since construction, of all kinds.
    int GetFailureCount() const;

  private:
    struct TActions;
    std::unique_ptr<TActions> MActions;
  };

  // For the file layer itself: counts one call of that kind and tells whether it is to fail.
  // Always false while no TFaultInjection exists.
  bool IsFaultInjected(TFaultPoint Point);
  // The error that a failure of that kind reports.
  int FaultErrorCode(TFaultPoint Point);
  // Whether a failing write first writes half of its bytes.
  bool AreFailingWritesTorn();
}

#endif
