/*
 * Makes the shared settings module and gives its registry key the tool's path.
 */
#include "GlobalsGUI.h"

TGlobalsModule* GlobalsModule = nullptr;

TGlobalsModule::TGlobalsModule() : RegistryKey(new TRegistryKey(this))
{
  setObjectName("GlobalsModule");
  RegistryKey->setObjectName("RegistryKey");
  RegistryKey->SetKey("Software\\Vorlain\\Translation Tool\\");
}
