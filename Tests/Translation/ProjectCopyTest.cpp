/*
 * Copies an open project to a second file and compares the two files byte by byte, by check sum
 * and by status. Copying first saves pending changes into the project's own file, so both files
 * end up equal. The fixture opens a built file, changes its one form and names a target that does
 * not exist yet. The remaining tests make the copy fail, through a taken name, a missing folder or
 * a lack of room, and check what is left on disk.
 */
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ItemValues.h"
#include "FileUtils/FileUtils.h"
#include "Platform/FaultInjection.h"
#include "ProjectFixture.h"
#include "Support/ExpectRaised.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "Translation/ProjectFile.h"
#include "Utils/Tracker.h"

using Testing::TProjectFileBuilder;
using TranslationImpl::TTranslationProjectImpl;

namespace
{
  // Two MiB, 2 * 1024 * 1024; the sizes in the chunk test lie just around its multiples.
  const std::int64_t CHUNK = 2097152;

  class ProjectCopyTest : public Testing::TProjectFixture
  {
  protected:
    // The picture size sets the size of the file: each further picture byte makes the file one
    // byte longer, which the chunk test relies on.
    static TProjectFileBuilder ItemsFile(std::size_t PictureSize = 100)
    {
      TProjectFileBuilder Builder;
      Builder.AddPicture(Testing::PatternBytes(PictureSize, 9));
      Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>old</Caption><ImageList IDRef=\"2\"/></Form>");
      return Builder;
    }

    // Leaves the change pending in the project, so that a later Save or Copy has something to
    // write.
    static void Change(TTranslationProjectImpl& Project, const std::string& Value)
    {
      Testing::ChangeForm(Project.GetForm(0)->GetImpl(), Value);
    }

    // Only a path; no file is created here. The base class, and with it Folder, is constructed
    // before this member is initialized.
    const std::string Target = Folder.PathOf("copy.vtrf");
  };
}

TEST_F(ProjectCopyTest, TheCopyCarriesTheSavedChangesAndAValidCheckSum)
{
  const auto Project = Open(ItemsFile());
  Change(*Project, "new");
  ASSERT_TRUE(Project->Copy(Target));
  const std::string Copied = Testing::ReadWholeFile(Target);
  // Comparing inside EXPECT_TRUE keeps two whole binary files out of the failure output.
  EXPECT_TRUE(Testing::ReadWholeFile(Path) == Copied);
  EXPECT_TRUE(Translation::IsCheckSumValid(FileUtils::TFileName(Target)));
  // A stored sum of 0 means that there is none and passes the validity test above, so the sum has
  // to be checked for being really there.
  EXPECT_NE(0u, Testing::HeaderValue(Copied, Testing::Header::CHECK_SUM));
  EXPECT_EQ(Translation::TTranslationProject::MODIFIED, Translation::GetFileStatus(FileUtils::TFileName(Target)));
  {
    // Opens the copy as a project of its own, and the block closes it again before the first
    // project goes on.
    TTranslationProjectImpl Copy(Owner.Get(), Target);
    EXPECT_EQ("new", Testing::FormValue(*Copy.GetForm(0)));
  }
  // The project's own file keeps the sum until its next change.
  EXPECT_TRUE(Translation::IsCheckSumValid(*Project->GetFile()));
  Change(*Project, "newer");
  // The change alone, without a save, already resets the sum in the file to 0, so the file never
  // carries a sum that no longer fits its content.
  EXPECT_EQ(0u, Testing::HeaderValue(Testing::ReadWholeFile(Path), Testing::Header::CHECK_SUM));
}

TEST_F(ProjectCopyTest, AfterClearModifiedTheCopySaysUnmodified)
{
  const auto Project = Open(ItemsFile());
  Change(*Project, "new");
  // The change is saved before the mark is cleared, so the copy has nothing left to save that
  // could set the status to modified again.
  ASSERT_TRUE(Project->Save());
  Project->ClearModified();
  ASSERT_TRUE(Project->Copy(Target));
  EXPECT_EQ(Translation::TTranslationProject::UNMODIFIED, Translation::GetFileStatus(FileUtils::TFileName(Target)));
  EXPECT_TRUE(Translation::IsCheckSumValid(FileUtils::TFileName(Target)));
}

TEST_F(ProjectCopyTest, CopyPreconditions)
{
  const auto Project = Open(ItemsFile());
  // The content does not matter; the mere existence of the target breaks the precondition.
  Testing::WriteWholeFile(Target, "x");
  EXPECT_INVARIANT(Project->Copy(Target), "!FileExists(FileName)", "The file \"" + Target + "\" already exists.",
                   "TTranslationProjectImpl::Copy");
  // The folder "missing" is never created. The error names the folder with its trailing slash, not
  // the file.
  const std::string Missing = Folder.PathOf("missing/copy.vtrf");
  EXPECT_INVARIANT(Project->Copy(Missing), "PathExists(FileName)",
                   "The path \"" + Folder.PathOf("missing/") + "\" doesn't exists.", "TTranslationProjectImpl::Copy");
}

