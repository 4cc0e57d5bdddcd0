/*
 * Checks what a project writes to its file and when, by reading the raw bytes at Path while the
 * project is still open and by reopening it later. ItemsFile gives the tests a small file with
 * known values, and the Change helpers put new ones into an item. The status byte follows the
 * cycle: 3 after a first change, 1 after Save, 0 after ClearModified. Fault injection makes reads
 * or file growth fail during Save, to show what remains in the file and in the project.
 */
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Errors/Exceptions.h"
#include "ItemValues.h"
#include "FileUtils/FileUtils.h"
#include "Platform/FaultInjection.h"
#include "ProjectFixture.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Support/Text.h"
#include "Support/TestHooks.h"
#include "Translation/ProjectFile.h"
#include "Translation/ProjectFileErrors.h"

using Testing::TProjectFileBuilder;
using Testing::HeaderValue;
using TranslationImpl::TTranslationProjectImpl;
namespace Header = Testing::Header;

namespace
{
  // Converted to std::size_t because it indexes the strings that Bytes returns.
  const std::size_t STATUS = std::size_t(Header::STATUS.Offset);

  // This and the next two helpers read the first item of each kind, which in ItemsFile starts as
  // "form", "list" and "messages".
  std::string FormValue(TTranslationProjectImpl& Project)
  {
    return Testing::FormValue(*Project.GetForm(0));
  }

  std::string TextListValue(TTranslationProjectImpl& Project)
  {
    return Testing::TextListValue(*Project.GetTextList(0));
  }

  std::string MessageListValue(TTranslationProjectImpl& Project)
  {
    return Testing::MessageListValue(*Project.GetMessageList(0));
  }

  class ProjectSaveTest : public Testing::TProjectFixture
  {
  protected:
    // One item of each kind between a picture, a block flagged as deleted and a second form,
    // so that resized records move other blocks.
    TProjectFileBuilder ItemsFile()
    {
      // No file type is set here. Tests that need versions to count or to be set call
      // SetFileType(0) on the result.
      TProjectFileBuilder Builder;
      Picture = Builder.AddPicture(Testing::PatternBytes(3000, 5));
      Builder.SetImages("<Images><Image ID=\"1\" DataID=\"" + std::to_string(Picture) + "\"/></Images>");
      // IDRefs 1 to 10 are each used once across the file, so a lookup such as GetTextFromIDRef(4)
      // has a single answer.
      Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Component IDRef=\"2\" ID=\"C\" Type=\"TButton\"/>"
                      "<Caption>form</Caption><ImageList IDRef=\"9\"/></Form>");
      Builder.AddDeletedBlock(Testing::PatternBytes(700, 6));
      Builder.AddTextList("<TextList IDRef=\"3\"><Text ID=\"T\" IDRef=\"4\"><Txt>list</Txt></Text>"
                          "<ImageList IDRef=\"8\"/></TextList>")
        .AddMessageList("<MessageList IDRef=\"5\"><Message ID=\"M\" IDRef=\"6\"><Msg>messages</Msg></Message>"
                        "</MessageList>")
        .AddForm("<Form ID=\"Second\" IDRef=\"7\"><Caption>second</Caption><ImageList IDRef=\"10\"/></Form>");
      return Builder;
    }

    // Opens the file at Path as it is now.
    std::unique_ptr<TTranslationProjectImpl> Reopen()
    {
      return std::unique_ptr<TTranslationProjectImpl>(new TTranslationProjectImpl(Owner.Get(), Path));
    }

    // Reads the file afresh on each call, so two results taken around an action show exactly what
    // that action wrote.
    std::string Bytes() const
    {
      return Testing::ReadWholeFile(Path);
    }

    int Picture = 0;
  };
}

