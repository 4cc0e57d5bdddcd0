#ifndef VORLAIN_COMPONENTS_MOUSETRACKER_H
#define VORLAIN_COMPONENTS_MOUSETRACKER_H

#include <functional>

#include <QObject>
#include <QPoint>
#include <QTimer>

// Watches the cursor and reports each move. Qt gives the cursor position only on the GUI
// thread, so the tracker polls there every 20 milliseconds from a timer instead of running a
// thread of its own; the timer fires only when the program is idle for input, and a report
// reaches the handler on the GUI thread as before. It reports only when the position changed.
class TMouseTracker : public QObject
{
  Q_OBJECT

public:
  typedef std::function<void(const QPoint& CursorPos)> TMouseMovedEvent;

  // Starts at once, with the current position as the last one.
  TMouseTracker();

  TMouseMovedEvent OnMouseMoved;

  // Stops polling; no report comes after this.
  void Stop();
  bool IsRunning() const;

private:
  void Poll();

  QTimer MTimer;
  QPoint MLastPosition;
};

#endif
