/*
 * Checks the project's registries: the maps from IDRef to item, one for each kind, and the sets of
 * string IDs. Most tests load a small project through the fixture and then query, add or erase
 * entries directly on the implementation. IDRefs are unique across all kinds, whereas a lookup
 * succeeds just for the kind that registered the number. Several tests compare the bytes of the
 * file, because erasing an ID can write to the header when versions are counted. Others show that
 * a clash refuses the file while loading but breaks a precondition afterwards.
 */
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "Translation/Impl/ImageListImpl.h"
#include "Translation/Impl/TextListImpl.h"
#include "Translation/ItemPointers.h"
#include "Translation/ProjectFileErrors.h"

using Testing::TProjectFileBuilder;
using TranslationImpl::TTranslationProjectImpl;

namespace
{
  // IDRefs: form 1 (component 2, image list 11), text list 3 (texts 4 "Abc" and 5 "Other",
  // image list 10), message list 6 (message 8 "Msg"); 7 and 9 are free.
  TProjectFileBuilder ItemsFile(int Format = 200603)
  {
    TProjectFileBuilder Builder(Format);
    Builder.AddForm("<Form ID=\"Main\" IDRef=\"1\"><Component IDRef=\"2\" ID=\"C\" Type=\"TButton\"/>"
                    "<ImageList IDRef=\"11\"/></Form>")
      .AddTextList("<TextList IDRef=\"3\"><Text ID=\"Abc\" IDRef=\"4\"/><Text ID=\"Other\" IDRef=\"5\"/>"
                   "<ImageList IDRef=\"10\"/></TextList>")
      .AddMessageList("<MessageList IDRef=\"6\"><Message ID=\"Msg\" IDRef=\"8\"/></MessageList>");
    return Builder;
  }

  class ProjectRegistriesTest : public Testing::TProjectFixture
  {
  };
}

TEST_F(ProjectRegistriesTest, LoadedItemsAreRegisteredUnderTheirIDRefs)
{
  const auto Project = Open(ItemsFile());
  // The list leaves out 7 and 9, which no item of the file uses; image lists 10 and 11 count as
  // used like the other items.
  for (const int IDRef : {1, 2, 3, 4, 5, 6, 8, 10, 11})
    EXPECT_TRUE(Project->IsIDRefUsed(IDRef)) << IDRef;
  EXPECT_FALSE(Project->IsIDRefUsed(7));
  EXPECT_FALSE(Project->IsIDRefUsed(9));
  // The two handles may be different objects, so their implementations are compared: the lookup by
  // index and the one by IDRef must reach the same item.
  EXPECT_EQ(Project->GetForm(0)->GetImpl(), Project->GetFormFromIDRef(1)->GetImpl());
  EXPECT_EQ(Project->GetTextList(0)->GetImpl(), Project->GetTextListFromIDRef(3)->GetImpl());
  EXPECT_EQ(Project->GetMessageList(0)->GetImpl(), Project->GetMessageListFromIDRef(6)->GetImpl());
  EXPECT_EQ(2, Project->GetComponentFromIDRef(2)->GetIDRef());
  EXPECT_EQ(5, Project->GetTextFromIDRef(5)->GetIDRef());
  EXPECT_EQ(8, Project->GetMessageFromIDRef(8)->GetIDRef());
  // The maps are per kind.
  EXPECT_TRUE(Project->ContainsComponent(2));
  // 2 is in use, but by a component, so the text map doesn't know it.
  EXPECT_FALSE(Project->ContainsText(2));
  EXPECT_TRUE(Project->ContainsText(4));
  EXPECT_FALSE(Project->ContainsMessage(4));
  EXPECT_TRUE(Project->ContainsMessage(8));
  // The overload for strings searches the IDs and not the IDRefs, and finds "Abc" without regard
  // to case.
  EXPECT_TRUE(Project->ContainsText("abc"));
  EXPECT_TRUE(Project->ContainsMessage("MSG"));
}