// Save rules 1 and 5.
TEST_F(ProjectSaveTest, TheFirstChangeMarksTheFileUnsavedAndClearsAStoredCheckSum)
{
  const auto Project = Open(ItemsFile().WithCheckSum());
  const std::string Before = Bytes();
  // Without a sum other than zero at the start, finding zero after the change would prove nothing.
  ASSERT_NE(0u, HeaderValue(Before, Header::CHECK_SUM));
  EXPECT_FALSE(Project->IsModified());
  Testing::ChangeForm(Project->GetForm(0)->GetImpl(), "changed");
  const std::string AfterFirst = Bytes();
  EXPECT_EQ(3, AfterFirst[STATUS]);
  EXPECT_EQ(0u, HeaderValue(AfterFirst, Header::CHECK_SUM));
  EXPECT_TRUE(Project->IsModified());
  // Only the status and the check sum changed; the record waits for the save.
  std::string Expected = Before;
  // Eight zero bytes from offset 20 stand for the cleared check sum. Comparing the whole file then
  // also shows that the form's new value has not been written yet.
  Expected.replace(20, 8, std::string(8, '\0'));
  Expected[STATUS] = 3;
  EXPECT_TRUE(Expected == AfterFirst);

  // The file is already marked, so changes to further items, even of another kind, leave its bytes
  // alone until the save.
  Testing::ChangeTextList(Project->GetTextList(0)->GetImpl(), "changed");
  Testing::ChangeForm(Project->GetForm(1)->GetImpl(), "changed");
  EXPECT_TRUE(AfterFirst == Bytes());
}

TEST_F(ProjectSaveTest, SavingWithNothingPendingWritesNothing)
{
  const auto Project = Open(ItemsFile());
  const std::string Before = Bytes();
  // Having nothing to write counts as success, so callers need not ask first whether a save is
  // due.
  EXPECT_TRUE(Project->Save());
  EXPECT_TRUE(Before == Bytes());

  Testing::ChangeForm(Project->GetForm(0)->GetImpl(), "changed");
  ASSERT_TRUE(Project->Save());
  const std::string Saved = Bytes();
  EXPECT_TRUE(Project->Save());
  EXPECT_TRUE(Saved == Bytes());
}

TEST_F(ProjectSaveTest, SaveWritesEveryChangedRecordInItsOwnBlock)
{
  const TProjectFileBuilder Builder = ItemsFile();
  // The three changes pull in different directions: the form record grows by thousands of bytes,
  // while the text list goes from "list" to empty and the message list from "messages" to "short".
  const std::string Long = Testing::RandomLetters(20000, 1);
  {
    const auto Project = Open(Builder);
    Testing::ChangeForm(Project->GetForm(0)->GetImpl(), Long);
    Testing::ChangeTextList(Project->GetTextList(0)->GetImpl(), "");
    Testing::ChangeMessageList(Project->GetMessageList(0)->GetImpl(), "short");
    ASSERT_TRUE(Project->Save());
    const std::string Saved = Bytes();
    EXPECT_EQ(1, Saved[STATUS]);
    // The size stored in the header must follow the real length of the file after blocks have
    // grown and moved.
    EXPECT_EQ(Saved.size(), HeaderValue(Saved, Header::FILE_SIZE));
    EXPECT_EQ(0u, HeaderValue(Saved, Header::CHECK_SUM));
    // Records keep their IDs, and the lists name them in the same order.
    EXPECT_EQ(Builder.GetItemIDs(Testing::FORMS),
              Project->ReadListRecord("Form", int(HeaderValue(Saved, Header::LIST_COUNT[Testing::FORMS])),
                                      int(HeaderValue(Saved, Header::LIST_ID[Testing::FORMS]))));
    EXPECT_EQ(Builder.GetItemIDs(Testing::TEXT_LISTS),
              Project->ReadListRecord("TextList", int(HeaderValue(Saved, Header::LIST_COUNT[Testing::TEXT_LISTS])),
                                      int(HeaderValue(Saved, Header::LIST_ID[Testing::TEXT_LISTS]))));
    EXPECT_EQ(Builder.GetItemIDs(Testing::MESSAGE_LISTS),
              Project->ReadListRecord("MessageList",
                                      int(HeaderValue(Saved, Header::LIST_COUNT[Testing::MESSAGE_LISTS])),
                                      int(HeaderValue(Saved, Header::LIST_ID[Testing::MESSAGE_LISTS]))));
    // Saving does not make the project unmodified. Status 1 means that nothing is pending but the
    // file has changed; it takes ClearModified to bring it to 0.
    EXPECT_TRUE(Project->IsModified());
    Project->ClearModified();
    EXPECT_EQ(0, Bytes()[STATUS]);
    EXPECT_FALSE(Project->IsModified());
  }
  const auto Project = Reopen();
  EXPECT_EQ(Long, FormValue(*Project));
  EXPECT_EQ("", TextListValue(*Project));
  EXPECT_EQ("short", MessageListValue(*Project));
  // This form was not changed, but it lies behind the records that were, so its block has to stay
  // readable after a move.
  EXPECT_EQ("second", Testing::FormValue(*Project->GetForm(1)));
  EXPECT_EQ(4, Project->GetTextFromIDRef(4)->GetIDRef());
  // The picture moved with the blocks and kept its bytes.
  const Translation::TImageData Data = Project->GetImages()->GetImageData(1);
  // The buffer takes its length from the image, so a wrong size also fails the comparison with the
  // 3000 original bytes.
  std::string Read(std::size_t(Data->GetSize()), '\0');
  Data->Read(&Read[0], 0, Data->GetSize());
  EXPECT_TRUE(Testing::PatternBytes(3000, 5) == Read);
}

