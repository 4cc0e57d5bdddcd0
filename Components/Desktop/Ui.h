#ifndef VORLAIN_DESKTOP_UI_H
#define VORLAIN_DESKTOP_UI_H

#include <memory>
#include <optional>
#include <string>

// The one way from the program to the user's desktop: message boxes, the file dialogs, the
// hourglass cursor and opening a web page or mail link. The program asks Ui() for each of
// them, so a test puts a recorder in its place (Desktop/UiRecorder.h) and never blocks on a
// modal window or starts a browser. All texts are UTF-8, but for the bytes of a file name that
// are not: a box shows each of them as U+FFFD (Unicode::ReadableText), and so does its record.
namespace Desktop
{
  enum class TIcon
  {
    None,
    Error,
    Warning,
    Information,
    Question
  };

  // The buttons of a box; the first named is the default one.
  enum class TButtons
  {
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
    // Yes and No, for a question whose hurried Enter must not destroy anything.
    NoYes
  };

  enum class TAnswer
  {
    Ok,
    Cancel,
    Yes,
    No
  };

  // What a file dialog shows.
  struct TFileDialog
  {
    std::string Title;
    // Pairs of description and patterns, each part ended by '|' except the last:
    // "Vorlain Translator's File (*.vtrf)|*.vtrf". Patterns of one pair are separated by ';'.
    std::string Filter;
    // Given to a typed name without an extension; "*.vtrf", ".vtrf" and "vtrf" mean the same.
    std::string DefaultExt;
    std::string InitialDir;
    // The name the dialog starts with; a full path also chooses the folder.
    std::string FileName;
  };

  class TUi
  {
  public:
    TUi() = default;
    TUi(const TUi&) = delete;
    TUi& operator=(const TUi&) = delete;
    virtual ~TUi();

    virtual TAnswer MessageBox(const std::string& Text, const std::string& Caption, TIcon Icon, TButtons Buttons) = 0;

    // An existing file, or nothing when the user cancels. The dialog leaves the process's
    // current folder in the chosen file's folder, as the dialogs of the original program did.
    std::optional<std::string> GetOpenFileName(const TFileDialog& Dialog);
    // A file to write, after the user has agreed to replace an existing one; nothing when the
    // user cancels. Moves the current folder like GetOpenFileName.
    std::optional<std::string> GetSaveFileName(const TFileDialog& Dialog);

    // The hourglass over every window of the program; calls nest, and each End takes back one
    // Begin.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // Hands a "file://" page or a "mailto:" link to the desktop; false when no program took it.
    virtual bool OpenUrl(const std::string& Url) = 0;

  protected:
    virtual std::optional<std::string> AskOpenFileName(const TFileDialog& Dialog) = 0;
    virtual std::optional<std::string> AskSaveFileName(const TFileDialog& Dialog) = 0;
  };

  // Names the log file of tests that run a whole program (the tool or the error reporter).
  extern const char* const UI_LOG_VARIABLE;

  // The desktop service of this process: a recorder that writes every request into the file
  // that UI_LOG_VARIABLE names, else the real desktop that the maker set below makes. A
  // program without a maker and without a log has no desktop, which is a fault of the program.
  TUi& Ui();
  // The real desktop lives in the toolkit's library (Components/Desktop/QtServices.h), which
  // sets its maker when a program's application object is made; this part stays free of it.
  typedef std::unique_ptr<TUi> (*TUiMaker)();
  void SetDesktopUiMaker(TUiMaker Maker);
  // Puts Service in the place of the process's service and gives back the one it replaces
  // (none when the default was not made yet). A null Service brings back the default.
  std::unique_ptr<TUi> ReplaceUi(std::unique_ptr<TUi> Service);

  // The hourglass for the life of the object.
  class TWaitCursor
  {
  public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
  };

  // Shows a box with Text and Caption in UTF-8, Flags and the result as the Windows message
  // box has them.
  int ShowFlaggedMessageBox(const std::string& Text, const std::string& Caption, int Flags);
  // The same for a box of the library (BugwispParams/MessageBoxes.h), whose Text and Caption
  // are in the ANSI code page.
  int ShowLibraryMessageBox(const std::string& Text, const std::string& Caption, int Flags);
}

#endif
