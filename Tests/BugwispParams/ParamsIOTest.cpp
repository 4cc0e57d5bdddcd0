/*
 * Checks the parameter record, the texts that describe the system, and the XML file that
 * SaveParams writes. The file tests save records made by GoldenParams, some with a few fields
 * changed, and read the file's bytes back to compare or search them. A save is expected to be all
 * or nothing: it returns true and the complete new file is there, or false and the old content
 * stays, with no temporary file left in the folder. The default file's place depends on
 * XDG_DATA_HOME, which must be set before GetParamsFileName or the SaveParams without a file name
 * is called.
 */
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "BugwispParams/ParamsIO.h"
#include "Platform/FaultInjection.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/Text.h"

using Testing::Text;

namespace
{
  // Must agree with Golden/Bugwisp.msg, which the reader tests use too, so a changed value here
  // needs a changed file. The program name and the URL hold quotes, ampersands and angle brackets
  // to exercise the escaping. Language and MemStatusAfter are left unset.
  Bugwisp::TParams GoldenParams()
  {
    Bugwisp::TParams Params;
    Params.SetTrace(TUnicode("a\n  b\n"));
    Params.SetMessage(TUnicode("M\n"));
    Params.SetCompanyName(TUnicode("Vorlain"));
    Params.SetProgramName(TUnicode("x \"y\" & z"));
    Params.SetBuildDate(TUnicode("2026-12-17"));
    Params.SetEmail(TUnicode("bugs@example.org"));
    Params.SetReportURL(TUnicode("https://example.org/report?a=1&b=<2>'"));
    Params.SetOS(TUnicode("Unknown (ID=0) Linux 6.1.0-13-amd64"));
    Params.SetOSVer(TUnicode("6.1 build 0"));
    Params.SetOSLanguage(TUnicode("1033"));
    Params.SetMemStatusBefore(TUnicode("Total Physical=8589934592, Total=10737418240, Available=4294967296"));
    return Params;
  }
}

TEST(ProgramInfo, CopiesKeepTheirOwnTextsAndLanguageStaysEmpty)
{
  Bugwisp::TProgramInfo Info;
  Info.SetCompanyName(TUnicode("C"));
  Info.SetProgramName(TUnicode("P v1"));
  Info.SetBuildDate(TUnicode("2026-12-17"));
  Info.SetEmail(TUnicode("e@x"));
  Info.SetReportURL(TUnicode("u"));
  Bugwisp::TProgramInfo Copy(Info);
  // Changed after the copy was taken, so text shared between the two objects would show up in the
  // copy.
  Info.SetProgramName(TUnicode("changed"));
  EXPECT_EQ("C", Text(Copy.GetCompanyName()));
  EXPECT_EQ("P v1", Text(Copy.GetProgramName()));
  EXPECT_EQ("2026-12-17", Text(Copy.GetBuildDate()));
  EXPECT_EQ("e@x", Text(Copy.GetEmail()));
  EXPECT_EQ("u", Text(Copy.GetReportURL()));
  EXPECT_EQ("", Text(Copy.GetLanguage()));
  EXPECT_EQ("changed", Text(Info.GetProgramName()));
}

