/*
 * Tests the functions that judge a project file by its bytes without opening it as a project:
 * signature, status, format version, type, size and check sum. Most tests write a built or damaged
 * file into a scratch folder and ask about it twice, through an open file and by name. The variant
 * by name opens the file itself and has to close it again, also when it fails. Some questions
 * simply answer false for a foreign file, while status and version demand a project file and break
 * a precondition otherwise.
 */
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "FileUtils/File.h"
#include "Support/ProjectFile/ProjectFileBuilder.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "Translation/ProjectFile.h"
#include "Utils/Tracker.h"

using FileUtils::TFile;
using Translation::TTranslationProject;

namespace
{
  // Every test gets its own scratch folder. Files written under the default name replace each
  // other, so a loop over cases must be done with one file before it writes the next.
  class ProjectFileTest : public ::testing::Test
  {
  protected:
    // A file holding exactly Bytes, named Name in the scratch folder.
    std::string FileWith(const std::string& Bytes, const std::string& Name = "file.vtrf")
    {
      const std::string Path = Folder.PathOf(Name);
      Testing::WriteWholeFile(Path, Bytes);
      return Path;
    }

    std::string ProjectFile(const Testing::TProjectFileImage& Image, const std::string& Name = "file.vtrf")
    {
      return FileWith(Image.GetBytes(), Name);
    }

    Testing::TScratchFolder Folder;
  };

  // 129 bytes: signature, tag and zeros.
  std::string SmallestProject()
  {
    // One byte more than the 128 that the size test below still refuses.
    std::string Bytes(129, '\0');
    Bytes.replace(0, 6, "VTRPRJ");
    // The tag 0x01304703 in little-endian byte order.
    Bytes.replace(6, 4, std::string("\x03\x47\x30\x01", 4));
    return Bytes;
  }
}

TEST_F(ProjectFileTest, IsTranslationProjectNeedsSizeSignatureAndTag)
{
  const std::string Valid = SmallestProject();
  const struct
  {
    const char* Case;
    // A std::string rather than a character pointer, because most of the contents include NUL
    // bytes.
    std::string Bytes;
    bool Expected;
  } Cases[] = {
    {"129 bytes", Valid, true},
    {"longer", Valid + "tail", true},
    {"128 bytes", Valid.substr(0, 128), false},
    {"empty", "", false},
    {"NUL in the signature", std::string("VTRPR\0", 6) + Valid.substr(6), false},
    {"other signature", "VTRPRX" + Valid.substr(6), false},
    {"other tag", Valid.substr(0, 6) + std::string("\x04\x47\x30\x01", 4) + Valid.substr(10), false},
  };
  for (const auto& Case : Cases)
  {
    // Closed at the end of each round, before the next case writes the same path again.
    TFile File(FileWith(Case.Bytes), TFile::READ, TFile::SHARE_READ);
    EXPECT_EQ(Case.Expected, Translation::IsTranslationProject(File)) << Case.Case;
  }
}

TEST_F(ProjectFileTest, StatusByteReadsAsItsStatusOrInvalid)
{
  // Only 0, 1 and 3 have a status of their own. The value 2 lies between them and still reads as
  // invalid, like everything tested above 3.
  const struct
  {
    std::uint8_t Byte;
    TTranslationProject::TFileStatus Expected;
  } Cases[] = {{0, TTranslationProject::UNMODIFIED}, {1, TTranslationProject::MODIFIED},
               {2, TTranslationProject::INVALID},    {3, TTranslationProject::UNSAVED},
               {4, TTranslationProject::INVALID},    {255, TTranslationProject::INVALID}};
  for (const auto& Case : Cases)
  {
    const std::string Path = ProjectFile(Testing::TProjectFileBuilder().Build().SetStatus(Case.Byte));
    {
      // The block closes this file before the same question is asked by name, where the function
      // opens the file itself.
      TFile File(Path, TFile::READ, TFile::SHARE_READ);
      EXPECT_EQ(Case.Expected, Translation::GetFileStatus(File)) << int(Case.Byte);
    }
    EXPECT_EQ(Case.Expected, Translation::GetFileStatus(FileUtils::TFileName(Path))) << int(Case.Byte);
  }
}