TEST_F(ProjectSaveTest, VersionGrowsOncePerSaveCycleWithVersionCounting)
{
  // Counting from 5: the first change makes the version 6, the next two leave it there, and the
  // first change after the save makes it 7.
  const auto Project = Open(ItemsFile().SetFileType(0).SetVersionCounting(1).SetVersion(5));
  Testing::ChangeForm(Project->GetForm(0)->GetImpl(), "1");
  Testing::ChangeTextList(Project->GetTextList(0)->GetImpl(), "2");
  Testing::ChangeForm(Project->GetForm(0)->GetImpl(), "3");
  EXPECT_EQ(6u, Project->GetVersion());
  // The new version is in the header before Save is called; it does not wait with the records.
  EXPECT_EQ(6u, HeaderValue(Bytes(), Header::VERSION));
  ASSERT_TRUE(Project->Save());
  Testing::ChangeForm(Project->GetForm(0)->GetImpl(), "4");
  EXPECT_EQ(7u, Project->GetVersion());
  EXPECT_EQ(7u, HeaderValue(Bytes(), Header::VERSION));

  const std::string Before = Bytes();
  // Setting either version to the value it already has must not touch the file.
  Project->SetVersion(7);
  Project->SetBackVersion(Project->GetBackVersion());
  EXPECT_TRUE(Before == Bytes());
}

TEST_F(ProjectSaveTest, ATranslatorsFileNeverCountsVersions)
{
  // Version counting is switched on as in the test above, but without SetFileType(0) the version
  // stays at 5.
  const auto Project = Open(ItemsFile().SetVersionCounting(1).SetVersion(5));
  Testing::ChangeForm(Project->GetForm(0)->GetImpl(), "1");
  EXPECT_EQ(5u, Project->GetVersion());
}

TEST_F(ProjectSaveTest, SettingAVersionMarksTheFileModified)
{
  const auto Project = Open(ItemsFile().SetFileType(0).SetVersion(5).SetBackVersion(2));
  Project->SetBackVersion(4);
  const std::string After = Bytes();
  EXPECT_EQ(4u, HeaderValue(After, Header::BACK_VERSION));
  // The status is 1 and not 3, because the new number goes straight into the header and leaves no
  // record waiting.
  EXPECT_EQ(1, After[STATUS]);
  EXPECT_TRUE(Project->IsModified());
  // Nothing is pending, so the save has nothing to write.
  EXPECT_TRUE(Project->Save());
  EXPECT_TRUE(After == Bytes());
}

TEST_F(ProjectSaveTest, ChangeStatePreconditions)
{
  const auto Project = Open(ItemsFile());
  // A null item is found in none of the lists, so each call must report its own message and method
  // name.
  EXPECT_INVARIANT(Project->FormChanged(nullptr), "Found", "Could not find the form in the translation project.",
                   "TTranslationProjectImpl::FormChanged");
  EXPECT_INVARIANT(Project->TextListChanged(nullptr), "Found",
                   "Could not find the text list in the translation project.",
                   "TTranslationProjectImpl::TextListChanged");
  EXPECT_INVARIANT(Project->MessageListChanged(nullptr), "Found",
                   "Could not find the message list in the translation project.",
                   "TTranslationProjectImpl::MessageListChanged");
  // The two checks that follow need a pending change, so this has to come first.
  Testing::ChangeForm(Project->GetForm(0)->GetImpl(), "changed");
  EXPECT_INVARIANT(Project->ClearModified(), "!MUnsaved", "Cannot call ClearModified before unsaved data has been saved.",
                   "TTranslationProjectImpl::ClearModified");
  EXPECT_INVARIANT(Project->CreateCheckSum(), "!MUnsaved",
                   "Cannot call CreateCheckSum before unsaved data has been saved.",
                   "TTranslationProjectImpl::CreateCheckSum");
  // The form change is still unsaved here, yet the message about InvalidCounter is expected, so
  // ClearModified has to test the counter before it tests for unsaved data.
  Project->BeginUpdate();
  EXPECT_INVARIANT(Project->ClearModified(), "MInvalidCounter==0", "Cannot call ClearModified when InvalidCounter>0.",
                   "TTranslationProjectImpl::ClearModified");
  // Ends the open update before the project is destroyed.
  Project->CancelUpdate();
}

