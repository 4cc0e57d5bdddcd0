/*
 * Carries a form's state to and from the registry by walking the owner and its named descendants
 * and giving each to the first registered saver that accepts it. Loading and saving follow the
 * same path: the owner, its components in tree order, then OnLoad or OnSave. The savers sit in one
 * list shared by all forms, so they must be registered before a form calls Loaded, a derived
 * class's saver ahead of its base's.
 */
#include "Components/FormStateSaver.h"

#include <typeinfo>

#include <QWidget>

#include "Components/RegistryKey.h"

namespace
{
  // A local static is built at first use, so registration works even during static initialisation.
  std::vector<std::unique_ptr<TComponentSaver>>& SaverList()
  {
    static std::vector<std::unique_ptr<TComponentSaver>> List;
    return List;
  }

  bool IsOtherWindow(const QObject* Object)
  {
    return Object->isWidgetType() && static_cast<const QWidget*>(Object)->isWindow();
  }

  // Goes depth first, each parent before its children. An object named "qt_..." is left out but
  // still searched, so widgets inside a scroll area's viewport are found.
  void CollectComponents(const QObject* Parent, std::vector<QObject*>& Found)
  {
    for (QObject* Child : Parent->children())
    {
      if (IsOtherWindow(Child))
        continue;
      if (!Child->objectName().startsWith(QLatin1String("qt_")))
        Found.push_back(Child);
      CollectComponents(Child, Found);
    }
  }
}

TComponentSaver::~TComponentSaver() = default;

bool TComponentSaver::Handles(const QObject* Component) const
{
  return Component->inherits(GetClassName());
}

TFormStateSaver::TFormStateSaver(QObject* Owner)
    : QObject(Owner), MKey(nullptr), MEnabled(true), MMaximized(false), MSaved(false)
{
}

TFormStateSaver::~TFormStateSaver()
{
  QObject::disconnect(MKeyDestroyed);
}

TRegistryKey* TFormStateSaver::GetRegistryKey() const
{
  return MKey;
}

void TFormStateSaver::SetKey(TRegistryKey* Value)
{
  if (Value == MKey)
    return;
  // The old holder's connection must go first, or its later destruction would clear MKey while it
  // points to the new holder.
  QObject::disconnect(MKeyDestroyed);
  MKey = Value;
  if (MKey != nullptr)
    MKeyDestroyed = connect(MKey, &QObject::destroyed, this, [this]() { MKey = nullptr; });
}

// Needs a key holder; callers test MKey first. No separator is added after the holder's path:
// "Root\" and an owner named "Main" give "Root\Main\".
std::string TFormStateSaver::GetKey() const
{
  return MKey->GetKey() + parent()->objectName().toStdString() + "\\";
}

bool TFormStateSaver::GetEnabled() const
{
  return MEnabled;
}

void TFormStateSaver::SetEnabled(bool Value)
{
  MEnabled = Value;
}

bool TFormStateSaver::GetMaximized() const
{
  return MMaximized;
}

void TFormStateSaver::SetMaximized(bool Value)
{
  MMaximized = Value;
}

bool TFormStateSaver::CanSave(QObject* Component)
{
  if (Component->objectName().isEmpty())
    return false;
  bool Answer = true;
  if (OnCanSave)
    OnCanSave(this, Component, Answer);
  return Answer;
}

// OnCanSave is not consulted here, so a component it refuses is still loaded.
void TFormStateSaver::LoadComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  if (Component->objectName().isEmpty() || MKey == nullptr)
    return;
  TComponentSaver* Saver = FindSaver(Component);
  if (Saver == nullptr)
    return;
  Registry.OpenKey(GetKey(), true);
  Saver->LoadComponent(Registry, Component);
  Registry.CloseKey();
}

void TFormStateSaver::SaveComponent(Desktop::TRegistry& Registry, QObject* Component)
{
  if (MKey == nullptr || !CanSave(Component))
    return;
  TComponentSaver* Saver = FindSaver(Component);
  if (Saver == nullptr)
    return;
  Registry.OpenKey(GetKey(), true);
  Saver->SaveComponent(Registry, Component);
  Registry.CloseKey();
}

std::vector<QObject*> TFormStateSaver::Components() const
{
  std::vector<QObject*> Found;
  CollectComponents(parent(), Found);
  return Found;
}

void TFormStateSaver::LoadState()
{
  if (!MEnabled)
    return;
  Desktop::TRegistry Registry;
  if (MMaximized)
  {
    QWidget* Form = qobject_cast<QWidget*>(parent());
    if (Form == nullptr || !Form->isWindow())
      throw std::bad_cast();
    Form->setWindowState(Form->windowState() | Qt::WindowMaximized);
  }
  LoadComponent(Registry, parent());
  // The list is a snapshot of plain pointers, so no saver may delete a component that is still to
  // come.
  for (QObject* Component : Components())
    LoadComponent(Registry, Component);
  if (OnLoad && MKey != nullptr)
  {
    // Each LoadComponent closed the key after itself, so it is opened again for the handler.
    Registry.OpenKey(GetKey(), true);
    OnLoad(this, Registry);
  }
}

void TFormStateSaver::SaveState()
{
  if (!MEnabled)
    return;
  Desktop::TRegistry Registry;
  SaveComponent(Registry, parent());
  for (QObject* Component : Components())
    SaveComponent(Registry, Component);
  if (OnSave && MKey != nullptr)
  {
    Registry.OpenKey(GetKey(), true);
    OnSave(this, Registry);
  }
}

void TFormStateSaver::Loaded()
{
  LoadState();
}

void TFormStateSaver::SaveOnce()
{
  if (MSaved)
    return;
  // Set before saving, so a nested call or one after an exception does not save again.
  MSaved = true;
  SaveState();
}

TComponentSaver* TFormStateSaver::FindSaver(const QObject* Component)
{
  for (const std::unique_ptr<TComponentSaver>& Saver : SaverList())
    if (Saver->Handles(Component))
      return Saver.get();
  return nullptr;
}

// Forms saved after this find no saver; only their OnSave still runs.
void TFormStateSaver::UnRegisterComponentSavers()
{
  SaverList().clear();
}

void TFormStateSaver::AppendSaver(std::unique_ptr<TComponentSaver> Saver)
{
  SaverList().push_back(std::move(Saver));
}
