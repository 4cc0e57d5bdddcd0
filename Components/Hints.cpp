/*
 * Runs one hint at a time through waiting, shown and ended. ShowHintAtPosition ends the previous
 * hint, then starts the timer or calls ActivateHint directly; the same timer later counts the time
 * the hint stays, and MTimerOperation tells OnHintTimer which wait has run out. MActive holds from
 * the request to the end, MShown only while the window is up. A shown hint ends through HideHint,
 * whether by timer, by the cursor leaving the area or by the application-wide event filter.
 */
#include "Components/Hints.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <QWheelEvent>

#include "Components/MouseUtils.h"

namespace
{
  // The cursor height to go by when the cursor's shape cannot be had.
  const int USUAL_CURSOR_HEIGHT = 32;

  // Clicks and wheel turns; together with keys they end a hint.
  bool IsMouseAction(QEvent::Type Type)
  {
    return Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonRelease ||
           Type == QEvent::MouseButtonDblClick || Type == QEvent::Wheel;
  }

  // Mouse moves are absent because the tracker handles them.
  bool EndsHint(QEvent::Type Type)
  {
    return IsMouseAction(Type) || Type == QEvent::KeyPress || Type == QEvent::KeyRelease ||
           Type == QEvent::ApplicationDeactivate;
  }

  // The same mouse event for the widget under its screen point.
  void PassOn(QEvent* Event)
  {
    // The hint must already be hidden, so that widgetAt finds the widget beneath it. With no
    // widget of the program there, the event is dropped.
    if (Event->type() == QEvent::Wheel)
    {
      const QWheelEvent* Wheel = static_cast<QWheelEvent*>(Event);
      const QPoint Global = Wheel->globalPosition().toPoint();
      QWidget* Target = QApplication::widgetAt(Global);
      if (Target == nullptr)
        return;
      QWheelEvent Copy(Target->mapFromGlobal(QPointF(Global)), QPointF(Global), Wheel->pixelDelta(), Wheel->angleDelta(),
                       Wheel->buttons(), Wheel->modifiers(), Wheel->phase(), Wheel->inverted());
      QCoreApplication::sendEvent(Target, &Copy);
      return;
    }
    const QMouseEvent* Mouse = static_cast<QMouseEvent*>(Event);
    const QPoint Global = Mouse->globalPosition().toPoint();
    QWidget* Target = QApplication::widgetAt(Global);
    if (Target == nullptr)
      return;
    QMouseEvent Copy(Mouse->type(), Target->mapFromGlobal(QPointF(Global)), QPointF(Global), Mouse->button(),
                     Mouse->buttons(), Mouse->modifiers());
    QCoreApplication::sendEvent(Target, &Copy);
  }

  THint*& GlobalHint()
  {
    static THint* Hint = nullptr;
    return Hint;
  }

  void FreeGlobalHint()
  {
    delete GlobalHint();
    GlobalHint() = nullptr;
  }
}

// Searches from the bottom up. With the last visible row at index 20 and the hot spot at 4, the
// result is 21 - 4 = 17; with index 3 and hot spot 10, -6 is raised to 0.
int CursorOffset(const std::vector<bool>& RowVisible, int HotSpotY)
{
  for (int Row = static_cast<int>(RowVisible.size()) - 1; Row >= 0; --Row)
    if (RowVisible[Row])
      return std::max(0, Row + 1 - HotSpotY);
  return 0;
}

THint::THint()
    : MTimerOperation(htoShowHint), MHooked(false), MAtCursor(false), MShown(false), MActive(false), MState(),
      MDefaultState()
{
  // The timer repeats, so OnHintTimer has to stop it at each tick.
  MTimer.setSingleShot(false);
  connect(&MTimer, &QTimer::timeout, this, [this]() { OnHintTimer(); });
  InitializeDefaultState();
  MState.UserData = 0;
}

THint::~THint()
{
  HideHint();
}

void THint::InitializeDefaultState()
{
  const QScreen* Screen = QGuiApplication::primaryScreen();
  const QSize Size = Screen != nullptr ? Screen->geometry().size() : QSize();
  MDefaultState = THintState();
  MDefaultState.ShowDelay = 500;
  MDefaultState.HideDelay = 2000;
  MDefaultState.MaxWidth = Size.width() / 2;
  MDefaultState.Color = QToolTip::palette().color(QPalette::ToolTipBase);
  MDefaultState.CursorArea = QRect(QPoint(0, 0), Size);
  MDefaultState.UserData = 0;
}

