#ifndef VORLAIN_TOOL_GLOBALSGUI_H
#define VORLAIN_TOOL_GLOBALSGUI_H

#include <QObject>

#include "Components/RegistryKey.h"

// What every window of the tool shares: the settings key below which the windows keep their
// state, the reopen list its entries and the file dialogs their folder. It exists before any
// window is made and goes after the last one.
class TGlobalsModule : public QObject
{
  Q_OBJECT

public:
  TGlobalsModule();

  // "Software\Vorlain\Translation Tool\"
  TRegistryKey* RegistryKey;
};

extern TGlobalsModule* GlobalsModule;

#endif
