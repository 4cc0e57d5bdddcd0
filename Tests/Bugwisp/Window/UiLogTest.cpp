#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BugwispParams/MessageBoxes.h"
#include "Components/Desktop/Ui.h"
#include "InternalErrors.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"

// The reporter's boxes and the page it opens reach the same desktop service as the tool's, so
// a whole-program test of either reads one log in one format.
TEST(UiLog, TheReportersBoxesAndOpenedAddressesAreOneEscapedRecordEach)
{
  Testing::TScratchFolder Folder;
  const std::string Log = Folder.PathOf("ui.log");
  Testing::TScopedEnvironment Environment(Desktop::UI_LOG_VARIABLE, Log);
  std::unique_ptr<Desktop::TUi> Old = Desktop::ReplaceUi(nullptr);
  EXPECT_EQ(IDOK, ShowWarningMessage("w", "W"));
  Bugwisp::ShowInternalError("a\tb\\c\r\nd");
  Desktop::Ui().OpenUrl("file:///tmp/Bugwisp.html");
  EXPECT_EQ(IDOK, Desktop::ShowFlaggedMessageBox("t", "c", MB_OK));
  EXPECT_EQ(IDOK, ShowInformationMessage("i", "I"));
  Desktop::ReplaceUi(std::move(Old));
  EXPECT_EQ("box\twarning\tok\tW\tw\tok\n"
            "box\terror\tok\tInternal program error in Bugwisp.exe!\tThere was an internal error in the program and "
            "the program has to be shut down.\\nPlease report this error to the software vendor.\\n\\nError: "
            "a\\tb\\\\c\\r\\nd\\n\tok\n"
            "url\tfile:///tmp/Bugwisp.html\n"
            "box\tnone\tok\tc\tt\tok\n"
            "box\tinformation\tok\tI\ti\tok\n",
            Testing::ReadWholeFile(Log));
}
