/*
 * Checks the free functions of FileUtils against real files and folders: probing, attributes,
 * deletion, making directories, the user's data and documents folders, and the joining of relative
 * paths. Tests that touch the disk derive from a fixture that gives them a scratch folder and a
 * helper for small files; the rest work on path strings alone. Most tests walk a table of cases
 * and print the path on failure. Expected errors are compared by type, message text and raising
 * function, so rewording a message breaks the test. Tests of the user's folders first point the
 * environment variables into the scratch folder, and these settings must outlive the calls they
 * steer.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "FileUtils/File.h"
#include "FileUtils/FileUtils.h"
#include "Platform/FileSystem.h"
#include "Platform/LastError.h"
#include "Support/ExpectRaised.h"
#include "Support/ScopedEnvironment.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"
#include "Utils/Tracker.h"

using FileUtils::TFile;
using FileUtils::TFileName;

namespace
{
  // Runs Statement, expects EFileUtilsError with Message raised through FileUtils::InvalidOp.
#define EXPECT_FILE_UTILS_ERROR(Statement, ExpectedMessage) \
  EXPECT_RAISED(Statement, FileUtils::EFileUtilsError, ExpectedMessage, "InvalidOp")

  // GoogleTest builds a new fixture object for each test, so the files one test makes in Scratch
  // are not seen by the next, and names such as "missing.txt" can be used again.
  class FileFunctionsTest : public ::testing::Test
  {
  protected:
    // Makes a file with the fixed text "content", which the attribute test later reads back, and
    // returns its full path.
    std::string MakeFile(const std::string& Name, mode_t Mode = 0644)
    {
      const std::string Path = Scratch.PathOf(Name);
      Testing::WriteWholeFile(Path, "content");
      // The mode is set after the bytes are written, because a file that is already 0444 could not
      // be opened for writing by an ordinary user. chmod also ignores the umask, so the file gets
      // exactly the bits of Mode.
      chmod(Path.c_str(), Mode);
      return Path;
    }

    Testing::TScratchFolder Scratch;
  };
}

TEST_F(FileFunctionsTest, FileAndPathExistence)
{
  const std::string File = MakeFile("file.txt");
  const std::string Folder = Scratch.PathOf("folder");
  ASSERT_EQ(0, mkdir(Folder.c_str(), 0755));
  struct TCase
  {
    std::string Path;
    bool FileExists;
    bool PathExists;
  };
  // FileExists is true for anything that bears the name, folders included. PathExists looks at the
  // folder part alone: "missing.txt" in the scratch folder gives false and true, while File +
  // "/inside" gives false twice, since its folder part is a plain file.
  const TCase Cases[] = {
    {File, true, true},
    {Folder, true, true},
    {Folder + "/", true, true},
    {Scratch.PathOf("missing.txt"), false, true},
    {Scratch.PathOf("nowhere/missing.txt"), false, false},
    {File + "/inside", false, false},
    // A bare name lies in the current folder, which exists.
    {"vorlain-bare-name-that-does-not-exist", false, true},
  };
  for (const TCase& Case : Cases)
  {
    EXPECT_EQ(Case.FileExists, FileUtils::FileExists(Case.Path)) << Case.Path;
    EXPECT_EQ(Case.PathExists, FileUtils::PathExists(Case.Path)) << Case.Path;
  }
}

TEST_F(FileFunctionsTest, CanOpenFileNeverCreatesAndHonoursReadOnly)
{
  const std::string Missing = Scratch.PathOf("missing.bin");
  // A TFile opened for WRITE or READ_WRITE creates a missing file, so the probe needs a way of its
  // own to ask the question without that effect.
  for (int Mode : {TFile::READ, TFile::WRITE, TFile::READ_WRITE})
    EXPECT_FALSE(FileUtils::CanOpenFile(Missing, Mode, TFile::SHARE_READ_WRITE));
  // Tested after the three probes, so a file left behind by one of them shows here.
  EXPECT_FALSE(Platform::Exists(Missing));

  const std::string Writable = MakeFile("writable.bin");
  const std::string ReadOnly = MakeFile("readonly.bin", 0444);
  // With SHARE_NONE each probe needs the file for itself, so a probe that left its file open would
  // make the next one fail. For the 0444 file the comparison Mode == TFile::READ gives true in the
  // first round and false in the other two.
  for (int Mode : {TFile::READ, TFile::WRITE, TFile::READ_WRITE})
  {
    EXPECT_TRUE(FileUtils::CanOpenFile(Writable, Mode, TFile::SHARE_NONE)) << Mode;
    EXPECT_EQ(Mode == TFile::READ, FileUtils::CanOpenFile(ReadOnly, Mode, TFile::SHARE_NONE)) << Mode;
  }
  // The system lets a program open a folder for reading, so this refusal has to come from a test
  // of what the path names.
  EXPECT_FALSE(FileUtils::CanOpenFile(Scratch.GetPath(), TFile::READ, TFile::SHARE_READ));
}

// The inner block sets the holder's lifetime: the same path is refused while Holder lives and
// accepted as soon as its destructor has run.
TEST_F(FileFunctionsTest, AFileHeldWithoutSharingCannotBeOpenedOrOverwritten)
{
  const std::string File = MakeFile("held.vtrf");
  {
    // The way the main window holds the user's file while a project is open.
    const TFile Holder(File, TFile::READ, TFile::SHARE_NONE);
    EXPECT_FALSE(FileUtils::CanOpenFile(File, TFile::READ, TFile::SHARE_READ_WRITE));
    EXPECT_FALSE(FileUtils::CanOpenFile(File, TFile::READ_WRITE, TFile::SHARE_NONE));
    EXPECT_FALSE(FileUtils::CanOverwriteFile(File));
  }
  EXPECT_TRUE(FileUtils::CanOverwriteFile(File));
  // A missing file counts as one that can be overwritten, since nothing stands in the way of
  // making it.
  EXPECT_TRUE(FileUtils::CanOverwriteFile(Scratch.PathOf("missing.vtrf")));
}

TEST_F(FileFunctionsTest, ProbingAFileKeepsTheLockOfItsHolder)
{
  const std::string File = MakeFile("shared.vtrf");
  const TFile Holder(File, TFile::READ, TFile::SHARE_READ);
  // The probe opens and closes its own descriptor of the same file; that close must not drop
  // the holder's lock.
  EXPECT_TRUE(FileUtils::CanOpenFile(File, TFile::READ, TFile::SHARE_READ));
  // This line carries the proof. It runs after the probe above has closed its descriptor; with
  // POSIX record locks, which a process loses when it closes any descriptor of the file, the
  // holder's lock would be gone and this open would succeed.
  EXPECT_FALSE(FileUtils::CanOpenFile(File, TFile::READ_WRITE, TFile::SHARE_NONE));
}

TEST_F(FileFunctionsTest, AttributeFunctionsNeedAnExistingFile)
{
  const TFileName Missing(Scratch.PathOf("missing.txt"));
  // The message quotes the full path, so it is built from the same TFileName that the three calls
  // receive.
  const std::string Message = "File \"" + Missing.GetFullPath() + "\" doesn't exist.";
  EXPECT_FILE_UTILS_ERROR(FileUtils::ClearReadOnlyAttribute(Missing), Message);
  EXPECT_FILE_UTILS_ERROR(FileUtils::IsFileReadOnly(Missing), Message);
  EXPECT_FILE_UTILS_ERROR(FileUtils::SetHiddenAttribute(Missing), Message);
}

TEST_F(FileFunctionsTest, ReadOnlyAttributeIsTheWriteBit)
{
  const TFileName File(MakeFile("ro.txt", 0444));
  EXPECT_TRUE(FileUtils::IsFileReadOnly(File));
  // The file starts as 0444, so the answer has to turn from true to false through this call alone.
  FileUtils::ClearReadOnlyAttribute(File);
  EXPECT_FALSE(FileUtils::IsFileReadOnly(File));
  FileUtils::SetHiddenAttribute(File);
  // The text is read under the old full path, which shows that hiding the file neither renamed it
  // nor touched its bytes.
  EXPECT_EQ("content", Testing::ReadWholeFile(File.GetFullPath()));
}

TEST_F(FileFunctionsTest, DeleteFileRemovesReadOnlyFilesAndToleratesMissingOnes)
{
  const TFileName ReadOnly(MakeFile("ro.txt", 0444));
  EXPECT_TRUE(FileUtils::DeleteFile(ReadOnly));
  EXPECT_FALSE(FileUtils::FileExists(ReadOnly));
  // The file is already gone here, and the result is still true: it tells that no such file is
  // left, not that this call removed one. The next line shows the same for a name whose folder is
  // missing too.
  EXPECT_TRUE(FileUtils::DeleteFile(ReadOnly));
  EXPECT_TRUE(FileUtils::DeleteFile(Scratch.PathOf("never/was.txt")));
  // A folder is not a file: it exists, and deleting it fails.
  EXPECT_FALSE(FileUtils::DeleteFile(Scratch.GetPath()));
  EXPECT_TRUE(Platform::IsFolder(Scratch.GetPath()));
}

TEST_F(FileFunctionsTest, CreateDirectoryMakesTheMissingAncestorsTopDown)
{
  const std::string Base = Scratch.GetPath();
  // GetPath() ends in a slash, which the plain concatenation here and in the loop relies on. The
  // part "file.txt" names a file, so the folders to make end at "A/B/C/".
  const TFileName Deep(Base + "A/B/C/file.txt");
  FileUtils::CreateDirectory(Deep);
  for (const char* Folder : {"A", "A/B", "A/B/C"})
    EXPECT_TRUE(Platform::IsFolder(Base + Folder)) << Folder;
  EXPECT_FALSE(Platform::Exists(Base + "A/B/C/file.txt"));
  // Present already: nothing to do.
  FileUtils::CreateDirectory(Deep);
  // A bare name has no directory part, so the call has nothing to make and must not fail on the
  // empty directory.
  FileUtils::CreateDirectory(TFileName("bare-name.txt"));
  EXPECT_FALSE(Platform::Exists("bare-name.txt"));
}

TEST_F(FileFunctionsTest, CreateDirectoryNamesTheFolderThatCouldNotBeMade)
{
  // The folders are made from the top down. For "plain.txt/sub/deeper/" the first one missing is
  // "plain.txt/", which cannot be made because a plain file has that name, so the message names
  // that folder and not the deepest one.
  const std::string File = MakeFile("plain.txt");
  EXPECT_FILE_UTILS_ERROR(FileUtils::CreateDirectory(TFileName(File + "/sub/deeper/")),
                          "Was not able to create the directory '" + File + "/'.");
  EXPECT_FALSE(Platform::IsFolder(File));
}

TEST(FileFunctions, ParentDirectoryRule)
{
  struct TCase
  {
    const char* Path;
    bool HasParent;
    const char* Parent;
  };
  // The name part is dropped first, then the last folder of what is left: "/a/b/name.txt" becomes
  // "/a/b/" and then "/a/". A folder directly below the root, such as "/a/", counts as having no
  // parent, so "/" is not a result; the relative "a/" has none either.
  const TCase Cases[] = {
    {"/x/A/B/", true, "/x/A/"},
    {"/a/b/", true, "/a/"},
    {"/a/b", false, ""}, // the directory is "/a/"
    {"/a/b/name.txt", true, "/a/"},
    {"a/b/", true, "a/"},
    {"a/b/c/", true, "a/b/"},
    {"/a/", false, ""},
    {"a/", false, ""},
    {"/", false, ""},
    {"name.txt", false, ""},
    {"", false, ""},
  };
  for (const TCase& Case : Cases)
  {
    const TFileName Path(Case.Path);
    EXPECT_EQ(Case.HasParent, FileUtils::HasParentDirectory(Path)) << Case.Path;
    // GetParentDirectory may be called only where HasParentDirectory says yes. In the other rows
    // the test breaks this precondition on purpose and expects the assertion, whose text holds the
    // condition as written in the code.
    if (Case.HasParent)
    {
      const TFileName Parent = FileUtils::GetParentDirectory(Path);
      // Full path and directory must be equal and the name empty: the parent is a pure folder name
      // with its closing slash, ready to have a file name put behind it.
      EXPECT_EQ(Case.Parent, Parent.GetFullPath()) << Case.Path;
      EXPECT_EQ(Case.Parent, Parent.GetDirectory()) << Case.Path;
      EXPECT_EQ("", Parent.GetName());
    }
    else
      EXPECT_ASSERTION(FileUtils::GetParentDirectory(Path), "HasParentDirectory(Path)");
  }
}

TEST_F(FileFunctionsTest, LocalAppDataFolderHonoursXdgAndIsCreated)
{
  // Neither "xdg" nor "data" exists yet, so two levels have to be made.
  const std::string Data = Scratch.PathOf("xdg/data");
  Testing::TScopedEnvironment DataHome("XDG_DATA_HOME", Data);
  // A braced list is evaluated from left to right and before the loop body, so
  // GetLocalAppDataFolder meets the missing folder and FindLocalAppDataFolder runs when the first
  // call is done. Both must give the same name.
  for (const TFileName& Folder : {FileUtils::GetLocalAppDataFolder(), FileUtils::FindLocalAppDataFolder()})
  {
    EXPECT_EQ(Data + "/", Folder.GetDirectory());
    EXPECT_EQ(Data + "/", Folder.GetFullPath());
    EXPECT_EQ("", Folder.GetName());
  }
  EXPECT_TRUE(Platform::IsFolder(Data));
}

TEST_F(FileFunctionsTest, AppDataFolderFailureIsFatalExceptOnTheReportPath)
{
  // A plain file where a folder is needed makes every path below it fail with ENOTDIR, whatever
  // rights the user running the test has.
  const std::string Blocker = MakeFile("blocker");
  Testing::TScopedEnvironment DataHome("XDG_DATA_HOME", Blocker + "/data");
  // The two functions differ only in how they fail: this one returns an empty name, while
  // GetLocalAppDataFolder ends in a broken invariant that carries the system's error text.
  EXPECT_TRUE(FileUtils::FindLocalAppDataFolder().IsEmpty());
  EXPECT_INVARIANT(FileUtils::GetLocalAppDataFolder(), "false", Platform::ErrorText(ENOTDIR),
                   "GetLocalAppDataFolder");
}

// Only a place for dialogs to start: a folder that cannot be used is passed over, and without
// any the name is empty, never the end of the program.
TEST_F(FileFunctionsTest, DocumentsFolderFailureIsNeverFatal)
{
  const std::string Blocker = MakeFile("blocker");
  const std::string Home = Scratch.PathOf("home");
  ASSERT_TRUE(Platform::MakeFolder(Home));
  Testing::TScopedEnvironment HomeVariable("HOME", Home);
  Testing::TScopedEnvironment ConfigHome("XDG_CONFIG_HOME", nullptr);
  // The documents folder named here lies below a plain file and cannot be made, so the result
  // falls back to the home folder.
  Testing::TScopedEnvironment Documents("XDG_DOCUMENTS_DIR", Blocker + "/docs");
  EXPECT_EQ(Home + "/", FileUtils::GetMyDocumentsFolder().GetFullPath());

  // Declared after HomeVariable, so it is in force for the last call and is destroyed before it.
  // With HOME naming a plain file no candidate is left.
  Testing::TScopedEnvironment NoHome("HOME", Blocker);
  EXPECT_TRUE(FileUtils::GetMyDocumentsFolder().IsEmpty());
}

TEST_F(FileFunctionsTest, AnAppDataPathWithCharactersWindowsRefusesIsUsed)
{
  // The characters * < > " ? | and the space are ordinary bytes in a Linux name, so the folder
  // from the environment must come back unchanged, with just the closing slash added.
  const std::string Odd = Scratch.PathOf("odd*data <\"1\"> ?|");
  Testing::TScopedEnvironment DataHome("XDG_DATA_HOME", Odd);
  EXPECT_EQ(Odd + "/", FileUtils::FindLocalAppDataFolder().GetFullPath());
  EXPECT_EQ(Odd + "/", FileUtils::GetLocalAppDataFolder().GetFullPath());
}

TEST_F(FileFunctionsTest, DocumentsFolderHonoursXdgAndIsCreated)
{
  // The folder is missing at first; the last expectation shows that asking for its name made it.
  const std::string Documents = Scratch.PathOf("papers");
  Testing::TScopedEnvironment DocumentsDir("XDG_DOCUMENTS_DIR", Documents);
  const TFileName Folder = FileUtils::GetMyDocumentsFolder();
  EXPECT_EQ(Documents + "/", Folder.GetFullPath());
  EXPECT_TRUE(Platform::IsFolder(Documents));
}

TEST(FileFunctions, ToStringOfSixtyFourBitValues)
{
  struct TCase
  {
    std::int64_t Value;
    const char* Text;
  };
  // 5000000000 does not fit into 32 bits, so a narrowing on the way would show. The smallest value
  // has no positive counterpart in 64 bits, so a conversion that negates first would overflow on
  // it.
  const TCase Cases[] = {
    {0, "0"},
    {-1, "-1"},
    {5000000000LL, "5000000000"},
    {std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
    {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Text, FileUtils::ToString(Case.Value));
}

TEST(FileFunctions, JoinRelativeBelowConvertsWindowsSeparators)
{
  const TFileName Base("/home/u/.local/share/");
  struct TCase
  {
    const char* Relative;
    const char* Joined;
  };
  // Backslashes and slashes both separate parts. Parts are compared as a whole, so "..data",
  // "a..b" and "..." are ordinary names although they contain full stops; just the exact parts "."
  // and ".." are refused, as the next test shows.
  const TCase Cases[] = {
    {"Vorlain\\Test\\lang.vldb", "/home/u/.local/share/Vorlain/Test/lang.vldb"},
    {"Vorlain/Test/lang.vldb", "/home/u/.local/share/Vorlain/Test/lang.vldb"},
    {"lang.vldb", "/home/u/.local/share/lang.vldb"},
    {"..data\\a..b\\...", "/home/u/.local/share/..data/a..b/..."},
    {".hidden\\x.", "/home/u/.local/share/.hidden/x."},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(Case.Joined, FileUtils::JoinRelativeBelow(Base, Case.Relative).GetFullPath()) << Case.Relative;

  // Only the directory of the base counts.
  EXPECT_EQ("/base/x/y", FileUtils::JoinRelativeBelow(TFileName("/base/name.txt"), "x\\y").GetFullPath());
  // With an empty base the result stays relative.
  EXPECT_EQ("x/y", FileUtils::JoinRelativeBelow(TFileName(), "x\\y").GetFullPath());
}

TEST(FileFunctions, JoinRelativeBelowRefusesEveryWayOut)
{
  const TFileName Base("/home/u/.local/share/");
  struct TCase
  {
    std::string Relative;
    std::string Message;
  };
  // The rows also fix the order of the tests. "\\server\share\x" has an empty part but is reported
  // as absolute. The last row needs its explicit length of 7, because a string made from a plain
  // literal would end at the NUL; it holds a ".." too, yet the NUL is reported, and without
  // quoting the path.
  const TCase Cases[] = {
    {"", "The relative path is empty."},
    {"..\\x", "The relative path \"..\\x\" contains the part \"..\"."},
    {"a\\..\\..\\b", "The relative path \"a\\..\\..\\b\" contains the part \"..\"."},
    {"a/..", "The relative path \"a/..\" contains the part \"..\"."},
    {"..", "The relative path \"..\" contains the part \"..\"."},
    {".\\a", "The relative path \".\\a\" contains the part \".\"."},
    {"a\\.\\b", "The relative path \"a\\.\\b\" contains the part \".\"."},
    {"\\abs", "The relative path \"\\abs\" is absolute."},
    {"/etc/passwd", "The relative path \"/etc/passwd\" is absolute."},
    {"\\\\server\\share\\x", "The relative path \"\\\\server\\share\\x\" is absolute."},
    {"C:\\x", "The relative path \"C:\\x\" is absolute."},
    {"c:x", "The relative path \"c:x\" is absolute."},
    {"a\\\\b", "The relative path \"a\\\\b\" contains an empty part."},
    {"a\\", "The relative path \"a\\\" contains an empty part."},
    {std::string("a\0/../b", 7), "The relative path contains a NUL character."},
  };
  for (const TCase& Case : Cases)
    EXPECT_FILE_UTILS_ERROR(FileUtils::JoinRelativeBelow(Base, Case.Relative), Case.Message);

  // Characters that Windows refuses are plain characters below the base; a part Linux cannot
  // hold is still no name.
  EXPECT_EQ("/home/u/.local/share/a/b?<*>|\".vldb", FileUtils::JoinRelativeBelow(Base, "a\\b?<*>|\".vldb").GetFullPath());
  // A part of 256 bytes is one more than a Linux name can hold. JoinRelativeBelow lets it pass its
  // own rules, and the error comes as EInvalidFileName instead.
  EXPECT_THROW(FileUtils::JoinRelativeBelow(Base, "a\\" + std::string(256, 'b')), FileUtils::EInvalidFileName);
}

TEST_F(FileFunctionsTest, EachFunctionLeavesItsTraceEntry)
{
  const TFileName File(MakeFile("traced.txt"));
  const TFileName Missing(Scratch.PathOf("missing.txt"));
  struct TCase
  {
    const char* Name;
    std::function<void()> Call;
  };
  // DeleteFile gets the missing name, so the file stays in place for the other rows. InvalidOp is
  // reached through a call that must fail, and its exception is caught inside the lambda so that
  // the loop can go on.
  const TCase Cases[] = {
    {"FileExists", [&] { FileUtils::FileExists(File); }},
    {"PathExists", [&] { FileUtils::PathExists(File); }},
    {"CanOpenFile", [&] { FileUtils::CanOpenFile(File, 0, 0); }},
    {"CanOverwriteFile", [&] { FileUtils::CanOverwriteFile(File); }},
    {"ClearReadOnlyAttribute", [&] { FileUtils::ClearReadOnlyAttribute(File); }},
    {"IsFileReadOnly", [&] { FileUtils::IsFileReadOnly(File); }},
    {"SetHiddenAttribute", [&] { FileUtils::SetHiddenAttribute(File); }},
    {"DeleteFile", [&] { FileUtils::DeleteFile(Missing); }},
    {"CreateDirectory", [&] { FileUtils::CreateDirectory(File); }},
    {"InvalidOp", [&] { EXPECT_THROW(FileUtils::IsFileReadOnly(Missing), FileUtils::EFileUtilsError); }},
  };
  for (const TCase& Case : Cases)
  {
    // The trace keeps only its latest lines, so the call's lines are found after a marker.
    const std::string Marker = std::string("Marker before ") + Case.Name + "\n";
    // The newline is cut off here and kept in Marker, because the trace ends each line with one;
    // searching with it finds the whole line.
    Tracker::AddTraceLine(Marker.substr(0, Marker.size() - 1));
    Case.Call();
    const std::string Trace = Tracker::GetTrace();
    // The search runs from the end, so the latest marker is found.
    const std::string::size_type MarkerAt = Trace.rfind(Marker);
    // Has to stop the test: with npos the sum in the next line would wrap round and cut the trace
    // at a meaningless place.
    ASSERT_NE(std::string::npos, MarkerAt) << Case.Name;
    const std::string Added = Trace.substr(MarkerAt + Marker.size());
    EXPECT_NE(std::string::npos, Added.find(std::string(Case.Name) + "(Include/Cpp/FileUtils/FileUtils.cpp@"))
      << Case.Name << "\n" << Added;
    // The exit line is wanted for InvalidOp as well, which is left by an exception, so it has to
    // be written while the stack unwinds.
    EXPECT_NE(std::string::npos, Added.find("Exit " + std::string(Case.Name) + "\n")) << Case.Name;
  }
}
