#ifndef VORLAIN_COMPONENTS_HINTS_H
#define VORLAIN_COMPONENTS_HINTS_H

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include "Components/MouseTracker.h"

class QLabel;

// A hint manager with its own hint window, its own delays and a cursor area outside which the
// hint disappears, independent of Qt's tool tips. While a hint is shown, a mouse button, the
// wheel or a key anywhere in the program hides it, and a click or wheel turn on the hint itself
// goes on to the widget beneath it. Texts are UTF-8.

enum THintTimerOperation
{
  htoShowHint,
  htoHideHint
};

typedef std::function<void(QObject* Sender)> TNotifyEvent;

struct THintState
{
  // Milliseconds before showing; 0 or less shows at once.
  int ShowDelay;
  // Milliseconds the hint stays; 0 or less keeps it until it is hidden otherwise.
  int HideDelay;
  // The widest hint window before the text wraps.
  int MaxWidth;
  QColor Color;
  // On the screen; the hint is shown and kept only while the cursor lies inside.
  QRect CursorArea;
  // Free for the caller.
  int UserData;
  TNotifyEvent OnShown;
  TNotifyEvent OnHidden;
  // A hint given up before it was shown.
  TNotifyEvent OnCancelled;
  // The cursor left CursorArea while the hint was shown.
  TNotifyEvent OnMouseLeftArea;
};

// The height of the visible part of a cursor below its hot spot: the last row (counted from
// 1) that holds a visible pixel, less the hot spot's row; 0 when the hot spot lies lower or no
// row is visible. RowVisible has one entry per row of the cursor's mask, from the top.
int CursorOffset(const std::vector<bool>& RowVisible, int HotSpotY);

class THint : public QObject
{
  Q_OBJECT

public:
  THint();
  // Hides the hint first.
  ~THint() override;

  // Shows the hint just below the cursor.
  void ShowHint(const std::string& Text, const THintState& State);
  // Shows the hint at Position (on the screen). A hint asked for within 100 milliseconds of
  // hiding the last one shows after 100 milliseconds whatever the delay; an empty text, a
  // cursor outside the state's area or a mouse button held down give the hint up at once.
  void ShowHintAtPosition(const std::string& Text, const THintState& State, const QPoint& Position);
  // Hides a shown hint (OnHidden) or gives up a pending one (OnCancelled); nothing else fires.
  void HideHint();
  // A new text for the active hint; a shown hint takes it at once and keeps its size.
  void SetText(const std::string& Text);

  // The state for callers to copy: half the screen wide, the tool tips' colour, the whole
  // screen as area, 500 ms to show, 2000 ms to stay.
  const THintState& GetDefaultState() const;
  // Takes State without its user data and events.
  void SetDefaultState(const THintState& State);
  void InitializeDefaultState();
  int GetUserData() const;

  bool IsActive() const;
  bool IsShown() const;
  // The hint window while a hint is shown, else none.
  QLabel* GetHintWindow() const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void ActivateHint();
  QPoint CalculateHintPosition() const;
  bool CanDoFastHintRedisplay() const;
  void DoHideHint();
  void DoCancelHint();
  void StartMouseMonitoring();
  void StoppMouseMonitoring();
  void OnHintTimer();
  void OnMouseMoved(const QPoint& Position);
  bool CursorInArea() const;

  QPointer<QLabel> MWindow;
  QTimer MTimer;
  std::optional<std::chrono::steady_clock::time_point> MLastHide;
  THintTimerOperation MTimerOperation;
  std::unique_ptr<TMouseTracker> MTracker;
  bool MHooked;
  bool MAtCursor;
  bool MShown;
  bool MActive;
  std::string MText;
  QPoint MPosition;
  THintState MState;
  THintState MDefaultState;
};

// The program's one hint manager, made at the first call (the application object must exist)
// and freed with the application object.
THint& GetHint();

#endif
