/*
 * Records message boxes, URLs, file dialogs and wait cursor changes in memory, answers them at
 * once and passes each to Log, which appends it to a file when a name was given. Scripted replies
 * wait in two queues, MAnswers for boxes and MFiles for dialogs, so they must be queued before the
 * request they are meant for. TScopedUiRecorder installs a fresh recorder through ReplaceUi and
 * puts the previous service back when its scope ends.
 */
#include "Components/Desktop/UiRecorder.h"

#include <cstdio>

#include "Platform/Stream.h"
#include "StringUtils/Unicode.h"

namespace Desktop
{
  namespace
  {
    // The backslash is escaped too, so that a reader can undo it without doubt: a tab becomes \t,
    // while a backslash followed by the letter t becomes \\t.
    std::string Escaped(const std::string& Text)
    {
      std::string Result;
      for (char c : Text)
      {
        if (c == '\\')
          Result += "\\\\";
        else if (c == '\t')
          Result += "\\t";
        else if (c == '\r')
          Result += "\\r";
        else if (c == '\n')
          Result += "\\n";
        else
          Result += c;
      }
      return Result;
    }

    // The first button that the type names, so NoYes gives No and YesNoCancel gives Yes; Cancel is
    // never a default.
    TAnswer DefaultAnswer(TButtons Buttons)
    {
      switch (Buttons)
      {
        case TButtons::YesNo:
        case TButtons::YesNoCancel:
          return TAnswer::Yes;
        case TButtons::NoYes:
          return TAnswer::No;
        case TButtons::Ok:
        case TButtons::OkCancel:
          break;
      }
      return TAnswer::Ok;
    }
  }

  const char* IconName(TIcon Icon)
  {
    switch (Icon)
    {
      case TIcon::Error:
        return "error";
      case TIcon::Warning:
        return "warning";
      case TIcon::Information:
        return "information";
      case TIcon::Question:
        return "question";
      case TIcon::None:
        break;
    }
    return "none";
  }

  const char* ButtonsName(TButtons Buttons)
  {
    switch (Buttons)
    {
      case TButtons::OkCancel:
        return "ok-cancel";
      case TButtons::YesNo:
        return "yes-no";
      case TButtons::YesNoCancel:
        return "yes-no-cancel";
      case TButtons::NoYes:
        return "no-yes";
      case TButtons::Ok:
        break;
    }
    return "ok";
  }

  const char* AnswerName(TAnswer Answer)
  {
    switch (Answer)
    {
      case TAnswer::Cancel:
        return "cancel";
      case TAnswer::Yes:
        return "yes";
      case TAnswer::No:
        return "no";
      case TAnswer::Ok:
        break;
    }
    return "ok";
  }

  TUiRecorder::TUiRecorder() : MWaitCursorDepth(0), MWaitCursorCount(0)
  {
  }

  TUiRecorder::TUiRecorder(const std::string& LogFileName) : TUiRecorder()
  {
    MLogFileName = LogFileName;
  }

  void TUiRecorder::Log(const std::vector<std::string>& Fields)
  {
    if (MLogFileName.empty())
      return;
    std::string Line;
    // An empty Line marks the first field. This works because the callers put a fixed word such as
    // box or url first, which is never empty.
    for (const std::string& Field : Fields)
      Line += (Line.empty() ? "" : "\t") + Escaped(Field);
    Line += '\n';
    // Opened for each line, so the log is complete even when the program ends abruptly.
    std::FILE* File = Platform::OpenStream(MLogFileName, "ab");
    if (File == nullptr)
    {
      std::fprintf(stderr, "The log %s cannot be written; the record was: %s", MLogFileName.c_str(), Line.c_str());
      return;
    }
    // Has to come before any other operation on the stream. Without a buffer, fwrite hands over
    // the line itself instead of filling a buffer that could cut a long record in two.
    std::setvbuf(File, nullptr, _IONBF, 0);
    std::fwrite(Line.data(), 1, Line.size(), File);
    std::fclose(File);
  }

