#include "ProgressGUI.h"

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

TProgressForm::TProgressForm(const QString& AnimationName)
  : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), MFrame(FIRST_FRAME),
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
    Progress::SetPulseHandler(MOuterPulseHandler);
}

int TProgressForm::CurrentFrame() const
{
  return MFrame;
}

void TProgressForm::BeginWork()
{
  if (MWorkDepth++ > 0)
    return;
  ShowPainted(*this);
  MSinceEvents.start();
  MOuterPulseHandler = Progress::SetPulseHandler(this);
}

void TProgressForm::EndWork()
{
  VORLAIN_INVARIANT(MWorkDepth>0, "No work to end.", "TProgressForm::EndWork");
  if (--MWorkDepth > 0)
    return;
  Progress::SetPulseHandler(MOuterPulseHandler);
  MOuterPulseHandler = nullptr;
  hide();
}

bool TProgressForm::IsWorking() const
{
  return MWorkDepth > 0;
}

void TProgressForm::Pulse()
{
  if (MSinceEvents.elapsed() < PULSE_INTERVAL_MS)
    return;
  QCoreApplication::processEvents(NON_USER_EVENTS);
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
