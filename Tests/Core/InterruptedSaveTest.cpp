#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Components/Desktop/UiRecorder.h"
#include "DocumentTest.h"
#include "Platform/FaultInjection.h"
#include "ProjectDocument.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Translation/Form.h"

// A save that a failing disk breaks off at any read, write, growth, sync or cut is never lost:
// the project is not damaged, the user's file keeps its old content or takes the new one, and
// the next save, without faults, writes the file that a save without the fault would have
// written, byte for byte.
namespace
{
  // Where two files first differ, for the failure message.
  std::string FirstDifference(const std::string& A, const std::string& B)
  {
    std::size_t i = 0;
    while (i < A.size() && i < B.size() && A[i] == B[i])
      ++i;
    return "sizes " + std::to_string(A.size()) + " and " + std::to_string(B.size()) + ", first difference at " +
           std::to_string(i);
  }

  std::string Form(const std::string& ID, int IDRef, const std::string& Caption)
  {
    return "<Form ID=\"" + ID + "\" IDRef=\"" + std::to_string(IDRef) + "\"><Caption>" + Caption +
           "</Caption><Caption Lang=\"de\">" + Caption + "</Caption><ImageList IDRef=\"" + std::to_string(IDRef + 1) +
           "\"/></Form>";
  }

  struct TProject
  {
    const char* Name;
    void (*Write)(const std::string& Path);
    int Forms;
  };

  const TProject PROJECTS[] = {
    {"small",
     [](const std::string& Path) {
       Testing::TProjectFileBuilder Builder;
       Builder.AddForm(Form("Main", 1, "Main"));
       Builder.AddPicture(Testing::PatternBytes(20000, 3));
       Builder.Write(Path);
     },
     1},
    // The first form grows, which moves a block of more than one copy chunk up by less than a
    // chunk; the deleted block is erased, which moves the blocks behind it down: two separate
    // moves. Every block holds bytes that differ from place to place, so that a chunk moved
    // twice, dropped or taken from the wrong place shows.
    {"large",
     [](const std::string& Path) {
       Testing::TProjectFileBuilder Builder;
       Builder.AddForm(Form("Main", 1, "Main"));
       Builder.AddPicture(Testing::PatternBytes(3 * 1024 * 1024 + 17, 4));
       Builder.AddForm(Form("Second", 3, "Second"));
       Builder.AddDeletedBlock(Testing::PatternBytes(5000, 5));
       Builder.AddPicture(Testing::PatternBytes(30000, 6));
       Builder.Write(Path);
     },
     2},
  };

  class InterruptedSaveTest : public Testing::TDocumentTest
  {
  protected:
    InterruptedSaveTest() : TDocumentTest([](const std::string& Path) { Testing::WriteWholeFile(Path, ""); })
    {
    }

    void Edit(int Forms)
    {
      for (int i = 0; i < Forms; ++i)
        Document.GetProject().GetForm(i)->SetCaption("de", TUnicode(std::string(300 + 100 * i, 'h')));
    }

    // A second edit, of other sizes, made after the first was saved or its save broke off.
    void EditLater(int Forms)
    {
      for (int i = 0; i < Forms; ++i)
        Document.GetProject().GetForm(i)->SetCaption("de", TUnicode(std::string(2000 - 700 * i, 'k')));
    }
  };

  // What comes between a save that a fault broke off and the save that finishes it.
  enum class TBetween
  {
    NOTHING,
    AN_EDIT,
    A_SECOND_FAULT
  };

  struct TRetry
  {
    const char* Name;
    TBetween Between;
  };

  struct TFault
  {
    const char* Name;
    Platform::TFaultPoint Point;
    bool Torn;
  };

  class InterruptedSaveRetryTest : public InterruptedSaveTest, public ::testing::WithParamInterface<TRetry>
  {
  protected:
    // Saves as Save does, with the N-th call of the fault's kind failing inside the save
    // alone; Injected tells whether one did.
    bool SaveFailing(const TFault& Fault, int N, bool& Injected)
    {
      bool Saved = false;
      {
        Platform::TFaultInjection Faulty;
        if (Fault.Torn)
          Faulty.TearFailingWrites();
        Faulty.FailNth(Fault.Point, N);
        Saved = Document.Save(FileUtils::TFileName(User));
        Injected = Faulty.GetFailureCount() > 0;
      }
      return Saved;
    }
  };

  const TFault FAULTS[] = {{"read", Platform::FAULT_READ, false},
                           {"write", Platform::FAULT_WRITE, false},
                           {"torn write", Platform::FAULT_WRITE, true},
                           {"growth", Platform::FAULT_GROWTH, false},
                           {"sync", Platform::FAULT_SYNC, false},
                           {"cut", Platform::FAULT_CUT, false},
                           {"status of an open file", Platform::FAULT_HANDLE_STATUS, false}};
}