const THintState& THint::GetDefaultState() const
{
  return MDefaultState;
}

void THint::SetDefaultState(const THintState& State)
{
  MDefaultState = State;
  MDefaultState.UserData = 0;
  MDefaultState.OnShown = nullptr;
  MDefaultState.OnHidden = nullptr;
  MDefaultState.OnCancelled = nullptr;
  MDefaultState.OnMouseLeftArea = nullptr;
}

int THint::GetUserData() const
{
  return MState.UserData;
}

bool THint::IsActive() const
{
  return MActive;
}

bool THint::IsShown() const
{
  return MShown;
}

QLabel* THint::GetHintWindow() const
{
  return MShown ? MWindow.data() : nullptr;
}

// The position passed on is only a placeholder: MAtCursor makes ActivateHint work out the real one
// when the hint appears, so it follows a cursor that moved during the delay.
void THint::ShowHint(const std::string& Text, const THintState& State)
{
  MAtCursor = true;
  ShowHintAtPosition(Text, State, QPoint(0, 0));
}

bool THint::CursorInArea() const
{
  return MState.CursorArea.contains(QCursor::pos());
}

// Before the first hint has been hidden MLastHide is empty and the answer is false.
bool THint::CanDoFastHintRedisplay() const
{
  return MLastHide && std::chrono::steady_clock::now() - *MLastHide <= std::chrono::milliseconds(100);
}

void THint::ShowHintAtPosition(const std::string& Text, const THintState& State, const QPoint& Position)
{
  // HideHint clears MAtCursor when it ends an earlier hint, so the flag ShowHint has just set is
  // kept across the call.
  const bool AtCursor = MAtCursor;
  HideHint();
  MAtCursor = AtCursor;
  // Replaced only after HideHint, so the earlier hint's events go to its own handlers.
  MState = State;
  MText = Text;
  MActive = true;

  bool UseTimer = true;
  if (CanDoFastHintRedisplay())
  {
    MTimer.setInterval(100);
    // Renewing the time keeps a quick series of requests fast: after a hide at 0 ms and a request
    // at 80, one at 150 still counts as quick, being 70 ms after the last.
    MLastHide = std::chrono::steady_clock::now();
  }
  else if (MState.ShowDelay > 0)
    MTimer.setInterval(MState.ShowDelay);
  else
    UseTimer = false;

  if (MText.empty() || !CursorInArea() || IsAnyMouseButtonDown())
  {
    DoCancelHint();
    return;
  }
  MPosition = Position;
  if (UseTimer)
  {
    // An earlier hint may have left the operation at htoHideHint.
    MTimerOperation = htoShowHint;
    MTimer.start();
  }
  else
    ActivateHint();
}

QPoint THint::CalculateHintPosition() const
{
  const QPoint Cursor = QCursor::pos();
  const QCursor* Override = QGuiApplication::overrideCursor();
  const QCursor Shape = Override != nullptr ? *Override : QCursor();
  const QBitmap Mask = Shape.mask();
  // Qt's standard cursor shapes have no mask, so the usual height stands in for them.
  if (Mask.isNull())
    return Cursor + QPoint(0, USUAL_CURSOR_HEIGHT);
  const QImage Image = Mask.toImage();
  std::vector<bool> RowVisible(Image.height(), false);
  // A row's scan stops at its first set pixel; one is enough to make the row visible.
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width() && !RowVisible[y]; ++x)
      RowVisible[y] = Image.pixelIndex(x, y) != 0;
  return Cursor + QPoint(0, CursorOffset(RowVisible, Shape.hotSpot().y()));
}

void THint::ActivateHint()
{
  // Takes down Qt's own tool tip, so that the two do not appear together.
  QToolTip::hideText();
  if (MAtCursor)
    MPosition = CalculateHintPosition();
  if (MWindow == nullptr)
  {
    MWindow = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    MWindow->setObjectName("HintWindow");
    MWindow->setWordWrap(true);
    MWindow->setMargin(2);
    MWindow->setAutoFillBackground(true);
  }
  MWindow->setText(QString::fromStdString(MText));
  // A width of 0 or less in the state is raised to 1.
  MWindow->setMaximumWidth(std::max(1, MState.MaxWidth));
  MWindow->adjustSize();
  MWindow->move(MPosition);
  QPalette Palette = MWindow->palette();
  Palette.setColor(QPalette::Window, MState.Color);
  MWindow->setPalette(Palette);
  MWindow->show();
  // Set before OnShown, so the handler can already get the window from GetHintWindow.
  MShown = true;
  if (MState.OnShown)
    MState.OnShown(this);
  if (MState.HideDelay > 0)
  {
    // From here the timer measures the stay instead of the delay.
    MTimerOperation = htoHideHint;
    MTimer.setInterval(MState.HideDelay);
    MTimer.start();
  }
  StartMouseMonitoring();
}

