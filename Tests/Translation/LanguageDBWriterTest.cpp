/*
 * Drives the language database writer through its public calls and checks the files it leaves
 * behind. Most tests build a writer on a path in a scratch folder, add languages, commit and parse
 * the result with the independent reader, which adds its own layout checks. The others provoke
 * refusals, injected faults and a full disk, and check the error raised and whether a file exists
 * afterwards. A path must be free both when the writer is constructed and when it commits, so
 * tests that reuse one delete the file in between.
 */
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FileUtils/FileUtils.h"
#include "LanguageDBFile.h"
#include "Platform/FaultInjection.h"
#include "Support/ExpectRaised.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "Translation/Impl/LanguageDBWriter.h"
#include "Translation/ProjectFileErrors.h"

using TranslationImpl::LangDBImpl::TLanguageDBWriter;
using TranslationImpl::LangDBImpl::TLanguageString;
using TranslationImpl::LangDBImpl::TLanguageStrings;
using Testing::ParseLanguageDB;
using Testing::ReadWholeFile;
using Testing::TLanguageDBFile;
using Testing::TLanguageDBPairs;

namespace
{
// For refusals that the writer raises as ordinary errors. Broken preconditions go through
// EXPECT_INVARIANT instead.
#define EXPECT_WRITER_ERROR(Statement, Message)                                                    \
  EXPECT_RAISED(Statement, Translation::ELanguageDBError, Message, "TLanguageDBWriter::InvalidOp")

  TLanguageStrings Strings(const TLanguageDBPairs& Pairs)
  {
    TLanguageStrings Result;
    for (const auto& Pair : Pairs)
      Result.push_back(TLanguageString{Pair.first, TUnicode(Pair.second)});
    return Result;
  }

  // n pairs with the IDs S0, S1, ... and empty values.
  TLanguageStrings Numbered(std::size_t n)
  {
    TLanguageStrings Result(n);
    for (std::size_t i = 0; i < n; ++i)
      Result[i].ID = "S" + std::to_string(i);
    return Result;
  }

  // Two letters for each i below 26 * 26.
  std::string Code(int i)
  {
    // The first letter counts the groups of 26: 0 gives AA, 27 gives BB and 254 gives JU.
    return std::string(1, char('A' + i / 26)) + char('A' + i % 26);
  }

  bool Exists(const std::string& Path)
  {
    return FileUtils::FileExists(Path);
  }

  class LanguageDBWriterTest : public ::testing::Test
  {
  protected:
    LanguageDBWriterTest() : Path(Folder.PathOf("test.vldb"))
    {
    }

    // The worked example of the format: identifier SAMPLE, version 7, back version 5, EN and
    // then de, each with the same two IDs.
    void AddSample(TLanguageDBWriter& Writer)
    {
      Writer.SetID("SAMPLE");
      Writer.SetVersion(7);
      Writer.SetBackVersion(5);
      Writer.AddLanguage("EN", Strings({{"#Main", "Main window"}, {"Hello", "Hello"}}));
      Writer.AddLanguage("de", Strings({{"#Main", "Hauptfenster"}, {"Hello", "Hallo!"}}));
    }

    // Also fails the running test if the file breaks the layout, so tests need not repeat those
    // checks.
    TLanguageDBFile Written()
    {
      return ParseLanguageDB(ReadWholeFile(Path));
    }

    // Must stay declared before Path: members are constructed in this order, and Path is computed
    // from the folder.
    Testing::TScratchFolder Folder;
    const std::string Path;
  };
}

