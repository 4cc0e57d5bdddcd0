/*
 * Tests the opening of a translation project file and the services an open project offers. A
 * builder makes a file image, a test may damage or patch it, and Open writes it out and constructs
 * the project from it; Refusal returns the message when that fails. An open project holds its file
 * against any other TFile, so a test destroys one project before it reuses Path, or gives the
 * second file another name. Tests that watch writes compare the bytes on disk before and after,
 * among them the widening of a 200601 header.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FileUtils/File.h"
#include "Platform/FaultInjection.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "ProjectFixture.h"
#include "Translation/Form.h"
#include "Translation/Impl/TranslationProjectImpl.h"
#include "Translation/MessageList.h"
#include "Translation/ProjectFileErrors.h"
#include "Translation/TextList.h"
#include "Utils/Tracker.h"

using Testing::ProjectInfoElement;
using Testing::TProjectFileBuilder;
using Testing::TProjectFileImage;
using TranslationImpl::TTranslationProjectImpl;
namespace Header = Testing::Header;

namespace
{
  const char* const CONSTRUCTOR = "TTranslationProjectImpl::TTranslationProjectImpl";

  class TranslationProjectTest : public Testing::TProjectFixture
  {
  protected:
    // The default of 1 is a translator's file, which must have a secondary language; 0 is a full
    // project, which may have none.
    std::string RefusalOfProjectInfo(const std::string& Element, std::uint8_t FileType = 1)
    {
      return Refusal(TProjectFileBuilder().SetFileType(FileType).SetProjectInfo(Element).Build());
    }
  };
}

TEST_F(TranslationProjectTest, OpensFilesOfAllThreeFormats)
{
  for (const int Format : {200603, 200602, 200601})
  {
    TProjectFileBuilder Builder(Format);
    Builder.SetIdentifier("PROJECT-42")
      .SetVersion(7)
      .SetBackVersion(5)
      .SetProjectInfo(ProjectInfoElement("en", {"de", "fr"}, "My label", "Sub\\test.vldb"));
    Builder.AddPicture("JPEG bytes");
    const std::unique_ptr<TTranslationProjectImpl> Project = Open(Builder.Build());
    EXPECT_EQ("PROJECT-42", Project->GetIdentifier()) << Format;
    EXPECT_EQ(7u, Project->GetVersion()) << Format;
    EXPECT_EQ(5u, Project->GetBackVersion()) << Format;
    EXPECT_EQ("My label", static_cast<const std::string&>(Project->GetLabel())) << Format;
    EXPECT_EQ("Sub\\test.vldb", static_cast<const std::string&>(Project->GetTestFile())) << Format;
    EXPECT_EQ("en", Project->GetDefaultLanguage()) << Format;
    ASSERT_EQ(2, Project->LanguageCount()) << Format;
    EXPECT_EQ("de", Project->GetLanguage(0));
    EXPECT_EQ("fr", Project->GetLanguage(1));
    EXPECT_EQ("de", Project->GetTranslationLanguage());
    EXPECT_EQ(0, Project->FormCount());
    EXPECT_EQ(0, Project->TextListCount());
    EXPECT_EQ(0, Project->MessageListCount());
    // Compared by address: items must register in the project's own registries, not in a copy.
    EXPECT_EQ(&Project->GetRegistries(), &Project->GetItemContext()->GetRegistries());
    EXPECT_EQ(Path, Project->GetFile()->GetFileName().GetFullPath());
  }
}

TEST_F(TranslationProjectTest, KeepsTheFileOpenExclusivelyUntilDestroyed)
{
  std::unique_ptr<TTranslationProjectImpl> Project = Open(TProjectFileBuilder().Build());
  EXPECT_NE(std::string::npos,
            Tracker::GetTrace().find(std::string(CONSTRUCTOR) + "(Include/Cpp/Translation/Impl/TranslationProjectImpl.cpp@"));
  EXPECT_NE(std::string::npos, Tracker::GetTrace().find(") " + Path + "\n"));
  // This opener shares everything, so the refusal can only come from the way the project holds the
  // file.
  EXPECT_THROW(FileUtils::TFile(Path, FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ_WRITE), FileUtils::EFileError);
  Project.reset();
  // SHARE_NONE succeeds only when no one else has the file open, which proves that the destructor
  // closed it.
  EXPECT_NO_THROW(FileUtils::TFile(Path, FileUtils::TFile::READ_WRITE, FileUtils::TFile::SHARE_NONE));
}

TEST_F(TranslationProjectTest, VersionsAboveTheSignedRangeAreKeptUnsigned)
{
  // Read as signed 32-bit numbers, these would become -1 and -2147483648.
  const std::unique_ptr<TTranslationProjectImpl> Project =
    Open(TProjectFileBuilder().SetVersion(0xFFFFFFFF).SetBackVersion(0x80000000).Build());
  EXPECT_EQ(0xFFFFFFFFu, Project->GetVersion());
  EXPECT_EQ(0x80000000u, Project->GetBackVersion());
}

TEST_F(TranslationProjectTest, IdentifierIsTheTextUpToTheFirstNul)
{
  const std::string Full(64, 'I');
  EXPECT_EQ(Full, Open(TProjectFileBuilder().SetIdentifier(Full).Build())->GetIdentifier());
  EXPECT_EQ("", Open(TProjectFileBuilder().SetIdentifier("").Build())->GetIdentifier());
}

TEST_F(TranslationProjectTest, ProjectInfoValuesAndDefaults)
{
  const std::unique_ptr<TTranslationProjectImpl> Bare =
    Open(TProjectFileBuilder().SetProjectInfo(ProjectInfoElement("EN", {"pt"})).Build());
  EXPECT_TRUE(Bare->GetLabel().empty());
  EXPECT_TRUE(Bare->GetTestFile().empty());
  EXPECT_TRUE(Bare->GetComment().empty());
  EXPECT_EQ("EN", Bare->GetDefaultLanguage());

  // Needs a second name because Bare still holds Path. The input has decoys: a Language element
  // instead of Lang, a second Comment and a second Languages; only the first Comment and the first
  // Languages count.
  const std::unique_ptr<TTranslationProjectImpl> Full = Open(
    TProjectFileBuilder()
      .SetProjectInfo("<ProjectInfo Label=\"L\" TestFile=\"..\\..\\x.docx\"><Comment>first\n<![CDATA[ and  more]]></Comment>"
                      "<Comment>second</Comment><Languages Default=\"en\"><Language Code=\"xx\"/><Lang Code=\"de\"/>"
                      "<!-- note --><Lang Code=\"fr\" Selected=\"TRUE\"/></Languages><Languages Default=\"zz\"/>"
                      "</ProjectInfo>")
      .Build(),
    "full.vtrf");
  EXPECT_EQ("L", static_cast<const std::string&>(Full->GetLabel()));
  // Kept as stored: it becomes a path only through the join that refuses such values.
  EXPECT_EQ("..\\..\\x.docx", static_cast<const std::string&>(Full->GetTestFile()));
  // The line break after "first" is dropped, while the CDATA part keeps its leading space and both
  // inner blanks.
  EXPECT_EQ("first and  more", static_cast<const std::string&>(Full->GetComment()));
  EXPECT_EQ("en", Full->GetDefaultLanguage());
  ASSERT_EQ(2, Full->LanguageCount());
  EXPECT_EQ("de", Full->GetLanguage(0));
  EXPECT_EQ("fr", Full->GetLanguage(1));
}

TEST_F(TranslationProjectTest, OnlyExactlyFalseDeselectsALanguageWhateverTheCaseOfItsCode)
{
  const std::unique_ptr<TTranslationProjectImpl> Project = Open(
    TProjectFileBuilder()
      .SetProjectInfo("<ProjectInfo><Languages Default=\"en\"><Lang Code=\"de\"/><Lang Code=\"Fr\" Selected=\"FALSE\"/>"
                      "<Lang Code=\"it\" Selected=\"false\"/><Lang Code=\"es\" Selected=\"False\"/>"
                      "<Lang Code=\"FR\"/></Languages></ProjectInfo>")
      .Build());
  // The FALSE given to "Fr" also turns off "FR", which has no Selected of its own, because codes
  // are matched without regard to case. The two remain separate entries, so the count is 5.
  // "false" and "False" deselect nothing.
  const bool Expected[] = {true, false, true, true, false};
  ASSERT_EQ(5, Project->LanguageCount());
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Expected[i], Project->IsLanguageSelected(i)) << Project->GetLanguage(i);
}

TEST_F(TranslationProjectTest, TranslationLanguageIsTheFirstLangOfATranslatorsFileOnly)
{
  const std::string Info = ProjectInfoElement("en", {"sv", "de"});
  // Same languages, two file types: the translator's file answers with its first Lang, sv, the
  // full project with its default, en.
  EXPECT_EQ("sv", Open(TProjectFileBuilder().SetProjectInfo(Info).Build())->GetTranslationLanguage());
  EXPECT_EQ("en", Open(TProjectFileBuilder().SetFileType(0).SetProjectInfo(Info).Build(), "full.vtrf")
                    ->GetTranslationLanguage());
  // A full project may have no secondary language at all.
  const std::unique_ptr<TTranslationProjectImpl> NoLanguages =
    Open(TProjectFileBuilder().SetFileType(0).SetProjectInfo(ProjectInfoElement("en", {})).Build());
  EXPECT_EQ(0, NoLanguages->LanguageCount());
  EXPECT_EQ("en", NoLanguages->GetTranslationLanguage());
}

TEST_F(TranslationProjectTest, IndexQueriesRefuseIndexesOutOfBounds)
{
  // The default file has one secondary language and no lists, so 1 is just past the last language
  // and 0 is already too high for the text and message lists.
  const std::unique_ptr<TTranslationProjectImpl> Project = Open(TProjectFileBuilder().Build());
  EXPECT_INVARIANT(Project->GetLanguage(1), "Index>=0&&Index<LanguageCount()", "Index(1) out of bounds.",
                   "TTranslationProjectImpl::GetLanguage");
  EXPECT_INVARIANT(Project->IsLanguageSelected(-1), "Index>=0&&Index<LanguageCount()", "Index(-1) out of bounds.",
                   "TTranslationProjectImpl::IsLanguageSelected");
  EXPECT_INVARIANT(Project->GetForm(-1), "Index>=0&&Index<FormCount()", "Index(-1) out of bounds.",
                   "TTranslationProjectImpl::GetForm");
  EXPECT_INVARIANT(Project->GetTextList(0), "Index>=0&&Index<TextListCount()", "Index(0) out of bounds.",
                   "TTranslationProjectImpl::GetTextList");
  EXPECT_INVARIANT(Project->GetMessageList(0), "Index>=0&&Index<MessageListCount()", "Index(0) out of bounds.",
                   "TTranslationProjectImpl::GetMessageList");
}

TEST_F(TranslationProjectTest, ConstructorPreconditions)
{
  // Each step below passes the checks that come before the one it means to fail: a given owner, an
  // existing file, one nobody holds, one that is a project, and last a version in range.
  const std::string Missing = Folder.PathOf("missing.vtrf");
  EXPECT_INVARIANT(TTranslationProjectImpl(nullptr, Path), "Owner!=NULL", "Invalid parameter.", CONSTRUCTOR);
  EXPECT_INVARIANT(TTranslationProjectImpl(Owner.Get(), Missing), "FileExists(FileName)",
                   "The file \"" + Missing + "\" does not exists.", CONSTRUCTOR);

  TProjectFileBuilder().Write(Path);
  {
    // Closed by the inner block; otherwise the next cases would still be told that the file is
    // open.
    FileUtils::TFile Holder(Path, FileUtils::TFile::READ, FileUtils::TFile::SHARE_READ);
    EXPECT_INVARIANT(TTranslationProjectImpl(Owner.Get(), Path), "!IsTranslationProjectOpen(FileName)",
                     "The file \"" + Path + "\" is open in another program.", CONSTRUCTOR);
  }
  Testing::WriteWholeFile(Path, std::string(300, 'x'));
  EXPECT_INVARIANT(TTranslationProjectImpl(Owner.Get(), Path), "IsTranslationProject(*File)",
                   "The file \"" + Path + "\" is not a translation project.", CONSTRUCTOR);
  // One below and one above the formats 200601 to 200603. The number is patched into a finished
  // image, so the rest of the file stays that of a readable format.
  for (const std::uint32_t Version : {200600u, 200604u})
  {
    TProjectFileBuilder().Build().SetFormatVersion(Version).Write(Path);
    EXPECT_INVARIANT(TTranslationProjectImpl(Owner.Get(), Path), "CompatibleTranslationProjectVersion(*File)",
                     "Incompatible version of translation project file format \"" + Path + "\". Version=" +
                       std::to_string(Version) + ".",
                     CONSTRUCTOR);
  }
  // Every refusal closed the file again.
  EXPECT_NO_THROW(FileUtils::TFile(Path, FileUtils::TFile::READ_WRITE, FileUtils::TFile::SHARE_NONE));
}

TEST_F(TranslationProjectTest, StatusInvalidIsRefusedBeforeTheVersionIsTested)
{
  const std::string Expected =
    "The translation project \"" + Path + "\" is corrupt. The file status flag was set to INVALID.";
  // 2 is also what BeginUpdate writes and CancelUpdate replaces with 0, so a file that stops in
  // the middle of an update is refused at the next opening.
  for (const std::uint8_t Status : {2, 4, 255})
  {
    EXPECT_EQ(Expected, Refusal(TProjectFileBuilder().SetStatus(Status).Build())) << int(Status);
    // The version 200604 would be refused as well, so getting the status message shows which check
    // runs first.
    EXPECT_EQ(Expected, Refusal(TProjectFileBuilder().SetStatus(Status).Build().SetFormatVersion(200604)))
      << int(Status);
  }
  for (const std::uint8_t Status : {0, 1, 3})
    EXPECT_NO_THROW(Open(TProjectFileBuilder().SetStatus(Status).Build())) << int(Status);
}

TEST_F(TranslationProjectTest, UnknownFileTypeIsRefused)
{
  EXPECT_EQ("The file is of an unknown type(2).", Refusal(TProjectFileBuilder().SetFileType(2).Build()));
  EXPECT_EQ("The file is of an unknown type(255).", Refusal(TProjectFileBuilder().SetFileType(255).Build()));
}

TEST_F(TranslationProjectTest, ProjectInfoFaultsInTheOrderTheyAreTested)
{
  // A null Expected means that the file has to open. The entry with \xC3\xA9 does: it is a single
  // character but two bytes in UTF-8, and a code is measured in bytes. With "de", no code and "x"
  // in a row, the second Lang is reported, as they are read in order. The last two entries differ
  // only in the file type.
  const struct
  {
    const char* Element;
    std::uint8_t FileType;
    const char* Expected;
  } Cases[] = {
    {"<Other/>", 1, "ProjectInfo element expected, got 'Other' element."},
    {"<projectinfo><Languages/></projectinfo>", 1, "ProjectInfo element expected, got 'projectinfo' element."},
    {"<ProjectInfo><Language Default=\"en\"/></ProjectInfo>", 1, "ProjectInfo element is missing Languages element."},
    {"<ProjectInfo><Languages><Lang/></Languages></ProjectInfo>", 1, "Languages element is missing Default attribute."},
    {"<ProjectInfo><Languages Default=\"eng\"><Lang/></Languages></ProjectInfo>", 1, "'eng' is an invalid language code."},
    {"<ProjectInfo><Languages Default=\"e\"/></ProjectInfo>", 1, "'e' is an invalid language code."},
    {"<ProjectInfo><Languages Default=\"\xC3\xA9\"/></ProjectInfo>", 0, nullptr},
    {"<ProjectInfo><Languages Default=\"en\"><Lang Code=\"de\"/><Lang/><Lang Code=\"x\"/></Languages></ProjectInfo>", 1,
     "Lang element is missing Code attribute."},
    {"<ProjectInfo><Languages Default=\"en\"><Lang Code=\"eng\"/><Lang/></Languages></ProjectInfo>", 1,
     "'eng' is an invalid language code."},
    {"<ProjectInfo><Languages Default=\"en\"><Lang Code=\"e\"/></Languages></ProjectInfo>", 1,
     "'e' is an invalid language code."},
    {"<ProjectInfo><Languages Default=\"en\"><Language Code=\"de\"/></Languages></ProjectInfo>", 1,
     "Secondary language has not been defined for translator's file."},
    {"<ProjectInfo><Languages Default=\"en\"><Language Code=\"de\"/></Languages></ProjectInfo>", 0, nullptr},
  };
  for (const auto& Case : Cases)
    if (Case.Expected != nullptr)
      EXPECT_EQ(Case.Expected, RefusalOfProjectInfo(Case.Element, Case.FileType)) << Case.Element;
    else
      EXPECT_NO_THROW(Open(TProjectFileBuilder().SetFileType(Case.FileType).SetProjectInfo(Case.Element).Build()))
        << Case.Element;
}

TEST_F(TranslationProjectTest, ProjectInfoIDZeroIsRefused)
{
  EXPECT_EQ("ProjectInfoID==0.", Refusal(TProjectFileBuilder().Build().SetProjectInfoID(0)));
}

TEST_F(TranslationProjectTest, MalformedRecordNamesItsIDAndTheParserPosition)
{
  // The parser complains on the third line of the input, where ProjectInfo is closed while
  // Languages is still open. Columns count from 0, so column 2 is the name behind the two opening
  // characters of the tag. ID 1 is the ProjectInfo record.
  TProjectFileBuilder Builder;
  Builder.SetProjectInfo("<ProjectInfo>\n<Languages Default=\"en\">\n</ProjectInfo>");
  EXPECT_EQ("Failed parsing XML structure for ID=1. Parsing failed at line 3 column 2 : mismatched tag.",
            Refusal(Builder.Build()));

  TProjectFileBuilder Record;
  // Properly compressed, so that the block gets through decompression and the fault is left to the
  // parser.
  const int ID = Record.AddBlock(Testing::CompressedBytes("not XML"));
  EXPECT_EQ("Failed parsing XML structure for ID=" + std::to_string(ID) +
              ". Parsing failed at line 1 column 0 : syntax error.",
            Refusal(Record.Build().SetProjectInfoID(std::uint32_t(ID))));
}

TEST_F(TranslationProjectTest, DamagedFilesAreRefusedAsInvalidFiles)
{
  // Block 1 is the ProjectInfo and block 2 the picture. The lambda lets the image be const
  // although the builder is filled in steps.
  const TProjectFileImage Image = [] {
    TProjectFileBuilder Builder;
    Builder.AddPicture("picture");
    return Builder.Build();
  }();
  const std::int64_t Size = std::int64_t(Image.GetBytes().size());
  const std::string ProjectInfo = Image.GetBlock(1);
  std::string CorruptHuffman = ProjectInfo;
  // The first two bytes of a compressed block hold the number of its Huffman entries, so this
  // makes it 0.
  CorruptHuffman[0] = CorruptHuffman[1] = '\0';
  // The setters are called on a copy, which keeps Image whole for the next entry. The Huffman
  // length sits behind the 2-byte count and 5 bytes per entry: with 10 entries it starts at offset
  // 2 + 50 = 52. The ID 0x80000000 shows up as -2147483648 because IDs are signed, and the
  // position 0xFFFFFFFFFFFF is 281474976710655. Giving entry 1 the ID 3 puts it ahead of 2 and
  // breaks the ascending order.
  const struct
  {
    const char* Case;
    TProjectFileImage File;
    std::string Expected;
  } Cases[] = {
    {"dangling ProjectInfoID", TProjectFileImage(Image).SetProjectInfoID(99), "Doesn't contain block with ID=99."},
    {"ProjectInfoID on the picture", TProjectFileImage(Image).SetProjectInfoID(2),
     "The compressed data was corrupt."},
    {"ProjectInfoID with the top bit", TProjectFileImage(Image).SetProjectInfoID(0x80000000),
     "There is no record with ID=-2147483648."},
    {"ProjectInfoID of the header", TProjectFileImage(Image).SetProjectInfoID(0x7FFFFFFF),
     "There is no record with ID=2147483647."},
    {"no Huffman entries", TProjectFileImage(Image).ReplaceBlock(1, CorruptHuffman),
     "The compressed data was corrupt."},
    {"Huffman length beyond the block", TProjectFileImage(Image).SetField(Image.GetEntry(1).Position + 2 + 5 * std::int64_t(Image.GetField(Image.GetEntry(1).Position, 2)), 4, 0xFFFFFFFF),
     "The compressed data was corrupt."},
    {"ProjectInfo flagged deleted", TProjectFileImage(Image).SetEntryDeleted(1, 1),
     "The record with ID=1 is marked as deleted."},
    {"file cut inside the header", TProjectFileImage(Image).Truncate(200),
     "Error occured using the file \"" + Path + "\". Tried to read past end of file."},
    {"table count huge", TProjectFileImage(Image).SetTableCount(0xFFFFFFFF),
     "The address table of 4294967295 entries does not end at the end of the file."},
    {"table position beyond the end", TProjectFileImage(Image).SetTablePosition(std::uint64_t(Size)),
     "The address table position(" + std::to_string(Size) + ") lies beyond the end of the file."},
    {"table position huge", TProjectFileImage(Image).SetTablePosition(0xFFFFFFFFFFFF),
     "The address table position(281474976710655) lies beyond the end of the file."},
    {"overlapping blocks", TProjectFileImage(Image).SetEntryPosition(2, std::uint64_t(Image.GetEntry(1).Position)),
     "Blocks overlap. ID=2."},
    {"entry size 0", TProjectFileImage(Image).SetEntrySize(1, 0), "The address table gives block ID=1 the size 0."},
    {"unsorted table", TProjectFileImage(Image).SetEntryID(1, 3), "BlockInfoTable has not been sorted."},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(Case.Expected, Refusal(Case.File)) << Case.Case;
}

TEST_F(TranslationProjectTest, ListRecordChecks)
{
  TProjectFileBuilder Builder;
  // Sixteen bytes are four IDs of four bytes, so a count of 3 or 5 does not fit and a count of 4
  // reads 0x01010101 four times.
  const int Sixteen = Builder.AddBlock(std::string(16, '\x01'));
  const int List = Builder.AddBlock(Testing::ListRecordBytes({7, 0x7FFFFFFE, 3}));
  const int Flagged = Builder.AddDeletedBlock(Testing::ListRecordBytes({1}));
  const std::unique_ptr<TTranslationProjectImpl> Project = Open(Builder.Build());

  // The two mismatch entries ask for a list without a count and a count without a list. ID 5 does
  // not exist in this file, but the mismatch is found before the block is looked up.
  const struct
  {
    const char* Kind;
    int Count;
    int ListID;
    const char* Expected;
  } Refused[] = {
    {"Form", 3, Sixteen, "Form list is corrupt. Estimated size is different from actual size."},
    {"TextList", 5, Sixteen, "TextList list is corrupt. Estimated size is different from actual size."},
    {"Form", 0, 5, "Definition of FormCount and FormList mismatch."},
    {"MessageList", 2, 0, "Definition of MessageListCount and MessageListList mismatch."},
    {"Form", 1, Flagged, "The record with ID=4 is marked as deleted."},
  };
  for (const auto& Case : Refused)
  {
    try
    {
      Project->ReadListRecord(Case.Kind, Case.Count, Case.ListID);
      ADD_FAILURE() << Case.Expected;
    }
    catch (const Translation::EInvalidFile& Error)
    {
      EXPECT_STREQ(Case.Expected, Error.what());
    }
  }
  EXPECT_EQ(std::vector<int>(), Project->ReadListRecord("Form", 0, 0));
  // The IDs come back in stored order and are not looked up: there is no block 7 here.
  EXPECT_EQ((std::vector<int>{7, 0x7FFFFFFE, 3}), Project->ReadListRecord("Form", 3, List));
  EXPECT_EQ((std::vector<int>{0x01010101, 0x01010101, 0x01010101, 0x01010101}),
            Project->ReadListRecord("TextList", 4, Sixteen));
}

TEST_F(TranslationProjectTest, ReadRecordReturnsTheRootElementOfAnyRecord)
{
  TProjectFileBuilder Builder;
  const int ID = Builder.AddRecord("<Form ID=\"Main\"><Caption>Hello</Caption></Form>");
  const std::unique_ptr<TTranslationProjectImpl> Project = Open(Builder.Build());
  // The caller owns the returned root, so it has to be held or deleted.
  const std::unique_ptr<XML::TElement> Form(Project->ReadRecord(ID));
  EXPECT_TRUE(Form->GetName() == "Form");
  EXPECT_EQ(nullptr, Form->GetParent());
  EXPECT_EQ("Hello", static_cast<const std::string&>(Form->GetElement(XML::TName("Caption"))->GetText()));
}

TEST_F(TranslationProjectTest, OpeningACurrentFileWritesNothing)
{
  // Status 3 opens like 0, but a finished write would leave 0, so even a single needless update
  // would show in the comparison.
  const TProjectFileImage Image = TProjectFileBuilder().Build().SetStatus(3);
  Open(Image).reset();
  EXPECT_TRUE(Image.GetBytes() == Testing::ReadWholeFile(Path));
}

TEST_F(TranslationProjectTest, A200601HeaderIsWidenedAndEveryBlockMovesUp)
{
  TProjectFileBuilder Builder(200601);
  Builder.SetProjectInfo(ProjectInfoElement("en", {"de"}, "Old"));
  const int Picture = Builder.AddPicture("picture bytes");
  // Status 1 is set so that the 0 found after the upgrade must have been written.
  const TProjectFileImage Old = Builder.Build().SetStatus(1);
  Open(Old).reset();

  const std::string Bytes = Testing::ReadWholeFile(Path);
  // The header grows by this much, and every block with it.
  const int Widening = Header::SIZE - Header::SIZE_200601;
  ASSERT_EQ(Old.GetBytes().size() + Widening, Bytes.size());
  // Calculated, not read from the file: the old positions plus the growth. New then looks for
  // table and blocks where they should be, and a block that stayed behind or moved too far gives
  // other bytes.
  const std::int64_t TablePosition = Old.GetTablePosition() + Widening;
  std::vector<Testing::TTableEntry> Entries = Old.GetEntries();
  for (Testing::TTableEntry& Entry : Entries)
    Entry.Position += Widening;
  const TProjectFileImage New(Bytes, Header::SIZE, TablePosition, Entries);

  // Nothing to rewrite: the upgrade that follows the widening only calls the file current.
  EXPECT_EQ(200603u, New.GetField(Header::FORMAT_VERSION));
  EXPECT_EQ(Bytes.size(), New.GetField(Header::FILE_SIZE));
  EXPECT_EQ(0u, New.GetField(Header::CHECK_SUM));
  EXPECT_EQ(0u, New.GetField(Header::STATUS)) << "status after the write";
  EXPECT_EQ(std::uint64_t(TablePosition), New.GetField(Header::ADDRESS_TABLE));
  // The identifier to the file type and the ProjectInfo ID to the old header's end are kept;
  // the message lists' new fields say none.
  const auto Range = [](const std::string& Of, std::int64_t From, std::int64_t To)
  { return Of.substr(std::size_t(From), std::size_t(To - From)); };
  // The status, which the write changes, ends the first range and is left out of it.
  EXPECT_EQ(Range(Old.GetBytes(), Header::IDENTIFIER.Offset, Header::STATUS.Offset),
            Range(Bytes, Header::IDENTIFIER.Offset, Header::STATUS.Offset));
  EXPECT_EQ(Range(Old.GetBytes(), Header::PROJECT_INFO_ID.Offset, Header::SIZE_200601),
            Range(Bytes, Header::PROJECT_INFO_ID.Offset, Header::SIZE_200601));
  EXPECT_EQ(std::string(std::size_t(Widening), '\0'), Range(Bytes, Header::SIZE_200601, Header::SIZE));
  EXPECT_EQ(Old.GetBytes().substr(std::size_t(Old.GetTablePosition()), 4), Bytes.substr(std::size_t(TablePosition), 4));
  for (const Testing::TTableEntry& Entry : Entries)
  {
    EXPECT_EQ(Old.GetBlock(int(Entry.ID)), New.GetBlock(int(Entry.ID))) << Entry.ID;
    // The table is a 4-byte count followed by entries of 15 bytes, with the position in the six
    // bytes from offset 4. For the second entry that is TablePosition + 4 + 15 + 4, or 23 bytes
    // in.
    EXPECT_EQ(std::uint64_t(Entry.Position), New.GetField(TablePosition + 4 + 15 * (&Entry - Entries.data()) + 4, 6));
  }
  EXPECT_EQ("picture bytes", New.GetBlock(Picture));

  // The widened image has to open as an ordinary 200603 file, and its label shows that the
  // ProjectInfo is still found.
  EXPECT_EQ("Old", static_cast<const std::string&>(Open(New)->GetLabel()));
}

TEST_F(TranslationProjectTest, A200601HeaderThatCannotGrowLeavesTheFileAsItWas)
{
  const TProjectFileImage Old = TProjectFileBuilder(200601).Build();
  Old.Write(Path);
  {
    Platform::TFaultInjection Faults;
    Faults.FailFromNth(Platform::FAULT_GROWTH, 1);
    EXPECT_THROW(TTranslationProjectImpl(Owner.Get(), Path), Translation::EOutOfDiskSpace);
    // Makes sure that the injected fault was really met and the exception had no other cause.
    EXPECT_LT(0, Faults.GetFailureCount());
  }
  // Not one byte may differ, header and status included, so the file can still be opened and
  // widened later.
  EXPECT_TRUE(Old.GetBytes() == Testing::ReadWholeFile(Path));
  EXPECT_NO_THROW(FileUtils::TFile(Path, FileUtils::TFile::READ_WRITE, FileUtils::TFile::SHARE_NONE));
}

TEST_F(TranslationProjectTest, UpdatesAreFramedByStatusWrites)
{
  // Starts at 3 so that both writes can be told apart: BeginUpdate sets 2, and CancelUpdate sets 0
  // instead of restoring 3.
  const std::unique_ptr<TTranslationProjectImpl> Project = Open(TProjectFileBuilder().Build().SetStatus(3));
  Project->BeginUpdate();
  EXPECT_TRUE(Project->IsUpdating());
  EXPECT_EQ(2u, Testing::HeaderValue(Testing::ReadWholeFile(Path), Header::STATUS));
  EXPECT_INVARIANT(Project->BeginUpdate(), "!IsUpdating()", "Is already in update mode.",
                   "TTranslationProjectImpl::BeginUpdate");
  Project->CancelUpdate();
  EXPECT_FALSE(Project->IsUpdating());
  EXPECT_EQ(0u, Testing::HeaderValue(Testing::ReadWholeFile(Path), Header::STATUS));
}

TEST_F(TranslationProjectTest, BlockServicesKeepHeaderAndTableInStep)
{
  TProjectFileBuilder Builder;
  const int Flagged = Builder.AddDeletedBlock("flagged");
  const int Picture = Builder.AddPicture("picture");
  const TProjectFileImage Image = Builder.Build();
  {
    const std::unique_ptr<TTranslationProjectImpl> Project = Open(Image);
    Project->BeginUpdate();
    const int ID = Project->AllocateDataBlock(5);
    // The new block takes the next ID after the last one, here 4 after ProjectInfo 1, the flagged
    // block 2 and the picture 3.
    EXPECT_EQ(Picture + 1, ID);
    EXPECT_TRUE(Project->ChangeBlockSize(Picture, 3));
    Project->EndUpdate();
    // The new block was put where the table used to begin. Cutting "picture" from 7 bytes to 3
    // then closes a gap of 4, so what lies behind it moves down by 4.
    EXPECT_EQ(Image.GetTablePosition() - 4, Project->GetBlockInfo(ID).GetPosition());
    // The position is asked for again after the update, since one taken before the resize would
    // now be off by 4.
    ASSERT_TRUE(Project->GetFile()->Write(Project->GetBlockInfo(ID).GetPosition(), std::string("fresh")));

    // Erased in an update of its own.
    Project->EraseDeletedBlocks();
    EXPECT_FALSE(Project->IsUpdating());
    EXPECT_THROW(Project->GetBlockInfo(Flagged), FileUtils::EBlockManagerError);
  }
  // The inner block has closed the file, so its bytes are complete here. The project finds the
  // table through the bytes themselves, not through the 0 and the empty list passed along.
  const std::unique_ptr<TTranslationProjectImpl> Reopened = Open(TProjectFileImage(Testing::ReadWholeFile(Path), Header::SIZE, 0, {}), "copy.vtrf");
  // The picture keeps its ID although the block before it was erased, and the cut keeps the front
  // bytes, "pic" of "picture".
  EXPECT_EQ("pic", Reopened->GetFile()->ReadString(Reopened->GetBlockInfo(Picture).GetPosition(), 3));
  EXPECT_EQ("fresh", Reopened->GetFile()->ReadString(Reopened->GetBlockInfo(Picture + 1).GetPosition(), 5));
  EXPECT_THROW(Reopened->GetBlockInfo(Flagged), FileUtils::EBlockManagerError);
  // Position plus size minus file size must be 0: the block with ID 0 ends exactly at the end of
  // the file, with nothing left over from the shrinking.
  EXPECT_EQ(0, Reopened->GetBlockInfo(0).GetPosition() + Reopened->GetBlockInfo(0).GetSize() -
                 Reopened->GetFile()->GetSize());
}
