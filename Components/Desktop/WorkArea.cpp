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

  QSize GetScreenSize()
  {
    const QScreen* Screen = QGuiApplication::primaryScreen();
    return Screen != nullptr ? Screen->geometry().size() : QSize();
  }
}
