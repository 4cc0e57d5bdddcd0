#ifndef VORLAIN_TOOL_GLOBALSGUI_H
#define VORLAIN_TOOL_GLOBALSGUI_H

#include <string>

// What every window of the tool shares: the settings key below which the windows keep their
// state, the reopen list its entries and the file dialogs their folder. It exists before any
// window is made and goes after the last one.
class TGlobalsModule
{
public:
  TGlobalsModule();
  TGlobalsModule(const TGlobalsModule&) = delete;
  TGlobalsModule& operator=(const TGlobalsModule&) = delete;

  // "Software\Vorlain\Translation Tool\"
  const std::string RegistryKey;
};

extern TGlobalsModule* GlobalsModule;

#endif
