/*
 * Connects Qt's application object with the program's own message boxes and error handling. The
 * constructor installs the desktop services and the box handler, the destructor takes the box
 * handler away, and notify passes each exception that escapes an event to the handler or to an
 * error box.
 */
#include "Components/Desktop/Application.h"

#include "BugwispParams/MessageBoxes.h"
#include "Components/Desktop/QtServices.h"
#include "Components/Desktop/Ui.h"
#include "Errors/CaughtException.h"

namespace Desktop
{
  TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
  {
    InstallQtServices();
    SetMessageBoxHandler(&ShowLibraryMessageBox);
  }

  TApplication::~TApplication()
  {
    // Runs before the QApplication base is destroyed, so no library box is routed to Qt after
    // that.
    SetMessageBoxHandler(TMessageBoxHandler());
  }

  void TApplication::SetExceptionHandler(const TExceptionHandler& Handler)
  {
    MExceptionHandler = Handler;
  }

  void TApplication::SetTitle(const std::string& Title)
  {
    MTitle = Title;
  }

  bool TApplication::notify(QObject* Receiver, QEvent* Event) noexcept
  {
    std::exception_ptr Escaped;
    try
    {
      return QApplication::notify(Receiver, Event);
    }
    catch (...)
    {
      // The pointer keeps the exception alive beyond the catch clause.
      Escaped = std::current_exception();
    }
    // Outside the catch clause, so the handler may end the program without the exception
    // still counting as being handled.
    if (MExceptionHandler)
      MExceptionHandler(Escaped);
    else
      ShowExceptionBox(Escaped);
    return false;
  }

  void TApplication::ShowExceptionBox(const std::exception_ptr& E) const
  {
    Ui().MessageBox(Exceptions::MessageOf(E), MTitle, TIcon::Error, TButtons::Ok);
  }
}
