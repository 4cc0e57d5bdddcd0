#ifndef VORLAIN_COMPONENTS_FORMSTATESAVER_H
#define VORLAIN_COMPONENTS_FORMSTATESAVER_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMetaObject>
#include <QObject>

#include "Components/Desktop/Registry.h"

class TRegistryKey;

// Remembers the state of a form (its owner) and of selected components of it from one run of
// the program to the next, in the settings below the owner's key: the root path of a
// TRegistryKey followed by the owner's object name. The work for each kind of component is done
// by a saver taken from one process-wide list of registered savers (Components/ComponentSavers.h).
//
// Rules of use, since Qt has no form streaming:
// 1. The saver is a child of its form, made in the form's constructor; the form calls Loaded()
//    at the end of its constructor, once its components exist.
// 2. The form calls SaveOnce() at the start of its destructor, while its components still
//    exist; later calls do nothing.
// 3. The components of a form are its descendants in creation order, without other windows
//    and what lies in them, and without Qt's own inner objects (names beginning "qt_");
//    a component without a name is never loaded or saved.

// The work for one kind of component; a saver has no state.
class TComponentSaver
{
public:
  TComponentSaver() = default;
  TComponentSaver(const TComponentSaver&) = delete;
  TComponentSaver& operator=(const TComponentSaver&) = delete;
  virtual ~TComponentSaver();

  // The Qt class of the components handled.
  virtual const char* GetClassName() const = 0;
  // True for an object of that class or of a class derived from it.
  virtual bool Handles(const QObject* Component) const;
  // The registry session is open at the form's key.
  virtual void LoadComponent(Desktop::TRegistry& Registry, QObject* Component) = 0;
  virtual void SaveComponent(Desktop::TRegistry& Registry, QObject* Component) = 0;
};

class TFormStateSaver : public QObject
{
  Q_OBJECT

public:
  // The session is open at the form's key.
  typedef std::function<void(TFormStateSaver* Sender, Desktop::TRegistry& Registry)> TRegistryEvent;
  typedef std::function<void(TFormStateSaver* Sender, QObject* Component, bool& CanSave)> TCanSaveEvent;

  // Enabled, not maximised, without a key.
  explicit TFormStateSaver(QObject* Owner);
  ~TFormStateSaver() override;

  TRegistryKey* GetRegistryKey() const;
  // The saver forgets a key holder when it is destroyed.
  void SetKey(TRegistryKey* Value);
  // The key holder's path, the owner's name and a backslash.
  std::string GetKey() const;

  bool GetEnabled() const;
  // False: nothing is loaded or saved.
  void SetEnabled(bool Value);
  bool GetMaximized() const;
  // True: the owner, which must be a window, is maximised before its state is loaded.
  void SetMaximized(bool Value);

  TRegistryEvent OnLoad;
  TRegistryEvent OnSave;
  TCanSaveEvent OnCanSave;

  // False for a component without a name (OnCanSave is not asked); else OnCanSave's answer,
  // true when none is set.
  bool CanSave(QObject* Component);
  void LoadComponent(Desktop::TRegistry& Registry, QObject* Component);
  void SaveComponent(Desktop::TRegistry& Registry, QObject* Component);
  // The owner itself, then each of its components. A window state that cannot be set on the
  // owner because it is no window raises std::bad_cast.
  void LoadState();
  void SaveState();

  void Loaded();
  void SaveOnce();

  // The saver that handles Component: the first registered one whose Handles answers true;
  // none when no saver matches.
  static TComponentSaver* FindSaver(const QObject* Component);

  template <class TSaver>
  static void RegisterComponentSaver()
  {
    AppendSaver(std::make_unique<TSaver>());
  }

  template <class... TSavers>
  static void RegisterComponentSavers()
  {
    (RegisterComponentSaver<TSavers>(), ...);
  }

  static void UnRegisterComponentSavers();

private:
  static void AppendSaver(std::unique_ptr<TComponentSaver> Saver);
  std::vector<QObject*> Components() const;

  TRegistryKey* MKey;
  QMetaObject::Connection MKeyDestroyed;
  bool MEnabled;
  bool MMaximized;
  bool MSaved;
};

#endif