TEST_F(ProjectFileTest, OnlyTheThreeFormatVersionsAreCompatible)
{
  // 200600 and 200604 are the direct neighbours of the accepted range.
  const struct
  {
    std::uint32_t Version;
    bool Expected;
  } Cases[] = {{200600, false}, {200601, true}, {200602, true}, {200603, true}, {200604, false}, {0xFFFFFFFF, false}};
  for (const auto& Case : Cases)
  {
    const std::string Path = ProjectFile(Testing::TProjectFileBuilder().Build().SetFormatVersion(Case.Version));
    {
      TFile File(Path, TFile::READ, TFile::SHARE_READ);
      // The version is returned as an int, so the stored 0xFFFFFFFF comes back as -1.
      EXPECT_EQ(int(Case.Version), Translation::GetTranslationProjectVersion(File));
      EXPECT_EQ(Case.Expected, Translation::CompatibleTranslationProjectVersion(File)) << Case.Version;
    }
    EXPECT_EQ(Case.Expected, Translation::CompatibleTranslationProjectVersion(FileUtils::TFileName(Path)))
      << Case.Version;
  }
}

TEST_F(ProjectFileTest, TranslatorsFileIsAProjectOfTypeOne)
{
  // The type alone is not enough: without the signature, or with only 6 bytes, the answer is
  // false. It is an answer and not a broken precondition, so any file may be asked about.
  const struct
  {
    const char* Case;
    std::string Bytes;
    bool Expected;
  } Cases[] = {
    {"type 1", Testing::TProjectFileBuilder().Build().GetBytes(), true},
    {"type 0", Testing::TProjectFileBuilder().Build().SetFileType(0).GetBytes(), false},
    {"type 2", Testing::TProjectFileBuilder().Build().SetFileType(2).GetBytes(), false},
    {"type 1 without signature", Testing::TProjectFileBuilder().Build().SetSignature("VTRPRX").GetBytes(), false},
    {"short file", "VTRPRJ", false},
  };
  for (const auto& Case : Cases)
  {
    const std::string Path = FileWith(Case.Bytes);
    {
      TFile File(Path, TFile::READ, TFile::SHARE_READ);
      EXPECT_EQ(Case.Expected, Translation::IsTranslatorsFile(File)) << Case.Case;
    }
    EXPECT_EQ(Case.Expected, Translation::IsTranslatorsFile(FileUtils::TFileName(Path))) << Case.Case;
  }
}

TEST_F(ProjectFileTest, CheckSumSumsLittleEndianWordsAndTrailingBytes)
{
  // Stands for the part before the sum's range. Its bytes are not zero, so the result would be
  // wrong if they were counted.
  const std::string Header(28, 'x');
  // Whole 4-byte words are added as little-endian numbers, the rest byte by byte: the first case
  // gives 1 + 2 + 255 = 258, and three trailing bytes give 1 + 2 + 3 = 6, not 0x030201. An offset
  // at or beyond the end leaves nothing to add and gives 0.
  const struct
  {
    const char* Case;
    std::string Bytes;
    int Offset;
    std::uint64_t Expected;
  } Cases[] = {
    {"two words and a byte", Header + std::string("\x01\0\0\0\x02\0\0\0\xFF", 9), 28, 258},
    {"offset at the end", Header, 28, 0},
    {"offset beyond the end", Header, 100, 0},
    {"high bytes count high", Header + std::string("\0\0\0\x01", 4), 28, 0x01000000},
    {"three trailing bytes singly", Header + std::string("\x01\x02\x03", 3), 28, 6},
    {"from offset 0", std::string("\x05\0\0\0", 4), 0, 5},
  };
  for (const auto& Case : Cases)
  {
    TFile File(FileWith(Case.Bytes), TFile::READ, TFile::SHARE_READ);
    EXPECT_EQ(Case.Expected, Translation::CalculateCheckSum(File, Case.Offset)) << Case.Case;
  }
}

