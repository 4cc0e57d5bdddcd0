/*
 * Pins down the wording of the internal-error box, both for errors that carry source details and
 * for failed assertions and invariants. The expected strings are written out whole, so a changed
 * word, line break or order of lines fails here.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "FileUtils/FileUtils.h"
#include "InternalErrors.h"

namespace
{
  const std::string HEAD = "There was an internal error in the program and the program has to be shut down.\n"
                           "Please report this error to the software vendor.\n"
                           "\n";
}

TEST(InternalErrorBox, TextsFollowTheThreeFixedLines)
{
  try
  {
    FileUtils::InvalidOp("Something <failed>.");
  }
  catch (const FileUtils::EFileUtilsError& E)
  {
    const Exceptions::TExceptionInfo Info = E.GetExceptionInfo();
    // The file, line number and compile time are taken from Info, because the last two change with
    // edits and builds of the library.
    EXPECT_EQ(HEAD + "Error: Something <failed>.\n" + "Exception name: FileUtils::EFileUtilsError\n" +
                "Thrown from function: InvalidOp\n" + "Thrown from file: " + Info.GetFile() + "\n" +
                "Thrown from line: " + std::to_string(Info.GetLine()) + "\n" + "File complied at: " +
                Info.GetCompileDate() + " " + Info.GetCompileTime() + "\n",
              Bugwisp::ExceptionInfoErrorText(Info));
    EXPECT_EQ("Include/Cpp/FileUtils/FileUtils.cpp", Info.GetFile());
  }
  EXPECT_EQ(HEAD + "Error: plain failure\nException name: std::out_of_range\n",
            Bugwisp::ClassLibraryExceptionErrorText(std::out_of_range("plain failure")));
  EXPECT_EQ(HEAD + "Error: Unknown error.\n", Bugwisp::InternalErrorText("Unknown error."));
  EXPECT_EQ("Internal program error in Bugwisp.exe!", std::string(Bugwisp::INTERNAL_ERROR_CAPTION));
}

TEST(InternalErrorBox, AssertionNamesTheFileWithItsExtension)
{
  // Either kind of slash ends the folder part, and a name with no slash or extension stays whole.
  EXPECT_EQ("Assertion failed: file Main.cpp, line 12, x>0", Bugwisp::AssertText("x>0", "/src/Bugwisp/Main.cpp", 12));
  EXPECT_EQ("Assertion failed: file Main.cpp, line 7, p", Bugwisp::AssertText("p", "C:\\src\\Main.cpp", 7));
  EXPECT_EQ("Assertion failed: file Makefile, line 1, q", Bugwisp::AssertText("q", "Makefile", 1));
}

TEST(InternalErrorBox, InvariantKeepsWhatFollowsTheLastBackslash)
{
  // Here a forward slash does not cut the path: "C:\src\dir/File.cpp" keeps "dir/File.cpp", and a
  // path without a backslash stays whole.
  EXPECT_EQ("Invariant test failed: a!=b\nThey differ.\nFunction=TX::Run in file dir/File.cpp at line 42",
            Bugwisp::InvariantText("a!=b", "They differ.", "TX::Run", "C:\\src\\dir/File.cpp", 42));
  // An empty message still takes up its line, and a line number of -1 is printed as it is.
  EXPECT_EQ("Invariant test failed: c\n\nFunction=F in file Include/Cpp/Xml/XMLParser.cpp at line -1",
            Bugwisp::InvariantText("c", "", "F", "Include/Cpp/Xml/XMLParser.cpp", -1));
}
