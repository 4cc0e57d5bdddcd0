#ifndef VORLAIN_PLATFORM_PROCESS_H
#define VORLAIN_PLATFORM_PROCESS_H

#include <functional>
#include <string>
#include <vector>

namespace Platform
{
  // The exit code that a process which is still running reports.
  const int STILL_ACTIVE = 259;

  // The arguments of a command line written the Windows way: blanks and tabs separate the
  // arguments, double quotes group them, and a run of backslashes counts as escapes only
  // directly before a double quote (2n backslashes give n and the quote groups, 2n+1 give n
  // and a literal quote).
  std::vector<std::string> SplitCommandLine(const std::string& CommandLine);

  // One started program. The program runs in its own session, with the caller's environment,
  // current folder and standard streams, and inherits no other descriptor. Its first argument
  // is searched through PATH only when it holds no slash.
  class TProcess
  {
  public:
    TProcess();
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;
    // A program that is still running is left to run; it is reaped by a later start or
    // close of a process, so no zombie stays behind for long.
    ~TProcess();

    // False (with the last platform error set) when the command line is empty or the
    // program cannot be started. Only one program per object.
    bool Start(const std::string& CommandLine);
    bool IsStarted() const;

    // The exit code at this moment: STILL_ACTIVE while the program runs, 128 + the signal
    // number when a signal ended it.
    int GetExitCode();
    // Waits until the program ends. With a step, the program is polled every 200 ms and the
    // step runs after each poll that finds it still running.
    void Wait(const std::function<void()>& Step);

  private:
    bool Poll();

    int MProcessId;
    bool MEnded;
    int MExitCode;
  };

  // The full path of the running executable, from the procfs link; empty (with the last
  // platform error set) when it cannot be read.
  std::string GetOwnExecutablePath();
}

#endif