TEST_F(ProjectFileTest, CheckSumOverSeveralChunksMatchesTheWholeFileSum)
{
  // One 1 MiB chunk, one word and one byte after offset 28; then sizes around the chunk edges.
  const std::size_t Chunk = 1048576;
  // Chunk - 1 ends with 262143 words and 3 single bytes inside one chunk; 3 * Chunk + 3 has its 3
  // single bytes after three full chunks.
  for (const std::size_t After : {Chunk + 5, Chunk, Chunk - 1, 3 * Chunk + 3})
  {
    const std::string Bytes = Testing::PatternBytes(28 + After, unsigned(After));
    TFile File(FileWith(Bytes), TFile::READ, TFile::SHARE_READ);
    // The expected value comes from the test helper, which sums the whole string in memory, so
    // mistakes at a chunk edge show up as a difference.
    EXPECT_EQ(Testing::ProjectCheckSum(Bytes), Translation::CalculateCheckSum(File, 28)) << After;
  }
  const std::string Trace = Tracker::GetTrace();
  EXPECT_NE(std::string::npos, Trace.find("CalculateCheckSum(Include/Cpp/Translation/ProjectFile.cpp@"));
  EXPECT_NE(std::string::npos, Trace.find("Exit CalculateCheckSum"));
}

TEST_F(ProjectFileTest, CheckSumRefusesANegativeOffset)
{
  TFile File(FileWith(SmallestProject()), TFile::READ, TFile::SHARE_READ);
  // A negative offset breaks a precondition, in contrast to one beyond the end, which just gives
  // 0.
  EXPECT_INVARIANT(Translation::CalculateCheckSum(File, -1), "Offset>=0", "Offset must be a positive number.",
                   "CalculateCheckSum");
}

TEST_F(ProjectFileTest, CheckSumValidityNeedsTheRealSizeFirst)
{
  const Testing::TProjectFileImage Built = Testing::TProjectFileBuilder().Build();
  const std::uint64_t Size = Built.GetBytes().size();
  // Writing this sum into the header does not change it, because the field lies before the summed
  // bytes.
  const std::uint64_t Sum = Testing::ProjectCheckSum(Built.GetBytes());
  // The size in the header is compared even when no sum is stored, so a size wrong by one, or one
  // appended byte, is enough to fail. In the last case the status byte is changed after the sum
  // was stored; it belongs to the summed range, so the sum no longer fits.
  const struct
  {
    const char* Case;
    Testing::TProjectFileImage Image;
    bool Expected;
  } Cases[] = {
    {"no sum stored", Built, true},
    {"right sum", Testing::TProjectFileImage(Built).SetCheckSum(Sum), true},
    {"wrong sum", Testing::TProjectFileImage(Built).SetCheckSum(Sum + 1), false},
    {"size one more, no sum", Testing::TProjectFileImage(Built).SetFileSize(Size + 1), false},
    {"size one less, no sum", Testing::TProjectFileImage(Built).SetFileSize(Size - 1), false},
    {"file one byte longer", Testing::TProjectFileImage(Built).Append("x"), false},
    {"built with its sum", Testing::TProjectFileBuilder().WithCheckSum().Build(), true},
    {"damaged after the sum", Testing::TProjectFileBuilder().WithCheckSum().Build().SetStatus(3), false},
  };
  for (const auto& Case : Cases)
  {
    const std::string Path = ProjectFile(Case.Image);
    {
      TFile File(Path, TFile::READ, TFile::SHARE_READ);
      EXPECT_EQ(Case.Expected, Translation::IsCheckSumValid(File)) << Case.Case;
    }
    EXPECT_EQ(Case.Expected, Translation::IsCheckSumValid(FileUtils::TFileName(Path))) << Case.Case;
  }
}

