/*
 * Gives the program one desktop service, chosen at the first request and kept until it is
 * replaced, and translates Windows message box flags and results to and from the service's enums.
 * File dialogs go through a public method that asks the derived class and then moves the current
 * folder.
 */
#include "Components/Desktop/Ui.h"

#include <cstdlib>

#include "BugwispParams/MessageBoxes.h"
#include "Components/Desktop/UiRecorder.h"
#include "Errors/Hooks.h"
#include "Platform/FileSystem.h"
#include "StringUtils/Unicode.h"

namespace Desktop
{
  const char* const UI_LOG_VARIABLE = "VORLAIN_TEST_UI_LOG";

  namespace
  {
    // A name without a folder part is in the current folder already. The move is a
    // convenience for the next dialog, so a folder that cannot be entered is left alone.
    void EnterFolderOf(const std::optional<std::string>& FileName)
    {
      if (!FileName)
        return;
      const std::string::size_type Slash = FileName->rfind('/');
      // "/home/u/a.vtrf" enters "/home/u"; for "/a.vtrf" the part before the slash is empty, so
      // the root is named explicitly.
      if (Slash != std::string::npos)
        Platform::SetCurrentFolder(Slash == 0 ? "/" : FileName->substr(0, Slash));
    }

    std::unique_ptr<TUi>& ProcessUi()
    {
      static std::unique_ptr<TUi> Service;
      return Service;
    }

    TUiMaker& DesktopUiMaker()
    {
      static TUiMaker Maker = nullptr;
      return Maker;
    }

    // The Windows message box's flags and results, as far as the library uses them.
    const int MB_BUTTONS_MASK = 0x0F;
    const int MB_ICON_MASK = 0xF0;
    const int MB_OKCANCEL = 1;
    const int MB_YESNOCANCEL = 3;
    const int MB_YESNO = 4;
    const int MB_ICONQUESTION = 32;
    const int IDCANCEL = 2;
    const int IDYES = 6;
    const int IDNO = 7;
  }

  TUi::~TUi() = default;

  std::optional<std::string> TUi::GetOpenFileName(const TFileDialog& Dialog)
  {
    // The folder is moved here and not in the derived classes, so each service leaves the same
    // current folder for the same answer.
    std::optional<std::string> FileName = AskOpenFileName(Dialog);
    EnterFolderOf(FileName);
    return FileName;
  }

  std::optional<std::string> TUi::GetSaveFileName(const TFileDialog& Dialog)
  {
    std::optional<std::string> FileName = AskSaveFileName(Dialog);
    EnterFolderOf(FileName);
    return FileName;
  }

  TUi& Ui()
  {
    std::unique_ptr<TUi>& Service = ProcessUi();
    if (!Service)
    {
      // The variable is read only when a service has to be made; set but empty, it counts as not
      // set.
      const char* Log = std::getenv(UI_LOG_VARIABLE);
      if (Log != nullptr && Log[0] != '\0')
        Service = std::make_unique<TUiRecorder>(Log);
      else
      {
        const TUiMaker Maker = DesktopUiMaker();
        VORLAIN_INVARIANT(Maker!=nullptr, "The program has no desktop to show its boxes on.", "Desktop::Ui");
        Service = Maker();
      }
    }
    return *Service;
  }

  void SetDesktopUiMaker(TUiMaker Maker)
  {
    DesktopUiMaker() = Maker;
  }

  std::unique_ptr<TUi> ReplaceUi(std::unique_ptr<TUi> Service)
  {
    // With null in the slot, the next Ui() call chooses again by the log variable and the maker.
    std::swap(Service, ProcessUi());
    return Service;
  }

  TWaitCursor::TWaitCursor()
  {
    Ui().BeginWaitCursor();
  }

  TWaitCursor::~TWaitCursor()
  {
    // Ui() is asked afresh here, so the service must not be replaced while the object lives, or
    // Begin and End reach different ones.
    Ui().EndWaitCursor();
  }

  int ShowFlaggedMessageBox(const std::string& Text, const std::string& Caption, int Flags)
  {
    // Flags 36 is 0x24: the icon part 0x20 gives Question, the button part 4 gives YesNo, and the
    // result is 6 or 7. A part without a case keeps no icon or the plain Ok button, and bits above
    // the low byte are ignored.
    TIcon Icon = TIcon::None;
    switch (Flags & MB_ICON_MASK)
    {
      case MB_ICONERROR:
        Icon = TIcon::Error;
        break;
      case MB_ICONWARNING:
        Icon = TIcon::Warning;
        break;
      case MB_ICONINFORMATION:
        Icon = TIcon::Information;
        break;
      case MB_ICONQUESTION:
        Icon = TIcon::Question;
        break;
    }
    TButtons Buttons = TButtons::Ok;
    switch (Flags & MB_BUTTONS_MASK)
    {
      case MB_OKCANCEL:
        Buttons = TButtons::OkCancel;
        break;
      case MB_YESNOCANCEL:
        Buttons = TButtons::YesNoCancel;
        break;
      case MB_YESNO:
        Buttons = TButtons::YesNo;
        break;
    }
    switch (Ui().MessageBox(Text, Caption, Icon, Buttons))
    {
      case TAnswer::Cancel:
        return IDCANCEL;
      case TAnswer::Yes:
        return IDYES;
      case TAnswer::No:
        return IDNO;
      case TAnswer::Ok:
        break;
    }
    return IDOK;
  }

  int ShowLibraryMessageBox(const std::string& Text, const std::string& Caption, int Flags)
  {
    // Both strings are converted first because the desktop service takes UTF-8.
    return ShowFlaggedMessageBox(Unicode::ANSIToUTF8(Text), Unicode::ANSIToUTF8(Caption), Flags);
  }
}
