#ifndef VORLAIN_BUGWISPPARAMS_RUNPROGRAM_H
#define VORLAIN_BUGWISPPARAMS_RUNPROGRAM_H

#include <functional>
#include <string>

// Processes the application's pending window messages; the GUI registers it at start-up.
// Without one, waiting and the final step process nothing.
typedef std::function<void()> TProcessMessagesHandler;
void SetProcessMessagesHandler(const TProcessMessagesHandler& Handler);

// Starts the program of CommandLine (a Windows-style command line; the first argument is
// the program). With Wait, waits until it ends; with ProcessMessages too, pending messages
// are processed every 200 ms meanwhile. With ProcessMessages, pending messages are also
// processed once before the return. Returns the exit code read at the end: the program's
// own after a wait, 259 while it still runs, -1 when it could not be started.
int RunProgram(const std::string& CommandLine, bool Wait, bool ProcessMessages);

#endif
