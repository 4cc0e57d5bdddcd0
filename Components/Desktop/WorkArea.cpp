/*
 * Reads the screen geometry from Qt afresh at each call, so a caller that keeps a result has to
 * ask again after the screens or panels change.
 */
#include "Components/Desktop/WorkArea.h"

#include <QGuiApplication>
#include <QScreen>

namespace Desktop
{
  QRect GetWorkArea()
  {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    return Screen != nullptr ? Screen->availableGeometry() : QRect();
  }

  std::vector<QRect> GetWorkAreas()
  {
    std::vector<QRect> Areas;
    const QScreen* Primary = QGuiApplication::primaryScreen();
    if (Primary != nullptr)
      Areas.push_back(Primary->availableGeometry());
    // Qt lists the primary screen here too; it is skipped because it already went in first.
    for (const QScreen* Screen : QGuiApplication::screens())
      if (Screen != Primary)
        Areas.push_back(Screen->availableGeometry());
    return Areas;
  }

  QSize GetScreenSize()
  {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    return Screen != nullptr ? Screen->geometry().size() : QSize();
  }
}
