#ifndef VORLAIN_DESKTOP_QTUI_H
#define VORLAIN_DESKTOP_QTUI_H

#include "Components/Desktop/Ui.h"

namespace Desktop
{
  // The real desktop: Qt's message box and file dialogs over the active window, Qt's override
  // cursor, and the desktop's handler of web pages and mail links.
  class TQtUi : public TUi
  {
  public:
    TAnswer MessageBox(const std::string& Text, const std::string& Caption, TIcon Icon, TButtons Buttons) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool OpenUrl(const std::string& Url) override;

  protected:
    std::optional<std::string> AskOpenFileName(const TFileDialog& Dialog) override;
    std::optional<std::string> AskSaveFileName(const TFileDialog& Dialog) override;
  };
}

#endif
