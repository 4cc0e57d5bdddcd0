#ifndef VORLAIN_TOOL_SPLASHGUI_H
#define VORLAIN_TOOL_SPLASHGUI_H

#include <QWidget>

#include "ToolResources.h"

class QFrame;
class QLabel;
class QTimer;

// The picture shown while the program starts. It closes on a click, on a key or at the third
// tick of its timer, but never while the main window is still being initialised; closing
// enables the main window, which stays disabled while the splash is up.
class TSplashForm : public QWidget
{
  Q_OBJECT

public:
  explicit TSplashForm(const QString& BitmapName = SPLASH_BITMAP);

  QFrame* SplashPanel;
  QLabel* SplashImage;
  QTimer* Timer;

  void TimerTimer();
  void SplashImageClick();

protected:
  void closeEvent(QCloseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void FormCreate(const QString& BitmapName);

  int MTicks;
};

#endif