TEST_F(LanguageDBWriterTest, WorkedExampleIsWrittenByteForByte)
{
  const std::string Expected = "564c4442878c2d01990f0300b5000000bc7cf9ca0600000053414d504c450000"
                               "0000000000000000000000000000000000000000000000000000000000000000"
                               "0000000000000000000000000000000000000000000000000700000005000000"
                               "020200454e770000001e00000064659500000020000000234d61696e004d6169"
                               "6e2077696e646f770048656c6c6f0048656c6c6f00234d61696e004861757074"
                               "66656e737465720048656c6c6f0048616c6c6f2100";
  {
    TLanguageDBWriter Writer(Path);
    AddSample(Writer);
    Writer.Commit();
  }
  const std::string Bytes = ReadWholeFile(Path);
  std::string Hex;
  // Unsigned, because a signed byte of 0x80 or more would give a negative index after the shift.
  for (unsigned char Byte : Bytes)
  {
    const char Digits[] = "0123456789abcdef";
    Hex += Digits[Byte >> 4];
    Hex += Digits[Byte & 15];
  }
  EXPECT_EQ(Expected, Hex);

  const TLanguageDBFile File = ParseLanguageDB(Bytes);
  // 99 header bytes and two table entries of 10 put the first block at 119. Its strings take 6 +
  // 12 + 6 + 6 = 30 bytes with their terminators, the second block's 6 + 13 + 6 + 7 = 32, so the
  // file ends at 119 + 30 + 32 = 181.
  EXPECT_EQ(181u, File.FileLength);
  EXPECT_EQ(29175151804u, File.CheckSum);
  EXPECT_EQ(2u, File.StringCount);
  ASSERT_EQ(2u, File.Languages.size());
  EXPECT_EQ("de", File.Languages[1].Code) << "codes keep the case they were passed in";
  EXPECT_EQ(119u, File.Languages[0].Offset);
  EXPECT_EQ(30u, File.Languages[0].Length);
  EXPECT_EQ(149u, File.Languages[1].Offset);
  EXPECT_EQ(32u, File.Languages[1].Length);
}

TEST_F(LanguageDBWriterTest, IdentifierFillsItsFieldWithoutOverflow)
{
  const std::string Exact(64, 'x');
  // Covers an ID never set, an empty one, a padded one, one that fills all 64 bytes without a
  // terminator, and one of 66 characters that is cut to 64.
  const struct
  {
    bool Set;
    std::string ID;
    std::string Field;
  } Cases[] = {
    {false, "", std::string(64, '\0')},
    {true, "", std::string(64, '\0')},
    {true, "Short", "Short" + std::string(59, '\0')},
    {true, Exact, Exact},
    {true, Exact + "yz", Exact},
  };
  for (const auto& Case : Cases)
  {
    // The writer's constructor refuses a path where the previous case's file still lies.
    FileUtils::DeleteFile(Path);
    {
      TLanguageDBWriter Writer(Path);
      if (Case.Set)
        Writer.SetID(Case.ID);
      // A commit needs at least one language, even where only the header matters.
      Writer.AddLanguage("EN", Strings({{"A", "a"}}));
      Writer.Commit();
    }
    const TLanguageDBFile File = Written();
    EXPECT_EQ(Case.Field, File.IdentifierField) << Case.ID;
    EXPECT_EQ(0u, File.Version) << "versions never set are 0";
    EXPECT_EQ(0u, File.BackVersion);
  }
}

TEST_F(LanguageDBWriterTest, VersionsKeepBackVersionBetweenZeroAndVersion)
{
  TLanguageDBWriter Writer(Path);
  // Both versions start at 0, so a back version of 1 is already too high.
  EXPECT_WRITER_ERROR(Writer.SetBackVersion(1), "BackVersion cannot be > Version");
  EXPECT_WRITER_ERROR(Writer.SetBackVersion(-1), "BackVersion cannot be < 0.");
  EXPECT_WRITER_ERROR(Writer.SetVersion(-1), "Version cannot be < 0.");
  Writer.SetVersion(5);
  Writer.SetBackVersion(3);
  EXPECT_WRITER_ERROR(Writer.SetVersion(2), "Version cannot be < BackVersion");
  EXPECT_WRITER_ERROR(Writer.SetBackVersion(6), "BackVersion cannot be > Version");
  // The largest signed 32-bit value is accepted, and the version may be lowered again as long as
  // it does not fall below the back version of 3.
  Writer.SetVersion(2147483647);
  Writer.SetVersion(5);
  Writer.AddLanguage("EN", Strings({{"A", "a"}}));
  Writer.Commit();

  const TLanguageDBFile File = Written();
  EXPECT_EQ(5u, File.Version) << "a refused value is not stored";
  EXPECT_EQ(3u, File.BackVersion);
}

