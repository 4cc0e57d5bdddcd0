#ifndef VORLAIN_DESKTOP_UIRECORDER_H
#define VORLAIN_DESKTOP_UIRECORDER_H

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Components/Desktop/Ui.h"

namespace Desktop
{
  // A desktop that shows nothing: it keeps every request and answers from a script. A box
  // without a scripted answer gets its default button, a file dialog without a scripted
  // file is cancelled. With a log file, each request is also appended to it as one
  // line of tab-separated fields (tab, carriage return, line feed and backslash written as \t,
  // \r, \n and \\), in one write, so the records of two programs that share the log stay whole:
  //   box      <icon> <buttons> <caption> <text> <answer>
  //   open     <title> <initial folder> <file name> <chosen file, empty when cancelled>
  //   save     the same fields as open
  //   url      <url>
  //   cursor   wait | restore
  class TUiRecorder : public TUi
  {
  public:
    struct TBox
    {
      std::string Text;
      std::string Caption;
      TIcon Icon;
      TButtons Buttons;
      TAnswer Answer;
      // Whether the hourglass showed over the box.
      bool UnderWaitCursor;
    };

    struct TDialog
    {
      bool Save;
      TFileDialog Request;
      std::optional<std::string> Result;
    };

    TUiRecorder();
    explicit TUiRecorder(const std::string& LogFileName);

    TAnswer MessageBox(const std::string& Text, const std::string& Caption, TIcon Icon, TButtons Buttons) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool OpenUrl(const std::string& Url) override;

    // The script: answers and files are taken in the order given.
    void AnswerNextBox(TAnswer Answer);
    void ChooseNextFile(const std::string& FileName);
    void CancelNextDialog();

    const std::vector<TBox>& GetBoxes() const;
    const std::vector<TDialog>& GetDialogs() const;
    const std::vector<std::string>& GetUrls() const;
    // Begins not yet ended, and all Begins so far.
    int GetWaitCursorDepth() const;
    int GetWaitCursorCount() const;

  protected:
    std::optional<std::string> AskOpenFileName(const TFileDialog& Dialog) override;
    std::optional<std::string> AskSaveFileName(const TFileDialog& Dialog) override;

  private:
    std::optional<std::string> AskFileName(const TFileDialog& Dialog, bool Save);
    void Log(const std::vector<std::string>& Fields);

    std::string MLogFileName;
    std::deque<TAnswer> MAnswers;
    std::deque<std::optional<std::string>> MFiles;
    std::vector<TBox> MBoxes;
    std::vector<TDialog> MDialogs;
    std::vector<std::string> MUrls;
    int MWaitCursorDepth;
    int MWaitCursorCount;
  };

  // A fresh recorder as the process's desktop service for one scope, for tests.
  class TScopedUiRecorder
  {
  public:
    TScopedUiRecorder();
    ~TScopedUiRecorder();
    TScopedUiRecorder(const TScopedUiRecorder&) = delete;
    TScopedUiRecorder& operator=(const TScopedUiRecorder&) = delete;

    TUiRecorder& operator*() const;
    TUiRecorder* operator->() const;

  private:
    TUiRecorder* MRecorder;
    std::unique_ptr<TUi> MOld;
  };

  // The names that the log and test messages use.
  const char* IconName(TIcon Icon);
  const char* ButtonsName(TButtons Buttons);
  const char* AnswerName(TAnswer Answer);
}

#endif
