/*
 * Stores the state of windows, buttons, edits, splitters and page controls in a registry and puts
 * it back. Loading and saving must agree on key and value names, so both derive them from the
 * object name through NameOf. Windows and splitters open a subkey of their own from ScreenSizeKey,
 * while the other savers use a single value in whatever key is already open. The static casts rest
 * on the component being of a type the saver is meant for, which is not checked again.
 */
#include "Components/ComponentSavers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include "Components/Desktop/WorkArea.h"
#include "Components/Splitter.h"
#include "Components/WindowPlacement.h"

namespace
{
  // The comma expression runs the registration during static initialisation and then yields true;
  // the constant exists only to give the call a place to run.
  const bool Registered =
    (TFormStateSaver::RegisterComponentSavers<TFormSaver, TButtonControlSaver, TSplitterSaver, TPageControlSaver>(),
     true);

  std::string NameOf(const QObject* Component)
  {
    return Component->objectName().toStdString();
  }

  // The pages of a page control in page order, and its current page.
  QList<QWidget*> PagesOf(QObject* Component)
  {
    QList<QWidget*> Pages;
    if (QTabWidget* Tabs = qobject_cast<QTabWidget*>(Component))
      for (int i = 0; i < Tabs->count(); ++i)
        Pages.append(Tabs->widget(i));
    else if (QStackedWidget* Stack = qobject_cast<QStackedWidget*>(Component))
      for (int i = 0; i < Stack->count(); ++i)
        Pages.append(Stack->widget(i));
    return Pages;
  }

  // Null when the control has no pages, which SaveComponent has to test for. Whatever is not a
  // QTabWidget must be a QStackedWidget here, as the cast is unchecked.
  QWidget* CurrentPageOf(QObject* Component)
  {
    if (QTabWidget* Tabs = qobject_cast<QTabWidget*>(Component))
      return Tabs->currentWidget();
    return static_cast<QStackedWidget*>(Component)->currentWidget();
  }

  void SetCurrentPage(QObject* Component, QWidget* Page)
  {
    if (QTabWidget* Tabs = qobject_cast<QTabWidget*>(Component))
      Tabs->setCurrentWidget(Page);
    else
      static_cast<QStackedWidget*>(Component)->setCurrentWidget(Page);
  }
}

std::vector<WindowPlacement::TBounds> GetWorkAreaBounds()
{
  // Width and height are taken instead of right and bottom, because QRect::right() is x + width -
  // 1: an area from 0 that is 1920 wide has a right() of 1919.
  std::vector<WindowPlacement::TBounds> Areas;
  for (const QRect& Area : Desktop::GetWorkAreas())
    Areas.push_back({Area.x(), Area.y(), Area.width(), Area.height()});
  return Areas;
}

std::string ScreenSizeKey(const std::string& ComponentName)
{
  // With the screen size in the key, a place saved at one resolution is not applied at another;
  // after a change the component starts without stored values until it is saved again.
  const QSize Screen = Desktop::GetScreenSize();
  return ComponentName + " at " + std::to_string(Screen.width()) + "x" + std::to_string(Screen.height());
}

const char* TFormSaver::GetClassName() const
{
  return "QWidget";
}

// Every widget is a QWidget, so the class name alone does not single out windows. The widget test
// comes first because the cast is valid only after it.
bool TFormSaver::Handles(const QObject* Component) const
{
  return Component->isWidgetType() && static_cast<const QWidget*>(Component)->isWindow();
}