// Rule 2.
TEST_F(LanguageDBWriterTest, LanguageLimitsAreRefusedAndLeaveTheWriterAsItWas)
{
  {
    TLanguageDBWriter Writer(Path);
    // The string count is stored in two bytes, so 1 to 65535 strings are allowed; the two refused
    // calls lie just outside that range.
    EXPECT_WRITER_ERROR(Writer.AddLanguage("EN", TLanguageStrings()), "No language strings.");
    EXPECT_WRITER_ERROR(Writer.AddLanguage("EN", Numbered(65536)), "Too many language strings.");
    Writer.AddLanguage("DE", Numbered(65535));
    EXPECT_TRUE(Writer.ContainsLanguage("de"));
    EXPECT_FALSE(Writer.ContainsLanguage("EN"));
    // Language codes are compared without regard to case, so de collides with DE. The IDs are the
    // same as before, which leaves the code as the only reason to refuse.
    EXPECT_WRITER_ERROR(Writer.AddLanguage("de", Numbered(65535)), "Language de has already been added.");
    Writer.Commit();
  }
  TLanguageDBFile File = Written();
  EXPECT_EQ(1u, File.LanguageCount);
  EXPECT_EQ(65535u, File.StringCount);
  ASSERT_EQ(1u, File.Languages.size());
  EXPECT_EQ("DE", File.Languages[0].Code);
  EXPECT_EQ(65535u, File.Languages[0].Pairs.size());

  FileUtils::DeleteFile(Path);
  {
    TLanguageDBWriter Writer(Path);
    for (int i = 0; i < 255; ++i)
      Writer.AddLanguage(Code(i), Numbered(1));
    // The language count is stored in one byte, so the 256th language is refused. The code zz is
    // not among those added, in either case, so the limit is what is hit and not the duplicate
    // check.
    EXPECT_WRITER_ERROR(Writer.AddLanguage("zz", Numbered(1)), "Too many languages.");
    Writer.Commit();
  }
  File = Written();
  EXPECT_EQ(255u, File.LanguageCount);
  ASSERT_EQ(255u, File.Languages.size());
  EXPECT_EQ(Code(254), File.Languages[254].Code);
}

// Rule 3.
TEST_F(LanguageDBWriterTest, ADatabaseBeyondTheFormatsSizeIsRefusedWhenTheLanguageIsAdded)
{
  // 32 values of 64 MiB: the block alone is 2^31 bytes and more, past the signed 32-bit
  // offsets and length that the application reads.
  const TUnicode Large(std::string(64 * 1024 * 1024, 'v'));
  // The expected size in the message is 109 bytes of header and table, 32 * 5 for the IDs, 32 *
  // 67108864 for the values and 32 for their terminators: 2147483949. Counting from 10 keeps each
  // ID at four characters, which this sum relies on.
  TLanguageStrings Strings(32);
  for (std::size_t i = 0; i < Strings.size(); ++i)
    Strings[i] = TLanguageString{"ID" + std::to_string(i + 10), Large};
  TLanguageDBWriter Writer(Path);
  EXPECT_WRITER_ERROR(Writer.AddLanguage("EN", Strings),
                      "The language database would be 2147483949 bytes long, more than the 2147483647 bytes it "
                      "can hold.");
  EXPECT_FALSE(Writer.ContainsLanguage("EN"));
}

