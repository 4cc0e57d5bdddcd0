#ifndef VORLAIN_TESTS_COMPONENTS_FORMFIXTURE_H
#define VORLAIN_TESTS_COMPONENTS_FORMFIXTURE_H

#include <optional>
#include <string>

#include <QWidget>

#include "Components/Desktop/SettingsStore.h"
#include "Components/FormStateSaver.h"
#include "Components/RegistryKey.h"

namespace Testing
{
  // The program's settings root, without its trailing backslash, as the store names keys.
  const std::string SETTINGS_ROOT = "Software\\Vorlain\\Translation Tool";

  // The settings in memory and the program's key holder.
  class TSettingsFixture
  {
  public:
    TSettingsFixture()
    {
      Key.SetKey("Software\\Vorlain\\Translation Tool\\");
    }

    // A stored text below the root, or "absent".
    std::string Stored(const std::string& Key, const std::string& Name)
    {
      return Settings.GetStore().ReadText(SETTINGS_ROOT + "\\" + Key, Name).value_or("absent");
    }

    void Store(const std::string& Key, const std::string& Name, const std::string& Text)
    {
      Settings.GetStore().WriteText(SETTINGS_ROOT + "\\" + Key, Name, Text);
    }

    Desktop::TScopedSettings Settings;
    TRegistryKey Key;
  };

  // A window with a form-state saver, following the saver's rules of use: the saver is made in
  // the constructor and saves at the start of the destructor. The test adds components and
  // calls Loaded itself, as the end of a real form's constructor would.
  class TSavedForm : public QWidget
  {
  public:
    TSavedForm(const char* Name, TRegistryKey& Key) : Saver(new TFormStateSaver(this))
    {
      setObjectName(Name);
      Saver->SetKey(&Key);
    }

    ~TSavedForm() override
    {
      Saver->SaveOnce();
    }

    TFormStateSaver* Saver;
  };
}

#endif