  TAnswer TUiRecorder::MessageBox(const std::string& Text, const std::string& Caption, TIcon Icon, TButtons Buttons)
  {
    TAnswer Answer = DefaultAnswer(Buttons);
    if (!MAnswers.empty())
    {
      // Used as scripted, whichever buttons the box has, and used up by this box.
      Answer = MAnswers.front();
      MAnswers.pop_front();
    }
    // As a box would show them.
    const std::string Shown = Unicode::ReadableText(Text);
    const std::string ShownCaption = Unicode::ReadableText(Caption);
    MBoxes.push_back(TBox{Shown, ShownCaption, Icon, Buttons, Answer, MWaitCursorDepth > 0});
    Log({"box", IconName(Icon), ButtonsName(Buttons), ShownCaption, Shown, AnswerName(Answer)});
    return Answer;
  }

  void TUiRecorder::BeginWaitCursor()
  {
    ++MWaitCursorDepth;
    ++MWaitCursorCount;
    Log({"cursor", "wait"});
  }

  void TUiRecorder::EndWaitCursor()
  {
    --MWaitCursorDepth;
    Log({"cursor", "restore"});
  }

  bool TUiRecorder::OpenUrl(const std::string& Url)
  {
    MUrls.push_back(Url);
    Log({"url", Url});
    // Nothing is opened; the caller goes on as after a success.
    return true;
  }

  void TUiRecorder::AnswerNextBox(TAnswer Answer)
  {
    MAnswers.push_back(Answer);
  }

  void TUiRecorder::ChooseNextFile(const std::string& FileName)
  {
    MFiles.push_back(FileName);
  }

  void TUiRecorder::CancelNextDialog()
  {
    // The empty entry holds a place in the queue: after CancelNextDialog and then ChooseNextFile
    // with a.txt, the first dialog is cancelled and the second returns a.txt.
    MFiles.push_back(std::nullopt);
  }

  // Open and save dialogs draw from the same queue, so the script must follow the order in which
  // the program asks, whichever kind comes next.
  std::optional<std::string> TUiRecorder::AskFileName(const TFileDialog& Dialog, bool Save)
  {
    std::optional<std::string> Result;
    if (!MFiles.empty())
    {
      Result = MFiles.front();
      MFiles.pop_front();
    }
    MDialogs.push_back(TDialog{Save, Dialog, Result});
    Log({Save ? "save" : "open", Dialog.Title, Dialog.InitialDir, Dialog.FileName, Result.value_or("")});
    return Result;
  }

  std::optional<std::string> TUiRecorder::AskOpenFileName(const TFileDialog& Dialog)
  {
    return AskFileName(Dialog, false);
  }

  std::optional<std::string> TUiRecorder::AskSaveFileName(const TFileDialog& Dialog)
  {
    return AskFileName(Dialog, true);
  }

  // This is the live list: a later box may move its elements, so references to single boxes should
  // not be kept across requests.
  const std::vector<TUiRecorder::TBox>& TUiRecorder::GetBoxes() const
  {
    return MBoxes;
  }

  const std::vector<TUiRecorder::TDialog>& TUiRecorder::GetDialogs() const
  {
    return MDialogs;
  }

  const std::vector<std::string>& TUiRecorder::GetUrls() const
  {
    return MUrls;
  }

  int TUiRecorder::GetWaitCursorDepth() const
  {
    return MWaitCursorDepth;
  }

  int TUiRecorder::GetWaitCursorCount() const
  {
    return MWaitCursorCount;
  }

  TScopedUiRecorder::TScopedUiRecorder() : MRecorder(new TUiRecorder())
  {
    // Ownership goes to ReplaceUi; MRecorder stays behind as a plain pointer for access and must
    // not be deleted here.
    MOld = ReplaceUi(std::unique_ptr<TUi>(MRecorder));
  }

  TScopedUiRecorder::~TScopedUiRecorder()
  {
    // Scopes that nest must end in reverse order, or an older service would be put back too early.
    ReplaceUi(std::move(MOld));
  }

  TUiRecorder& TScopedUiRecorder::operator*() const
  {
    return *MRecorder;
  }

  TUiRecorder* TScopedUiRecorder::operator->() const
  {
    return MRecorder;
  }
}
