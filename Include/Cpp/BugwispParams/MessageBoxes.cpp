/*
 * Routes the error, warning and information boxes through one process-wide handler that can be
 * replaced. The public functions differ only in the icon flag they pass on.
 */
#include "BugwispParams/MessageBoxes.h"

#include <cstdio>

namespace
{
  TMessageBoxHandler& MessageBoxHandler()
  {
    // Created on first use and never deleted, so boxes still work during static construction and
    // destruction.
    static TMessageBoxHandler* Handler = new TMessageBoxHandler();
    return *Handler;
  }

  const char* KindText(int Flags)
  {
    // The mask keeps the icon bits: MB_OK | MB_ICONWARNING is 48 (0x30) and gives "Warning".
    switch (Flags & 0xF0)
    {
      case MB_ICONERROR:
        return "Error";
      case MB_ICONWARNING:
        return "Warning";
      case MB_ICONINFORMATION:
        return "Information";
      default:
        return "Message";
    }
  }

  int ShowMessage(const std::string& Text, const std::string& Caption, int Flags)
  {
    const TMessageBoxHandler& Handler = MessageBoxHandler();
    if (Handler)
      return Handler(Text, Caption, Flags);
    const std::string Box = std::string(KindText(Flags)) + " [" + Caption + "]: " + Text + "\n";
    std::fwrite(Box.data(), 1, Box.size(), stderr);
    std::fflush(stderr);
    return IDOK;
  }
}

// An empty Handler brings back the output to standard error.
void SetMessageBoxHandler(const TMessageBoxHandler& Handler)
{
  MessageBoxHandler() = Handler;
}

int ShowErrorMessage(const std::string& Text, const std::string& Caption)
{
  return ShowMessage(Text, Caption, MB_OK | MB_ICONERROR);
}

int ShowWarningMessage(const std::string& Text, const std::string& Caption)
{
  return ShowMessage(Text, Caption, MB_OK | MB_ICONWARNING);
}

int ShowInformationMessage(const std::string& Text, const std::string& Caption)
{
  return ShowMessage(Text, Caption, MB_OK | MB_ICONINFORMATION);
}
