#ifndef VORLAIN_TOOL_PROGRESSGUI_H
#define VORLAIN_TOOL_PROGRESSGUI_H

#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "ToolResources.h"
#include "Utils/Progress.h"

class QLabel;

// Shows Window and paints it before returning: the window system's answer to the showing is
// waited for, a second at most, and no input of the user is taken meanwhile.
void ShowPainted(QWidget& Window);

// "Working, please wait...": shown around long operations. Its animation loops over frames 1
// to 26 while it shows; the user cannot close it, only the operation hides it. A window with an
// Owner stays in front of it, as the window system keeps a dialog in front of its owner.
class TProgressForm : public QWidget, private Progress::APulseHandler
{
  Q_OBJECT

public:
  explicit TProgressForm(const QString& AnimationName = MATRIX_ANIMATION, QWidget* Owner = nullptr);
  ~TProgressForm() override;

  QLabel* Animate;

  // The frame on show, from 1.
  int CurrentFrame() const;

  // Work that holds the program's thread runs between BeginWork and EndWork, which may nest.
  // The window is shown painted before the work starts; the work's pulses then keep the
  // program's windows painted and the animation running. The user's input to the program's
  // windows while the window shows is discarded, a close request too: carried out after the
  // work, it would act on whatever is then under the pointer or in focus.
  void BeginWork();
  void EndWork();
  bool IsWorking() const;

  static constexpr int FIRST_FRAME = 1;
  static constexpr int LAST_FRAME = 26;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;

private:
  void ShowFrame(int Frame);
  void NextFrame();
  void Pulse() override;

  QPixmap MFrames;
  QTimer MFrameTimer;
  int MFrame;
  int MWorkDepth;
  Progress::APulseHandler* MOuterPulseHandler;
  // Since the events were last let through.
  QElapsedTimer MSinceEvents;
};

#endif
