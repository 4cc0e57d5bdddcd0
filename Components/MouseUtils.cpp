/*
 * Answers mouse questions from Qt's own state: the button tests read the flags Qt keeps, and
 * MouseOver combines the widget under the cursor with a rectangle test in screen coordinates.
 */
#include "Components/MouseUtils.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

namespace
{
  bool CursorInside(const QWidget* Control, const QPoint& Cursor)
  {
    const QPoint TopLeft = Control->mapToGlobal(QPoint(0, 0));
    const QPoint BottomRight = Control->mapToGlobal(QPoint(Control->width(), Control->height()));
    // Left and top edges count, right and bottom do not: a control 10 wide at screen x 100 covers
    // 100 to 109.
    return Cursor.x() >= TopLeft.x() && Cursor.y() >= TopLeft.y() && Cursor.x() < BottomRight.x() &&
           Cursor.y() < BottomRight.y();
  }
}

bool IsMouseButtonsSwaped()
{
  return false;
}

bool IsLeftMouseButtonDown()
{
  return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

bool IsRightMouseButtonDown()
{
  return QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
}

bool IsMiddleMouseButtonDown()
{
  return QGuiApplication::mouseButtons().testFlag(Qt::MiddleButton);
}

bool IsAnyMouseButtonDown()
{
  return IsLeftMouseButtonDown() || IsRightMouseButtonDown() || IsMiddleMouseButtonDown();
}

bool MouseOver(const QWidget* Control)
{
  const QPoint Cursor = QCursor::pos();
  const QWidget* Under = QApplication::widgetAt(Cursor);
  if (Under == nullptr)
    return false;
  for (const QWidget* Widget = Under; Widget != nullptr; Widget = Widget->parentWidget())
    if (Widget == Control && CursorInside(Control, Cursor))
      return true;
  // widgetAt passes over children that are transparent to mouse events, so they are looked for
  // here.
  for (const QObject* Child : Under->children())
    if (Child == Control && CursorInside(Control, Cursor))
      return true;
  return false;
}