TEST(Params, EveryFieldIsItsOwnAndCopiesAreDeep)
{
  typedef void (Bugwisp::TParams::*TSetter)(const TUnicode&);
  typedef TUnicode (Bugwisp::TParams::*TGetter)() const;
  struct TField
  {
    TSetter Set;
    TGetter Get;
  };
  // Pairs each setter with its getter; a field added to TParams is covered only after it gets a
  // row here.
  const TField Fields[] = {
    {&Bugwisp::TParams::SetTrace, &Bugwisp::TParams::GetTrace},
    {&Bugwisp::TParams::SetMessage, &Bugwisp::TParams::GetMessage},
    {&Bugwisp::TParams::SetCompanyName, &Bugwisp::TParams::GetCompanyName},
    {&Bugwisp::TParams::SetProgramName, &Bugwisp::TParams::GetProgramName},
    {&Bugwisp::TParams::SetBuildDate, &Bugwisp::TParams::GetBuildDate},
    {&Bugwisp::TParams::SetEmail, &Bugwisp::TParams::GetEmail},
    {&Bugwisp::TParams::SetLanguage, &Bugwisp::TParams::GetLanguage},
    {&Bugwisp::TParams::SetReportURL, &Bugwisp::TParams::GetReportURL},
    {&Bugwisp::TParams::SetOS, &Bugwisp::TParams::GetOS},
    {&Bugwisp::TParams::SetOSVer, &Bugwisp::TParams::GetOSVer},
    {&Bugwisp::TParams::SetOSLanguage, &Bugwisp::TParams::GetOSLanguage},
    {&Bugwisp::TParams::SetMemStatusBefore, &Bugwisp::TParams::GetMemStatusBefore},
    {&Bugwisp::TParams::SetMemStatusAfter, &Bugwisp::TParams::GetMemStatusAfter},
  };
  Bugwisp::TParams Params;
  // The outer parentheses are needed because a call binds tighter than .*, while Field.Get is
  // evaluated before it.
  for (const TField& Field : Fields)
    EXPECT_EQ("", Text((Params.*Field.Get)()));
  // The values run from "value 0" to "value 12", so a setter or getter wired to another field is
  // caught.
  for (std::size_t i = 0; i < sizeof(Fields) / sizeof(Fields[0]); ++i)
    (Params.*Fields[i].Set)(TUnicode("value " + std::to_string(i)));
  Bugwisp::TParams Copy(Params);
  Bugwisp::TParams Assigned;
  Assigned = Params;
  // Overwriting the source last shows that neither the copy nor the assigned record shares storage
  // with it.
  for (const TField& Field : Fields)
    (Params.*Field.Set)(TUnicode("changed"));
  for (std::size_t i = 0; i < sizeof(Fields) / sizeof(Fields[0]); ++i)
  {
    EXPECT_EQ("value " + std::to_string(i), Text((Copy.*Fields[i].Get)()));
    EXPECT_EQ("value " + std::to_string(i), Text((Assigned.*Fields[i].Get)()));
  }
}

TEST(SysInfo, TextsComposedFromTheVersionRecord)
{
  struct TCase
  {
    unsigned int PlatformId, Major, Minor, Build;
    const char* ServicePack;
    unsigned int LocaleId;
    const char* OS;
    const char* OSVer;
    const char* OSLanguage;
  };
  // Platform ids 1 and 2 have names, 7 gives Unknown, and id 0 with a text gives that text alone,
  // without an ID prefix. The blank after the ID stays when the service pack is empty. Of the
  // locale the low 16 bits are written: 0x12340414 gives 0x0414, which is 1044, and 0xFFFFFFFF
  // gives 65535. The last row also checks that numbers print unsigned, that an invalid byte
  // becomes a question mark and that a control character is dropped.
  const TCase Cases[] = {
    {2, 5, 1, 2600, "S", 1033, "VER_PLATFORM_WIN32_NT (ID=2) S", "5.1 build 2600", "1033"},
    {2, 5, 1, 2600, "", 1033, "VER_PLATFORM_WIN32_NT (ID=2) ", "5.1 build 2600", "1033"},
    {1, 4, 10, 2222, "A", 0x0407, "VER_PLATFORM_WIN32_WINDOWS (ID=1) A", "4.10 build 2222", "1031"},
    {7, 0, 0, 0, "", 0x12340414, "Unknown (ID=7) ", "0.0 build 0", "1044"},
    {0, 6, 1, 0, "Debian GNU/Linux 12 (bookworm) 6.1.0-13-amd64", 0, "Debian GNU/Linux 12 (bookworm) 6.1.0-13-amd64",
     "6.1 build 0", "0"},
    {0, 4294967295u, 0, 4294967295u, "bad \xFF byte\x01", 0xFFFFFFFF, "bad ? byte", "4294967295.0 build 4294967295",
     "65535"},
  };
  for (const TCase& Case : Cases)
  {
    // The version record starts with the major number and has the platform id fourth, unlike the
    // rows above, which start with the id.
    const Platform::TOSVersionInfo Version = {Case.Major, Case.Minor, Case.Build, Case.PlatformId, Case.ServicePack};
    Bugwisp::TParams Params;
    Bugwisp::SetSysInfo(Params, Version, Case.LocaleId, "Total Physical=1, Total=2, Available=3");
    EXPECT_EQ(Case.OS, Text(Params.GetOS()));
    EXPECT_EQ(Case.OSVer, Text(Params.GetOSVer()));
    EXPECT_EQ(Case.OSLanguage, Text(Params.GetOSLanguage()));
    EXPECT_EQ("Total Physical=1, Total=2, Available=3", Text(Params.GetMemStatusBefore()));
    // Fields that SetSysInfo has no value for stay empty.
    EXPECT_EQ("", Text(Params.GetMemStatusAfter()));
    EXPECT_EQ("", Text(Params.GetMessage()));
  }
}

