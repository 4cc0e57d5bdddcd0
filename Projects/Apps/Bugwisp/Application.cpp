/*
 * Creates the Qt application object on first use, keeps exceptions out of Qt's event dispatch and
 * turns language bytes into text for controls. SetApplicationArguments has to run before the first
 * InitializeApplication, because the object is built from the stored pointers at that moment. The
 * message-box handler goes through InitializeApplication too, so whichever comes first, box or
 * window, makes the object and the other shares it.
 */
#include "Application.h"

#include <cstdlib>
#include <exception>

#include <QKeyEvent>
#include <QKeySequence>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>

#include "BugwispParams/MessageBoxes.h"
#include "Components/Desktop/QtServices.h"
#include "Components/Desktop/Ui.h"
#include "Main.h"

namespace Bugwisp
{
  const char* const UI_KEYS_VARIABLE = "VORLAIN_TEST_UI_KEYS";

  namespace
  {
    // QApplication keeps a reference to the count, so the address of the caller's variable is
    // stored here and that variable must outlive the application object.
    int* ArgumentCount = nullptr;
    char** Arguments = nullptr;
    // Left alive on the exit-code-3 roads, which end the process from inside the event loop.
    TBugwispApplication* Application = nullptr;

    // Windows-1252 from 0x80 to 0x9F; the five unassigned bytes stand for themselves, as the
    // Windows conversion gives them.
    const char16_t CP1252_HIGH_CONTROLS[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  }

  TBugwispApplication::TBugwispApplication(int& Argc, char** Argv) : QApplication(Argc, Argv)
  {
    Desktop::InstallQtServices();
  }

  bool TBugwispApplication::notify(QObject* Receiver, QEvent* Event)
  {
    try
    {
      return QApplication::notify(Receiver, Event);
    }
    catch (...)
    {
      // Does not return: it ends the process with std::exit, which is why this branch yields no
      // value.
      TMainForm::ApplicationEventsException(std::current_exception());
    }
  }

  void SetApplicationArguments(int& Argc, char** Argv)
  {
    ArgumentCount = &Argc;
    Arguments = Argv;
  }

  TBugwispApplication& InitializeApplication()
  {
    if (Application == nullptr)
    {
      // Static because the application object refers to it for its whole life; a plain local would
      // dangle after this call.
      static int NoArgumentCount = 0;
      if (ArgumentCount == nullptr)
        ArgumentCount = &NoArgumentCount;
      Application = new TBugwispApplication(*ArgumentCount, Arguments);
    }
    return *Application;
  }

  void FinalizeApplication()
  {
    // Deleting null does nothing, so a run that needed neither a window nor a box may call this
    // too.
    delete Application;
    Application = nullptr;
  }

  void RouteMessageBoxesToDesktop()
  {
    SetMessageBoxHandler([](const std::string& Text, const std::string& Caption, int Flags) {
      InitializeApplication();
      return Desktop::ShowFlaggedMessageBox(Text, Caption, Flags);
    });
  }

  void PostScriptedKeys(QWidget* Window)
  {
    const char* Log = std::getenv(Desktop::UI_LOG_VARIABLE);
    const char* Keys = std::getenv(UI_KEYS_VARIABLE);
    // Both variables are needed: keys given without a non-empty log are ignored.
    if (Log == nullptr || *Log == '\0' || Keys == nullptr)
      return;
    const QKeySequence Sequence = QKeySequence::fromString(QString::fromUtf8(Keys), QKeySequence::PortableText);
    // Sent once the event loop runs, to the control that has the focus then, as typed keys go.
    QTimer::singleShot(0, Window, [Window, Sequence]() {
      for (int i = 0; i < Sequence.count(); ++i)
      {
        // postEvent only queues, so the targets are chosen before a key is handled: a focus change
        // caused by the first key does not redirect the later ones.
        QWidget* Target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : Window;
        const QKeyCombination Key = Sequence[static_cast<uint>(i)];
        QApplication::postEvent(Target, new QKeyEvent(QEvent::KeyPress, Key.key(), Key.keyboardModifiers()));
        QApplication::postEvent(Target, new QKeyEvent(QEvent::KeyRelease, Key.key(), Key.keyboardModifiers()));
      }
    });
  }

  QString DisplayText(const std::string& Bytes)
  {
    // Stateless makes a sequence cut off at the end count as an error instead of being held back
    // for a further call.
    QStringDecoder Utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString Text = Utf8.decode(QByteArrayView(Bytes.data(), static_cast<qsizetype>(Bytes.size())));
    // One malformed sequence sends the whole text to the Windows-1252 branch, so a result never
    // mixes the two encodings.
    if (!Utf8.hasError())
      return Text;
    QString Windows1252;
    Windows1252.reserve(static_cast<qsizetype>(Bytes.size()));
    for (const char c : Bytes)
    {
      // char may be signed; without this cast bytes from 0x80 up could be negative and miss the
      // range test.
      const unsigned char Byte = static_cast<unsigned char>(c);
      // Byte 0x80 takes entry 0, U+20AC; byte 0xE9 lies outside the table and becomes U+00E9
      // directly.
      Windows1252 += QChar(Byte >= 0x80 && Byte <= 0x9F ? CP1252_HIGH_CONTROLS[Byte - 0x80] : char16_t(Byte));
    }
    return Windows1252;
  }

  QString DisplayLines(const std::string& Bytes)
  {
    return DisplayText(Bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  }
}
