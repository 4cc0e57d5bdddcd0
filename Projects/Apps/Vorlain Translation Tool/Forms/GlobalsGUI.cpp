#include "GlobalsGUI.h"

TGlobalsModule* GlobalsModule = nullptr;

TGlobalsModule::TGlobalsModule() : RegistryKey("Software\\Vorlain\\Translation Tool\\")
{
}
