#ifndef VORLAIN_DESKTOP_WORKAREA_H
#define VORLAIN_DESKTOP_WORKAREA_H

#include <vector>

#include <QRect>

namespace Desktop
{
  // The part of the primary screen that windows may use (without panels and docks); an
  // empty rectangle when there is no screen. Needs the application object.
  QRect GetWorkArea();
  // The usable parts of every screen, the primary screen's first; empty when there is none.
  std::vector<QRect> GetWorkAreas();
  // The primary screen's whole size; an empty size when there is no screen.
  QSize GetScreenSize();
}

#endif
