#ifndef VORLAIN_DESKTOP_WORKAREA_H
#define VORLAIN_DESKTOP_WORKAREA_H

#include <QRect>

namespace Desktop
{
  // The part of the primary screen that windows may use (without panels and docks); an
  // empty rectangle when there is no screen. Needs the application object.
  QRect GetWorkArea();
  // The primary screen's whole size; an empty size when there is no screen.
  QSize GetScreenSize();
}

#endif