TEST_F(LanguageDBWriterTest, LaterLanguagesNeedTheFirstLanguagesIDsInAnyOrder)
{
  const std::string Mismatch = "The language strings doesn't match the language strings for the default language.";
  {
    TLanguageDBWriter Writer(Path);
    Writer.AddLanguage("EN", Strings({{"A", "a"}, {"B", ""}, {"C", "c"}}));
    // One ID too few, one too many, one that differs only in case and one that is empty. Unlike
    // language codes, IDs are matched with regard to case.
    const TLanguageDBPairs Refused[] = {
      {{"A", "1"}, {"B", "2"}},
      {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}},
      {{"A", "1"}, {"b", "2"}, {"C", "3"}},
      {{"A", "1"}, {"", "2"}, {"C", "3"}},
    };
    for (const TLanguageDBPairs& Pairs : Refused)
      EXPECT_INVARIANT(Writer.AddLanguage("DE", Strings(Pairs)), "IsIDsEqual(MDefaultIDs,LanguageStrings)", Mismatch,
                       "TLanguageDBWriter::AddLanguage");
    // Succeeds only because none of the refused calls has registered DE.
    Writer.AddLanguage("DE", Strings({{"C", "3"}, {"A", "1"}, {"B", ""}}));
    Writer.Commit();
  }
  const TLanguageDBFile File = Written();
  ASSERT_EQ(2u, File.Languages.size());
  EXPECT_EQ((TLanguageDBPairs{{"A", "a"}, {"B", ""}, {"C", "c"}}), File.Languages[0].Pairs);
  EXPECT_EQ((TLanguageDBPairs{{"C", "3"}, {"A", "1"}, {"B", ""}}), File.Languages[1].Pairs) << "own order kept";
  // A and C take two bytes for the ID and two for the value; B takes two and one.
  EXPECT_EQ(4u + 3u + 4u, File.Languages[0].Length) << "an empty value takes its terminator only";
}

// Rule 2.
TEST_F(LanguageDBWriterTest, ProgrammingErrorsReachTheInvariantHook)
{
  TLanguageDBWriter Writer(Path);
  for (const char* Code : {"", "E", "ENG"})
    EXPECT_INVARIANT(Writer.AddLanguage(Code, Strings({{"A", "a"}})), "LanguageCode.length()==LANGUAGE_CODE_SIZE",
                     "Invalid language code.", "TLanguageDBWriter::AddLanguage");
  EXPECT_INVARIANT(Writer.AddLanguage("EN", Strings({{"A", "a"}, {"", "b"}})), "!LanguageStrings[i].ID.empty()",
                   "Empty ID.", "GetIDs");
  // The refused calls above have added nothing, so the writer still has no language and the commit
  // stops before it creates a file.
  EXPECT_INVARIANT(Writer.Commit(), "!MLanguages.empty()", "No languages have been added.",
                   "TLanguageDBWriter::Commit");
  EXPECT_FALSE(Exists(Path));
}

// Rules 1 and 4.
TEST_F(LanguageDBWriterTest, NothingIsWrittenBeforeCommitAndAnExistingFileIsNeverOverwritten)
{
  Testing::WriteWholeFile(Path, "theirs");
  // The statement is a declaration: the constructor itself raises when the path is taken.
  EXPECT_WRITER_ERROR(TLanguageDBWriter Refused(Path), "The file '" + Path + "' already exist.");
  FileUtils::DeleteFile(Path);

  {
    TLanguageDBWriter Writer(Path);
    AddSample(Writer);
    EXPECT_FALSE(Exists(Path));
  }
  EXPECT_FALSE(Exists(Path)) << "a writer that is not committed leaves no file";

  TLanguageDBWriter Writer(Path);
  AddSample(Writer);
  // The file appears after construction, so the check in Commit has to find it.
  Testing::WriteWholeFile(Path, "theirs");
  EXPECT_WRITER_ERROR(Writer.Commit(), "The file '" + Path + "' already exist.");
  EXPECT_EQ("theirs", ReadWholeFile(Path));
  FileUtils::DeleteFile(Path);
  // A refused commit keeps the languages and settings, so the same writer succeeds once the path
  // is free. The commit after it is refused because of the writer's own file.
  Writer.Commit();
  EXPECT_EQ(181u, ReadWholeFile(Path).size());
  EXPECT_WRITER_ERROR(Writer.Commit(), "The file '" + Path + "' already exist.");
  EXPECT_EQ(181u, ReadWholeFile(Path).size());
}

