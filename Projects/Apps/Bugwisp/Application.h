#ifndef VORLAIN_BUGWISP_APPLICATION_H
#define VORLAIN_BUGWISP_APPLICATION_H

#include <string>

#include <QApplication>
#include <QString>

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

  // Sends the library's message boxes (BugwispParams/MessageBoxes.h), whose texts the reporter
  // gives in UTF-8, to the desktop service (Components/Desktop/Ui.h), making the application
  // object first when a box comes before the window.
  void RouteMessageBoxesToDesktop();

  // Names keys (QKeySequence's portable text, for example "Return" or "Esc") that are sent to
  // the window once it shows, while the desktop service's log (Desktop::UI_LOG_VARIABLE) stands
  // in for the user.
  extern const char* const UI_KEYS_VARIABLE;
  void PostScriptedKeys(QWidget* Window);

  // A language text for a control: UTF-8 when it is valid UTF-8, else Windows-1252, the code
  // page the existing language files are written in.
  QString DisplayText(const std::string& Bytes);
  // The same for a text that may hold CR LF line breaks, which the controls show as LF.
  QString DisplayLines(const std::string& Bytes);
}

#endif
