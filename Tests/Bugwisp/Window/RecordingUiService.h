#ifndef VORLAIN_TESTS_BUGWISP_WINDOW_RECORDINGUISERVICE_H
#define VORLAIN_TESTS_BUGWISP_WINDOW_RECORDINGUISERVICE_H

#include <cstdio>
#include <string>
#include <vector>

#include "BugwispParams/MessageBoxes.h"
#include "UiService.h"

namespace Testing
{
  // Records every box and every opened address instead of showing or starting anything, and
  // answers each box with Answer. Boxes are also written to standard error, where a death
  // test reads them.
  class TRecordingUiService : public Bugwisp::AUiService
  {
  public:
    struct TBox
    {
      std::string Text;
      std::string Caption;
      int Flags;
    };

    TRecordingUiService()
    {
      Bugwisp::SetUiService(this);
    }

    ~TRecordingUiService() override
    {
      Bugwisp::SetUiService(nullptr);
    }

    int ShowMessageBox(const std::string& Text, const std::string& Caption, int Flags) override
    {
      Boxes.push_back(TBox{Text, Caption, Flags});
      std::fprintf(stderr, "box [%s]: %s\n", Caption.c_str(), Text.c_str());
      return Answer;
    }

    void OpenUrl(const std::string& Url) override
    {
      OpenedUrls.push_back(Url);
      std::fprintf(stderr, "open %s\n", Url.c_str());
    }

    std::vector<TBox> Boxes;
    std::vector<std::string> OpenedUrls;
    int Answer = IDOK;
  };
}

#endif