TEST_F(ProjectRegistriesTest, StringIDsCompareWithoutCaseAndBlanks)
{
  // Describes the three operations for one kind of ID, so that the same steps can run for texts
  // and messages.
  struct TKind
  {
    const char* Name;
    std::function<void(TTranslationProjectImpl&, const std::string&)> Add;
    std::function<void(TTranslationProjectImpl&, const std::string&)> Erase;
    std::function<bool(TTranslationProjectImpl&, const std::string&)> Contains;
  };
  // Add and Erase are plain member pointers, which std::function calls with the project as first
  // argument. Contains needs a lambda, as ContainsText and ContainsMessage are overloaded for
  // numbers and strings and their bare names would be ambiguous.
  const TKind Kinds[] = {
    {"Text", &TTranslationProjectImpl::AddTextID, &TTranslationProjectImpl::EraseTextID,
     [](TTranslationProjectImpl& Project, const std::string& ID) { return Project.ContainsText(ID); }},
    {"Message", &TTranslationProjectImpl::AddMessageID, &TTranslationProjectImpl::EraseMessageID,
     [](TTranslationProjectImpl& Project, const std::string& ID) { return Project.ContainsMessage(ID); }},
  };
  const auto Project = Open(TProjectFileBuilder());
  for (const TKind& Kind : Kinds)
  {
    SCOPED_TRACE(Kind.Name);
    // The expected function and condition are put together from the kind's name; for "Text" they
    // are TTranslationProjectImpl::AddTextID and ContainsText(ID).
    const std::string AddFunction = std::string("TTranslationProjectImpl::Add") + Kind.Name + "ID";
    const std::string EraseFunction = std::string("TTranslationProjectImpl::Erase") + Kind.Name + "ID";
    const std::string Condition = std::string("Contains") + Kind.Name + "(ID)";
    Kind.Add(*Project, "Key");
    EXPECT_TRUE(Kind.Contains(*Project, " kEY\t"));
    EXPECT_FALSE(Kind.Contains(*Project, "Ke"));
    // "KEY" clashes with the "Key" added above. The message quotes the ID as it was passed, not as
    // it was stored.
    EXPECT_INVARIANT(Kind.Add(*Project, "KEY"), "!" + Condition, "The ID 'KEY' has already been used.", AddFunction);
    EXPECT_INVARIANT(Kind.Erase(*Project, "x"), Condition, "There is no ID='x'.", EraseFunction);
    // Erasing follows the same comparison, so another spelling removes the entry.
    Kind.Erase(*Project, "KEY");
    EXPECT_FALSE(Kind.Contains(*Project, "Key"));
  }
}

TEST_F(ProjectRegistriesTest, FormIDsCompareWithoutCaseButWithBlanks)
{
  const auto Project = Open(ItemsFile());
  EXPECT_TRUE(Project->ContainsForm("MAIN"));
  EXPECT_TRUE(Project->ContainsForm("main"));
  // The blank before the name makes this a different form ID, whereas the text and message IDs
  // above ignore it.
  EXPECT_FALSE(Project->ContainsForm(" Main"));
  EXPECT_FALSE(Project->ContainsForm("Mai"));
}

