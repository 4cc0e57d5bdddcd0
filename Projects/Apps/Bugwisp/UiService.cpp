/*
 * Holds the one service that shows boxes and opens addresses, and supplies a version that writes
 * them to a log instead. Setting a service also routes the library's message boxes to it through a
 * handler. The log version turns each call into one escaped, tab-separated line.
 */
#include "UiService.h"

#include <cstdio>

#include "BugwispParams/MessageBoxes.h"
#include "Errors/Hooks.h"
#include "Platform/Stream.h"

namespace Bugwisp
{
  const char* const UI_LOG_VARIABLE = "VORLAIN_TEST_UI_LOG";

  namespace
  {
    AUiService* Service = nullptr;
  }

  void SetUiService(AUiService* NewService)
  {
    Service = NewService;
    // Removing the service also installs an empty handler, so no handler keeps a pointer to it.
    // The handler holds the raw pointer, so a service must live until another is set or it is
    // removed.
    if (NewService == nullptr)
      SetMessageBoxHandler(TMessageBoxHandler());
    else
      SetMessageBoxHandler([NewService](const std::string& Text, const std::string& Caption, int Flags) {
        return NewService->ShowMessageBox(Text, Caption, Flags);
      });
  }

  AUiService& GetUiService()
  {
    // A service must have been set before the first call, since the pointer starts as null.
    VORLAIN_INVARIANT(Service!=NULL, "No box and page service is set.", "GetUiService");
    return *Service;
  }

  std::string IconName(int Flags)
  {
    // The mask drops every bit outside the icon group, so button flags combined with an icon do
    // not change the name.
    switch (Flags & 0xF0)
    {
    case MB_ICONERROR:
      return "error";
    case MB_ICONWARNING:
      return "warning";
    case MB_ICONINFORMATION:
      return "information";
    default:
      return "none";
    }
  }

  // The backslash is doubled so that the log can be read back without doubt: a real tab becomes
  // \t, while a backslash followed by t becomes \\t.
  std::string EscapeLogField(const std::string& Field)
  {
    std::string Result;
    Result.reserve(Field.size());
    for (const char c : Field)
      switch (c)
      {
      case '\\':
        Result += "\\\\";
        break;
      case '\t':
        Result += "\\t";
        break;
      case '\r':
        Result += "\\r";
        break;
      case '\n':
        Result += "\\n";
        break;
      default:
        Result += c;
      }
    return Result;
  }

  TLogUiService::TLogUiService(const std::string& LogFile) : MLogFile(LogFile)
  {
  }

  int TLogUiService::ShowMessageBox(const std::string& Text, const std::string& Caption, int Flags)
  {
    Append("box\t" + IconName(Flags) + "\t" + EscapeLogField(Caption) + "\t" + EscapeLogField(Text));
    return IDOK;
  }

  void TLogUiService::OpenUrl(const std::string& Url)
  {
    Append("open\t" + EscapeLogField(Url));
  }

  void TLogUiService::Append(const std::string& Record)
  {
    // One write per record, so the records of two programs that share the log stay whole.
    std::FILE* Log = Platform::OpenStream(MLogFile, "ab");
    // A log that does not open raises nothing: the record goes to the standard error stream, and a
    // box is still answered with OK.
    if (Log == nullptr)
    {
      std::fprintf(stderr, "The log %s cannot be written; the record was: %s\n", MLogFile.c_str(), Record.c_str());
      return;
    }
    const std::string Line = Record + "\n";
    // Buffering must be switched off before the first write to the stream; setvbuf is not allowed
    // after other operations on it.
    std::setvbuf(Log, nullptr, _IONBF, 0);
    std::fwrite(Line.data(), 1, Line.size(), Log);
    std::fclose(Log);
  }
}
