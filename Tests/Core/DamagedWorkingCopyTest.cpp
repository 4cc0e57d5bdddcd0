#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "DocumentTest.h"
#include "FileUtils/FileUtils.h"
#include "ProjectDocument.h"
#include "ProjectFiles.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/ToolCore/SavedCaption.h"
#include "Translation/Form.h"

using Testing::SavedCaption;

// A working copy that another program damaged never takes the place of the user's file: each
// save after it is refused with a box that says why, the user's file keeps its old content and
// opens, and the project still closes.
namespace
{
  const char* const OLD_CAPTION = "Main";
  const char* const NEW_CAPTION = "Haupt";

  void WriteUsersFile(const std::string& Path)
  {
    Testing::TProjectFileBuilder Builder;
    Builder.AddForm(std::string("<Form ID=\"Main\" IDRef=\"1\"><Caption>") + OLD_CAPTION +
                    "</Caption><Caption Lang=\"de\">" + OLD_CAPTION + "</Caption><ImageList IDRef=\"2\"/></Form>");
    // Enough bytes that a damage inside the file leaves its header and table alone.
    Builder.AddPicture(std::string(20000, 'p'));
    Builder.Write(Path);
  }

  void WriteAt(const std::string& Path, off_t Position, const std::string& Bytes, int Flags)
  {
    const int Handle = open(Path.c_str(), O_WRONLY | Flags);
    ASSERT_GE(Handle, 0);
    ASSERT_EQ(pwrite(Handle, Bytes.data(), Bytes.size(), Position), static_cast<ssize_t>(Bytes.size()));
    close(Handle);
  }

  struct TDamageCase
  {
    const char* Name;
    // What another program does to the working copy at Path.
    void (*Act)(const std::string& Path);
    // Whether that damages it; a working copy deleted or renamed away is still held open,
    // whole, and saves.
    bool Damages;
  };

  const TDamageCase DAMAGE_CASES[] = {
    {"truncated", [](const std::string& Path) { ASSERT_EQ(truncate(Path.c_str(), 3000), 0); }, true},
    {"a block zeroed in place",
     [](const std::string& Path) {
       WriteAt(Path, 4096, std::string(4096, '\0'), 0);
       Testing::MoveModificationTimeOn(Path);
     },
     true},
    {"replaced in place by another file",
     [](const std::string& Path) {
       WriteAt(Path, 0, std::string(5000, 'x'), O_TRUNC);
       Testing::MoveModificationTimeOn(Path);
     },
     true},
    {"deleted", [](const std::string& Path) { ASSERT_EQ(unlink(Path.c_str()), 0); }, false},
    {"another file renamed over it",
     [](const std::string& Path) {
       WriteAt(Path + ".new", 0, "another", O_CREAT);
       ASSERT_EQ(rename((Path + ".new").c_str(), Path.c_str()), 0);
     },
     false},
  };

  class DamagedWorkingCopyTest : public Testing::TDocumentTest
  {
  protected:
    DamagedWorkingCopyTest() : TDocumentTest(WriteUsersFile)
    {
    }

    std::string Damaged(const std::string& Reason) const
    {
      return "The working copy of the file '" + User + "' is damaged, so it cannot be saved any more:\n" + Reason +
             "\nThe file '" + User +
             "' keeps the content of its last save.\nClose it (open another file or exit) and open it again to go on "
             "from there.";
    }
  };
}

// An edit, the working copy damaged from outside, then Save twice and close.
TEST_F(DamagedWorkingCopyTest, IsNeverCopiedOverTheUsersFile)
{
  for (const TDamageCase& Case : DAMAGE_CASES)
  {
    SCOPED_TRACE(Case.Name);
    Desktop::TScopedUiRecorder CaseUi;
    ASSERT_TRUE(Document.Open(User));
    const std::string WorkFile = Document.GetProject().GetOpenFileName().GetFullPath();
    Document.GetProject().GetForm(0)->SetCaption("de", TUnicode(NEW_CAPTION));
    Case.Act(WorkFile);

    for (int Round = 1; Round <= 2; ++Round)
    {
      SCOPED_TRACE("save " + std::to_string(Round));
      EXPECT_EQ(Save(), !Case.Damages);
      if (Case.Damages)
      {
        ASSERT_EQ(CaseUi->GetBoxes().size(), std::size_t(Round));
        const Desktop::TUiRecorder::TBox& Box = CaseUi->GetBoxes().back();
        EXPECT_EQ(Box.Text, Damaged("Another program has changed the file \"" + WorkFile + "\"."));
        EXPECT_EQ(Box.Caption, "Save Translator's File");
        EXPECT_EQ(Testing::ReadWholeFile(User), OldBytes);
      }
      else
      {
        EXPECT_TRUE(CaseUi->GetBoxes().empty());
        EXPECT_EQ(SavedCaption(User), NEW_CAPTION);
      }
    }
    EXPECT_EQ(Document.GetProject().IsDamaged(), Case.Damages);
    EXPECT_NO_THROW(Document.Close());
    EXPECT_EQ(Testing::FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
    EXPECT_EQ(SavedCaption(User), Case.Damages ? OLD_CAPTION : NEW_CAPTION);
    Testing::WriteWholeFile(User, OldBytes);
  }
}