void THint::OnHintTimer()
{
  MTimer.stop();
  // When the show delay ends, the cursor and buttons are checked again, as both may have changed
  // since the request.
  if (MTimerOperation == htoHideHint)
    HideHint();
  else if (!CursorInArea() || IsAnyMouseButtonDown())
    DoCancelHint();
  else
    ActivateHint();
}

void THint::HideHint()
{
  // Must be read before the timer stops: a running timer without a shown window means a hint still
  // waiting.
  const bool Pending = MTimer.isActive() && !MShown;
  MTimer.stop();
  if (MShown)
  {
    // Cleared first, so that events raised while the window goes away pass the filter without
    // hiding it again.
    MShown = false;
    StoppMouseMonitoring();
    // The window may be in the middle of an event of its own (a click on it); it goes once
    // that is over.
    MWindow->hide();
    MWindow->deleteLater();
    MWindow = nullptr;
    // Noted for shown hints only; giving up a waiting one does not open the quick period.
    MLastHide = std::chrono::steady_clock::now();
    DoHideHint();
  }
  if (Pending)
    DoCancelHint();
}

void THint::DoHideHint()
{
  // The fields are reset before the event, so OnHidden finds the hint inactive and its user data
  // 0.
  MAtCursor = false;
  MState.UserData = 0;
  MText.clear();
  MActive = false;
  if (MState.OnHidden)
    MState.OnHidden(this);
}

void THint::DoCancelHint()
{
  MAtCursor = false;
  MState.UserData = 0;
  MText.clear();
  MActive = false;
  if (MState.OnCancelled)
    MState.OnCancelled(this);
}

void THint::SetText(const std::string& Text)
{
  if (!MActive || Text == MText)
    return;
  // For a waiting hint the text is only stored; ActivateHint displays it later.
  MText = Text;
  if (MShown)
  {
    const QSize Size = MWindow->size();
    MWindow->setText(QString::fromStdString(MText));
    MWindow->resize(Size);
  }
}

void THint::StartMouseMonitoring()
{
  MTracker = std::make_unique<TMouseTracker>();
  MTracker->OnMouseMoved = [this](const QPoint& Position) { OnMouseMoved(Position); };
  if (!MHooked)
  {
    // A filter on the application object sees the events of every widget; MHooked keeps installing
    // and removing in pairs.
    qApp->installEventFilter(this);
    MHooked = true;
  }
}

void THint::StoppMouseMonitoring()
{
  if (MTracker)
  {
    MTracker->OnMouseMoved = nullptr;
    MTracker->Stop();
    MTracker.reset();
  }
  if (MHooked)
  {
    qApp->removeEventFilter(this);
    MHooked = false;
  }
}

void THint::OnMouseMoved(const QPoint& Position)
{
  if (MState.CursorArea.contains(Position))
    return;
  // Fires before the hint is hidden, so the handler can still read the user data; OnHidden
  // follows.
  if (MState.OnMouseLeftArea)
    MState.OnMouseLeftArea(this);
  HideHint();
}

bool THint::eventFilter(QObject* Watched, QEvent* Event)
{
  if (!MShown || !EndsHint(Event->type()))
    return QObject::eventFilter(Watched, Event);
  // Qt hands a click first to the hint's native window, then to the label in it.
  const bool OnHintWindow = Watched == MWindow.data() || Watched == static_cast<QObject*>(MWindow->windowHandle());
  // The receiver had to be compared beforehand, because this call clears MWindow.
  HideHint();
  if (OnHintWindow && IsMouseAction(Event->type()))
  {
    // The original is swallowed once its copy is sent. Keys, and clicks elsewhere, go on to their
    // own receiver.
    PassOn(Event);
    return true;
  }
  return QObject::eventFilter(Watched, Event);
}

THint& GetHint()
{
  THint*& Hint = GlobalHint();
  if (Hint == nullptr)
  {
    Hint = new THint();
    // Qt runs this routine when the application object is destroyed.
    qAddPostRoutine(&FreeGlobalHint);
  }
  return *Hint;
}