TEST(SysInfo, MemoryStatusWritesFullSixtyFourBitCounts)
{
  // The first count is 2 to the power of 34 and would be cut to 0 in 32 bits; the second is the
  // largest 64-bit value and would show as -1 if printed signed.
  const Platform::TMemoryStatus Status = {17179869184ULL, 18446744073709551615ULL, 0};
  EXPECT_EQ("Total Physical=17179869184, Total=18446744073709551615, Available=0",
            Bugwisp::FormatMemoryStatus(Status));
}

TEST(SysInfo, RunningSystemFillsTheFourFields)
{
  Bugwisp::TParams Params;
  // This form asks the running system. Its values differ between machines, so they are compared
  // with a fresh query or checked for their fixed parts.
  Bugwisp::SetSysInfo(Params);
  Platform::TOSVersionInfo Version;
  ASSERT_TRUE(Platform::GetOSVersionInfo(Version));
  // The whole OS text is the service pack text here, as in the rows with platform id 0 above.
  EXPECT_EQ(Version.ServicePack, Text(Params.GetOS()));
  EXPECT_EQ(std::string::npos, Text(Params.GetOS()).find("Unknown"));
  EXPECT_NE(std::string::npos, Text(Params.GetOSVer()).find(" build "));
  EXPECT_FALSE(Text(Params.GetOSLanguage()).empty());
  EXPECT_EQ(0u, Text(Params.GetMemStatusBefore()).find("Total Physical="));
  EXPECT_EQ(0u, Bugwisp::GetMemoryStatus().find("Total Physical="));
}

TEST(ParamsFile, MatchesTheGoldenFileByteForByte)
{
  Testing::TScratchFolder Folder;
  const std::string Path = Folder.PathOf("Bugwisp.msg");
  ASSERT_TRUE(Bugwisp::SaveParams(FileUtils::TFileName(Path), GoldenParams()));
  // The comparison covers line ends, indentation and the order of the attributes, so a change in
  // the layout needs a new golden file.
  EXPECT_EQ(Testing::ReadWholeFile(VORLAIN_SOURCE_DIR "/Tests/BugwispParams/Golden/Bugwisp.msg"),
            Testing::ReadWholeFile(Path));
}

TEST(ParamsFile, EmptyTraceIsAnEmptyElementAndCrInTheMessageIsDropped)
{
  Testing::TScratchFolder Folder;
  const std::string Path = Folder.PathOf("Bugwisp.msg");
  Bugwisp::TParams Params = GoldenParams();
  Params.SetTrace(TUnicode(""));
  Params.SetMessage(TUnicode("one\r\ntwo ]]> three\n"));
  ASSERT_TRUE(Bugwisp::SaveParams(FileUtils::TFileName(Path), Params));
  const std::string Content = Testing::ReadWholeFile(Path);
  // A CDATA section cannot contain ]]>, so the writer closes the section before it, writes ]]&gt;
  // as ordinary text and opens a new section for the rest.
  EXPECT_NE(std::string::npos, Content.find("\r\n    <Trace/>\r\n    <Message>\r\n      <![CDATA[one\r\ntwo ]]>\r\n"
                                            "      ]]&gt;\r\n      <![CDATA[ three\r\n]]>\r\n    </Message>\r\n"))
    << Content;
  // The input's CR is dropped and each LF becomes CR LF. A kept CR would give two in a row here,
  // and a bare LF after a line end would give two LFs below.
  EXPECT_EQ(std::string::npos, Content.find("\r\r")) << Content;
  EXPECT_EQ(std::string::npos, Content.find("\n\n")) << Content;
}

