#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "FileUtils/FileUtils.h"
#include "ProjectDocument.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/ToolCore/OneFormProject.h"
#include "Support/ToolCore/SavedCaption.h"
#include "Translation/Form.h"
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
        Testing::OneFormProject().WithCheckSum().Write(Path);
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

  // What is at Path itself, a link not followed: "file <bytes>", "link <target>" or "nothing".
  std::string EntryAt(const std::string& Path)
  {
    struct stat Status;
    if (lstat(Path.c_str(), &Status) != 0)
      return "nothing";
    if (!S_ISLNK(Status.st_mode))
      return "file " + Testing::ReadWholeFile(Path);
    char Target[256];
    const ssize_t Length = readlink(Path.c_str(), Target, sizeof Target);
    return "link " + std::string(Target, Length < 0 ? 0 : static_cast<std::size_t>(Length));
  }

  // The ways a project's end reaches its working copy.
  struct TEndCase
  {
    const char* Name;
    void (*End)(TProjectDocument& Document, const std::string& Other);
  };

  const TEndCase END_CASES[] = {
    {"the project closed", [](TProjectDocument& Document, const std::string&) { Document.Close(); }},
    {"another project opened in its place",
     [](TProjectDocument& Document, const std::string& Other) {
       ASSERT_TRUE(Document.Open(FileUtils::TFileName(Other)));
     }},
    {"a fatal end", [](TProjectDocument&, const std::string&) { DeleteWorkingCopies(); }},
  };

  // What takes the name of a working copy that another program deleted.
  struct TTakerCase
  {
    const char* Name;
    void (*Take)(const std::string& Path, const std::string& Elsewhere);
  };

  const TTakerCase TAKER_CASES[] = {
    {"another instance's working copy",
     [](const std::string& Path, const std::string&) {
       Testing::WriteWholeFile(Path, "another instance's working copy");
     }},
    {"a link to another file",
     [](const std::string& Path, const std::string& Elsewhere) {
       Testing::WriteWholeFile(Elsewhere, "another file");
       ASSERT_EQ(0, symlink(Elsewhere.c_str(), Path.c_str()));
     }},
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

// However the project ends, its working copy goes, though the edits and the save changed its
// size and time since it was made.
TEST_F(WorkingCopiesTest, TheWorkingCopyGoesAfterEditsHoweverTheProjectEnds)
{
  const std::string First = Work.PathOf("Temp#1.~TRPRJ");
  for (const TEndCase& Case : END_CASES)
  {
    SCOPED_TRACE(Case.Name);
    ASSERT_TRUE(Document.Open(FileUtils::TFileName(User)));
    ASSERT_EQ(First, Document.GetProject().GetOpenFileName().GetFullPath());
    Document.GetProject().GetForm(0)->SetCaption("de", TUnicode(std::string(5000, 'H')));
    ASSERT_TRUE(Document.Save(FileUtils::TFileName(User)));
    Case.End(Document, Other);
    EXPECT_EQ("nothing", EntryAt(First));
    Document.Close();
  }
}

// Another program deleted the working copy and something else took its free name (another
// instance's working copy, a link): no end of the project deletes that.
TEST_F(WorkingCopiesTest, WhatTookTheNameOfADeletedWorkingCopyIsLeftAlone)
{
  const std::string First = Work.PathOf("Temp#1.~TRPRJ");
  for (const TTakerCase& Taker : TAKER_CASES)
  {
    for (const TEndCase& Case : END_CASES)
    {
      SCOPED_TRACE(std::string(Taker.Name) + ", " + Case.Name);
      ASSERT_TRUE(Document.Open(FileUtils::TFileName(User)));
      ASSERT_EQ(First, Document.GetProject().GetOpenFileName().GetFullPath());
      ASSERT_EQ(0, unlink(First.c_str()));
      Taker.Take(First, Folder.PathOf("Elsewhere"));
      const std::string Taken = EntryAt(First);
      Case.End(Document, Other);
      EXPECT_EQ(Taken, EntryAt(First));
      Document.Close();
      EXPECT_EQ(Taken, EntryAt(First));
      unlink(First.c_str());
    }
  }
}

// The same inside one instance: the project opened next takes the free name of the working
// copy that another program deleted, before the project open until then closes; that close
// leaves the new working copy, which still saves.
TEST_F(WorkingCopiesTest, AProjectOpenedOnTheFreedNameKeepsItsWorkingCopy)
{
  const std::string First = Work.PathOf("Temp#1.~TRPRJ");
  ASSERT_TRUE(Document.Open(FileUtils::TFileName(User)));
  ASSERT_EQ(0, unlink(First.c_str()));
  ASSERT_TRUE(Document.Open(FileUtils::TFileName(Other)));
  ASSERT_EQ(First, Document.GetProject().GetOpenFileName().GetFullPath());
  EXPECT_TRUE(EntryAt(First) == "file " + Testing::ReadWholeFile(Other)) << "the new working copy is gone";

  Document.GetProject().GetForm(0)->SetCaption("de", TUnicode("Haupt"));
  EXPECT_TRUE(Document.Save(FileUtils::TFileName(Other)));
  EXPECT_TRUE(Ui->GetBoxes().empty());
  EXPECT_EQ("Haupt", Testing::SavedCaption(Other));
  DeleteWorkingCopies();
  EXPECT_EQ("nothing", EntryAt(First));
}
