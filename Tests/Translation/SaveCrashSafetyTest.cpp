#include <exception>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ItemValues.h"
#include "Translation/Impl/TranslationProjectImpl.h"
#include "Platform/FaultInjection.h"
#include "ProjectOwner.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Support/Text.h"
#include "Translation/ProjectFileErrors.h"

using Testing::TProjectFileBuilder;
using TranslationImpl::TTranslationProjectImpl;

// A save interrupted at any write or growth of the file must leave a file that either holds
// the saved changes, still holds the content from before the save, or is refused as INVALID:
// never one that opens with a mixture. The rules of the save that promise it are numbered at
// the top of ProjectSave.cpp; the cases below name the rule they check.
namespace
{
  const std::size_t STATUS = std::size_t(Testing::Header::STATUS.Offset);

  // The values of the four items; the second form is never changed.
  struct TValues
  {
    std::string Form;
    std::string SecondForm;
    std::string TextList;
    std::string MessageList;

    bool operator==(const TValues& Other) const
    {
      return Form == Other.Form && SecondForm == Other.SecondForm && TextList == Other.TextList &&
             MessageList == Other.MessageList;
    }
  };

  const TValues OLD_VALUES = {Testing::RandomLetters(3000, 1), "second", Testing::RandomLetters(4000, 2), "messages"};
  // The form grows past its block, the text list shrinks, the message list changes in place.
  const TValues NEW_VALUES = {Testing::RandomLetters(9000, 3), "second", "short", "changed"};

  TValues ValuesOf(TTranslationProjectImpl& Project)
  {
    return {Testing::FormValue(*Project.GetForm(0)), Testing::FormValue(*Project.GetForm(1)),
            Testing::TextListValue(*Project.GetTextList(0)),
            Testing::MessageListValue(*Project.GetMessageList(0))};
  }

  enum TOutcome
  {
    REFUSED_AS_INVALID,
    OPENS_OLD,
    OPENS_NEW,
    OPENS_MIXED
  };

  class SaveCrashSafetyTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      TProjectFileBuilder Builder;
      const int Picture = Builder.AddPicture(Testing::PatternBytes(2000, 4));
      Builder.SetImages("<Images><Image ID=\"1\" DataID=\"" + std::to_string(Picture) + "\"/></Images>");
      Builder.AddForm("<Form IDRef=\"1\" ID=\"First\"><Component IDRef=\"2\" ID=\"C\" Type=\"TButton\"/><Caption>" +
                      OLD_VALUES.Form + "</Caption><ImageList IDRef=\"8\"/></Form>");
      Builder.AddDeletedBlock(Testing::PatternBytes(500, 7));
      Builder.AddTextList("<TextList IDRef=\"3\"><Text ID=\"T\" IDRef=\"4\"><Txt>" + OLD_VALUES.TextList +
                          "</Txt></Text><ImageList IDRef=\"7\"/></TextList>");
      Builder.AddMessageList("<MessageList IDRef=\"5\"><Message IDRef=\"9\" ID=\"M\"><Msg>" + OLD_VALUES.MessageList +
                             "</Msg></Message></MessageList>");
      Builder.AddForm("<Form IDRef=\"6\" ID=\"Second\"><Caption>" + OLD_VALUES.SecondForm +
                      "</Caption><ImageList IDRef=\"10\"/></Form>");
      Original = Builder.Build().GetBytes();
    }

    std::unique_ptr<TTranslationProjectImpl> OpenChanged()
    {
      Testing::WriteWholeFile(Path, Original);
      std::unique_ptr<TTranslationProjectImpl> Project(new TTranslationProjectImpl(Owner.Get(), Path));
      Testing::ChangeForm(Project->GetForm(0)->GetImpl(), NEW_VALUES.Form);
      Testing::ChangeTextList(Project->GetTextList(0)->GetImpl(), NEW_VALUES.TextList);
      Testing::ChangeMessageList(Project->GetMessageList(0)->GetImpl(), NEW_VALUES.MessageList);
      return Project;
    }

    // What opening a file with these bytes gives.
    TOutcome OpenOutcome(const std::string& Bytes)
    {
      const std::string Copy = Folder.PathOf("after-crash.vtrf");
      Testing::WriteWholeFile(Copy, Bytes);
      try
      {
        TTranslationProjectImpl Project(Owner.Get(), Copy);
        const TValues Values = ValuesOf(Project);
        if (Values == OLD_VALUES)
          return OPENS_OLD;
        return Values == NEW_VALUES ? OPENS_NEW : OPENS_MIXED;
      }
      catch (const Translation::EInvalidFile& Error)
      {
        EXPECT_NE(std::string::npos, std::string(Error.what()).find("The file status flag was set to INVALID."))
          << Error.what();
        return REFUSED_AS_INVALID;
      }
    }

    // Saves with the fault switch armed by Arm. A save that raises is taken as the end of the
    // process at that point: the file is looked at as it then is. Returns false once the
    // switch no longer met any call, which ends a sweep.
    bool SaveInterrupted(const std::function<void(Platform::TFaultInjection&)>& Arm, int N)
    {
      SCOPED_TRACE("call " + std::to_string(N));
      bool Injected = false;
      {
        const auto Project = OpenChanged();
        bool Saved = false;
        bool Raised = false;
        std::string AtTheEnd;
        {
          Platform::TFaultInjection Faults;
          Arm(Faults);
          try
          {
            Saved = Project->Save();
          }
          catch (const std::exception&)
          {
            // The program's fatal hooks end the process here; nothing more reaches the disk.
            Raised = true;
          }
          AtTheEnd = Testing::ReadWholeFile(Path);
          Injected = Faults.GetFailureCount() > 0;
        }
        if (Raised)
        {
          // Save rules 3 and 4: a write that breaks off in the second phase leaves INVALID.
          const TOutcome Outcome = OpenOutcome(AtTheEnd);
          EXPECT_NE(OPENS_MIXED, Outcome);
          EXPECT_TRUE(Outcome == REFUSED_AS_INVALID || AtTheEnd[STATUS] != 2);
          return Injected;
        }
        if (!Saved)
        {
          // Save rule 2: a full disk in the first phase leaves the file as before, apart from
          // the status, and the changes pending.
          std::string Expected = Original;
          Expected[STATUS] = 3;
          EXPECT_TRUE(Expected == AtTheEnd);
          EXPECT_EQ(OPENS_OLD, OpenOutcome(AtTheEnd));
          EXPECT_TRUE(Project->Save());
        }
        else
          EXPECT_EQ(1, AtTheEnd[STATUS]);
      }
      EXPECT_EQ(OPENS_NEW, OpenOutcome(Testing::ReadWholeFile(Path)));
      return Injected;
    }

    Testing::TScratchFolder Folder;
    const std::string Path = Folder.PathOf("project.vtrf");
    Testing::TProjectOwner Owner;
    std::string Original;
  };
}