TEST(ParamsFile, ExistingReadOnlyFileIsReplacedAndTheLastWriteWins)
{
  Testing::TScratchFolder Folder;
  const std::string Path = Folder.PathOf("Bugwisp.msg");
  Testing::WriteWholeFile(Path, "an old report that is longer than the new one will be, to show truncation..."
                                "...........................................................................");
  // Read-only, so an ordinary user could not open the file in place for writing; putting a new
  // file under its name needs rights to the folder only.
  ASSERT_EQ(0, chmod(Path.c_str(), 0444));

  Bugwisp::TParams First = GoldenParams();
  First.SetMessage(TUnicode("first\n"));
  Bugwisp::TParams Second = GoldenParams();
  Second.SetMessage(TUnicode("second\n"));
  ASSERT_TRUE(Bugwisp::SaveParams(FileUtils::TFileName(Path), First));
  ASSERT_TRUE(Bugwisp::SaveParams(FileUtils::TFileName(Path), Second));

  const std::string Content = Testing::ReadWholeFile(Path);
  EXPECT_NE(std::string::npos, Content.find("<![CDATA[second\r\n]]>"));
  EXPECT_EQ(std::string::npos, Content.find("first"));
  EXPECT_EQ(std::string::npos, Content.find("old report"));
  // Nothing but the final file remains in the folder after both saves.
  EXPECT_EQ(1u, Testing::FilesIn(Folder.GetPath()).size());
}

TEST(ParamsFile, FailureToCreateOrWriteTheFileIsReported)
{
  Testing::TScratchFolder Folder;
  // A folder that holds a file stands where the file should be.
  std::filesystem::create_directory(Folder.PathOf("Bugwisp.msg"));
  // The folder is not empty, so it cannot give way to the new file, and the file in it shows
  // afterwards that nothing was removed.
  Testing::WriteWholeFile(Folder.PathOf("Bugwisp.msg/keep"), "x");
  EXPECT_FALSE(Bugwisp::SaveParams(FileUtils::TFileName(Folder.PathOf("Bugwisp.msg")), GoldenParams()));
  EXPECT_TRUE(std::filesystem::exists(Folder.PathOf("Bugwisp.msg/keep")));
  // The temporary file that could not take the name is gone.
  EXPECT_EQ(1u, Testing::FilesIn(Folder.GetPath()).size());

  // A save to a given path does not create missing folders; GetParamsFileName does that for the
  // default path.
  EXPECT_FALSE(Bugwisp::SaveParams(FileUtils::TFileName(Folder.PathOf("missing/Bugwisp.msg")), GoldenParams()));
  EXPECT_FALSE(std::filesystem::exists(Folder.PathOf("missing")));
}

TEST(ParamsFile, FullDiskIsReportedAsAFailureAndKeepsTheOldFile)
{
  // Room for the small golden report, but not for the trace of 64 KiB saved later.
  Testing::TSmallDisk Disk(8192);
  // Mounting depends on the system and the rights the tests run with, so its absence skips the
  // test instead of failing it.
  if (!Disk.IsMounted())
    GTEST_SKIP() << "no small disk can be mounted here";
  const FileUtils::TFileName FileName(Disk.PathOf("Bugwisp.msg"));
  ASSERT_TRUE(Bugwisp::SaveParams(FileName, GoldenParams()));
  const std::string Old = Testing::ReadWholeFile(FileName.GetFullPath());

  Bugwisp::TParams Params = GoldenParams();
  Params.SetTrace(TUnicode(std::string(64 * 1024, 'x') + "\n"));
  EXPECT_FALSE(Bugwisp::SaveParams(FileName, Params));
  EXPECT_EQ(Old, Testing::ReadWholeFile(FileName.GetFullPath()));
  // What was written before the disk was full must not stay behind under another name.
  EXPECT_EQ(1u, Testing::FilesIn(Disk.GetPath()).size());
}