TEST_F(ProjectFileTest, ProjectIsOpenWhenItCannotBeOpenedExclusively)
{
  const std::string Free = ProjectFile(Testing::TProjectFileBuilder().Build(), "free.vtrf");
  // The free file is the counterpart to the cases below: existing, writable and held by nobody.
  EXPECT_FALSE(Translation::IsTranslationProjectOpen(Free));

  const std::string Missing = Folder.PathOf("missing.vtrf");
  // A missing file cannot be opened either and therefore counts as open.
  EXPECT_TRUE(Translation::IsTranslationProjectOpen(Missing));
  struct stat Status;
  // Asking must not create the file as a side effect of trying to open it.
  EXPECT_NE(0, stat(Missing.c_str(), &Status)) << "the test created the file";

  const std::string ReadOnly = ProjectFile(Testing::TProjectFileBuilder().Build(), "readonly.vtrf");
  // Without write permission the exclusive opening for reading and writing fails, so the file
  // counts as open although nobody holds it.
  ASSERT_EQ(0, chmod(ReadOnly.c_str(), 0444));
  EXPECT_TRUE(Translation::IsTranslationProjectOpen(ReadOnly));

  {
    // Holds the file without sharing for the length of the block; once it is released, the same
    // file is reported as free again.
    TFile Holder(Free, TFile::READ_WRITE, TFile::SHARE_NONE);
    EXPECT_TRUE(Translation::IsTranslationProjectOpen(Free));
  }
  EXPECT_FALSE(Translation::IsTranslationProjectOpen(Free));
}

TEST_F(ProjectFileTest, TestsByNameCloseTheFileAgain)
{
  const std::string Path = ProjectFile(Testing::TProjectFileBuilder().Build());
  const FileUtils::TFileName Name(Path);
  EXPECT_TRUE(Translation::IsTranslatorsFile(Name));
  EXPECT_EQ(TTranslationProject::UNMODIFIED, Translation::GetFileStatus(Name));
  EXPECT_TRUE(Translation::CompatibleTranslationProjectVersion(Name));
  EXPECT_TRUE(Translation::IsCheckSumValid(Name));
  EXPECT_FALSE(Translation::IsTranslationProjectOpen(Name));
  // The constructor is the check: it would throw if one of the calls above still held the file.
  TFile Exclusive(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
}

TEST_F(ProjectFileTest, TestsByNameFailWhileAnotherObjectHoldsTheFile)
{
  const std::string Path = ProjectFile(Testing::TProjectFileBuilder().Build());
  const FileUtils::TFileName Name(Path);
  // Refuses any sharing, so every function below fails when it opens the file. The failure reaches
  // the caller as an exception and is not turned into an answer such as false or invalid.
  TFile Holder(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
  EXPECT_THROW(Translation::IsTranslatorsFile(Name), FileUtils::EFileError);
  EXPECT_THROW(Translation::GetFileStatus(Name), FileUtils::EFileError);
  EXPECT_THROW(Translation::CompatibleTranslationProjectVersion(Name), FileUtils::EFileError);
  EXPECT_THROW(Translation::IsCheckSumValid(Name), FileUtils::EFileError);
}

TEST_F(ProjectFileTest, StatusAndVersionOfANonProjectFileBreakTheirPrecondition)
{
  // 200 bytes are enough for the size test, so the file is refused for its signature.
  const std::string Path = FileWith(std::string(200, 'x'));
  const std::string Message = "The file \"" + Path + "\" is not a translation project file.";
  {
    TFile File(Path, TFile::READ, TFile::SHARE_READ);
    // The functions below pass through this same check, which is why their failures also name
    // CheckTranslationProject.
    EXPECT_INVARIANT(Translation::CheckTranslationProject(File), "IsTranslationProject(File)", Message,
                     "CheckTranslationProject");
  }
  EXPECT_INVARIANT(Translation::GetFileStatus(FileUtils::TFileName(Path)), "IsTranslationProject(File)", Message,
                   "CheckTranslationProject");
  EXPECT_INVARIANT(Translation::CompatibleTranslationProjectVersion(FileUtils::TFileName(Path)),
                   "IsTranslationProject(File)", Message, "CheckTranslationProject");
  // The refused test closed the file again.
  TFile Exclusive(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
}

TEST_F(ProjectFileTest, BrokenPreconditionEndsTheProgramWithExitCodeThree)
{
  const std::string Path = FileWith(std::string(200, 'x'));
  // The statement runs in a child process, so the changed hook setting and the exit do not reach
  // the other tests. The text is searched for in what the child writes to its error output.
  EXPECT_EXIT(
    {
      Testing::SetHooksExit(true);
      Translation::GetFileStatus(FileUtils::TFileName(Path));
    },
    ::testing::ExitedWithCode(3), "is not a translation project file");
}
