/*
 * Shows the start-up picture in a frameless window and takes it away again. A click, a key and the
 * timer all end in close(), so closeEvent alone decides whether the window may go. While the main
 * form is initialising it refuses; otherwise it stops the timer and enables the main form.
 */
#include "SplashGUI.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "MainGUI.h"
#include "ToolResources.h"

TSplashForm::TSplashForm(const QString& BitmapName)
  : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), MTicks(0)
{
  setObjectName("SplashForm");
  SplashPanel = new QFrame(this);
  SplashPanel->setObjectName("SplashPanel");
  SplashPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  SplashPanel->setLineWidth(2);
  SplashImage = new QLabel(SplashPanel);
  SplashImage->setObjectName("SplashImage");
  // A QLabel has no click signal, so the mouse release is caught in eventFilter.
  SplashImage->installEventFilter(this);
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(1000);
  connect(Timer, &QTimer::timeout, this, &TSplashForm::TimerTimer);
  FormCreate(BitmapName);
  Timer->start();
}

void TSplashForm::FormCreate(const QString& BitmapName)
{
  const QPixmap Picture = LoadToolBitmap(BitmapName);
  if (!Picture.isNull())
    SplashImage->setPixmap(Picture);
  // The offset of 2 leaves room for the panel's border: a picture of 420 by 262 gives a window of
  // 424 by 266.
  SplashImage->setGeometry(2, 2, Picture.width(), Picture.height());
  SplashPanel->setGeometry(0, 0, Picture.width() + 4, Picture.height() + 4);
  setFixedSize(SplashPanel->size());
  if (const QScreen* Screen = QGuiApplication::primaryScreen())
    move(Screen->availableGeometry().center() - rect().center());
}

void TSplashForm::TimerTimer()
{
  ++MTicks;
  // The count is not reset, so a close refused at the third tick is tried again at each later one,
  // a second apart.
  if (MTicks >= 3)
    close();
}

void TSplashForm::SplashImageClick()
{
  close();
}

void TSplashForm::closeEvent(QCloseEvent* Event)
{
  if (IsMainFormInitializing())
  {
    Event->ignore();
    return;
  }
  // A timer left running would go on calling close().
  Timer->stop();
  if (MainForm != nullptr)
    MainForm->setEnabled(true);
  Event->accept();
}

void TSplashForm::keyPressEvent(QKeyEvent*)
{
  close();
}

bool TSplashForm::eventFilter(QObject* Watched, QEvent* Event)
{
  if (Watched == SplashImage && Event->type() == QEvent::MouseButtonRelease)
  {
    SplashImageClick();
    return true;
  }
  return QWidget::eventFilter(Watched, Event);
}
