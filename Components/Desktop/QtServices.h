#ifndef VORLAIN_DESKTOP_QTSERVICES_H
#define VORLAIN_DESKTOP_QTSERVICES_H

namespace Desktop
{
  // Makes Qt's desktop (TQtUi) the real desktop behind Ui() and the user's settings file
  // (TIniSettingsStore) the store behind Settings(). Every program with windows calls it as it
  // makes its application object, before the first box or setting; the log of tests
  // (UI_LOG_VARIABLE) and the stores put in place still come first.
  void InstallQtServices();
}

#endif
