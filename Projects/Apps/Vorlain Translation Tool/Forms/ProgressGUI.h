#ifndef VORLAIN_TOOL_PROGRESSGUI_H
#define VORLAIN_TOOL_PROGRESSGUI_H

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "ToolResources.h"

class QLabel;

// "Working, please wait...": shown around long operations. Its animation loops over frames 1
// to 26 from the moment it is created; the user cannot close it, only the operation hides it.
class TProgressForm : public QWidget
{
  Q_OBJECT

public:
  explicit TProgressForm(const QString& AnimationName = MATRIX_ANIMATION);

  QLabel* Animate;

  // The frame on show, from 1.
  int CurrentFrame() const;

  static constexpr int FIRST_FRAME = 1;
  static constexpr int LAST_FRAME = 26;

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  void ShowFrame(int Frame);
  void NextFrame();

  QPixmap MFrames;
  QTimer MFrameTimer;
  int MFrame;
};

#endif