TEST_F(ProjectRegistriesTest, ErasingAnIDSetsTheBackVersionOnlyWithVersionCounting)
{
  // A translation project counts versions; a translator's file never does.
  for (const std::uint8_t FileType : {0, 1})
  {
    // The cast prints a number; a std::uint8_t would go into the trace as a character.
    SCOPED_TRACE(int(FileType));
    // Version 9 and back version 4 differ, so a change made by an erase can be seen. The image is
    // kept for its bytes and for the table position needed to read the file again.
    const Testing::TProjectFileImage Image =
      TProjectFileBuilder().SetFileType(FileType).SetVersionCounting(1).SetVersion(9).SetBackVersion(4).Write(Path);
    {
      TTranslationProjectImpl Project(Owner.Get(), Path);
      Project.AddTextID("A");
      Project.AddMessageID("B");
      Project.EraseTextID("A");
      // Taken between the two erases, after the first has had its chance to set the back version.
      const std::string AfterFirst = Testing::ReadWholeFile(Path);
      Project.EraseMessageID("B");
      // The second erase finds the values equal and writes nothing.
      EXPECT_TRUE(AfterFirst == Testing::ReadWholeFile(Path));
      // With file type 0 the first erase raises the back version from 4 to the current version 9
      // and marks the project as modified. With file type 1 both values stay as they were loaded.
      EXPECT_EQ(FileType == 0 ? 9u : 4u, Project.GetBackVersion());
      EXPECT_EQ(FileType == 0, Project.IsModified());
    }
    // The project has been closed without a save, so this shows what the erase itself put into the
    // file.
    const std::string After = Testing::ReadWholeFile(Path);
    const Testing::TProjectFileImage Reread(After, Testing::Header::SIZE, Image.GetTablePosition(), Image.GetEntries());
    EXPECT_EQ(FileType == 0 ? 9u : 4u, Reread.GetField(Testing::Header::BACK_VERSION));
    // Status 1 goes with the modified project of file type 0; the unmodified one keeps 0.
    EXPECT_EQ(FileType == 0 ? 1u : 0u, Reread.GetField(Testing::Header::STATUS));
    if (FileType == 1)
    {
      EXPECT_TRUE(Image.GetBytes() == After);
    }
  }
}

TEST_F(ProjectRegistriesTest, NewIDRefSkipsUsedNumbersAndNeverRepeats)
{
  TProjectFileBuilder Builder;
  Builder.AddForm("<Form ID=\"A\" IDRef=\"1\"><ImageList IDRef=\"10\"/></Form>")
    .AddForm("<Form ID=\"B\" IDRef=\"2\"><ImageList IDRef=\"11\"/></Form>")
    .AddForm("<Form ID=\"C\" IDRef=\"4\"><ImageList IDRef=\"12\"/></Form>");
  const auto Project = Open(Builder);
  // The used numbers are 1, 2, 4, 10, 11 and 12, so 3 is the first gap.
  EXPECT_EQ(3, Project->NewIDRef());
  // 3 is reserved although nothing registered it.
  EXPECT_TRUE(Project->IsIDRefUsed(3));
  // 3 was handed out just now and 4 belongs to form C, so the search goes on to 5.
  EXPECT_EQ(5, Project->NewIDRef());
  EXPECT_EQ(6, Project->NewIDRef());
}

TEST_F(ProjectRegistriesTest, OlderFormatsGiveItemsWithoutIDRefsNewOnes)
{
  TProjectFileBuilder Builder(200602);
  Builder.AddForm("<Form ID=\"A\" IDRef=\"2\"/>")
    .AddForm("<Form ID=\"B\"><Component ID=\"X\" Type=\"T\"/><Component IDRef=\"5\" ID=\"Y\" Type=\"T\"/></Form>");
  const auto Project = Open(Builder);
  // The first form's new image list draws 1. The second form reads its own IDRef first (3,
  // since 2 is taken), then makes its image list (4), then reads its components from the last:
  // the one without an IDRef gets 6, since 5 is taken by then.
  EXPECT_EQ(2, Project->GetForm(0)->GetIDRef());
  EXPECT_EQ(1, Project->GetForm(0)->GetImageList()->GetIDRef());
  EXPECT_EQ(3, Project->GetForm(1)->GetIDRef());
  EXPECT_EQ(4, Project->GetForm(1)->GetImageList()->GetIDRef());
  EXPECT_TRUE(Project->ContainsComponent(5));
  EXPECT_TRUE(Project->ContainsComponent(6));
  // 1 to 6 are all taken by now, whether they came from the file or were drawn for it.
  EXPECT_EQ(7, Project->NewIDRef());
}

