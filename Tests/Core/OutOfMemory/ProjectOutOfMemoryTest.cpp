#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "ProjectFiles.h"
#include "Support/OperatorNew/AllocationCountdown.h"
#include "Support/OperatorNew/FailingOperatorNew.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Translation/Form.h"
#include "Translation/TranslationProject.h"

// Memory that runs out for large blocks only: every allocation above the limit throws
// std::bad_alloc while it is set. Or at one allocation, by the countdown.
namespace
{
  std::size_t GLargestAllocation = 0;
}

using Testing::GAllocationsLeft;

void* Testing::AllocateForTest(std::size_t Size)
{
  if (GLargestAllocation != 0 && Size > GLargestAllocation)
    throw std::bad_alloc();
  return AllocateCountingDown(Size);
}

// A project whose text takes more memory than is left: the opening's copy (in chunks of 2 MiB)
// goes through, the reading of the text does not. The box tells that memory ran out, not that
// the file is corrupt, and no working copy is left.
TEST(OpeningOutOfMemory, IsToldAsMemoryNotAsACorruptFile)
{
  Testing::TScratchFolder Folder;
  Testing::TScratchFolder Work;
  Testing::TScopedEnvironment Temp("TMP", Work.GetPath());
  const std::string Path = Folder.PathOf("User.vtrf");
  Testing::TProjectFileBuilder Builder;
  Builder.AddTextList("<TextList IDRef=\"1\"><Text ID=\"Long\" IDRef=\"2\"><Txt>" + std::string(3 << 20, 't') +
                      "</Txt></Text><ImageList IDRef=\"3\"/></TextList>");
  Builder.Write(Path);
  Desktop::TScopedUiRecorder Ui;
  GLargestAllocation = (5 << 20) / 2;
  const TOpenedProject Opened = OpenLockedTranslationProject(Path);
  GLargestAllocation = 0;
  EXPECT_EQ(Opened.Project, nullptr);
  ASSERT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Ui->GetBoxes()[0].Text, "Cannot open the file '" + Path + "'.\nCannot allocate memory");
  EXPECT_EQ(Ui->GetBoxes()[0].Caption, "Open Translator's File");
  EXPECT_TRUE(Testing::FilesIn(Work.GetPath()).empty());

  // With the memory back, the same file opens.
  const TOpenedProject Again = OpenLockedTranslationProject(Path);
  EXPECT_NE(Again.Project, nullptr);
  EXPECT_EQ(Ui->GetBoxes().size(), 1u);
}

namespace
{
  // Save As of a project with a deleted block, memory running out at its N-th allocation for
  // every N until one goes through; after each, with the memory back, Save As again.
  void SaveAsWhileMemoryRunsOut(bool Edited)
  {
    Testing::TScratchFolder Folder;
    const std::string Path = Folder.PathOf("Work.vtrf");
    Testing::TProjectFileBuilder Builder;
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>Main</Caption><ImageList IDRef=\"2\"/></Form>");
    Builder.AddDeletedBlock(std::string(3000, 'd'));
    Builder.AddPicture(std::string(5000, 'p'));
    bool Completed = false;
    for (long Failing = 0; !Completed; ++Failing)
    {
      SCOPED_TRACE(Failing);
      ASSERT_LT(Failing, 100000);
      Builder.Write(Path);
      Translation::TTranslationProject Project{FileUtils::TFileName(Path)};
      if (Edited)
        Project.GetForm(0)->SetCaption("de", TUnicode("Haupt"));
      const std::string First = Folder.PathOf("First" + std::to_string(Failing) + ".vtrf");
      try
      {
        GAllocationsLeft = Failing;
        Completed = Project.Copy(FileUtils::TFileName(First));
        GAllocationsLeft = -1;
        ASSERT_TRUE(Completed);
      }
      catch (const std::bad_alloc&)
      {
        GAllocationsLeft = -1;
      }
      EXPECT_FALSE(Project.IsDamaged());
      const std::string Again = Folder.PathOf("Again" + std::to_string(Failing) + ".vtrf");
      EXPECT_NO_THROW(EXPECT_TRUE(Project.Copy(FileUtils::TFileName(Again))));
      Translation::TTranslationProject Saved{FileUtils::TFileName(Again)};
      EXPECT_EQ(std::string(Saved.GetForm(0)->GetCaption("de")), Edited ? "Haupt" : "");
    }
  }
}

// Memory running out at any allocation of a Save As (the save, the erasing of deleted blocks,
// the check sum, the copy) leaves the project able to save: the next Save As, with the memory
// back, makes a sound copy. With an edit, the save's update erases the deleted block; without
// one, an update of the copy's own does.
TEST(SavingOutOfMemory, LeavesTheProjectAbleToSaveAgain)
{
  for (const bool Edited : {true, false})
  {
    SCOPED_TRACE(Edited ? "edited" : "unedited");
    SaveAsWhileMemoryRunsOut(Edited);
  }
}
