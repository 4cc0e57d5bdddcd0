/*
 * Each timer tick compares the cursor with the last seen position and passes a new one to
 * OnMouseMoved, if that is set; Stop ends the ticks.
 */
#include "Components/MouseTracker.h"

#include <QCursor>

TMouseTracker::TMouseTracker() : MLastPosition(QCursor::pos())
{
  connect(&MTimer, &QTimer::timeout, this, [this]() { Poll(); });
  MTimer.start(20);
}

void TMouseTracker::Stop()
{
  MTimer.stop();
}

bool TMouseTracker::IsRunning() const
{
  return MTimer.isActive();
}

void TMouseTracker::Poll()
{
  const QPoint Position = QCursor::pos();
  if (Position == MLastPosition)
    return;
  MLastPosition = Position;
  if (OnMouseMoved)
    OnMouseMoved(Position);
}
