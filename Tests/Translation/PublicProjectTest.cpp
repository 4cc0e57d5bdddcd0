/*
 * Checks the public project class against a small file that the fixture builds anew in a scratch
 * folder for each test. A test opens the file, reads values or changes the first form, and then
 * closes, copies or destroys the project. What reached the disk is judged from the header bytes or
 * by opening the file again. Since destroying a project can save too, the scopes in the tests
 * decide when the last write happens.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ItemValues.h"
#include "FileUtils/FileUtils.h"
#include "Platform/FaultInjection.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "Translation/ProjectFile.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/TranslationProject.h"

using Testing::ProjectInfoElement;
using Testing::TProjectFileBuilder;
using Translation::TTranslationProject;

namespace
{
  class PublicProjectTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      // The items carry the distinct IDRefs 1 to 8, so a lookup that ends at the wrong item shows
      // up as a wrong number.
      TProjectFileBuilder Builder;
      Builder.SetIdentifier("PROJECT-1")
        .SetVersion(8)
        .SetBackVersion(6)
        .SetProjectInfo(ProjectInfoElement("en", {"de", "fr"}, "Label", "Sub\\test.vldb"))
        .AddForm("<Form ID=\"Main\" IDRef=\"1\"><Component IDRef=\"2\" ID=\"C\" Type=\"TButton\"/>"
                 "<Caption>old</Caption><ImageList IDRef=\"8\"/></Form>")
        .AddTextList("<TextList IDRef=\"3\"><Text ID=\"T\" IDRef=\"4\"/><ImageList IDRef=\"7\"/></TextList>")
        .AddMessageList("<MessageList IDRef=\"5\"><Message ID=\"M\" IDRef=\"6\"/></MessageList>");
      // The bytes as first written are kept, so that a later test can tell whether a close touched
      // the file at all.
      Bytes = Builder.Write(Path).GetBytes();
    }

    std::unique_ptr<TTranslationProject> Open() const
    {
      return std::unique_ptr<TTranslationProject>(new TTranslationProject(Path));
    }

    static void Change(TTranslationProject& Project, const std::string& Value)
    {
      Testing::ChangeForm(Project.GetForm(0)->GetImpl(), Value);
    }

    // Opens the file again, so the value comes from the disk and not from a project in memory.
    // Callers let their own project go out of scope first, which puts its last save before this
    // read.
    std::string FormValue() const
    {
      const auto Project = Open();
      return Testing::FormValue(*Project->GetForm(0));
    }

    // Path is initialised from Folder, so Folder has to stay declared before it.
    Testing::TScratchFolder Folder;
    const std::string Path = Folder.PathOf("project.vtrf");
    std::string Bytes;
  };
}

TEST_F(PublicProjectTest, ForwardsTheValuesOfTheProject)
{
  const auto Opened = Open();
  // Calls through this reference pick the const overloads, calls through Opened the others; both
  // sets have to forward.
  const TTranslationProject& Project = *Opened;
  EXPECT_EQ("PROJECT-1", Project.GetIdentifier());
  EXPECT_EQ(8u, Project.GetVersion());
  EXPECT_EQ(6u, Project.GetBackVersion());
  EXPECT_EQ("Label", std::string(Project.GetLabel()));
  EXPECT_EQ("Sub\\test.vldb", std::string(Project.GetTestFile()));
  EXPECT_EQ("en", Project.GetDefaultLanguage());
  EXPECT_EQ("de", Project.GetTranslationLanguage());
  // The count covers de and fr but not the default en. Index 1 is therefore fr, and index 2, used
  // further down, is the first one out of bounds.
  ASSERT_EQ(2, Project.LanguageCount());
  EXPECT_EQ("fr", Project.GetLanguage(1));
  EXPECT_TRUE(Project.IsLanguageSelected(1));
  EXPECT_EQ(1, Project.FormCount());
  EXPECT_EQ(1, Project.TextListCount());
  EXPECT_EQ(1, Project.MessageListCount());
  EXPECT_EQ(1, Project.GetForm(0)->GetIDRef());
  EXPECT_EQ(3, Project.GetTextList(0)->GetIDRef());
  EXPECT_EQ(5, Project.GetMessageList(0)->GetIDRef());
  EXPECT_EQ(2, Project.GetComponentFromIDRef(2)->GetIDRef());
  EXPECT_EQ(6, Project.GetMessageFromIDRef(6)->GetIDRef());
  EXPECT_EQ(3, Opened->GetTextListFromIDRef(3)->GetIDRef());
  EXPECT_EQ(5, Opened->GetMessageListFromIDRef(5)->GetIDRef());
  // Comparing the implementation objects is stricter than comparing numbers: access by index and
  // by IDRef must lead to one and the same form.
  EXPECT_EQ(Opened->GetForm(0)->GetImpl(), Opened->GetFormFromIDRef(1)->GetImpl());
  // Read through the const project, the lookups find the same items.
  EXPECT_EQ(Opened->GetForm(0)->GetImpl(), Project.GetFormFromIDRef(1)->GetImpl());
  EXPECT_EQ(3, Project.GetTextListFromIDRef(3)->GetIDRef());
  EXPECT_EQ(5, Project.GetMessageListFromIDRef(5)->GetIDRef());
  EXPECT_INVARIANT(Project.GetLanguage(2), "Index>=0&&Index<LanguageCount()", "Index(2) out of bounds.",
                   "TTranslationProjectImpl::GetLanguage");
}

TEST_F(PublicProjectTest, TheFileNameIsTheOpenFileUntilOneIsSet)
{
  const auto Project = Open();
  EXPECT_EQ(Path, Project->GetFileName().GetFullPath());
  EXPECT_EQ(Path, Project->GetOpenFileName().GetFullPath());
  const std::string Other = Folder.PathOf("user.vtrf");
  // Setting a name changes only what GetFileName answers; the open file stays the one at Path.
  Project->SetFileName(Other);
  EXPECT_EQ(Other, Project->GetFileName().GetFullPath());
  EXPECT_EQ(Path, Project->GetOpenFileName().GetFullPath());
}

TEST_F(PublicProjectTest, ConstHandlesShareTheItemAndSeeItGone)
{
  auto Project = Open();
  const TTranslationProject& ConstProject = *Project;
  const Translation::TTextPointer Text = Project->GetTextFromIDRef(4);
  const Translation::TConstTextPointer ConstText = ConstProject.GetTextFromIDRef(4);
  EXPECT_EQ(Text.operator->(), ConstText.operator->());
  const Translation::TConstFormPointer ConstForm = ConstProject.GetForm(0);
  EXPECT_EQ(1, ConstForm->GetIDRef());
  // Both handles outlive the project here. They must notice that the item is gone: one answers
  // IsNull, the other breaks an invariant on access.
  Project.reset();
  EXPECT_TRUE(Text.IsNull());
  EXPECT_INVARIANT(ConstText->GetIDRef(), "MValue->Value!=NULL", "Trying to access an deallocated object.",
                   "TConstSafePointer<T>::operator ->");
}

TEST_F(PublicProjectTest, ClosingWithoutChangesWritesNothing)
{
  const auto Project = Open();
  Project->Close();
  // The whole file is compared, header included, so even a rewritten status would fail the test.
  EXPECT_TRUE(Bytes == Testing::ReadWholeFile(Path));
}

TEST_F(PublicProjectTest, ClosingSavesThePendingChanges)
{
  {
    const auto Project = Open();
    Change(*Project, "new");
    Project->Close();
    // Read while the project object still exists, so the status seen is the work of Close and not
    // of the destructor.
    const std::string Closed = Testing::ReadWholeFile(Path);
    EXPECT_EQ(Translation::TTranslationProject::MODIFIED, Testing::HeaderValue(Closed, Testing::Header::STATUS));
    // The destructor finds nothing left to save.
  }
  EXPECT_EQ("new", FormValue());
}

TEST_F(PublicProjectTest, DestroyingSavesWhatCloseWasNotAskedFor)
{
  {
    const auto Project = Open();
    Change(*Project, "new");
  }
  EXPECT_EQ("new", FormValue());
}

TEST_F(PublicProjectTest, CloseReportsAFullDiskAndKeepsTheChanges)
{
  // The file holds a value of three letters. With 6000 the save has to make the file grow, without
  // which the growth fault would not be met.
  const std::string Long(6000, 'n');
  {
    const auto Project = Open();
    Change(*Project, Long);
    {
      // The fault lasts only as long as this block. The second Close below then meets a disk that
      // can grow and saves the changes that were kept.
      Platform::TFaultInjection Faults;
      Faults.FailFromNth(Platform::FAULT_GROWTH, 1);
      EXPECT_THROW(Project->Close(), Translation::EOutOfDiskSpace);
    }
    EXPECT_TRUE(Project->IsModified());
    Project->Close();
  }
  EXPECT_EQ(Long, FormValue());
}

TEST_F(PublicProjectTest, ADestructorThatCannotSaveSwallowsTheFailure)
{
  const std::string Long(6000, 'n');
  {
    // Declared outside the project's block so that it outlives the project: the destructor has to
    // run while growth still fails.
    Platform::TFaultInjection Faults;
    {
      const auto Project = Open();
      Change(*Project, Long);
      // Armed last, after opening and editing, so the failures counted below come from the save in
      // the destructor.
      Faults.FailFromNth(Platform::FAULT_GROWTH, 1);
    }
    EXPECT_LT(0, Faults.GetFailureCount());
  }
  // The save was cancelled as a whole: the old record, status UNSAVED.
  EXPECT_EQ(Translation::TTranslationProject::UNSAVED,
            Testing::HeaderValue(Testing::ReadWholeFile(Path), Testing::Header::STATUS));
  // A file left as UNSAVED still opens, and with the value from before the edit.
  EXPECT_EQ("old", FormValue());
}

TEST_F(PublicProjectTest, CopyAndTheModifiedFlag)
{
  const auto Project = Open();
  EXPECT_FALSE(Project->IsModified());
  Change(*Project, "new");
  EXPECT_TRUE(Project->IsModified());
  const std::string Target = Folder.PathOf("copy.vtrf");
  ASSERT_TRUE(Project->Copy(Target));
  EXPECT_TRUE(Translation::IsCheckSumValid(FileUtils::TFileName(Target)));
  // Clearing the flag also reaches the working file: its status is UNMODIFIED while the project is
  // still open.
  Project->ClearModified();
  EXPECT_FALSE(Project->IsModified());
  EXPECT_EQ(Translation::TTranslationProject::UNMODIFIED,
            Testing::HeaderValue(Testing::ReadWholeFile(Path), Testing::Header::STATUS));
}
