/*
 * Runs a program through Platform::TProcess and calls one shared, replaceable message handler
 * while waiting and before returning.
 */
#include "BugwispParams/RunProgram.h"

#include "Platform/Process.h"

namespace
{
  // Created on first use and never deleted, so static initialisers and destructors can use it too.
  TProcessMessagesHandler& ProcessMessagesHandler()
  {
    static TProcessMessagesHandler* Handler = new TProcessMessagesHandler();
    return *Handler;
  }

  void ProcessMessages()
  {
    const TProcessMessagesHandler& Handler = ProcessMessagesHandler();
    if (Handler)
      Handler();
  }
}

void SetProcessMessagesHandler(const TProcessMessagesHandler& Handler)
{
  ProcessMessagesHandler() = Handler;
}

int RunProgram(const std::string& CommandLine, bool Wait, bool ProcessMessages)
{
  int ExitCode;
  {
    Platform::TProcess Process;
    // A failed start skips the final message round.
    if (!Process.Start(CommandLine))
      return -1;
    if (Wait)
      Process.Wait(ProcessMessages ? std::function<void()>(::ProcessMessages) : std::function<void()>());
    ExitCode = Process.GetExitCode();
  }
  if (ProcessMessages)
    ::ProcessMessages();
  return ExitCode;
}