TEST_F(ProjectRegistriesTest, IDRefClashesWhileLoadingRefuseTheFile)
{
  struct TCase
  {
    const char* Name;
    int Format;
    std::vector<std::string> Forms;
    std::vector<std::string> TextLists;
    const char* Message;
  };
  // The expected message names the item that meets a number already taken, not the one that took
  // it. In the case "form and text list" the TextList also lacks the image list that format 200603
  // requires; the clash is reported, so it is found before that check.
  const TCase Cases[] = {
    {"two forms", 200603,
     {"<Form IDRef=\"3\" ID=\"A\"><ImageList IDRef=\"4\"/></Form>", "<Form IDRef=\"3\" ID=\"B\"><ImageList IDRef=\"5\"/></Form>"},
     {}, "Duplicating IDRef for Form. IDRef='3'."},
    {"form and text list", 200603, {"<Form IDRef=\"3\" ID=\"A\"><ImageList IDRef=\"4\"/></Form>"},
     {"<TextList IDRef=\"3\"/>"}, "Duplicating IDRef for TextList. IDRef='3'."},
    // Children are registered before their container.
    {"form and its own component", 200603,
     {"<Form IDRef=\"7\" ID=\"A\"><Component IDRef=\"7\" ID=\"C\" Type=\"T\"/><ImageList IDRef=\"8\"/></Form>"}, {},
     "Duplicating IDRef for Form. IDRef='7'."},
    {"component and text", 200603,
     {"<Form IDRef=\"1\" ID=\"A\"><Component IDRef=\"7\" ID=\"C\" Type=\"T\"/><ImageList IDRef=\"8\"/></Form>"},
     {"<TextList IDRef=\"2\"><Text ID=\"T\" IDRef=\"7\"/><ImageList IDRef=\"3\"/></TextList>"},
     "Duplicating IDRef for Text. IDRef='7'."},
    {"two components of one form", 200603,
     {"<Form IDRef=\"1\" ID=\"A\"><Component IDRef=\"4\" ID=\"X\" Type=\"T\"/><Component IDRef=\"4\" ID=\"Y\" Type=\"T\"/>"
      "<ImageList IDRef=\"2\"/></Form>"},
     {}, "Duplicating IDRef for Component. IDRef='4'."},
  };
  for (const TCase& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    TProjectFileBuilder Builder(Case.Format);
    for (const std::string& Form : Case.Forms)
      Builder.AddForm(Form);
    for (const std::string& List : Case.TextLists)
      Builder.AddTextList(List);
    EXPECT_EQ(Case.Message, Refusal(Builder));
  }
  TProjectFileBuilder Messages;
  // The first list's message holds 2, so the second list can't have it although the two are of
  // different kinds.
  Messages.AddMessageList("<MessageList IDRef=\"1\"><Message ID=\"M\" IDRef=\"2\"/></MessageList>")
    .AddMessageList("<MessageList IDRef=\"2\"/>");
  EXPECT_EQ("Duplicating IDRef for MessageList. IDRef='2'.", Refusal(Messages));
}

TEST_F(ProjectRegistriesTest, ARefusedFileWithVersionCountingIsNotWritten)
{
  // The text list meets the clash at its last text, after its image list was registered:
  // the items loaded before unregister their IDs while the project goes.
  TProjectFileBuilder Builder = ItemsFile();
  // The added form takes 5, which the text "Other" of the items file also has. Forms are loaded
  // first, so the text is the one refused. Version 5 and back version 2 differ, so an erase that
  // counted while the loaded items are withdrawn would change the header and show in the bytes.
  Builder.SetFileType(0).SetVersionCounting(1).SetVersion(5).SetBackVersion(2).AddForm(
    "<Form IDRef=\"5\" ID=\"Other\"><ImageList IDRef=\"12\"/></Form>");
  // Refusal builds the image once more, so this comparison relies on the builder giving the same
  // bytes each time.
  const std::string Bytes = Builder.Build().GetBytes();
  EXPECT_EQ("Duplicating IDRef for Text. IDRef='5'.", Refusal(Builder));
  EXPECT_TRUE(Bytes == Testing::ReadWholeFile(Path));
}