TEST(ParamsFile, FailingWritesLeaveTheOldFileOrTheCompleteNewOne)
{
  Testing::TScratchFolder Folder;
  const FileUtils::TFileName FileName(Folder.PathOf("Bugwisp.msg"));
  Bugwisp::TParams Old = GoldenParams();
  Old.SetMessage(TUnicode("old\n"));
  Bugwisp::TParams New = GoldenParams();
  New.SetTrace(TUnicode(std::string(100 * 1024, 't') + "\n"));
  New.SetMessage(TUnicode("new\n"));
  // Both records are saved once without faults to learn their exact bytes, which Found later
  // compares with the file.
  ASSERT_TRUE(Bugwisp::SaveParams(FileName, New));
  const std::string NewContent = Testing::ReadWholeFile(FileName.GetFullPath());
  ASSERT_TRUE(Bugwisp::SaveParams(FileName, Old));
  const std::string OldContent = Testing::ReadWholeFile(FileName.GetFullPath());
  // A cut or mixed file gives "something else", which matches neither expectation. Answering with
  // a word also keeps the report of 100 KiB out of a failure message.
  auto Found = [&]() -> std::string {
    const std::string Content = Testing::ReadWholeFile(FileName.GetFullPath());
    return Content == OldContent ? "old" : Content == NewContent ? "new" : "something else";
  };

  // Every file call of each kind fails in turn, once or from then on, until a save meets no
  // failure at all.
  for (Platform::TFaultPoint Point : {Platform::FAULT_WRITE, Platform::FAULT_GROWTH, Platform::FAULT_READ})
    for (bool Persistent : {false, true})
      for (int N = 1;; ++N)
      {
        // If a save makes three calls at a point, N = 1 to 3 cause failures and N = 4 meets none,
        // which ends the loop. The number of calls therefore need not be known here.
        SCOPED_TRACE(testing::Message() << "fault point " << Point << ", call " << N
                                        << (Persistent ? " and later" : ""));
        // Done before the faults are switched on, so that each round starts from the complete old
        // file.
        ASSERT_TRUE(Bugwisp::SaveParams(FileName, Old));
        bool Saved;
        int Failures;
        {
          // The block ends the faults before Found reads the file and before the next round saves
          // Old. The failure count has to be taken while this object lives.
          Platform::TFaultInjection Faults;
          if (Persistent)
            Faults.FailFromNth(Point, N);
          else
            Faults.FailNth(Point, N);
          Saved = Bugwisp::SaveParams(FileName, New);
          Failures = Faults.GetFailureCount();
        }
        EXPECT_EQ(Saved ? "new" : "old", Found());
        EXPECT_EQ(1u, Testing::FilesIn(Folder.GetPath()).size());
        if (Failures == 0)
        {
          EXPECT_TRUE(Saved);
          // The switch reaches the writing of the file.
          EXPECT_TRUE(Point != Platform::FAULT_WRITE || N > 1);
          break;
        }
        // Even a single failed call must make SaveParams return false; it may not be swallowed.
        EXPECT_FALSE(Saved);
      }
}

TEST(ParamsFileName, LiesBelowTheLocalApplicationDataFolderWhichIsCreated)
{
  Testing::TScratchFolder Folder;
  // The second base lacks several levels of folders, which GetParamsFileName has to create.
  for (const char* Base : {"data", "deeper/still/data"})
  {
    const std::string Data = Folder.PathOf(Base);
    Testing::TScopedEnvironment XdgDataHome("XDG_DATA_HOME", Data);
    const FileUtils::TFileName FileName = Bugwisp::GetParamsFileName();
    EXPECT_EQ(Data + "/Vorlain/Bugwisp/Bugwisp.msg", FileName.GetFullPath());
    EXPECT_TRUE(std::filesystem::is_directory(Data + "/Vorlain/Bugwisp"));
    // Asking for the name creates the folders but not the file.
    EXPECT_FALSE(std::filesystem::exists(FileName.GetFullPath()));

    // The form without a file name must end up at the same path, as XDG_DATA_HOME is still set.
    ASSERT_TRUE(Bugwisp::SaveParams(GoldenParams()));
    EXPECT_EQ(Testing::ReadWholeFile(VORLAIN_SOURCE_DIR "/Tests/BugwispParams/Golden/Bugwisp.msg"),
              Testing::ReadWholeFile(FileName.GetFullPath()));
  }
}

TEST(ParamsFileName, UnusableLocalApplicationDataFolderGivesNoFileAndNoFatalError)
{
  Testing::TScratchFolder Folder;
  Testing::WriteWholeFile(Folder.PathOf("plain-file"), "x");
  // With a plain file as data home no folder can be created below it. The caller then gets an
  // empty name, and SaveParams returns false instead of throwing.
  Testing::TScopedEnvironment XdgDataHome("XDG_DATA_HOME", Folder.PathOf("plain-file"));
  EXPECT_TRUE(Bugwisp::GetParamsFileName().IsEmpty());
  EXPECT_FALSE(Bugwisp::SaveParams(GoldenParams()));
}
