#ifndef VORLAIN_DESKTOP_APPLICATION_H
#define VORLAIN_DESKTOP_APPLICATION_H

#include <exception>
#include <functional>
#include <string>

#include <QApplication>

namespace Desktop
{
  // The application object of a program with windows. Qt's event loop cannot carry an
  // exception, so every exception that escapes the handling of an event (an event handler, a
  // slot, a timer) is caught where Qt delivers the event and handed to the
  // application-exception handler; the event counts as unhandled and the loop runs on, unless
  // the handler ends the program. While no handler is set, the exception's message is shown
  // in an error box, as the original class library did. An exception that escapes the
  // handler itself ends the program through std::terminate.
  //
  // The application's title names the program in its own boxes. It is not Qt's display name,
  // which the desktop would append to the title of every window.
  //
  // The application installs Qt's desktop services (Desktop/QtServices.h) and routes the
  // library's message boxes (BugwispParams/MessageBoxes.h) to the desktop service
  // (Desktop/Ui.h) while it exists.
  class TApplication : public QApplication
  {
  public:
    typedef std::function<void(const std::exception_ptr& E)> TExceptionHandler;

    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // An empty handler brings back the error box.
    void SetExceptionHandler(const TExceptionHandler& Handler);

    void SetTitle(const std::string& Title);

    bool notify(QObject* Receiver, QEvent* Event) noexcept override;

  private:
    // The box shown for an exception while no handler is set: the exception's message (empty
    // when it has none) under the application's title, with an error icon.
    void ShowExceptionBox(const std::exception_ptr& E) const;

    TExceptionHandler MExceptionHandler;
    std::string MTitle;
  };
}

#endif