TEST_F(ProjectRegistriesTest, ClosingAProjectWithVersionCountingWritesNothing)
{
  TProjectFileBuilder Builder = ItemsFile();
  // The back version is behind the version, so withdrawing the items on closing would move it from
  // 2 to 5 if that were treated like erasing an ID by hand.
  Builder.SetFileType(0).SetVersionCounting(1).SetVersion(5).SetBackVersion(2);
  const std::string Bytes = Builder.Build().GetBytes();
  Open(Builder).reset();
  EXPECT_TRUE(Bytes == Testing::ReadWholeFile(Path));
}

TEST_F(ProjectRegistriesTest, RegistrationFaultsAfterLoadingAreBrokenPreconditions)
{
  const auto Project = Open(ItemsFile());
  // Text 4 was registered while loading, so adding the same handle again finds its number in the
  // map.
  EXPECT_INVARIANT(Project->AddTextPointer(Project->GetTextFromIDRef(4)), "it==MTextIDRefMap.end()",
                   "Text with IDRef '4' has already been added to TextIDRefMap.",
                   "TTranslationProjectImpl::AddTextPointer");
  // An empty image list draws the first free number, 7, and is registered by nobody.
  const Translation::TImageListPointer ImageList(
    new Translation::TImageList(new TranslationImpl::TImageListImpl(Project->GetTextList(0)->GetImpl())));
  // The number 7 was drawn and so counts as used, but drawing doesn't put the list into the map,
  // and there is nothing to erase.
  EXPECT_INVARIANT(Project->EraseImageListPointer(ImageList), "it!=MImageListIDRefMap.end()",
                   "There is no ImageList with IDRef '7'.", "TTranslationProjectImpl::EraseImageListPointer");
  // 4 is a text and 1, asked for below as a TextList, is a form. Both numbers are in use, yet a
  // lookup for another kind breaks its precondition instead of giving a null handle.
  EXPECT_INVARIANT(Project->GetFormFromIDRef(4), "it!=MFormIDRefMap.end()", "There is no form with IDRef '4'.",
                   "TTranslationProjectImpl::GetFormFromIDRef");
  EXPECT_INVARIANT(Project->GetTextListFromIDRef(1), "it!=MTextListIDRefMap.end()",
                   "There is no TextList with IDRef '1'.", "TTranslationProjectImpl::GetTextListFromIDRef");
  EXPECT_INVARIANT(Project->GetMessageFromIDRef(4), "it!=MMessageIDRefMap.end()",
                   "There is no Message with IDRef '4'.", "TTranslationProjectImpl::GetMessageFromIDRef");
}

TEST_F(ProjectRegistriesTest, ErasingAnItemFreesItsIDRef)
{
  const auto Project = Open(ItemsFile());
  // The handle is kept so that the same item can be registered again at the end.
  const Translation::TTextPointer Five = Project->GetTextFromIDRef(5);
  Project->EraseTextPointer(Five);
  EXPECT_FALSE(Project->IsIDRefUsed(5));
  EXPECT_FALSE(Project->ContainsText(5));
  // The first erase took the entry out, so a second one for the same item has nothing to find.
  EXPECT_INVARIANT(Project->EraseTextPointer(Five), "it!=MTextIDRefMap.end()", "There is no Text with IDRef '5'.",
                   "TTranslationProjectImpl::EraseTextPointer");
  // Back for its list, which withdraws it when the project goes.
  Project->AddTextPointer(Five);
  EXPECT_TRUE(Project->IsIDRefUsed(5));
  EXPECT_TRUE(Project->ContainsText(5));
}