bool TFormSaver::IsSizeable(const QObject* Form)
{
  const QWidget* Window = static_cast<const QWidget*>(Form);
  // The sizes are compared as a whole: a window fixed at 400x300 is not sizeable, but one with
  // only its width fixed still is.
  return Window->minimumSize() != Window->maximumSize() &&
         !Window->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

void TFormSaver::LoadComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  QWidget* Form = static_cast<QWidget*>(Component);
  const std::string Key = ScreenSizeKey(NameOf(Form));
  // Without a subkey for this screen size the form keeps the geometry it was created with.
  if (!Registry.KeyExists(Key) || !Registry.OpenKey(Key, false))
    return;
  const bool Sizeable = IsSizeable(Form);
  const std::optional<std::int32_t> Left = Registry.ReadInteger("Left");
  const std::optional<std::int32_t> Top = Registry.ReadInteger("Top");
  // These stay empty for a window of fixed size, so that value_or below falls back to the current
  // size.
  std::optional<std::int32_t> Width;
  std::optional<std::int32_t> Height;
  if (Sizeable)
  {
    Width = Registry.ReadInteger("Width");
    Height = Registry.ReadInteger("Height");
  }
  if (Left || Top || Width || Height)
  {
    // A window that cannot be resized keeps its size, whatever is stored.
    const QSize Minimum = Sizeable ? Form->minimumSize() : Form->size();
    // Each missing value is filled from the form. With only Left = 50 stored and a 300x200 form at
    // 10, 20, the result is 50, 20, 300, 200, which is then fitted like a complete set.
    const WindowPlacement::TBounds Stored = {Left.value_or(Form->x()), Top.value_or(Form->y()),
                                             Width.value_or(Form->width()), Height.value_or(Form->height())};
    const WindowPlacement::TBounds Bounds =
      WindowPlacement::FitIntoWorkArea(Stored, Minimum.width(), Minimum.height(), GetWorkAreaBounds());
    Form->move(Bounds.Left, Bounds.Top);
    if (Sizeable)
      Form->resize(Bounds.Width, Bounds.Height);
  }
  if (Sizeable)
  {
    // The state follows the move and resize, so that the stored bounds are the ones the window
    // returns to when it is restored. Only the maximised bit changes; other state flags are kept.
    const std::optional<bool> Maximized = Registry.ReadBool("Maximized");
    if (Maximized)
      Form->setWindowState(*Maximized ? Form->windowState() | Qt::WindowMaximized
                                      : Form->windowState() & ~Qt::WindowMaximized);
  }
}

void TFormSaver::SaveComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  QWidget* Form = static_cast<QWidget*>(Component);
  Registry.OpenKey(ScreenSizeKey(NameOf(Form)), true);
  const bool Sizeable = IsSizeable(Form);
  // In these states the geometry is not the one to return to, so the earlier values stay. A window
  // saved at 800x600 and later closed maximised still has Width 800 and Height 600, with Maximized
  // now true.
  if (!Form->isMaximized() && !Form->isMinimized() && !Form->isFullScreen())
  {
    Registry.WriteInteger("Left", Form->x());
    Registry.WriteInteger("Top", Form->y());
    if (Sizeable)
    {
      Registry.WriteInteger("Width", Form->width());
      Registry.WriteInteger("Height", Form->height());
    }
  }
  if (Sizeable)
    Registry.WriteBool("Maximized", Form->isMaximized());
}

const char* TButtonControlSaver::GetClassName() const
{
  return "QAbstractButton";
}

// The value lies directly in the open key under the button's name, so two buttons of the same name
// under one key would share it. setChecked emits toggled when the state changes, so connected
// slots run during loading.
void TButtonControlSaver::LoadComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  const std::optional<bool> Checked = Registry.ReadBool(NameOf(Component));
  if (Checked)
    static_cast<QAbstractButton*>(Component)->setChecked(*Checked);
}

void TButtonControlSaver::SaveComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  Registry.WriteBool(NameOf(Component), static_cast<QAbstractButton*>(Component)->isChecked());
}

const char* TCustomEditSaver::GetClassName() const
{
  return "QLineEdit";
}

// inherits also accepts derived classes. The three classes do not derive from each other, which is
// why load and save must branch on the type.
bool TCustomEditSaver::Handles(const QObject* Component) const
{
  return Component->inherits("QLineEdit") || Component->inherits("QPlainTextEdit") || Component->inherits("QTextEdit");
}