TEST_F(LanguageDBWriterTest, AFileThatCannotBeCreatedRaisesTheFileError)
{
  const std::string Missing = Folder.PathOf("missing/test.vldb");
  // Construction succeeds although the folder is missing; only Commit tries to create the file.
  TLanguageDBWriter Writer(Missing);
  AddSample(Writer);
  EXPECT_THROW(Writer.Commit(), FileUtils::EFileError);
  EXPECT_FALSE(Exists(Missing));
}

// Rule 5.
TEST_F(LanguageDBWriterTest, EveryFailingWriteLeavesNoFileAndRaisesOutOfDiskSpace)
{
  int Writes = 0;
  {
    // Injects no fault here and only counts the calls of an undisturbed commit. The count shows
    // that the cases below reach each write.
    Platform::TFaultInjection Counter;
    TLanguageDBWriter Writer(Path);
    AddSample(Writer);
    Writer.Commit();
    Writes = Counter.GetCallCount(Platform::FAULT_WRITE);
    EXPECT_EQ(1, Counter.GetCallCount(Platform::FAULT_GROWTH)) << "one reservation before any write";
  }
  EXPECT_EQ(6, Writes) << "header, table, two blocks, header, header: each write is direct in a small file";
  FileUtils::DeleteFile(Path);

  // One case for the reservation and one for each of the six writes. If the writer comes to write
  // more or less often, the count above and these rows must change together.
  const struct
  {
    Platform::TFaultPoint Point;
    int N;
  } Cases[] = {{Platform::FAULT_GROWTH, 1}, {Platform::FAULT_WRITE, 1}, {Platform::FAULT_WRITE, 2},
               {Platform::FAULT_WRITE, 3},  {Platform::FAULT_WRITE, 4}, {Platform::FAULT_WRITE, 5},
               {Platform::FAULT_WRITE, 6}};
  for (const auto& Case : Cases)
  {
    TLanguageDBWriter Writer(Path);
    AddSample(Writer);
    // Set up after the writer is filled, so that only the commit runs under the fault.
    Platform::TFaultInjection Faults;
    Faults.FailFromNth(Case.Point, Case.N);
    EXPECT_RAISED(Writer.Commit(), Translation::EOutOfDiskSpace, "Out of disk space.", "OutOfDiskSpace");
    // Checked while the writer still lives: Commit itself must have removed the file, not the
    // destructor. A file left behind would also make the next case's constructor raise.
    EXPECT_FALSE(Exists(Path)) << "point " << Case.Point << ", call " << Case.N;
  }

  TLanguageDBWriter Writer(Path);
  AddSample(Writer);
  {
    // A failed read is no lack of space, so it must surface as a file error, yet it leaves no file
    // either.
    Platform::TFaultInjection Faults;
    Faults.FailNth(Platform::FAULT_READ, 1);
    EXPECT_THROW(Writer.Commit(), FileUtils::EFileError) << "the check sum cannot read the file back";
  }
  EXPECT_FALSE(Exists(Path));
}

// Rule 5.
TEST_F(LanguageDBWriterTest, RealFullDisk)
{
  Testing::TSmallDisk Disk(64 * 1024);
  if (!Disk.IsMounted())
    GTEST_SKIP() << "mounting a small disk needs root";
  const std::string Target = Disk.PathOf("test.vldb");
  // The IDs take 5890 bytes and the values 101000, terminators included; with header and table the
  // file needs 106999 bytes, more than the disk's 65536.
  TLanguageStrings Large;
  for (int i = 0; i < 1000; ++i)
    Large.push_back(TLanguageString{"ID" + std::to_string(i), TUnicode(std::string(100, 'v'))});
  TLanguageDBWriter Writer(Target);
  Writer.AddLanguage("EN", Large);
  EXPECT_RAISED(Writer.Commit(), Translation::EOutOfDiskSpace, "Out of disk space.", "OutOfDiskSpace");
  EXPECT_FALSE(Exists(Target));
}
