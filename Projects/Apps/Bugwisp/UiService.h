#ifndef VORLAIN_BUGWISP_UISERVICE_H
#define VORLAIN_BUGWISP_UISERVICE_H

#include <string>

// Every box of the reporter, and the opening of its report page, goes through one service.
// The program shows real boxes and starts the browser; tests put a recorder in its place, and
// whole-program tests redirect it to a log file through UI_LOG_VARIABLE, so that no test waits
// on a modal box or starts a browser.
namespace Bugwisp
{
  // Names the log file of whole-program tests; each box and each opened address appends one
  // record, every box is answered with OK.
  extern const char* const UI_LOG_VARIABLE;

  class AUiService
  {
  public:
    AUiService() = default;
    AUiService(const AUiService&) = delete;
    AUiService& operator=(const AUiService&) = delete;
    virtual ~AUiService() = default;

    // A modal box with Text, Caption, the single button OK and the icon of Flags (the
    // MB_ICON... values); returns the button chosen.
    virtual int ShowMessageBox(const std::string& Text, const std::string& Caption, int Flags) = 0;
    // Hands Url to the user's browser. Whether a browser started is not known.
    virtual void OpenUrl(const std::string& Url) = 0;
  };

  // The service in use (not owned; null to remove it). The library's message boxes go to it.
  void SetUiService(AUiService* Service);
  AUiService& GetUiService();

  // Appends the records to a file: "box", the icon name ("error", "warning", "information"
  // or "none"), the caption and the text; or "open" and the address. Fields are separated by
  // a tab, each record ends with a line feed, and backslash, tab, CR and LF inside a field
  // are written as \\, \t, \r and \n.
  class TLogUiService : public AUiService
  {
  public:
    explicit TLogUiService(const std::string& LogFile);

    int ShowMessageBox(const std::string& Text, const std::string& Caption, int Flags) override;
    void OpenUrl(const std::string& Url) override;

  private:
    void Append(const std::string& Record);

    std::string MLogFile;
  };

  // The name of a box's icon in the log.
  std::string IconName(int Flags);
  std::string EscapeLogField(const std::string& Field);
}

#endif
