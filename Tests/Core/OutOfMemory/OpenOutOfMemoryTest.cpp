#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "ProjectFiles.h"
#include "Support/OperatorNew/FailingOperatorNew.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"

// Memory that runs out for large blocks only: every allocation above the limit throws
// std::bad_alloc while it is set.
namespace
{
  std::size_t GLargestAllocation = 0;
}

void* Testing::AllocateForTest(std::size_t Size)
{
  if (GLargestAllocation != 0 && Size > GLargestAllocation)
    throw std::bad_alloc();
  void* Memory = std::malloc(Size == 0 ? 1 : Size);
  if (Memory == nullptr)
    throw std::bad_alloc();
  return Memory;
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