TEST_F(ProjectCopyTest, WithoutRoomNoCopyIsLeftBehind)
{
  // Growth fails from the first call: with changes pending the save fails, without them the
  // target cannot be sized.
  for (const bool Pending : {true, false})
  {
    SCOPED_TRACE(Pending);
    const auto Project = Open(ItemsFile());
    // The value is long enough for the save to need more room, which the failure count below
    // confirms.
    if (Pending)
      Change(*Project, std::string(5000, 'x'));
    {
      // The faults end with this block, so the second Copy below can succeed.
      Platform::TFaultInjection Faults;
      Faults.FailFromNth(Platform::FAULT_GROWTH, 1);
      EXPECT_FALSE(Project->Copy(Target));
      // Shows that the copy failed because of the injected fault and not for another reason.
      EXPECT_LT(0, Faults.GetFailureCount());
    }
    EXPECT_FALSE(FileUtils::FileExists(FileUtils::TFileName(Target)));
    // A failed save must not lose the change: the project stays modified, and the retry can still
    // write it.
    EXPECT_EQ(Pending, Project->IsModified());
    ASSERT_TRUE(Project->Copy(Target));
    EXPECT_TRUE(Translation::IsCheckSumValid(FileUtils::TFileName(Target)));
    // Copy refuses an existing target, so the next round needs the name free again.
    FileUtils::DeleteFile(FileUtils::TFileName(Target));
  }
}

TEST_F(ProjectCopyTest, ATargetNameTakenMeanwhileIsNeitherWrittenThroughNorDeleted)
{
  // A link to nowhere passes the test that the target does not exist, as a name does that
  // another program takes right after that test. With a full disk, the copy would once have
  // filled the file the link names and then deleted the link.
  const std::string Elsewhere = Folder.PathOf("elsewhere.vtrf");
  ASSERT_EQ(0, symlink(Elsewhere.c_str(), Target.c_str()));
  const auto Project = Open(ItemsFile());
  for (const bool DiskFull : {false, true})
  {
    SCOPED_TRACE(DiskFull);
    {
      Platform::TFaultInjection Faults;
      if (DiskFull)
        Faults.FailFromNth(Platform::FAULT_GROWTH, 1);
      // The error is the same with a full disk, so the taken name is noticed before any room is
      // asked for.
      EXPECT_RAISED(Project->Copy(Target), FileUtils::EFileUtilsError,
                    "The file \"" + Target + "\" already exists.", "InvalidOp");
    }
    struct stat Link;
    // lstat looks at the link itself; stat would follow it to the file that does not exist and
    // fail.
    ASSERT_EQ(0, lstat(Target.c_str(), &Link));
    EXPECT_TRUE(S_ISLNK(Link.st_mode));
    EXPECT_FALSE(FileUtils::FileExists(FileUtils::TFileName(Elsewhere)));
  }
}

TEST_F(ProjectCopyTest, FilesAroundTheChunkSizeAreCopiedWhole)
{
  // The size of the file without its picture bytes. If the file with a one-byte picture had 1000
  // bytes, this would be 999, and a picture of Size - 999 bytes would give a file of exactly Size.
  const std::int64_t BaseSize = std::int64_t(ItemsFile(1).Build().GetBytes().size()) - 1;
  // One byte short of a chunk, exactly one chunk, one byte into the second, and two full chunks
  // with a rest of 3 bytes.
  for (const std::int64_t Size : {CHUNK - 1, CHUNK, CHUNK + 1, 2 * CHUNK + 3})
  {
    SCOPED_TRACE(Size);
    const auto Project = Open(ItemsFile(std::size_t(Size - BaseSize)));
    // Makes sure that the computed picture size really hits the intended edge; otherwise the round
    // would test nothing special.
    ASSERT_EQ(Size, Project->GetFile()->GetSize());
    ASSERT_TRUE(Project->Copy(Target));
    EXPECT_TRUE(Testing::ReadWholeFile(Path) == Testing::ReadWholeFile(Target));
    FileUtils::DeleteFile(FileUtils::TFileName(Target));
  }
}

TEST_F(ProjectCopyTest, SaveCopyAndDestructionAreTraced)
{
  {
    const auto Project = Open(ItemsFile());
    Change(*Project, "new");
    ASSERT_TRUE(Project->Copy(Target));
    // Read while the project is still open, so it shows the entry and exit of both calls but not
    // yet the destruction.
    const std::string Trace = Tracker::GetTrace();
    for (const char* Name : {"TTranslationProjectImpl::Save", "TTranslationProjectImpl::Copy"})
    {
      EXPECT_NE(std::string::npos,
                Trace.find(std::string(Name) + "(Include/Cpp/Translation/Impl/ProjectSave.cpp@"))
        << Name;
      EXPECT_NE(std::string::npos, Trace.find(std::string("Exit ") + Name)) << Name;
    }
  }
  // The destructor ran at the end of the block above, so its exit can only be looked for here.
  EXPECT_NE(std::string::npos, Tracker::GetTrace().find("Exit TTranslationProjectImpl::~TTranslationProjectImpl"));
}
