#include "ProgressGUI.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include "Errors/Hooks.h"
#include "ToolResources.h"

namespace
{
  // The clip runs at twelve frames a second.
  const int FRAME_INTERVAL_MS = 1000 / 12;
  // Work lets the events through at most this often, twice as often as the clip needs.
  const int PULSE_INTERVAL_MS = FRAME_INTERVAL_MS / 2;
  const int EXPOSE_WAIT_MS = 1000;

  // Paints, timers and the window system's own events; the user's input and other programs'
  // messages wait for the message loop.
  const QEventLoop::ProcessEventsFlags NON_USER_EVENTS =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;
  // During work the user's input is taken too, only to be discarded (TProgressForm::eventFilter):
  // input held back would be carried out once the work is done.
  const QEventLoop::ProcessEventsFlags WORK_EVENTS = QEventLoop::ExcludeSocketNotifiers;

  // What the user does to a window: pointing, typing, their shortcuts and menus, dragging and
  // dropping, and asking the window system to close a window. The program's own close of a
  // window is no input.
  bool IsUserInput(const QEvent& Event)
  {
    switch (Event.type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
      return true;
    case QEvent::Close:
      return Event.spontaneous();
    default:
      return false;
    }
  }
}

void ShowPainted(QWidget& Window)
{
  Window.show();
  Window.raise();
  // A window is drawn on the screen only once the window system has exposed it; the timer
  // wakes the waiting loop should no event come.
  QTimer Wake;
  Wake.start(10);
  QElapsedTimer Waited;
  Waited.start();
  while (Window.windowHandle() != nullptr && !Window.windowHandle()->isExposed() && Waited.elapsed() < EXPOSE_WAIT_MS)
    QCoreApplication::processEvents(NON_USER_EVENTS | QEventLoop::WaitForMoreEvents);
  Window.repaint();
}

TProgressForm::TProgressForm(const QString& AnimationName, QWidget* Owner)
  : QWidget(Owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), MFrame(FIRST_FRAME),
    MWorkDepth(0), MOuterPulseHandler(nullptr)
{
  setObjectName("ProgressForm");
  setWindowTitle("Working, please wait...");
  setFixedSize(308, 89);
  Animate = new QLabel(this);
  Animate->setObjectName("Animate");
  Animate->setGeometry(54, 8, MATRIX_FRAME_WIDTH, MATRIX_FRAME_HEIGHT);
  MFrames = LoadToolBitmap(AnimationName);
  if (const QScreen* Screen = QGuiApplication::primaryScreen())
    move(Screen->availableGeometry().center() - rect().center());
  ShowFrame(FIRST_FRAME);
  MFrameTimer.setInterval(FRAME_INTERVAL_MS);
  connect(&MFrameTimer, &QTimer::timeout, this, &TProgressForm::NextFrame);
}

TProgressForm::~TProgressForm()
{
  if (MWorkDepth > 0)
  {
    QCoreApplication::instance()->removeEventFilter(this);
    Progress::SetPulseHandler(MOuterPulseHandler);
  }
}

int TProgressForm::CurrentFrame() const
{
  return MFrame;
}

void TProgressForm::BeginWork()
{
  if (MWorkDepth++ > 0)
    return;
  QCoreApplication::instance()->installEventFilter(this);
  ShowPainted(*this);
  MSinceEvents.start();
  MOuterPulseHandler = Progress::SetPulseHandler(this);
}

void TProgressForm::EndWork()
{
  VORLAIN_INVARIANT(MWorkDepth>0, "No work to end.", "TProgressForm::EndWork");
  if (MWorkDepth > 1)
  {
    --MWorkDepth;
    return;
  }
  Progress::SetPulseHandler(MOuterPulseHandler);
  MOuterPulseHandler = nullptr;
  // The input that the window system still holds from the time of the work is taken and
  // discarded while the window shows and the program still counts as working.
  QGuiApplication::sync();
  MWorkDepth = 0;
  const bool HadTheKeyboard = windowHandle() != nullptr && QGuiApplication::focusWindow() == windowHandle();
  hide();
  // The owner gets back the keyboard that the window took, as on the original platform; not
  // every window system hands it back by itself.
  if (HadTheKeyboard && parentWidget() != nullptr)
    parentWidget()->activateWindow();
  QCoreApplication::instance()->removeEventFilter(this);
}

bool TProgressForm::IsWorking() const
{
  return MWorkDepth > 0;
}

void TProgressForm::Pulse()
{
  if (MSinceEvents.elapsed() < PULSE_INTERVAL_MS)
    return;
  QCoreApplication::processEvents(WORK_EVENTS);
  MSinceEvents.start();
}

void TProgressForm::ShowFrame(int Frame)
{
  MFrame = Frame;
  const QRect Source(0, (Frame - 1) * MATRIX_FRAME_HEIGHT, MATRIX_FRAME_WIDTH, MATRIX_FRAME_HEIGHT);
  if (MFrames.isNull() || MFrames.height() < Source.bottom() + 1)
    Animate->clear();
  else
    Animate->setPixmap(MFrames.copy(Source));
}

void TProgressForm::NextFrame()
{
  ShowFrame(MFrame == LAST_FRAME ? FIRST_FRAME : MFrame + 1);
}

bool TProgressForm::eventFilter(QObject* Watched, QEvent* Event)
{
  // A box that the work shows (an error, a question) is modal: it takes the user's answer, and
  // Qt itself keeps the input from every other window while it is up.
  if (!IsUserInput(*Event) || QApplication::activeModalWidget() != nullptr)
    return QWidget::eventFilter(Watched, Event);
  // Refused as well as swallowed, so that no window closes: Qt closes a window whose close
  // event comes back accepted.
  Event->ignore();
  return true;
}

void TProgressForm::closeEvent(QCloseEvent* Event)
{
  // Alt+F4 and the window manager's close both arrive here; only the operation ends the window.
  Event->ignore();
}

void TProgressForm::showEvent(QShowEvent* Event)
{
  MFrameTimer.start();
  QWidget::showEvent(Event);
}

void TProgressForm::hideEvent(QHideEvent* Event)
{
  // A hidden window costs the idle program nothing.
  MFrameTimer.stop();
  QWidget::hideEvent(Event);
}