TEST_F(SaveCrashSafetyTest, TheFileStaysInvalidFromTheFirstStatusWriteToTheLast)
{
  // A disk that stops taking writes at the N-th one is a crash just before it.
  int N = 1;
  for (;; ++N)
  {
    std::string AtTheEnd;
    bool Injected = false;
    {
      const auto Project = OpenChanged();
      Platform::TFaultInjection Faults;
      Faults.FailFromNth(Platform::FAULT_WRITE, N);
      // Whatever the save reports, the file is looked at as the crash left it.
      try
      {
        static_cast<void>(Project->Save());
      }
      catch (const std::exception&)
      {
      }
      AtTheEnd = Testing::ReadWholeFile(Path);
      Injected = Faults.GetFailureCount() > 0;
      Faults.FailFromNth(Platform::FAULT_WRITE, 0);
    }
    if (!Injected)
      break;
    // Save rules 1 and 4: the first write of the save is the INVALID status; until the last one
    // lands, the file says INVALID.
    EXPECT_EQ(N == 1 ? 3 : 2, AtTheEnd[STATUS]) << "crash before write " << N;
  }
  EXPECT_LT(3, N);
}

// Save rules 3 and 6.
TEST_F(SaveCrashSafetyTest, EveryFailedWriteLeavesAFileThatIsWholeOrRefused)
{
  int N = 1;
  while (SaveInterrupted([N](Platform::TFaultInjection& Faults) { Faults.FailNth(Platform::FAULT_WRITE, N); }, N))
    ++N;
  EXPECT_LT(3, N);
}

// Save rules 3 and 6.
TEST_F(SaveCrashSafetyTest, EveryCrashAtAWriteLeavesAFileThatIsWholeOrRefused)
{
  int N = 1;
  while (
    SaveInterrupted([N](Platform::TFaultInjection& Faults) { Faults.FailFromNth(Platform::FAULT_WRITE, N); }, N))
    ++N;
  EXPECT_LT(3, N);
}

// Save rule 2.
TEST_F(SaveCrashSafetyTest, EveryFailedGrowthLeavesAFileThatIsWholeOrRefused)
{
  int N = 1;
  while (SaveInterrupted([N](Platform::TFaultInjection& Faults) { Faults.FailNth(Platform::FAULT_GROWTH, N); }, N))
    ++N;
  EXPECT_LT(1, N);
}
