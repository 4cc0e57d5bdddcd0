/*
 * Checks what raising an exception leaves behind: a record in the exception object, a copy of it
 * as the latest record, and lines in the trace. The latest record and the trace are shared state
 * that outlives each exception, so the tests read them right after the construction they examine.
 * Constructing an exception updates both; copying, throwing and rethrowing it must not. The plain
 * record type and the text of the system's last error are tested on their own.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Errors/Exceptions.h"
#include "Platform/LastError.h"
#include "Support/TestHooks.h"
#include "Utils/Tracker.h"

namespace Sample
{
  // Declared inside a namespace because the recorded name must include it: "Sample::ESampleError".
  VORLAIN_DECLARE_EXCEPTION(ESampleError);
}

namespace
{

  class TSampleImpl
  {
  public:
    [[noreturn]] static void InvalidOp(const std::string& Message)
    {
      throw Sample::ESampleError(VORLAIN_EXCEPTION_INFO(Message, "TSampleImpl::InvalidOp"));
    }
  };

  // Splits the trace at line ends, so "a\nb\n" gives "a" and "b"; text after the last line end is
  // left out.
  std::vector<std::string> TraceLines()
  {
    std::vector<std::string> Lines;
    const std::string Trace = Tracker::GetTrace();
    std::string::size_type Start = 0;
    for (std::string::size_type End; (End = Trace.find('\n', Start)) != std::string::npos; Start = End + 1)
      Lines.push_back(Trace.substr(Start, End - Start));
    return Lines;
  }

  // Pattern: 'A' upper-case letter, 'a' lower-case letter, '9' digit, 'D' blank or 1-3; other characters stand for themselves.
  bool MatchesShape(const std::string& Text, const std::string& Shape)
  {
    // Equal lengths are required first, which keeps the index into Shape within range below.
    if (Text.size() != Shape.size())
      return false;
    for (std::size_t i = 0; i < Text.size(); ++i)
    {
      const char c = Text[i];
      // The 'D' place allows for the way __DATE__ pads a day below ten with a blank: "Mar  8 2007"
      // fits "Aaa D9 9999".
      const bool Ok = Shape[i] == 'A'   ? (c >= 'A' && c <= 'Z')
                      : Shape[i] == 'a' ? (c >= 'a' && c <= 'z')
                      : Shape[i] == '9' ? (c >= '0' && c <= '9')
                      : Shape[i] == 'D' ? (c == ' ' || (c >= '1' && c <= '3'))
                                        : c == Shape[i];
      if (!Ok)
        return false;
    }
    return true;
  }
}

TEST(Exceptions, RaisedErrorFillsItsOwnAndTheLatestRecord)
{
  try
  {
    TSampleImpl::InvalidOp("Something broke.");
    // Reached only if nothing was thrown.
    FAIL();
  }
  catch (const Exceptions::EException& E)
  {
    // The same expectations hold for the object's own record and for the latest one.
    for (const Exceptions::TExceptionInfo& Info : {E.GetExceptionInfo(), Exceptions::GetLastExceptionInfo()})
    {
      EXPECT_EQ("Something broke.", Info.GetMessage());
      EXPECT_EQ("Sample::ESampleError", Info.GetExceptionName());
      EXPECT_EQ("TSampleImpl::InvalidOp", Info.GetFunction());
      // The path is expected relative to the source root, so the result depends on how the build
      // names its files.
      EXPECT_EQ("Tests/Foundation/ExceptionsTest.cpp", Info.GetFile());
      EXPECT_GT(Info.GetLine(), 0);
      EXPECT_TRUE(MatchesShape(Info.GetCompileDate(), "Aaa D9 9999")) << Info.GetCompileDate();
      EXPECT_TRUE(MatchesShape(Info.GetCompileTime(), "99:99:99")) << Info.GetCompileTime();
    }
    EXPECT_STREQ("Something broke.", E.what());
  }
}

TEST(Exceptions, PlainRootExceptionIsNamedByNamespaceAndClass)
{
  const Exceptions::EException E(VORLAIN_EXCEPTION_INFO("root", "InvalidOp"));
  EXPECT_EQ("Exceptions::EException", E.GetExceptionInfo().GetExceptionName());
  EXPECT_EQ("Exceptions::EException", Exceptions::GetLastExceptionInfo().GetExceptionName());
}

TEST(Exceptions, EachObjectKeepsItsOwnRecordWhileTheLatestRecordMoves)
{
  const Sample::ESampleError First(VORLAIN_EXCEPTION_INFO("first", "F1"));
  // Taken before the second exception is built, to show that the text belongs to the first object
  // and isn't overwritten.
  const char* FirstText = First.what();
  const Exceptions::EException Second(VORLAIN_EXCEPTION_INFO("second", "F2"));

  EXPECT_STREQ("first", FirstText);
  EXPECT_EQ("first", First.GetExceptionInfo().GetMessage());
  EXPECT_EQ("F1", First.GetExceptionInfo().GetFunction());
  EXPECT_EQ("second", Second.GetExceptionInfo().GetMessage());
  // Constructed but never thrown, the second object still replaced the latest record.
  EXPECT_EQ("second", Exceptions::GetLastExceptionInfo().GetMessage());
  EXPECT_EQ("Exceptions::EException", Exceptions::GetLastExceptionInfo().GetExceptionName());
}

TEST(Exceptions, OneRaiseLeavesFourTraceLinesAndCopyingLeavesNone)
{
  // An open entry around the raise puts the expected lines one level deep, hence their two leading
  // blanks.
  Tracker::TTracker Outer("Raiser", "r.cpp", 1);
  const Sample::ESampleError E(VORLAIN_EXCEPTION_INFO("four lines", "F"));
  const std::vector<std::string> After = TraceLines();
  // At least the line of Outer and the four of the raise; the trace may hold older lines, so only
  // the last four are compared.
  ASSERT_GE(After.size(), 5u);
  const std::vector<std::string> Tail(After.end() - 4, After.end());
  // Position 0 means the line starts with this text; the line number after the @ is left open.
  EXPECT_EQ(0u, Tail[0].find("  TExceptionInfoImpl::TExceptionInfoImpl(Include/Cpp/Errors/Exceptions.cpp@"));
  // ") four lines" has 12 characters, so finding it at size minus 12 means that the message ends
  // the line.
  EXPECT_EQ(Tail[0].size() - 12, Tail[0].find(") four lines"));
  EXPECT_EQ("  Exit TExceptionInfoImpl::TExceptionInfoImpl", Tail[1]);
  EXPECT_EQ(0u, Tail[2].find("  EException::EException(Include/Cpp/Errors/Exceptions.cpp@"));
  EXPECT_NE(std::string::npos, Tail[2].find(") four lines"));
  EXPECT_EQ("  Exit EException::EException", Tail[3]);

  const std::string TraceBefore = Tracker::GetTrace();
  const Exceptions::TExceptionInfo LatestBefore = Exceptions::GetLastExceptionInfo();
  try
  {
    try
    {
      // Throwing a named object copies it, and the handler below rethrows that copy; neither step
      // may add trace lines or replace the latest record.
      throw E;
    }
    catch (const Sample::ESampleError&)
    {
      throw;
    }
  }
  catch (const Sample::ESampleError& Copy)
  {
    EXPECT_EQ("four lines", Copy.GetExceptionInfo().GetMessage());
  }
  EXPECT_EQ(TraceBefore, Tracker::GetTrace());
  EXPECT_EQ(LatestBefore.GetMessage(), Exceptions::GetLastExceptionInfo().GetMessage());
}

TEST(ExceptionInfo, SixArgumentRecordHasNoExceptionNameAndCopiesKeepAllFields)
{
  const Exceptions::TExceptionInfo Empty;
  EXPECT_EQ("", Empty.GetMessage());
  EXPECT_EQ(0, Empty.GetLine());

  Exceptions::TExceptionInfo Info("m", "f", "file.cpp", 12, "Mar 28 2007", "17:06:59");
  EXPECT_EQ("", Info.GetExceptionName());
  Exceptions::TExceptionInfo Copy(Info);
  Exceptions::TExceptionInfo Assigned;
  Assigned = Info;
  // Self-assignment must leave the fields intact; Info is checked with the copies below.
  Info = Info;
  for (const Exceptions::TExceptionInfo* I : {&Info, &Copy, &Assigned})
  {
    EXPECT_EQ("m", I->GetMessage());
    EXPECT_EQ("f", I->GetFunction());
    EXPECT_EQ("file.cpp", I->GetFile());
    EXPECT_EQ(12, I->GetLine());
    EXPECT_EQ("Mar 28 2007", I->GetCompileDate());
    EXPECT_EQ("17:06:59", I->GetCompileTime());
    EXPECT_EQ("", I->GetExceptionName());
  }
}

TEST(Exceptions, LastErrorTextIsTheSystemSentenceWithoutLineEnd)
{
  Platform::SetLastError(ENOENT);
  EXPECT_EQ("No such file or directory", GetLastErrorText());
  // Error code 0 gives an empty text rather than the system's sentence for success.
  Platform::SetLastError(0);
  EXPECT_EQ("", GetLastErrorText());
}