// Save rule 2.
TEST_F(ProjectSaveTest, AnExceptionInTheFirstPhaseLeavesNoUpdateOpenAndNoMixedFile)
{
  // Building the records cannot raise (but for want of memory); a read that fails while the
  // first phase moves the blocks after the growing form record can.
  const std::string Long = Testing::RandomLetters(5000, 2);
  {
    const auto Project = Open(ItemsFile());
    Testing::ChangeForm(Project->GetForm(0)->GetImpl(), Long);
    Testing::ChangeMessageList(Project->GetMessageList(0)->GetImpl(), "changed");
    {
      // The inner block limits the faults to the save, so the later reopening reads without them.
      Platform::TFaultInjection Faults;
      Faults.FailNth(Platform::FAULT_READ, 1);
      EXPECT_THROW(static_cast<void>(Project->Save()), Exceptions::EException);
      // Confirms that the injected read failure was reached, so the exception is not taken for one
      // with another cause.
      EXPECT_EQ(1, Faults.GetFailureCount());
    }
    // The exception left Save halfway, but the update it had begun must have been ended on the way
    // out.
    EXPECT_FALSE(Project->IsUpdating());
  }
  // The file holds the old values, the new ones, or is refused as INVALID: never a mixture.
  try
  {
    const auto Project = Reopen();
    const std::string Form = FormValue(*Project);
    const std::string Messages = MessageListValue(*Project);
    // Both values are tested as a pair: "form" together with "changed" would be a mixture and
    // fails.
    EXPECT_TRUE((Form == "form" && Messages == "messages") || (Form == Long && Messages == "changed"));
  }
  catch (const Translation::EInvalidFile& Error)
  {
    // A refusal is accepted for this one reason; an invalid file of another kind still fails the
    // test.
    EXPECT_NE(std::string::npos, std::string(Error.what()).find("The file status flag was set to INVALID."));
  }
}

// Save rule 2.
TEST_F(ProjectSaveTest, ADiskFullInTheFirstPhaseLeavesTheFileAsItWas)
{
  const std::string Long = Testing::RandomLetters(30000, 3);
  {
    const auto Project = Open(ItemsFile());
    const std::string Before = Bytes();
    Testing::ChangeForm(Project->GetForm(0)->GetImpl(), Long);
    Testing::ChangeTextList(Project->GetTextList(0)->GetImpl(), Long);
    {
      Platform::TFaultInjection Faults;
      // Each attempt to grow the file fails from the first one on, as on a full disk. Two records
      // of 30000 letters cannot fit without growth.
      Faults.FailFromNth(Platform::FAULT_GROWTH, 1);
      // A full disk is reported by the result false, whereas the failed read in the test before
      // raises an exception.
      EXPECT_FALSE(Project->Save());
      EXPECT_LT(0, Faults.GetFailureCount());
    }
    std::string Expected = Before;
    // Status 3 comes from the change made before the save, so the failed save itself has left no
    // trace in the file.
    Expected[STATUS] = 3;
    EXPECT_TRUE(Expected == Bytes());
    EXPECT_FALSE(Project->IsUpdating());
    EXPECT_TRUE(Project->IsModified());
    // The changes are still pending.
    ASSERT_TRUE(Project->Save());
    // With the faults gone, the same project can save again without the changes being repeated.
    EXPECT_EQ(1, Bytes()[STATUS]);
  }
  const auto Project = Reopen();
  EXPECT_EQ(Long, FormValue(*Project));
  EXPECT_EQ(Long, TextListValue(*Project));
}
