#include <string>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "FileUtils/FileUtils.h"
#include "ProjectDocument.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "WorkingCopies.h"

// The list of working copies that the fatal road deletes, as the document's roads of opening
// and closing keep it.
namespace
{
  bool Exists(const std::string& Path)
  {
    return FileUtils::FileExists(FileUtils::TFileName(Path));
  }

  class WorkingCopiesTest : public testing::Test
  {
  protected:
    WorkingCopiesTest()
      : Temp("TMP", Work.GetPath()), User(Folder.PathOf("Demo.vtrf")), Other(Folder.PathOf("Other.vtrf")),
        Corrupt(Folder.PathOf("Corrupt.vtrf"))
    {
      for (const std::string& Path : {User, Other})
      {
        Testing::TProjectFileBuilder Builder;
        Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>Main</Caption><ImageList IDRef=\"2\"/></Form>");
        Builder.WithCheckSum().Write(Path);
      }
      // A form without its image list: the open fails after the working copy was made.
      Testing::TProjectFileBuilder Builder;
      Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>Main</Caption></Form>");
      Builder.Write(Corrupt);
    }

    ~WorkingCopiesTest() override
    {
      Document.Close();
      Second.Close();
    }

    Testing::TScratchFolder Folder;
    Testing::TScratchFolder Work;
    Testing::TScopedEnvironment Temp;
    Desktop::TScopedUiRecorder Ui;
    const std::string User;
    const std::string Other;
    const std::string Corrupt;
    TProjectDocument Document;
    TProjectDocument Second;
  };

  struct TFreeingCase
  {
    const char* Name;
    // Frees the first working copy's name in its own way, leaving Document with whatever is
    // open then.
    void (*Free)(TProjectDocument& Document, const std::string& Other, const std::string& Corrupt);
  };
}

// Once a working copy is deleted in the normal way, its name is free for another instance's
// next working copy, which a fatal end here must leave alone; the working copy still open goes.
TEST_F(WorkingCopiesTest, AFreedNameIsLeftToWhoeverTakesItNext)
{
  const TFreeingCase Cases[] = {
    {"the project closed",
     [](TProjectDocument& Document, const std::string&, const std::string&) { Document.Close(); }},
    {"another project opened in its place",
     [](TProjectDocument& Document, const std::string& Other, const std::string&) {
       ASSERT_TRUE(Document.Open(FileUtils::TFileName(Other)));
     }},
    {"an open that failed after the copy was made",
     [](TProjectDocument& Document, const std::string&, const std::string& Corrupt) {
       Document.Close();
       EXPECT_FALSE(Document.Open(FileUtils::TFileName(Corrupt)));
     }},
  };
  const std::string First = Work.PathOf("Temp#1.~TRPRJ");
  for (const TFreeingCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(Document.Open(FileUtils::TFileName(User)));
    ASSERT_TRUE(Exists(First));
    Case.Free(Document, Other, Corrupt);
    ASSERT_FALSE(Exists(First));
    Testing::WriteWholeFile(First, "another instance's working copy");
    const std::string StillOpen = Document.IsOpen() ? Document.GetProject().GetOpenFileName().GetFullPath() : "";
    DeleteWorkingCopies();
    EXPECT_TRUE(Exists(First));
    if (!StillOpen.empty())
    {
      EXPECT_FALSE(Exists(StillOpen)) << StillOpen;
    }
    Document.Close();
    FileUtils::DeleteFile(FileUtils::TFileName(First));
  }
}

// A working copy that is gone already (another program deleted it) does not keep the fatal
// road from the next one.
TEST_F(WorkingCopiesTest, AWorkingCopyAlreadyGoneIsPassedOver)
{
  ASSERT_TRUE(Document.Open(FileUtils::TFileName(User)));
  ASSERT_TRUE(Second.Open(FileUtils::TFileName(Other)));
  const std::string Gone = Document.GetProject().GetOpenFileName().GetFullPath();
  const std::string Next = Second.GetProject().GetOpenFileName().GetFullPath();
  ASSERT_TRUE(FileUtils::DeleteFile(FileUtils::TFileName(Gone)));
  ASSERT_TRUE(Exists(Next));
  DeleteWorkingCopies();
  EXPECT_FALSE(Exists(Next));
}
