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
       Builder.AddPicture(std::string(20000, 'p'));
       Builder.Write(Path);
     },
     1},
    // The first form grows, which moves a block of more than one copy chunk up by less than a
    // chunk; the deleted block is erased, which moves the blocks behind it down: two separate
    // moves.
    {"large",
     [](const std::string& Path) {
       Testing::TProjectFileBuilder Builder;
       Builder.AddForm(Form("Main", 1, "Main"));
       Builder.AddPicture(std::string(3 * 1024 * 1024 + 17, 'p'));
       Builder.AddForm(Form("Second", 3, "Second"));
       Builder.AddDeletedBlock(std::string(5000, 'd'));
       Builder.AddPicture(std::string(30000, 'q'));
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
  };
}

TEST_F(InterruptedSaveTest, FinishesOnTheNextSaveToTheFileOfASaveWithoutTheFault)
{
  struct TFault
  {
    const char* Name;
    Platform::TFaultPoint Point;
    bool Torn;
  };
  const TFault Faults[] = {{"read", Platform::FAULT_READ, false},      {"write", Platform::FAULT_WRITE, false},
                           {"torn write", Platform::FAULT_WRITE, true}, {"growth", Platform::FAULT_GROWTH, false},
                           {"sync", Platform::FAULT_SYNC, false},       {"cut", Platform::FAULT_CUT, false}};
  // Failures injected into each kind of call, over both projects.
  std::map<std::string, int> Injections;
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

    for (const TFault& Fault : Faults)
    {
      int N = 1;
      for (bool Injected = true; Injected; ++N)
      {
        SCOPED_TRACE(std::string(Fault.Name) + " " + std::to_string(N));
        Desktop::TScopedUiRecorder CaseUi;
        Testing::WriteWholeFile(User, Old);
        ASSERT_TRUE(Document.Open(User));
        Edit(Project.Forms);
        bool Saved = false;
        {
          Platform::TFaultInjection Faulty;
          if (Fault.Torn)
            Faulty.TearFailingWrites();
          Faulty.FailNth(Fault.Point, N);
          Saved = Save();
          Injected = Faulty.GetFailureCount() > 0;
        }
        Injections[Fault.Name] += Injected ? 1 : 0;
        EXPECT_FALSE(Document.GetProject().IsDamaged());
        EXPECT_EQ(Testing::FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
        const std::string First = Testing::ReadWholeFile(User);
        EXPECT_TRUE(First == (Saved ? Expected : Old));
        // A save that reached the user's file tells only that its working copy could not take
        // the saved state.
        const std::size_t Boxes = CaseUi->GetBoxes().size();
        if (Saved && Boxes == 1)
          EXPECT_NE(CaseUi->GetBoxes().back().Text.find("is saved, but its working copy"), std::string::npos);
        else
          EXPECT_EQ(Boxes, Saved ? 0u : 1u);

        EXPECT_TRUE(Save());
        const std::string Second = Testing::ReadWholeFile(User);
        EXPECT_TRUE(Second == (Saved ? SavedTwice : Expected))
          << FirstDifference(Second, Saved ? SavedTwice : Expected);
        EXPECT_EQ(CaseUi->GetBoxes().size(), Boxes);
        EXPECT_NO_THROW(Document.Close());
        EXPECT_EQ(Testing::FilesIn(Folder.GetPath()), std::set<std::string>{"User.vtrf"});
        EXPECT_TRUE(Testing::FilesIn(Work.GetPath()).empty());
      }
    }
  }
  for (const TFault& Fault : Faults)
    EXPECT_GT(Injections[Fault.Name], 0) << Fault.Name;
}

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
