/*
 * Checks what opening a project file does to the project in memory and to the file on disk. The
 * tests describe a file with the builder, open it through the fixture, and then look at the
 * project, at the header bytes or at the message of the refusal. Files in the formats 200601 and
 * 200602 are upgraded while the constructor runs, so several tests close the project and open the
 * same path again to see what was really stored. The later tests cover IDRef clashes, links to
 * items of the wrong kind, and lists that name unusable records.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils/File.h"
#include "Platform/FaultInjection.h"
#include "ProjectFixture.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ProjectFile/ProjectValues.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "Translation/Form.h"
#include "Translation/ImageList.h"
#include "Translation/Impl/TranslationProjectImpl.h"
#include "Translation/ItemPointers.h"
#include "Translation/MessageList.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/Text.h"
#include "Translation/TextList.h"

namespace Header = Testing::Header;
using Testing::TProjectFileBuilder;
using Testing::TProjectFileImage;
using TranslationImpl::TTranslationProjectImpl;

namespace
{
  // Two project-level text lists without a single IDRef, the form a file of the older formats
  // may have.
  TProjectFileBuilder OldTextLists(int Format)
  {
    TProjectFileBuilder Builder(Format);
    Builder.SetProjectInfo(Testing::ProjectInfoElement("en", {"de", "fr"}))
      .AddTextList("<TextList Label=\"First\"><Text ID=\"A\"><Txt>Open</Txt><Txt Lang=\"de\">Öffnen</Txt>"
                   "<Version Value=\"2\"/></Text><Text ID=\"B\"><Txt>Close</Txt></Text></TextList>")
      .AddTextList("<TextList><Text ID=\"C\" MultiLine=\"FALSE\"><Txt>Quit</Txt><Note Lang=\"fr\">court</Note></Text>"
                   "</TextList>");
    return Builder;
  }

  // "list:imagelist[text=IDRef ...]" for each project-level text list.
  std::string IDRefsOf(const TTranslationProjectImpl& Project)
  {
    // Lists and texts are written in index order, not in drawing order, so A=4 stands before B=3
    // although B drew its number first.
    std::string Text;
    for (int i = 0; i < Project.TextListCount(); ++i)
    {
      const Translation::TTextListPointer List = Project.GetTextList(i);
      Text += std::to_string(List->GetIDRef()) + ":" + std::to_string(List->GetImageList()->GetIDRef()) + "[";
      for (int j = 0; j < List->Count(); ++j)
        Text += List->Get(j)->GetID() + "=" + std::to_string(List->Get(j)->GetIDRef()) + " ";
      Text += "] ";
    }
    return Text;
  }

  class ProjectLoadTest : public Testing::TProjectFixture
  {
  protected:
    std::unique_ptr<TTranslationProjectImpl> Reopen()
    {
      // Opens Path as the last opening left it; Open would write the image again and hide what was
      // stored.
      return std::unique_ptr<TTranslationProjectImpl>(new TTranslationProjectImpl(Owner.Get(), Path));
    }

    // The header of the file as it is on disk now.
    TProjectFileImage OnDisk() const
    {
      // The table position is given as 0 and the entries as none, so the result serves for header
      // fields and raw bytes, not for looking up blocks.
      return TProjectFileImage(Testing::ReadWholeFile(Path), Header::SIZE, 0, {});
    }
  };
}

TEST_F(ProjectLoadTest, OlderFormatsAreUpgradedWithFreshIDRefsInReadingOrder)
{
  for (const int Format : {200602, 200601})
  {
    SCOPED_TRACE(Format);
    {
      // Status 3 in the written file differs from the 0 expected below, so that 0 has to come from
      // the upgrade. The first list draws 1, its image list 2, then B gets 3 and A gets 4; the
      // second list goes on with 5, 6 and 7.
      const auto Project = Open(OldTextLists(Format).SetStatus(3).Build());
      // Each list, then its image list, then its texts from the last to the first.
      EXPECT_EQ("1:2[A=4 B=3 ] 5:6[C=7 ] ", IDRefsOf(*Project));
      EXPECT_FALSE(Project->IsModified());
      // Read while the project is still open: the upgrade has to be complete on disk when the
      // constructor returns, not when the project closes.
      const TProjectFileImage File = OnDisk();
      EXPECT_EQ(200603u, File.GetField(Header::FORMAT_VERSION));
      EXPECT_EQ(0u, File.GetField(Header::STATUS));
      EXPECT_EQ(0u, File.GetField(Header::CHECK_SUM));
      // The stored size is compared with the bytes really present, since rewriting records with
      // added IDRefs can change the length of the file.
      EXPECT_EQ(File.GetBytes().size(), File.GetField(Header::FILE_SIZE));
      // The file has no message lists, so both their count and the ID of their list record are 0.
      EXPECT_EQ(0u, File.GetField(Header::LIST_COUNT[Testing::MESSAGE_LISTS]));
      EXPECT_EQ(0u, File.GetField(Header::LIST_ID[Testing::MESSAGE_LISTS]));
    }
    // A current file requires every IDRef and every image list: the upgrade wrote them all.
    const auto Reopened = Reopen();
    // The first project ended with the block above, so these numbers come from the file and not
    // from memory.
    EXPECT_EQ("1:2[A=4 B=3 ] 5:6[C=7 ] ", IDRefsOf(*Reopened));
    EXPECT_FALSE(Reopened->IsModified());
    const Translation::TTextListPointer First = Reopened->GetTextList(0);
    EXPECT_EQ("First", static_cast<const std::string&>(First->GetLabel()));
    // The file spells the language "de" and the lookup "DE", so language codes compare without
    // case. The empty code used for Close asks for the Txt that has no Lang attribute.
    EXPECT_EQ("Öffnen", static_cast<const std::string&>(First->Get(0)->GetText("DE")));
    EXPECT_EQ(2, First->Get(0)->GetVersion(""));
    EXPECT_EQ("Close", static_cast<const std::string&>(First->Get(1)->GetText("")));
    const Translation::TConstTextPointer Quit = Reopened->GetTextList(1)->Get(0);
    EXPECT_FALSE(Quit->GetMultiLine());
    EXPECT_EQ("court", static_cast<const std::string&>(Quit->GetNote("FR")));
  }
}

TEST_F(ProjectLoadTest, FreshIDRefsFollowTheReadingOrderOfFormsAndLists)
{
  // No item here carries an IDRef, so the numbers 1 to 18 show the drawing order without gaps. Two
  // components, two text lists and two messages are the least that can tell last-to-first from
  // first-to-last.
  TProjectFileBuilder Builder(200602);
  Builder
    .AddForm("<Form ID=\"F\"><Component ID=\"C1\" Type=\"T\"/><Component ID=\"C2\" Type=\"T\"/>"
             "<TextList><Text ID=\"T1\"/></TextList><TextList><Text ID=\"T2\"/></TextList>"
             "<MessageList><Message ID=\"M1\"/><Message ID=\"M2\"/></MessageList></Form>")
    .AddTextList("<TextList><Text ID=\"A\"/></TextList>")
    .AddMessageList("<MessageList><Message ID=\"M3\"/></MessageList>");
  // The form, its image list, its components from the last to the first, its text lists from
  // the last to the first (each list, its image list, its texts), its message lists likewise;
  // then the project's text lists and message lists.
  const Testing::TProjectValues Expected = {
    {"Form 0 F/IDRef", "1"},
    {"Form 0 F/ImageList/IDRef", "2"},
    {"Form 0 F/Component 1 C2/IDRef", "3"},
    {"Form 0 F/Component 0 C1/IDRef", "4"},
    {"Form 0 F/TextList 1/IDRef", "5"},
    {"Form 0 F/TextList 1/ImageList/IDRef", "6"},
    {"Form 0 F/TextList 1/Text 0 T2/IDRef", "7"},
    {"Form 0 F/TextList 0/IDRef", "8"},
    {"Form 0 F/TextList 0/ImageList/IDRef", "9"},
    {"Form 0 F/TextList 0/Text 0 T1/IDRef", "10"},
    {"Form 0 F/MessageList 0/IDRef", "11"},
    {"Form 0 F/MessageList 0/Message 1 M2/IDRef", "12"},
    {"Form 0 F/MessageList 0/Message 0 M1/IDRef", "13"},
    {"TextList 0/IDRef", "14"},
    {"TextList 0/ImageList/IDRef", "15"},
    {"TextList 0/Text 0 A/IDRef", "16"},
    {"MessageList 0/IDRef", "17"},
    {"MessageList 0/Message 0 M3/IDRef", "18"},
  };
  // Keeps the values whose key ends in "IDRef", so that the comparison ignores labels, versions
  // and the like. The length test comes first because size() - 5 is unsigned and would wrap round
  // to a huge offset for a shorter key.
  const auto IDRefs = [](const Testing::TProjectValues& Values) {
    Testing::TProjectValues Found;
    for (const auto& Value : Values)
      if (Value.first.size() > 5 && Value.first.compare(Value.first.size() - 5, 5, "IDRef") == 0)
        Found.insert(Value);
    return Found;
  };
  // The first project is closed before the file is opened again, so the compared values are those
  // the upgrade stored. An empty difference text means that both sets of values agree.
  Open(Builder).reset();
  EXPECT_EQ("", Testing::ValueDifferences(Expected, IDRefs(Testing::ProjectValues(*Reopen()))));
}

TEST_F(ProjectLoadTest, UpgradeKeepsEveryOtherBlockAndErasesFlaggedOnes)
{
  TProjectFileBuilder Builder = OldTextLists(200602);
  const int Picture = Builder.AddPicture("JPEG bytes");
  const int Flagged = Builder.AddDeletedBlock("gone");
  Builder.SetImages("<Images><Image ID=\"1\" DataID=\"" + std::to_string(Picture) + "\"/></Images>");
  const TProjectFileImage Old = Builder.Build();
  // Both records are copied from the image before the opening, as the upgrade changes the file
  // itself.
  const std::string ProjectInfo = Old.GetBlock(Builder.GetProjectInfoID());
  const std::string Images = Old.GetBlock(Builder.GetImagesID());
  {
    const auto Project = Open(Old);
    // The position is asked of the opened project and not taken from Old, so the check holds
    // wherever the block lies after the upgrade. The length can come from the old bytes because
    // the content must be the same.
    EXPECT_EQ(ProjectInfo, Project->GetFile()->ReadString(Project->GetBlockInfo(Builder.GetProjectInfoID()).GetPosition(),
                                                          int(ProjectInfo.size())));
    EXPECT_EQ(Images, Project->GetFile()->ReadString(Project->GetBlockInfo(Builder.GetImagesID()).GetPosition(),
                                                     int(Images.size())));
    EXPECT_EQ("JPEG bytes", Project->GetFile()->ReadString(Project->GetBlockInfo(Picture).GetPosition(), 10));
    // A block flagged as deleted is dropped during the opening, so its ID is unknown afterwards,
    // while Picture, added just before it, still resolves.
    EXPECT_THROW(Project->GetBlockInfo(Flagged), FileUtils::EBlockManagerError);
    // Record IDs stay: the records were rewritten in their own blocks.
    EXPECT_EQ(Old.GetListID(Testing::TEXT_LISTS), int(OnDisk().GetField(Header::LIST_ID[Testing::TEXT_LISTS])));
  }
}

TEST_F(ProjectLoadTest, UpgradeCountsAVersionWhenTheProjectCountsThem)
{
  // A translator's file never counts; a full project counts one step for the upgrade's save.
  EXPECT_EQ(4u, Open(OldTextLists(200602).SetVersionCounting(1).SetVersion(4).Build())->GetVersion());
  const auto Counting = Open(OldTextLists(200602).SetFileType(0).SetVersionCounting(1).SetVersion(4).Build());
  // The step from 4 to 5 must be on disk as well as in memory, and the upgrade must not leave the
  // project marked as modified by its own save.
  EXPECT_EQ(5u, Counting->GetVersion());
  EXPECT_EQ(5u, OnDisk().GetField(Header::VERSION));
  EXPECT_FALSE(Counting->IsModified());
}

TEST_F(ProjectLoadTest, AnEmptyOldProjectIsUpgradedToo)
{
  for (const int Format : {200602, 200601})
  {
    // There is no form or list to draw an IDRef for, yet the header still has to be renewed.
    // Status 1 must turn into 0, and the project is closed before the header is read.
    Open(TProjectFileBuilder(Format).SetStatus(1).Build()).reset();
    EXPECT_EQ(200603u, OnDisk().GetField(Header::FORMAT_VERSION)) << Format;
    EXPECT_EQ(0u, OnDisk().GetField(Header::STATUS)) << Format;
  }
}

TEST_F(ProjectLoadTest, AFailedUpgradeNeverLeavesAFileThatClaimsTheCurrentFormat)
{
  // Every growth and every write of the opening fails in turn, from the first on, until one
  // opening gets through. Each failed one reports a full disk or a failed write, never a
  // damaged file, and leaves a file that is refused as INVALID or that is a complete older or
  // current file, which the next opening upgrades or reads.
  for (const int Format : {200602, 200601})
    for (const Platform::TFaultPoint Point : {Platform::FAULT_GROWTH, Platform::FAULT_WRITE})
    {
      const TProjectFileImage Old = OldTextLists(Format).Build();
      bool Opened = false;
      // N is the first growth or write that fails; the N - 1 before it succeed. The limit of 200
      // ends the loop if no opening gets through, and the check of Opened after the loop then
      // fails.
      for (int N = 1; !Opened && N < 200; ++N)
      {
        SCOPED_TRACE(std::to_string(Format) + (Point == Platform::FAULT_GROWTH ? " growth " : " write ") +
                     std::to_string(N));
        // Each round starts from the untouched old file, because the round before may have left a
        // half-finished or upgraded one.
        Old.Write(Path);
        {
          // The injection lives in this inner block so that it has ended before the file is
          // examined and reopened below; otherwise the second opening would meet the same faults.
          Platform::TFaultInjection Faults;
          Faults.FailFromNth(Point, N);
          try
          {
            TTranslationProjectImpl Project(Owner.Get(), Path);
            // Reached when the constructor has returned, so a failure anywhere in the opening
            // leaves Opened false. An exception of a type not caught here fails the test.
            Opened = true;
          }
          catch (const Translation::EOutOfDiskSpace&)
          {
          }
          catch (const FileUtils::EFileError&)
          {
          }
        }
        if (Opened)
          break;
        // A constructor that threw must have released the file, or this exclusive opening would
        // fail.
        EXPECT_NO_THROW(FileUtils::TFile(Path, FileUtils::TFile::READ_WRITE, FileUtils::TFile::SHARE_NONE));
        const TProjectFileImage Left = OnDisk();
        // Status 2 marks the file as INVALID, which is an allowed outcome. Such a file can't be
        // opened again, so the checks below don't apply to it.
        if (Left.GetField(Header::STATUS) == 2)
          continue;
        const std::uint64_t Version = Left.GetField(Header::FORMAT_VERSION);
        // 200602 is accepted for a file that started as 200601 too, since the upgrade may stop at
        // that complete older format. A file that started as 200602 must not go back to 200601.
        EXPECT_TRUE(Version == std::uint64_t(Format) || Version == 200602u || Version == 200603u) << Version;
        const auto Project = Reopen();
        // The second opening must give the same numbers as an upgrade without faults: a stopped
        // attempt may neither use up IDRefs nor store some of them in another order.
        EXPECT_EQ("1:2[A=4 B=3 ] 5:6[C=7 ] ", IDRefsOf(*Project));
        EXPECT_EQ(200603u, OnDisk().GetField(Header::FORMAT_VERSION));
      }
      EXPECT_TRUE(Opened);
    }
}

TEST_F(ProjectLoadTest, ExplicitIDRefsOfLaterRecordsAreNeverDrawn)
{
  // The first list draws its IDRefs before the second list, which brings 1 and 2, is read.
  for (const int Format : {200602, 200601})
  {
    TProjectFileBuilder Builder(Format);
    Builder.AddTextList("<TextList><Text ID=\"A\"/></TextList>")
      .AddTextList("<TextList IDRef=\"2\"><Text ID=\"B\" IDRef=\"1\"/><ImageList IDRef=\"5\"/></TextList>");
    const auto Project = Open(Builder);
    // 1, 2 and 5 are explicit, so the first list gets 3 and its image list 4, and text A has to
    // skip 5 and take 6. Drawing without looking ahead would give the first list 1 and clash with
    // text B.
    EXPECT_EQ("3:4[A=6 ] 2:5[B=1 ] ", IDRefsOf(*Project)) << Format;
  }
  // Across records of different kinds: the form without IDRefs is read first.
  TProjectFileBuilder Builder(200602);
  Builder.AddForm("<Form ID=\"A\"/>").AddForm("<Form ID=\"B\" IDRef=\"1\"><ImageList IDRef=\"3\"/></Form>")
    .AddMessageList("<MessageList IDRef=\"2\"/>");
  const auto Project = Open(Builder.Build(), "kinds.vtrf");
  // 1, 2 and 3 belong to the second form, the message list and the second form's image list, so
  // the first form starts at 4. Two of these numbers lie in records of another kind or in a nested
  // element, which the search for used numbers must cover as well.
  EXPECT_EQ(4, Project->GetForm(0)->GetIDRef());
  EXPECT_EQ(5, Project->GetForm(0)->GetImageList()->GetIDRef());
  EXPECT_EQ(1, Project->GetForm(1)->GetIDRef());
  EXPECT_EQ(2, Project->GetMessageList(0)->GetIDRef());
}

TEST_F(ProjectLoadTest, ClashingIDRefsAreRefusedAsInvalidFiles)
{
  // The message names the item that is registered second. Contents come before their container,
  // which is why a list sharing its number with its own text or image list is reported as the
  // TextList. The last two cases have no clash: they show what format 200603 demands and the older
  // formats supply by themselves.
  const struct
  {
    const char* Case;
    int Format;
    std::vector<std::string> TextLists;
    const char* Expected;
  } Cases[] = {
    {"two lists", 200603,
     {"<TextList IDRef=\"1\"><ImageList IDRef=\"2\"/></TextList>", "<TextList IDRef=\"1\"><ImageList IDRef=\"3\"/></TextList>"},
     "Duplicating IDRef for TextList. IDRef='1'."},
    {"text of a later list", 200603,
     {"<TextList IDRef=\"1\"><ImageList IDRef=\"2\"/></TextList>",
      "<TextList IDRef=\"3\"><Text ID=\"A\" IDRef=\"1\"/><ImageList IDRef=\"4\"/></TextList>"},
     "Duplicating IDRef for Text. IDRef='1'."},
    {"list and its own text", 200603, {"<TextList IDRef=\"1\"><Text ID=\"A\" IDRef=\"1\"/><ImageList IDRef=\"2\"/></TextList>"},
     "Duplicating IDRef for TextList. IDRef='1'."},
    {"list and its own image list", 200602, {"<TextList IDRef=\"7\"><ImageList IDRef=\"7\"/></TextList>"},
     "Duplicating IDRef for TextList. IDRef='7'."},
    {"two explicit ones in an old file", 200602,
     {"<TextList><Text ID=\"A\" IDRef=\"4\"/></TextList>", "<TextList><Text ID=\"B\" IDRef=\"4\"/></TextList>"},
     "Duplicating IDRef for Text. IDRef='4'."},
    {"current item without IDRef", 200603, {"<TextList><ImageList IDRef=\"2\"/></TextList>"},
     "TextList element is missing IDRef attribute."},
    {"current list without image list", 200603, {"<TextList IDRef=\"1\"/>"}, "TextList element is missing ImageList element."},
  };
  for (const auto& Case : Cases)
  {
    TProjectFileBuilder Builder(Case.Format);
    for (const std::string& List : Case.TextLists)
      Builder.AddTextList(List);
    // Refusal writes to the same Path for each case and checks that the file was released, so a
    // case can't disturb the next one.
    EXPECT_EQ(Case.Expected, Refusal(Builder)) << Case.Case;
  }
}

TEST_F(ProjectLoadTest, LinksMustNameAnItemOfTheirKindAnywhereInTheProject)
{
  // IDRefs: project text list 1 (texts 2, 3), project message list 10 (messages 11, 12), form
  // 20 (image list 21, components 22, 23, text list 24 with image list 25 and text 26, message
  // list 27 with message 28). Each link below is valid as given: forwards, backwards, within a
  // list, between forms and project-level lists.
  struct TLinks
  {
    // The defaults are the valid targets. A case below replaces the ones it wants to break, so a
    // refusal can be traced to those links alone.
    std::string Text = "26";
    std::string Title = "28";
    std::string Message = "11";
    std::string Component = "22";
    std::string FormText = "2";
    std::string FormTitle = "12";
  };
  // Puts the six targets into one project that is the same in all other respects. They are strings
  // because they go into the XML as they stand.
  const auto File = [](const TLinks& Links) {
    TProjectFileBuilder Builder;
    Builder.AddTextList("<TextList IDRef=\"1\"><Text ID=\"A\" IDRef=\"2\"/><Text ID=\"B\" IDRef=\"3\" Link=\"" +
                        Links.Text + "\"/><ImageList IDRef=\"4\"/></TextList>")
      .AddMessageList("<MessageList IDRef=\"10\"><Message ID=\"M1\" IDRef=\"11\"/><Message ID=\"M2\" IDRef=\"12\" TitleLink=\"" +
                      Links.Title + "\" MsgLink=\"" + Links.Message + "\"/></MessageList>")
      .AddForm("<Form IDRef=\"20\" ID=\"F\"><Component IDRef=\"22\" ID=\"C1\" Type=\"T\"/>"
               "<Component IDRef=\"23\" ID=\"C2\" Type=\"T\" Link=\"" + Links.Component + "\"/>"
               "<TextList IDRef=\"24\"><Text ID=\"T2\" IDRef=\"26\" Link=\"" + Links.FormText +
               "\"/><ImageList IDRef=\"25\"/></TextList><MessageList IDRef=\"27\"><Message ID=\"M3\" IDRef=\"28\" "
               "TitleLink=\"" + Links.FormTitle + "\"/></MessageList><ImageList IDRef=\"21\"/></Form>");
    return Builder;
  };
  {
    const auto Project = Open(File(TLinks()));
    // Text 3 of a project-level list points to text 26 inside the form, and 26 points back to text
    // 2. The links are read through the IDRef lookups, which shows that they were kept and not
    // merely accepted.
    EXPECT_EQ(26, Project->GetTextFromIDRef(3)->GetLink());
    EXPECT_EQ(2, Project->GetTextFromIDRef(26)->GetLink());
    EXPECT_EQ(22, Project->GetComponentFromIDRef(23)->GetLink());
  }

  // Most wrong targets are numbers in use by another kind: 11 is a message, so it is refused as a
  // text link although an item with that IDRef exists. 97, 98 and 99 belong to no item. Cases with
  // several bad links expect the message of the one checked first, which pins down the order of
  // the checks.
  const struct
  {
    const char* Case;
    TLinks Links;
    const char* Expected;
  } Cases[] = {
    {"text to a message", [] { TLinks L; L.Text = "11"; return L; }(), "Invalid Text link. Link='11'."},
    {"text to its list", [] { TLinks L; L.Text = "1"; return L; }(), "Invalid Text link. Link='1'."},
    {"text to an image list", [] { TLinks L; L.Text = "4"; return L; }(), "Invalid Text link. Link='4'."},
    {"title to a text", [] { TLinks L; L.Title = "2"; return L; }(), "Invalid Message Title link. Link='2'."},
    {"message to nothing", [] { TLinks L; L.Message = "99"; return L; }(), "Invalid Message link. Link='99'."},
    {"title before message", [] { TLinks L; L.Title = "98"; L.Message = "99"; return L; }(),
     "Invalid Message Title link. Link='98'."},
    {"component to a text", [] { TLinks L; L.Component = "26"; return L; }(), "Invalid Component link. Link='26'."},
    {"component to its form", [] { TLinks L; L.Component = "20"; return L; }(), "Invalid Component link. Link='20'."},
    {"form's text to a component", [] { TLinks L; L.FormText = "22"; return L; }(), "Invalid Text link. Link='22'."},
    {"form's message to a list", [] { TLinks L; L.FormTitle = "10"; return L; }(),
     "Invalid Message Title link. Link='10'."},
    // Project-level text lists, then project-level message lists, then each form.
    {"text list first", [] { TLinks L; L.Text = "99"; L.Title = "98"; L.Component = "97"; return L; }(),
     "Invalid Text link. Link='99'."},
    {"message list before form", [] { TLinks L; L.Message = "98"; L.Component = "97"; return L; }(),
     "Invalid Message link. Link='98'."},
    {"components before the form's lists", [] { TLinks L; L.FormText = "99"; L.Component = "97"; return L; }(),
     "Invalid Component link. Link='97'."},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Case.Expected, Refusal(File(Case.Links))) << Case.Case;
}

TEST_F(ProjectLoadTest, FlaggedOrMissingItemRecordsAreRefused)
{
  TProjectFileBuilder Builder;
  Builder.AddTextList("<TextList IDRef=\"1\"><ImageList IDRef=\"2\"/></TextList>")
    .AddTextList("<TextList IDRef=\"3\"><ImageList IDRef=\"4\"/></TextList>")
    .AddForm("<Form IDRef=\"5\" ID=\"F\"><ImageList IDRef=\"6\"/></Form>");
  const TProjectFileImage Image = Builder.Build();
  // GetItemIDs gives the record IDs of the items, while GetListID below gives the record that
  // holds the list of those IDs. The cases damage both levels.
  const int First = Builder.GetItemIDs(Testing::TEXT_LISTS)[0];
  const int Second = Builder.GetItemIDs(Testing::TEXT_LISTS)[1];
  const int Form = Builder.GetItemIDs(Testing::FORMS)[0];
  const int List = Image.GetListID(Testing::TEXT_LISTS);
  // The list record is an array of 4-byte record IDs, so the entry for First lies at ListPosition
  // and the one for Second at ListPosition + 4.
  const std::int64_t ListPosition = Image.GetEntry(List).Position;
  // Each case alters its own copy of Image, so the damage of one doesn't carry over. Writing First
  // at ListPosition + 4, for example, makes the list read First, First, and the second mention is
  // refused. Writing Form at ListPosition is refused for the same reason, because the form list
  // already names that record, and not because of the element it holds.
  const struct
  {
    const char* Case;
    TProjectFileImage File;
    std::string Expected;
  } Cases[] = {
    {"text list flagged deleted", TProjectFileImage(Image).SetEntryDeleted(Second, 1),
     "The record with ID=" + std::to_string(Second) + " is marked as deleted."},
    {"form flagged deleted", TProjectFileImage(Image).SetEntryDeleted(Form, 1),
     "The record with ID=" + std::to_string(Form) + " is marked as deleted."},
    {"text list list flagged deleted", TProjectFileImage(Image).SetEntryDeleted(List, 1),
     "The record with ID=" + std::to_string(List) + " is marked as deleted."},
    {"list names no block", TProjectFileImage(Image).SetField(ListPosition + 4, 4, 99), "Doesn't contain block with ID=99."},
    {"list names block 0", TProjectFileImage(Image).SetField(ListPosition, 4, 0), "There is no record with ID=0."},
    {"list names the header", TProjectFileImage(Image).SetField(ListPosition, 4, 0x7FFFFFFF),
     "There is no record with ID=2147483647."},
    {"list names the ProjectInfo record", TProjectFileImage(Image).SetField(ListPosition, 4, 1),
     "The record with ID=1 is used more than once."},
    {"list names one record twice", TProjectFileImage(Image).SetField(ListPosition + 4, 4, std::uint32_t(First)),
     "The record with ID=" + std::to_string(First) + " is used more than once."},
    {"form list and text list share a record",
     TProjectFileImage(Image).SetField(Image.GetEntry(Image.GetListID(Testing::FORMS)).Position, 4, std::uint32_t(First)),
     "The record with ID=" + std::to_string(First) + " is used more than once."},
    {"text list record holds a form", TProjectFileImage(Image).SetField(ListPosition, 4, std::uint32_t(Form)),
     "The record with ID=" + std::to_string(Form) + " is used more than once."},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Case.Expected, Refusal(Case.File)) << Case.Case;
}
