#include "ProgressGUI.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "ToolResources.h"

namespace
{
  // The clip runs at twelve frames a second.
  const int FRAME_INTERVAL_MS = 1000 / 12;
}

TProgressForm::TProgressForm(const QString& AnimationName)
  : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), MFrame(FIRST_FRAME)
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
  MFrameTimer.start();
}

int TProgressForm::CurrentFrame() const
{
  return MFrame;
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
