/*
 * Checks that message boxes and opened addresses, whether they come through the free functions or
 * straight from the service, end up in one log file as one line each, in call order.
 */
#include <string>

#include <gtest/gtest.h>

#include "BugwispParams/MessageBoxes.h"
#include "InternalErrors.h"
#include "Support/ScratchFolder.h"
#include "UiService.h"

TEST(UiLog, BoxesAndOpenedAddressesAreOneEscapedRecordEach)
{
  Testing::TScratchFolder Folder;
  const std::string Log = Folder.PathOf("ui.log");
  Bugwisp::TLogUiService Service(Log);
  Bugwisp::SetUiService(&Service);
  EXPECT_EQ(IDOK, ShowWarningMessage("w", "W"));
  Bugwisp::ShowInternalError("a\tb\\c\r\nd");
  Bugwisp::GetUiService().OpenUrl("file:///tmp/Bugwisp.html");
  EXPECT_EQ(IDOK, Service.ShowMessageBox("t", "c", MB_OK));
  EXPECT_EQ(IDOK, ShowInformationMessage("i", "I"));
  // Service is a local that was registered by address, so it has to be taken out again before the
  // test ends.
  Bugwisp::SetUiService(nullptr);
  EXPECT_EQ("box\twarning\tW\tw\n"
            "box\terror\tInternal program error in Bugwisp.exe!\tThere was an internal error in the program and the "
            "program has to be shut down.\\nPlease report this error to the software vendor.\\n\\nError: "
            "a\\tb\\\\c\\r\\nd\\n\n"
            "open\tfile:///tmp/Bugwisp.html\n"
            "box\tnone\tc\tt\n"
            "box\tinformation\tI\ti\n",
            Testing::ReadWholeFile(Log));
}
