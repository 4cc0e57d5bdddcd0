#ifndef VORLAIN_BUGWISP_APPLICATION_H
#define VORLAIN_BUGWISP_APPLICATION_H

#include <string>

#include <QApplication>
#include <QString>

#include "UiService.h"

class QWidget;

namespace Bugwisp
{
  // Exceptions never cross Qt's event loop: whatever an event handler raises is caught here
  // and ends in the window's application-exception handler (an internal-error box, exit 3).
  class TBugwispApplication : public QApplication
  {
  public:
    TBugwispApplication(int& Argc, char** Argv);

    bool notify(QObject* Receiver, QEvent* Event) override;
  };

  // The arguments the application object is made with; main keeps them alive.
  void SetApplicationArguments(int& Argc, char** Argv);
  // The application object, made on first use: a box may be needed before the window is.
  TBugwispApplication& InitializeApplication();
  // Deletes the application object after a normal run.
  void FinalizeApplication();

  // Real boxes (QMessageBox) and the user's browser.
  class TQtUiService : public AUiService
  {
  public:
    int ShowMessageBox(const std::string& Text, const std::string& Caption, int Flags) override;
    void OpenUrl(const std::string& Url) override;
  };

  // Names keys (QKeySequence's portable text, for example "Return" or "Esc") that are sent to
  // the window once it shows, while the log of UI_LOG_VARIABLE stands in for the user.
  extern const char* const UI_KEYS_VARIABLE;
  void PostScriptedKeys(QWidget* Window);

  // A language text for a control: UTF-8 when it is valid UTF-8, else Windows-1252, the code
  // page the existing language files are written in.
  QString DisplayText(const std::string& Bytes);
  // The same for a text that may hold CR LF line breaks, which the controls show as LF.
  QString DisplayLines(const std::string& Bytes);
}

#endif
