// Who may use the user's file after a save that finds it deleted: the file comes back with its
// old mode, owner and group only where it lay; where its name leads elsewhere by now (a link
// or a folder put in its place by whoever may write there), the file made there is a new file
// of the user who saves, and nobody else's.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "FileUtils/FileName.h"
#include "ProjectDocument.h"
#include "Support/FileAccess.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/ToolCore/OneFormProject.h"
#include "Support/ToolCore/SavedCaption.h"
#include "Translation/Form.h"

namespace
{
  struct TStatus
  {
    mode_t Mode;
    uid_t Owner;
    gid_t Group;
  };

  TStatus StatusOf(const std::string& Path)
  {
    struct stat Status;
    EXPECT_EQ(lstat(Path.c_str(), &Status), 0) << Path;
    return {Status.st_mode & 07777, Status.st_uid, Status.st_gid};
  }

  struct TPlaceCase
  {
    const char* Name;
    // The name the project is opened by, below the scratch folder.
    const char* Opened;
    // What another program does to the scratch folder after the user's file was deleted.
    void (*Act)(const std::string& Base);
    // Where the save makes the file, and whether that is where the user's file lay.
    const char* Made;
    bool InPlace;
  };

  void Link(const std::string& Content, const std::string& Name)
  {
    ASSERT_EQ(symlink(Content.c_str(), Name.c_str()), 0) << Name;
  }

  const TPlaceCase PLACE_CASES[] = {
    {"its own name", "files/User.vtrf", [](const std::string&) {}, "files/User.vtrf", true},
    {"the link it was opened by", "files/Link.vtrf", [](const std::string&) {}, "files/User.vtrf", true},
    {"a link put at its name", "files/User.vtrf",
     [](const std::string& Base) { Link("../private/victim", Base + "files/User.vtrf"); }, "private/victim", false},
    {"the link it was opened by, turned elsewhere", "files/Link.vtrf",
     [](const std::string& Base) {
       ASSERT_EQ(unlink((Base + "files/Link.vtrf").c_str()), 0);
       Link("../private/victim", Base + "files/Link.vtrf");
     },
     "private/victim", false},
    {"its folder replaced by a link to another", "files/User.vtrf",
     [](const std::string& Base) {
       ASSERT_EQ(std::rename((Base + "files").c_str(), (Base + "moved").c_str()), 0);
       Link("private", Base + "files");
     },
     "private/User.vtrf", false},
  };
}

TEST(UserFileAccess, ADeletedFileComesBackWithItsAccessOnlyWhereItLay)
{
  const bool IsRoot = geteuid() == 0;
  // Another owner (root only) and another group than a new file of the process gets show
  // whether the old ones were given.
  const std::optional<gid_t> Group = Testing::OtherGroupOfProcess();
  const TStatus Old{0666, IsRoot ? 65534u : geteuid(), Group ? *Group : getegid()};
  const TStatus New{0644, geteuid(), getegid()};
  const Testing::TScopedUmask Umask(022);
  for (const TPlaceCase& Case : PLACE_CASES)
  {
    SCOPED_TRACE(Case.Name);
    Testing::TScratchFolder Base;
    Testing::TScratchFolder Work;
    const Testing::TScopedEnvironment Temp("TMP", Work.GetPath());
    Desktop::TScopedUiRecorder Ui;
    ASSERT_EQ(mkdir(Base.PathOf("files").c_str(), 0777), 0);
    ASSERT_EQ(chmod(Base.PathOf("files").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(Base.PathOf("private").c_str(), 0700), 0);
    const std::string User = Base.PathOf("files/User.vtrf");
    Testing::OneFormProject().Write(User);
    ASSERT_EQ(chmod(User.c_str(), Old.Mode), 0);
    ASSERT_EQ(chown(User.c_str(), Old.Owner, Old.Group), 0);
    Link("User.vtrf", Base.PathOf("files/Link.vtrf"));

    const FileUtils::TFileName Opened(Base.PathOf(Case.Opened));
    TProjectDocument Document;
    ASSERT_TRUE(Document.Open(Opened));
    Document.GetProject().GetForm(0)->SetCaption("de", TUnicode("Haupt"));
    ASSERT_EQ(unlink(User.c_str()), 0);
    Case.Act(Base.GetPath());
    EXPECT_TRUE(Document.Save(Opened));
    EXPECT_TRUE(Ui->GetBoxes().empty()) << Ui->GetBoxes()[0].Text;

    const std::string Made = Base.PathOf(Case.Made);
    EXPECT_EQ(Testing::SavedCaption(Made), "Haupt");
    const TStatus Expected = Case.InPlace ? Old : New;
    const TStatus Now = StatusOf(Made);
    EXPECT_EQ(Now.Mode, Expected.Mode);
    EXPECT_EQ(Now.Owner, Expected.Owner);
    EXPECT_EQ(Now.Group, Expected.Group);
    Document.Close();
  }
  if (!IsRoot && !Group)
    GTEST_SKIP() << "the user is in no group besides its own: only the mode tells the old access from a new file's";
}
