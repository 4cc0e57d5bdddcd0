/*
 * Registers one maker for the desktop and one for the settings store; nothing is built until Ui()
 * or Settings() first needs an object from them.
 */
#include "Components/Desktop/QtServices.h"

#include <memory>

#include "Components/Desktop/IniSettingsStore.h"
#include "Components/Desktop/QtUi.h"

namespace Desktop
{
  namespace
  {
    std::unique_ptr<TUi> MakeQtUi()
    {
      return std::make_unique<TQtUi>();
    }

    std::unique_ptr<TSettingsStore> MakeSettingsFile()
    {
      return std::make_unique<TIniSettingsStore>(GetSettingsFileName());
    }
  }

  void InstallQtServices()
  {
    SetDesktopUiMaker(&MakeQtUi);
    SetSettingsFileMaker(&MakeSettingsFile);
  }
}
