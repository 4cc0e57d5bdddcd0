/*
 * Starts a program with posix_spawnp, follows it with waitpid and keeps its exit code. Start
 * splits the command line and records the process id; GetExitCode and Wait then collect the status
 * and store it in the object, since the system hands it out only once. An object destroyed while
 * its program runs passes the id to a list shared by all threads under a mutex, and later starts
 * and destructions go through that list to reap what has ended.
 */
#include "Platform/Process.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <mutex>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Platform/LastError.h"
#include "Platform/RetryOnSignal.h"

extern char** environ;

namespace Platform
{
  namespace
  {
    const long POLL_INTERVAL_NS = 200L * 1000L * 1000L;

    // Programs whose objects were closed while they still ran; reaped whenever a process
    // is started or closed.
    std::mutex DetachedLock;
    std::vector<pid_t>& Detached()
    {
      // Allocated once and never freed, so the list still exists for a TProcess that is destroyed
      // while static objects are torn down at exit.
      static std::vector<pid_t>* List = new std::vector<pid_t>();
      return *List;
    }

    void ReapDetached()
    {
      std::lock_guard<std::mutex> Guard(DetachedLock);
      std::vector<pid_t>& List = Detached();
      for (std::size_t i = 0; i < List.size();)
      {
        // 0 means still running. An id leaves the list both when it was reaped and when waitpid
        // fails, as there is then no such child to wait for; after the erase, i already stands on
        // the next id.
        const pid_t Result = RetryOnSignal([&] { return waitpid(List[i], nullptr, WNOHANG); });
        if (Result == 0)
          ++i;
        else
          List.erase(List.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }

    void Detach(pid_t Process)
    {
      std::lock_guard<std::mutex> Guard(DetachedLock);
      Detached().push_back(Process);
    }

    void SleepPollInterval()
    {
      // An interrupted sleep continues with the time that remained.
      timespec Remaining = {0, POLL_INTERVAL_NS};
      RetryOnSignal([&] { return nanosleep(&Remaining, &Remaining); });
    }

    int ExitCodeFromStatus(int Status)
    {
      if (WIFEXITED(Status))
        return WEXITSTATUS(Status);
      // A program ended by SIGKILL (9) gives 137, the way a shell reports it.
      if (WIFSIGNALED(Status))
        return 128 + WTERMSIG(Status);
      return -1;
    }

    // Frees the spawn records however the start ends.
    struct TSpawnRecords
    {
      TSpawnRecords()
      {
        posix_spawn_file_actions_init(&Actions);
        posix_spawnattr_init(&Attributes);
      }
      ~TSpawnRecords()
      {
        posix_spawnattr_destroy(&Attributes);
        posix_spawn_file_actions_destroy(&Actions);
      }
      TSpawnRecords(const TSpawnRecords&) = delete;
      TSpawnRecords& operator=(const TSpawnRecords&) = delete;

      posix_spawn_file_actions_t Actions;
      posix_spawnattr_t Attributes;
    };
  }

  std::vector<std::string> SplitCommandLine(const std::string& CommandLine)
  {
    std::vector<std::string> Arguments;
    std::string Current;
    bool InArgument = false;
    bool InQuotes = false;
    const std::size_t Length = CommandLine.size();
    std::size_t i = 0;
    while (i < Length)
    {
      const char c = CommandLine[i];
      if (c == '\\')
      {
        std::size_t Run = 0;
        while (i < Length && CommandLine[i] == '\\')
        {
          ++Run;
          ++i;
        }
        InArgument = true;
        if (i < Length && CommandLine[i] == '"')
        {
          // With three backslashes before a quote, one backslash and a literal quote are added and
          // the quote is consumed. With two, one backslash is added and i stays on the quote,
          // which the next pass takes as a grouping one.
          Current.append(Run / 2, '\\');
          if (Run % 2 == 1)
          {
            Current += '"';
            ++i;
          }
        }
        else
          Current.append(Run, '\\');
        continue;
      }
      if (c == '"')
      {
        InQuotes = !InQuotes;
        // Set by the quote itself, so that a pair of quotes with nothing between them gives an
        // empty argument instead of none.
        InArgument = true;
      }
      else if ((c == ' ' || c == '\t') && !InQuotes)
      {
        if (InArgument)
        {
          Arguments.push_back(Current);
          Current.clear();
          InArgument = false;
        }
      }
      else
      {
        Current += c;
        InArgument = true;
      }
      ++i;
    }
    if (InArgument)
      Arguments.push_back(Current);
    return Arguments;
  }

  TProcess::TProcess() : MProcessId(-1), MEnded(false), MExitCode(-1)
  {
  }

  TProcess::~TProcess()
  {
    // Poll comes first, so an id whose status was already collected never reaches the list; its
    // number could by then belong to another child.
    if (MProcessId > 0 && !Poll())
      Detach(MProcessId);
    ReapDetached();
  }

  bool TProcess::Start(const std::string& CommandLine)
  {
    ReapDetached();
    // The id is not cleared when the program ends, so a second start is refused even then.
    if (MProcessId > 0)
    {
      SetLastError(EBUSY);
      return false;
    }
    std::vector<std::string> Arguments = SplitCommandLine(CommandLine);
    if (Arguments.empty())
    {
      SetLastError(ENOENT);
      return false;
    }
    std::vector<char*> Argv;
    // Argv points into the strings of Arguments, which must stay unchanged until the spawn call
    // has returned.
    for (std::string& Argument : Arguments)
      Argv.push_back(&Argument[0]);
    Argv.push_back(nullptr);

    TSpawnRecords Records;
    sigset_t NoSignals;
    sigemptyset(&NoSignals);
    int Error = posix_spawn_file_actions_addclosefrom_np(&Records.Actions, STDERR_FILENO + 1);
    // The empty signal mask set below takes effect only through POSIX_SPAWN_SETSIGMASK; without it
    // the program would inherit the signals that the calling thread blocks.
    if (Error == 0)
      Error = posix_spawnattr_setflags(&Records.Attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    if (Error == 0)
      Error = posix_spawnattr_setsigmask(&Records.Attributes, &NoSignals);
    pid_t Process = -1;
    if (Error == 0)
      Error = posix_spawnp(&Process, Argv[0], &Records.Actions, &Records.Attributes, Argv.data(), environ);
    if (Error != 0)
    {
      // The spawn functions return their error number and need not set errno, so it is recorded
      // from Error.
      SetLastError(Error);
      return false;
    }
    MProcessId = Process;
    MEnded = false;
    MExitCode = -1;
    return true;
  }

  bool TProcess::IsStarted() const
  {
    return MProcessId > 0;
  }

  bool TProcess::Poll()
  {
    if (MEnded)
      return true;
    int Status = 0;
    const pid_t Result = RetryOnSignal([&] { return waitpid(MProcessId, &Status, WNOHANG); });
    if (Result == 0)
      return false;
    // A failed waitpid also counts as the end, with the exit code left at -1; otherwise Wait would
    // go on polling forever.
    MEnded = true;
    if (Result == MProcessId)
      MExitCode = ExitCodeFromStatus(Status);
    else
      CaptureLastError();
    return true;
  }

  int TProcess::GetExitCode()
  {
    if (MProcessId <= 0)
      return -1;
    return Poll() ? MExitCode : STILL_ACTIVE;
  }

  void TProcess::Wait(const std::function<void()>& Step)
  {
    if (MProcessId <= 0 || MEnded)
      return;
    if (!Step)
    {
      int Status = 0;
      const pid_t Result = RetryOnSignal([&] { return waitpid(MProcessId, &Status, 0); });
      MEnded = true;
      if (Result == MProcessId)
        MExitCode = ExitCodeFromStatus(Status);
      else
        CaptureLastError();
      return;
    }
    while (!Poll())
    {
      SleepPollInterval();
      // Asked again after the pause, so that Step does not run for a program that ended meanwhile.
      if (Poll())
        return;
      Step();
    }
  }

  std::string GetOwnExecutablePath()
  {
    std::string Buffer(256, '\0');
    for (;;)
    {
      const ssize_t Length = readlink("/proc/self/exe", &Buffer[0], Buffer.size());
      if (Length < 0)
      {
        CaptureLastError();
        return std::string();
      }
      // readlink cuts a long path without an error, so a result that fills the buffer may be
      // incomplete and is read again with twice the room (256, then 512).
      if (static_cast<std::size_t>(Length) < Buffer.size())
      {
        Buffer.resize(static_cast<std::size_t>(Length));
        return Buffer;
      }
      Buffer.resize(Buffer.size() * 2);
    }
  }
}