void TCustomEditSaver::LoadComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  const std::optional<std::string> Text = Registry.ReadString(NameOf(Component));
  // Only a missing value leaves the text alone; a stored empty text clears the edit.
  if (!Text)
    return;
  const QString Value = QString::fromStdString(*Text);
  if (QLineEdit* Line = qobject_cast<QLineEdit*>(Component))
    Line->setText(Value);
  else if (QPlainTextEdit* Plain = qobject_cast<QPlainTextEdit*>(Component))
    Plain->setPlainText(Value);
  else
    static_cast<QTextEdit*>(Component)->setPlainText(Value);
}

// Rich text is reduced to its plain text, so formatting does not survive a save and load.
void TCustomEditSaver::SaveComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  QString Value;
  if (QLineEdit* Line = qobject_cast<QLineEdit*>(Component))
    Value = Line->text();
  else if (QPlainTextEdit* Plain = qobject_cast<QPlainTextEdit*>(Component))
    Value = Plain->toPlainText();
  else
    Value = static_cast<QTextEdit*>(Component)->toPlainText();
  Registry.WriteString(NameOf(Component), Value.toStdString());
}

const char* TSplitterSaver::GetClassName() const
{
  return "TSplitter";
}

namespace
{
  // Load and save both take the value name from here, so they cannot disagree. A pane of 200
  // beside an alLeft splitter is kept as ControlWidth = 200.
  const char* SplitterValueName(const TSplitter* Splitter)
  {
    return Splitter->GetAlign() == SplitterGeometry::alLeft ? "ControlWidth" : "ControlHeight";
  }
}

void TSplitterSaver::LoadComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  TSplitter* Splitter = static_cast<TSplitter*>(Component);
  QWidget* Control = Splitter->FindControl();
  const std::string Key = ScreenSizeKey(NameOf(Splitter));
  // The pane is tested first, so a splitter without one never touches the registry.
  if (Control == nullptr || !Registry.KeyExists(Key) || !Registry.OpenKey(Key, false))
    return;
  const std::optional<std::int32_t> Size = Registry.ReadInteger(SplitterValueName(Splitter));
  if (Size)
    Splitter->SetControlSize(Control, *Size);
}

void TSplitterSaver::SaveComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  TSplitter* Splitter = static_cast<TSplitter*>(Component);
  QWidget* Control = Splitter->FindControl();
  // Leaving before OpenKey keeps a splitter without a pane from opening a subkey it would write
  // nothing to.
  if (Control == nullptr)
    return;
  Registry.OpenKey(ScreenSizeKey(NameOf(Splitter)), true);
  Registry.WriteInteger(SplitterValueName(Splitter), Splitter->GetControlSize(Control));
}

const char* TPageControlSaver::GetClassName() const
{
  return "QTabWidget";
}

// Wider than the name from GetClassName: stacked widgets are handled too, and the page helpers
// above hide the difference between the two classes.
bool TPageControlSaver::Handles(const QObject* Component) const
{
  return Component->inherits("QTabWidget") || Component->inherits("QStackedWidget");
}

// Pages are found by name and not by index, so a stored page is still found after the pages were
// reordered. Page names must differ, as the search stops at the first match.
void TPageControlSaver::LoadComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  const std::optional<std::string> Name = Registry.ReadString(NameOf(Component));
  if (!Name)
    return;
  for (QWidget* Page : PagesOf(Component))
    if (NameOf(Page) == *Name)
    {
      SetCurrentPage(Component, Page);
      return;
    }
}

void TPageControlSaver::SaveComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  const QWidget* Page = CurrentPageOf(Component);
  // Without a current page an earlier stored name remains in place.
  if (Page != nullptr)
    Registry.WriteString(NameOf(Component), NameOf(Page));
}
