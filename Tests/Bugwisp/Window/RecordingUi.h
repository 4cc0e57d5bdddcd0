#ifndef VORLAIN_TESTS_BUGWISP_WINDOW_RECORDINGUI_H
#define VORLAIN_TESTS_BUGWISP_WINDOW_RECORDINGUI_H

#include <cstdio>
#include <memory>
#include <string>

#include "Components/Desktop/UiRecorder.h"

namespace Testing
{
  // The desktop service's recorder that also writes every box to standard error, where a
  // death test reads it.
  class TBoxPrintingRecorder : public Desktop::TUiRecorder
  {
  public:
    Desktop::TAnswer MessageBox(const std::string& Text, const std::string& Caption, Desktop::TIcon Icon,
                                Desktop::TButtons Buttons) override
    {
      std::fprintf(stderr, "box [%s]: %s\n", Caption.c_str(), Text.c_str());
      return TUiRecorder::MessageBox(Text, Caption, Icon, Buttons);
    }
  };

  // Such a recorder as the process's desktop service for one scope: every box and every opened
  // address is kept instead of shown or started.
  class TRecordingUi
  {
  public:
    TRecordingUi() : MRecorder(new TBoxPrintingRecorder()), MOld(Desktop::ReplaceUi(std::unique_ptr<Desktop::TUi>(MRecorder)))
    {
    }

    ~TRecordingUi()
    {
      Desktop::ReplaceUi(std::move(MOld));
    }

    TRecordingUi(const TRecordingUi&) = delete;
    TRecordingUi& operator=(const TRecordingUi&) = delete;

    Desktop::TUiRecorder* operator->() const
    {
      return MRecorder;
    }

  private:
    TBoxPrintingRecorder* MRecorder;
    std::unique_ptr<Desktop::TUi> MOld;
  };
}

#endif