TEST_F(ProjectRegistriesTest, HandlesSeeTheirItemsGoneWithTheProject)
{
  auto Project = Open(ItemsFile());
  // Both handles are taken while the project lives and are still there after it has gone.
  const Translation::TFormPointer Form = Project->GetFormFromIDRef(1);
  const Translation::TTextPointer Text = Project->GetTextFromIDRef(4);
  Project.reset();
  // The handles read as null instead of pointing to items that were destroyed with their project.
  EXPECT_TRUE(Form.IsNull());
  EXPECT_TRUE(Text.IsNull());
}

TEST_F(ProjectRegistriesTest, ImagesOfTheCatalogueAreKnown)
{
  TProjectFileBuilder Builder;
  const int Picture = Builder.AddPicture("JPEG");
  // DataID is the ID of the block that holds the picture, while the image itself is known by its
  // own ID, 4.
  Builder.SetImages("<Images><Image ID=\"4\" DataID=\"" + std::to_string(Picture) + "\"/></Images>");
  {
    const auto Project = Open(Builder);
    EXPECT_TRUE(Project->ContainsImage(4));
    EXPECT_FALSE(Project->ContainsImage(5));
    EXPECT_TRUE(Project->GetImages()->Contains(4));
  }
  // A project without an Images record has an empty catalogue, and asking it for an image gives
  // false. The first project was closed with its block, as this opening writes to the same Path.
  const auto Plain = Open(TProjectFileBuilder());
  EXPECT_FALSE(Plain->ContainsImage(4));
  EXPECT_FALSE(Plain->ContainsImage(0));
}

TEST_F(ProjectRegistriesTest, ADataIDWithoutItsBlockLosesOnlyThatPicture)
{
  TProjectFileBuilder Builder;
  const int Picture = Builder.AddPicture("picture");
  // No block has the ID 77. Image 4 therefore stays in the catalogue without data, and the file
  // still opens with image 5 complete.
  Builder.SetImages("<Images><Image ID=\"4\" DataID=\"77\"/><Image ID=\"5\" DataID=\"" + std::to_string(Picture) +
                    "\"/></Images>");
  const auto Project = Open(Builder);
  EXPECT_TRUE(Project->ContainsImage(4));
  EXPECT_FALSE(Project->GetItemContext()->HasImageData(4));
  EXPECT_TRUE(Project->GetItemContext()->HasImageData(5));
}

TEST_F(ProjectRegistriesTest, ARecordNamedTwiceRefusesTheFile)
{
  TProjectFileBuilder Builder;
  // This record is added on its own, without an entry in the form list, so that the test can
  // decide who names it.
  const int Record = Builder.AddRecord("<Form IDRef=\"1\" ID=\"A\"><ImageList IDRef=\"3\"/></Form>");
  // Gives the file an Images record, whose ID in the header is replaced below.
  Builder.SetImages("<Images/>");
  Testing::TProjectFileImage Image =
    Builder.AddForm("<Form IDRef=\"2\" ID=\"B\"><ImageList IDRef=\"4\"/></Form>").Build();
  // The form list names the first form's record; the Images record names it as well.
  Image.SetImagesID(std::uint32_t(Record)).SetField(Image.GetEntry(Image.GetListID(Testing::FORMS)).Position, 4,
                                                    std::uint32_t(Record));
  // Now the form list and the header both name Record, which holds a Form element. The expected
  // message speaks of the double use, so that is found before the content is judged as an Images
  // record.
  Image.Write(Path);
  std::string Message = "opened";
  try
  {
    TTranslationProjectImpl Project(Owner.Get(), Path);
  }
  catch (const Translation::EInvalidFile& Error)
  {
    Message = Error.what();
  }
  EXPECT_EQ("The record with ID=" + std::to_string(Record) + " is used more than once.", Message);
}
