/*
 * Tests the document behind the tool's main window: opening a working copy of the user's file,
 * editing, choosing a status, search results, saving and statistics. The fixture writes a small
 * project and a test usually starts with OpenAndBuild, which opens it and builds the tree into a
 * recording sink. That sink maps node labels to IDs, with which the tests address nodes. Nodes
 * whose look has changed are reported through a callback into Announced, and TakeAnnounced empties
 * that list between steps, so each check sees the effect of the last step alone.
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "FileUtils/FileUtils.h"
#include "ProjectDocument.h"
#include "ToolProjects.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "Translation/Component.h"
#include "Translation/Form.h"
#include "Translation/ProjectFile.h"

// The document of the open project without any window: a plain record stands for the tree.
namespace
{
  // The form "Main" and its component "C2" need translation, its component "C1" is
  // translated; the form "Second" and its component "C3" need review.
  void WriteProject(const std::string& Path)
  {
    // The tests look items up by these IDRef numbers: 1 is the form Main, 2 is C1, 3 is C2 and 6
    // is C3. Renumbering them here means changing the tests as well.
    Testing::TProjectFileBuilder Builder;
    Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de"}, "Demo project"));
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Caption>Main</Caption>"
                    "<Component ID=\"C1\" IDRef=\"2\" Type=\"T\"><Caption>OK</Caption><Caption Lang=\"de\">OK</Caption>"
                    "</Component><Component ID=\"C2\" IDRef=\"3\" Type=\"T\"><Caption>Cancel</Caption></Component>"
                    "<ImageList IDRef=\"4\"/></Form>");
    // Second needs review because its source version 2 is newer than its translation version 1; C3
    // needs it because its translation has no version.
    Builder.AddForm("<Form ID=\"Second\" IDRef=\"5\"><Caption>Second</Caption><Caption Lang=\"de\">Zweite</Caption>"
                    "<Version Value=\"2\"/><Version Value=\"1\" Lang=\"de\"/>"
                    "<Component ID=\"C3\" IDRef=\"6\" Type=\"T\"><Caption>Close</Caption><Caption Lang=\"de\">Zu</Caption>"
                    "<Version Value=\"1\"/></Component><ImageList IDRef=\"7\"/></Form>");
    Builder.Write(Path);
  }

  // Gives each test its own folders, its own user file and a fresh document, so no lock or working
  // copy carries over from one test to the next.
  class ProjectDocumentTest : public testing::Test
  {
  protected:
    // TMP points to Work before any document is opened, so working copies land there, apart from
    // the user's file in Folder.
    ProjectDocumentTest() : Temp("TMP", Work.GetPath()), User(Folder.PathOf("Demo.vtrf"))
    {
      WriteProject(User);
      Document.SetNodeChanged([this](int NodeID) { Announced.push_back(NodeID); });
    }

    // Returns void because the ASSERT macros leave the function with a plain return. Building the
    // tree must not announce anything: the sink has just received every node in its current state.
    void OpenAndBuild()
    {
      ASSERT_TRUE(Document.Open(FileUtils::TFileName(User)));
      ASSERT_NE(Document.BuildTree(Tree), nullptr);
      ASSERT_TRUE(Announced.empty());
    }

    int ID(const std::string& Text)
    {
      // at() throws for an unknown label, so a misspelt one fails the test instead of quietly
      // adding an entry with ID 0.
      return Tree.IDs.at(Text);
    }

    std::set<int> IDs(std::initializer_list<const char*> Texts)
    {
      std::set<int> Result;
      for (const char* Text : Texts)
        Result.insert(ID(Text));
      return Result;
    }

    // The nodes announced since the last call, each as often as it was announced.
    std::vector<int> TakeAnnounced()
    {
      std::vector<int> Result;
      // The swap hands over the list in the order of the announcements and leaves Announced empty
      // for the next step.
      Result.swap(Announced);
      return Result;
    }

    // The order of the members matters. Work has to exist before Temp and Folder before User, as
    // the constructor uses them, and Document comes after all of these, so it is destroyed while
    // the folders and the recorder are still there.
    Testing::TScratchFolder Folder;
    Testing::TScratchFolder Work;
    Testing::TScopedEnvironment Temp;
    Desktop::TScopedUiRecorder Ui;
    std::string User;
    TProjectDocument Document;
    Testing::TRecordSink Tree;
    std::vector<int> Announced;
  };
}

TEST_F(ProjectDocumentTest, OpensOnAWorkingCopyWithTheUsersFileLockedAndClosesIt)
{
  EXPECT_FALSE(Document.IsOpen());
  // Without a project there is no tree to build, and the result is null.
  EXPECT_EQ(Document.BuildTree(Tree), nullptr);
  OpenAndBuild();
  EXPECT_TRUE(Document.IsOpen());
  ASSERT_NE(Document.GetFileLock(), nullptr);
  EXPECT_TRUE(Document.GetFileLock()->IsHeld());
  EXPECT_TRUE(Translation::IsTranslationProjectOpen(FileUtils::TFileName(User)));
  // Kept as a string because the check after Close still needs the path, when there is no project
  // left to ask.
  const std::string WorkFile = Document.GetProject().GetOpenFileName().GetFullPath();
  EXPECT_EQ(WorkFile, Work.PathOf("Temp#1.~TRPRJ"));
  // The project knows two names: the open one is the working copy, the other is the user's file,
  // which is the one that stays locked.
  EXPECT_EQ(Document.GetProject().GetFileName().GetFullPath(), User);

  // The marks of the build, by node ID.
  EXPECT_EQ(Document.GetNeedsTranslationNodes(), IDs({"Main", "C2"}));
  EXPECT_EQ(Document.GetNeedsReviewNodes(), IDs({"Second", "C3"}));
  EXPECT_EQ(Document.GetNodeStatus(ID("C1")), TRANSLATION_OK);
  EXPECT_EQ(Document.GetNodeStatus(ID("C3")), NEEDS_REVIEW);
  EXPECT_EQ(Document.GetNodeStyle(ID("C2")), StyleOf(NEEDS_TRANSLATION, false));

  // A file that fails its checks leaves the open project as it was.
  EXPECT_FALSE(Document.Open(FileUtils::TFileName(Folder.PathOf("Missing.vtrf"))));
  // The failed opening is told in one message box, and the project opened before is still there.
  EXPECT_EQ(Ui->GetBoxes().size(), 1u);
  EXPECT_EQ(Document.GetProject().GetFileName().GetFullPath(), User);

  Document.Close();
  EXPECT_FALSE(Document.IsOpen());
  EXPECT_EQ(Document.GetFileLock(), nullptr);
  EXPECT_FALSE(Translation::IsTranslationProjectOpen(FileUtils::TFileName(User)));
  // Closing removes the working copy as well as the lock. A second Close, right below, must do no
  // harm.
  EXPECT_FALSE(FileUtils::FileExists(FileUtils::TFileName(WorkFile)));
  Document.Close();
  EXPECT_TRUE(Announced.empty());
}

TEST_F(ProjectDocumentTest, AnEditStoresTheValueAndAnnouncesItsNodeOnceWhenTheStatusChanges)
{
  OpenAndBuild();
  const int Cancel = ID("C2");
  // C2 lacked just its caption's translation, so this edit takes it from needs translation to OK,
  // and the node is announced once.
  Document.SetTranslation(Cancel, TProjectDocument::CAPTION_FIELD, "Abbrechen");
  EXPECT_EQ(TakeAnnounced(), std::vector<int>{Cancel});
  EXPECT_EQ(Document.GetNodeStatus(Cancel), TRANSLATION_OK);
  EXPECT_TRUE(Document.GetProject().IsModified());
  // IDRef 3 is C2. Reading the project itself shows that the value was stored, not just the status
  // updated.
  EXPECT_EQ(Document.GetProject().GetComponentFromIDRef(3)->GetCaption("de"), "Abbrechen");

  // The same status again: the value is stored, nothing is announced.
  Document.SetTranslation(Cancel, TProjectDocument::CAPTION_FIELD, "Abbruch");
  EXPECT_TRUE(TakeAnnounced().empty());
  EXPECT_EQ(Document.GetProject().GetComponentFromIDRef(3)->GetCaption("de"), "Abbruch");
  // A blank translation needs translation again.
  Document.SetTranslation(Cancel, TProjectDocument::CAPTION_FIELD, " ");
  EXPECT_EQ(TakeAnnounced(), std::vector<int>{Cancel});
  EXPECT_EQ(Document.GetNodeStatus(Cancel), NEEDS_TRANSLATION);

  // Notes never change a status.
  Document.SetNote(ID("Main"), "Later");
  EXPECT_TRUE(TakeAnnounced().empty());
  EXPECT_EQ(Document.GetProject().GetFormFromIDRef(1)->GetNote("de"), "Later");

  // Translating the form's caption leaves its components as they are.
  Document.SetTranslation(ID("Main"), TProjectDocument::CAPTION_FIELD, "Haupt");
  // The form's status is its own: C2 inside it still needs translation and is not announced.
  EXPECT_EQ(TakeAnnounced(), std::vector<int>{ID("Main")});
  EXPECT_EQ(Document.GetNeedsTranslationNodes(), IDs({"C2"}));

  // A field that the node's item does not have is a fault of the program.
  EXPECT_INVARIANT(Document.SetTranslation(ID("Main"), TProjectDocument::HINT_FIELD, "x"), "Kind", "Invalid node.",
                   "TProjectDocument::SetTranslation");
}

TEST_F(ProjectDocumentTest, AChosenStatusWritesTheVersionUnlessTheValuesNeedTranslation)
{
  OpenAndBuild();
  const int OK = ID("C1");
  EXPECT_TRUE(Document.ChooseStatus(OK, NEEDS_REVIEW));
  EXPECT_EQ(TakeAnnounced(), std::vector<int>{OK});
  EXPECT_EQ(Document.GetNodeStatus(OK), NEEDS_REVIEW);
  // Choosing needs review is stored as a version, 0 for the translation, and not as a separate
  // mark.
  EXPECT_EQ(Document.GetProject().GetComponentFromIDRef(2)->GetVersion("de"), 0);

  const int Close = ID("C3");
  EXPECT_TRUE(Document.ChooseStatus(Close, TRANSLATION_OK));
  EXPECT_EQ(TakeAnnounced(), std::vector<int>{Close});
  EXPECT_EQ(Document.GetNodeStatus(Close), TRANSLATION_OK);
  const Translation::TComponentPointer Component = Document.GetProject().GetComponentFromIDRef(6);
  // Choosing OK gives the translation the version of the source, which the empty language stands
  // for. With both equal, the review mark goes.
  EXPECT_EQ(Component->GetVersion("de"), Component->GetVersion(""));

  // Needs translation follows from the values alone: neither choice changes anything.
  const int Version = Document.GetProject().GetComponentFromIDRef(3)->GetVersion("de");
  EXPECT_FALSE(Document.ChooseStatus(ID("C2"), TRANSLATION_OK));
  EXPECT_FALSE(Document.ChooseStatus(OK, NEEDS_TRANSLATION));
  EXPECT_TRUE(TakeAnnounced().empty());
  EXPECT_EQ(Document.GetProject().GetComponentFromIDRef(3)->GetVersion("de"), Version);
  EXPECT_EQ(Document.GetNodeStatus(ID("C2")), NEEDS_TRANSLATION);
  EXPECT_EQ(Document.GetNodeStatus(OK), NEEDS_REVIEW);
}

TEST_F(ProjectDocumentTest, TheSearchResultAnnouncesTheNodesThatEnterOrLeaveIt)
{
  OpenAndBuild();
  const int Main = ID("Main");
  const int Cancel = ID("C2");
  const int Close = ID("C3");
  // Each pair is an absolute index and a node ID, as the checks of the second entry below show.
  Document.SetSearchResult({{2, Main}, {4, Cancel}});
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(TakeAnnounced(), (std::vector<int>{Main, Cancel}));
  EXPECT_EQ(Document.GetSearchResultNodes(), (std::set<int>{Main, Cancel}));
  ASSERT_EQ(Document.GetSearchResultList().size(), 2u);
  EXPECT_EQ(Document.GetSearchResultList()[1].AbsoluteIndex, 4);
  EXPECT_EQ(Document.GetSearchResultList()[1].NodeID, Cancel);
  EXPECT_EQ(Document.GetNodeStyle(Cancel), StyleOf(NEEDS_TRANSLATION, true));

  Document.SetSearchResult({{4, Cancel}, {6, Close}});
  // Main leaves and Close enters. Cancel is in both results, so its look stays the same and it is
  // not announced.
  EXPECT_EQ(TakeAnnounced(), (std::vector<int>{Main, Close}));
  EXPECT_EQ(Document.GetNodeStyle(Main), StyleOf(NEEDS_TRANSLATION, false));

  Document.ClearSearchResult();
  EXPECT_EQ(TakeAnnounced(), (std::vector<int>{Cancel, Close}));
  EXPECT_TRUE(Document.GetSearchResultNodes().empty());
  EXPECT_TRUE(Document.GetSearchResultList().empty());

  // A new tree starts without a result and announces nothing.
  Document.SetSearchResult({{4, Cancel}});
  // Drops the announcement of the line above, so the last check sees just what the rebuild
  // announces.
  TakeAnnounced();
  Document.BuildTree(Tree);
  EXPECT_TRUE(Document.GetSearchResultNodes().empty());
  EXPECT_TRUE(TakeAnnounced().empty());
}

TEST_F(ProjectDocumentTest, SavingReplacesTheUsersFileAndTheLockIsTakenAgain)
{
  OpenAndBuild();
  Document.SetTranslation(ID("C2"), TProjectDocument::CAPTION_FIELD, "Abbrechen");
  // The lock is given up before saving, as the save replaces the very file it holds. Save then
  // takes it again, which the checks after it confirm.
  Document.Unlock();
  EXPECT_FALSE(Translation::IsTranslationProjectOpen(FileUtils::TFileName(User)));
  ASSERT_TRUE(Document.Save(FileUtils::TFileName(User)));
  EXPECT_FALSE(Document.GetProject().IsModified());
  EXPECT_TRUE(Document.GetFileLock()->IsHeld());
  EXPECT_TRUE(Translation::IsTranslationProjectOpen(FileUtils::TFileName(User)));
  // Closing and opening again makes the next check read the caption from the saved file instead of
  // from memory.
  Document.Close();

  ASSERT_TRUE(Document.Open(FileUtils::TFileName(User)));
  EXPECT_EQ(Document.GetProject().GetComponentFromIDRef(3)->GetCaption("de"), "Abbrechen");
}

TEST_F(ProjectDocumentTest, StatisticsCountTheGivenNodesByTheirStatus)
{
  OpenAndBuild();
  // Five nodes go in but three are counted: the project and statistics nodes have no status of
  // their own to count. C2 needs translation, C3 needs review and C1 is OK, one of each.
  Document.CalculateStatistics({ID("Demo project"), ID("Statistics"), ID("C2"), ID("C3"), ID("C1")});
  EXPECT_EQ(Document.GetStatistics().MNeedsTranslationSourceItems, 1);
  EXPECT_EQ(Document.GetStatistics().MNeedsReviewSourceItems, 1);
  EXPECT_EQ(Document.GetStatistics().MTranslationOKSourceItems, 1);
  EXPECT_EQ(Document.GetStatistics().MTranslationOKTranslationItems, 1);
}