TEST_P(InterruptedSaveRetryTest, FinishesOnTheNextSaveToTheFileOfASaveWithoutTheFault)
{
  const TBetween Between = GetParam().Between;
  // Failures injected into each kind of call, over both projects; second failures, in the
  // save that finishes a broken one.
  std::map<std::string, int> Injections;
  int SecondInjections = 0;
  for (const TProject& Project : PROJECTS)
  {
    SCOPED_TRACE(Project.Name);
    Project.Write(User);
    const std::string Old = Testing::ReadWholeFile(User);
    ASSERT_TRUE(Document.Open(User)) << (Ui->GetBoxes().empty() ? "" : Ui->GetBoxes().back().Text);
    Edit(Project.Forms);
    ASSERT_TRUE(Save());
    const std::string Expected = Testing::ReadWholeFile(User);
    ASSERT_NE(Expected, Old);
    // A first save that succeeds leaves the second one nothing to finish.
    ASSERT_TRUE(Save());
    const std::string SavedTwice = Testing::ReadWholeFile(User);
    Document.Close();
    // The file of the later edit saved after the first one, without faults.
    Testing::WriteWholeFile(User, Old);
    ASSERT_TRUE(Document.Open(User));
    Edit(Project.Forms);
    ASSERT_TRUE(Save());
    EditLater(Project.Forms);
    ASSERT_TRUE(Save());
    const std::string ExpectedLater = Testing::ReadWholeFile(User);
    Document.Close();

    for (const TFault& Fault : FAULTS)
    {
      int N = 1;
      for (bool Injected = true; Injected; ++N)
      {
        SCOPED_TRACE(std::string(Fault.Name) + " " + std::to_string(N));
        Desktop::TScopedUiRecorder CaseUi;
        Testing::WriteWholeFile(User, Old);
        ASSERT_TRUE(Document.Open(User));
        Edit(Project.Forms);
        const bool Saved = SaveFailing(Fault, N, Injected);
        Injections[Fault.Name] += Injected ? 1 : 0;
        EXPECT_FALSE(Document.GetProject().IsDamaged());
        EXPECT_EQ(Testing::FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
        const std::string First = Testing::ReadWholeFile(User);
        EXPECT_TRUE(First == (Saved ? Expected : Old));
        // A save that reached the user's file tells only that its working copy could not take
        // the saved state.
        std::size_t Boxes = CaseUi->GetBoxes().size();
        if (Saved && Boxes == 1)
          EXPECT_NE(CaseUi->GetBoxes().back().Text.find("is saved, but its working copy"), std::string::npos);
        else
          EXPECT_EQ(Boxes, Saved ? 0u : 1u);

        // What the save that finishes the broken one must write.
        std::string Finished = Saved ? SavedTwice : Expected;
        if (Between == TBetween::AN_EDIT)
        {
          EditLater(Project.Forms);
          Finished = ExpectedLater;
        }
        else if (Between == TBetween::A_SECOND_FAULT && !Saved)
        {
          // The same kind of call fails again, at the same count, inside the finishing save.
          bool InjectedAgain = false;
          const bool SavedAgain = SaveFailing(Fault, N, InjectedAgain);
          SecondInjections += InjectedAgain ? 1 : 0;
          EXPECT_FALSE(Document.GetProject().IsDamaged());
          EXPECT_EQ(Testing::FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
          EXPECT_TRUE(Testing::ReadWholeFile(User) == (SavedAgain ? Expected : Old));
          if (SavedAgain)
          {
            Finished = SavedTwice;
          }
          else
          {
            EXPECT_EQ(CaseUi->GetBoxes().size(), Boxes + 1);
          }
          Boxes = CaseUi->GetBoxes().size();
        }

        EXPECT_TRUE(Save());
        const std::string Second = Testing::ReadWholeFile(User);
        EXPECT_TRUE(Second == Finished) << FirstDifference(Second, Finished);
        EXPECT_EQ(CaseUi->GetBoxes().size(), Boxes);
        EXPECT_NO_THROW(Document.Close());
        EXPECT_EQ(Testing::FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
        EXPECT_TRUE(Testing::FilesIn(Work.GetPath()).empty());
      }
    }
  }
  for (const TFault& Fault : FAULTS)
    EXPECT_GT(Injections[Fault.Name], 0) << Fault.Name;
  if (Between == TBetween::A_SECOND_FAULT)
  {
    EXPECT_GT(SecondInjections, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Retries, InterruptedSaveRetryTest,
                         ::testing::Values(TRetry{"NextSave", TBetween::NOTHING},
                                           TRetry{"EditThenNextSave", TBetween::AN_EDIT},
                                           TRetry{"NextSaveBreaksOffToo", TBetween::A_SECOND_FAULT}),
                         [](const ::testing::TestParamInfo<TRetry>& Info) { return std::string(Info.param.Name); });

// An edit made while a save stands broken off is kept: the next save finishes the broken one
// and writes the edit too.
TEST_F(InterruptedSaveTest, AnEditMadeAfterASaveBrokeOffIsSavedWithIt)
{
  PROJECTS[1].Write(User);
  ASSERT_TRUE(Document.Open(User));
  Edit(2);
  bool Saved = true;
  {
    Platform::TFaultInjection Faulty;
    Faulty.FailFromNth(Platform::FAULT_WRITE, 3);
    Saved = Save();
  }
  ASSERT_FALSE(Saved);
  Document.GetProject().GetForm(0)->SetCaption("de", TUnicode("Later"));
  Document.GetProject().GetForm(1)->SetCaption("de", TUnicode("Also later"));
  ASSERT_TRUE(Save());
  Document.Close();

  ASSERT_TRUE(Document.Open(User));
  EXPECT_EQ(std::string(Document.GetProject().GetForm(0)->GetCaption("de")), "Later");
  EXPECT_EQ(std::string(Document.GetProject().GetForm(1)->GetCaption("de")), "Also later");
  Document.Close();
}
