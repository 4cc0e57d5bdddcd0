/*
 * Checks how TFileName takes a path apart into directory, name and extension, puts it together
 * again, and compares and orders the results. No test touches the disk; the names are plain
 * values. One helper compares the parts and the full path together, so a setter that updates a
 * part but not the full path is caught. The limits of 4095 bytes for a path and 255 for one part,
 * and the ban on NUL, are tried through constructors and setters alike, and a refused change must
 * leave the old value in place.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "FileUtils/FileName.h"
#include "Support/ExpectRaised.h"

using FileUtils::TFileName;

namespace
{
  // The two reasons for which a name is refused, in the exact words of the exception.
  const char NulMessage[] = "A filename cannot contain a NUL character.";
  const char LengthMessage[] = "File name exceeds maximum length.";

  // A path of Length bytes made of parts of 200 bytes, as deep folders give.
  std::string LongPath(std::size_t Length)
  {
    std::string Path;
    // A slash is put at each index that 201 divides, so the path is "/" and 200 letters over and
    // over. For 4095 that is 20 whole groups (4020 bytes), a slash and 74 letters. Parts stay
    // below 255 bytes, so only the limit on the whole path can refuse such a name.
    while (Path.size() < Length)
      Path += Path.size() % 201 == 0 ? '/' : 'a';
    return Path;
  }

  // Runs Statement, expects EInvalidFileName with Message raised by the file-name unit.
#define EXPECT_INVALID_FILE_NAME(Statement, ExpectedMessage) \
  EXPECT_RAISED(Statement, FileUtils::EInvalidFileName, ExpectedMessage, "TFileNameImpl::InvalidOp")

  // FullPath also serves as the label of the failure messages. The last line compares c_str() with
  // it, so both ways of reading the full path must agree.
  void ExpectParts(const TFileName& Name, const std::string& Directory, const std::string& Base,
                   const std::string& Extension, const std::string& FullPath)
  {
    EXPECT_EQ(Directory, Name.GetDirectory()) << FullPath;
    EXPECT_EQ(Base, Name.GetName()) << FullPath;
    EXPECT_EQ(Extension, Name.GetExtension()) << FullPath;
    EXPECT_EQ(FullPath, Name.GetFullPath());
    EXPECT_STREQ(FullPath.c_str(), Name.c_str());
  }
}

TEST(FileName, SplitsAFullPathIntoItsParts)
{
  struct TCase
  {
    const char* Path;
    const char* Directory;
    const char* Name;
    const char* Extension;
    const char* FullPath;
  };
  // The directory reaches up to and including the last slash, and the extension starts behind the
  // last full stop after it: "a..txt" gives "a." and "txt", and the stop in "dir.d/file" does not
  // count. A name that ends in a full stop has no extension and keeps the stop, while ".profile"
  // is all extension with an empty name.
  const TCase Cases[] = {
    {"/data/report.txt", "/data/", "report", "txt", "/data/report.txt"},
    {"report", "", "report", "", "report"},
    {"/data/", "/data/", "", "", "/data/"},
    {"/", "/", "", "", "/"},
    {"archive.tar.gz", "", "archive.tar", "gz", "archive.tar.gz"},
    {"/data/name.", "/data/", "name.", "", "/data/name."},
    {"a.b.", "", "a.b.", "", "a.b."},
    {"a..txt", "", "a.", "txt", "a..txt"},
    {".profile", "", "", "profile", ".profile"},
    {"/data/.profile", "/data/", "", "profile", "/data/.profile"},
    // A final "." or ".." is a folder and stays the folder it names, never its parent.
    {".", "./", "", "", "./"},
    {"..", "../", "", "", "../"},
    {"/data/.", "/data/./", "", "", "/data/./"},
    {"a/.", "a/./", "", "", "a/./"},
    {"a/..", "a/../", "", "", "a/../"},
    // Three or more full stops are an ordinary name.
    {"...", "", "...", "", "..."},
    {"a/....", "a/", "....", "", "a/...."},
    // Drive letters and backslashes mean nothing special here.
    {"C:name.txt", "", "C:name", "txt", "C:name.txt"},
    {"C:\\Data\\x.txt", "", "C:\\Data\\x", "txt", "C:\\Data\\x.txt"},
    {"dir.d/file", "dir.d/", "file", "", "dir.d/file"},
  };
  for (const TCase& Case : Cases)
  {
    ExpectParts(TFileName(Case.Path), Case.Directory, Case.Name, Case.Extension, Case.FullPath);
    ExpectParts(TFileName(std::string(Case.Path)), Case.Directory, Case.Name, Case.Extension, Case.FullPath);
    // Assigned over a value with all three parts set, so a part left over from "/old/value.bin"
    // would show in rows where that part is empty.
    TFileName Assigned("/old/value.bin");
    Assigned = Case.Path;
    ExpectParts(Assigned, Case.Directory, Case.Name, Case.Extension, Case.FullPath);
  }
}

TEST(FileName, EmptyPathHasNoParts)
{
  const TFileName Default;
  EXPECT_TRUE(Default.IsEmpty());
  ExpectParts(Default, "", "", "", "");

  TFileName Cleared("/data/report.txt");
  EXPECT_FALSE(Cleared.IsEmpty());
  // Assigning "" must empty the parts as well as the full path, giving the same state as the
  // default constructor.
  Cleared = "";
  EXPECT_TRUE(Cleared.IsEmpty());
  ExpectParts(Cleared, "", "", "", "");
}

TEST(FileName, SettersNormaliseTheirPartAndRebuildTheFullPath)
{
  // The steps build on each other: each setter works on what the one before left behind, so their
  // order cannot be changed without new expectations.
  TFileName Name("/data/report.txt");
  Name.SetExtension(".csv");
  ExpectParts(Name, "/data/", "report", "csv", "/data/report.csv");
  // One leading full stop is taken as the separator and dropped. "..txt" therefore leaves the
  // extension ".txt", and the full path gets its own stop in front: "report..txt".
  Name.SetExtension("..txt");
  ExpectParts(Name, "/data/", "report", ".txt", "/data/report..txt");
  Name.SetExtension("");
  ExpectParts(Name, "/data/", "report", "", "/data/report");
  // The closing slash is added when it is missing and not doubled when it is there, as the next
  // call shows.
  Name.SetDirectory("/other");
  ExpectParts(Name, "/other/", "report", "", "/other/report");
  Name.SetDirectory("/other/");
  ExpectParts(Name, "/other/", "report", "", "/other/report");
  Name.SetDirectory("");
  ExpectParts(Name, "", "report", "", "report");
  Name.SetName("summary");
  ExpectParts(Name, "", "summary", "", "summary");
  // The extension has been empty since the earlier call, and the directory too, so without a name
  // nothing is left and the object counts as empty.
  Name.SetName("");
  ExpectParts(Name, "", "", "", "");
  EXPECT_TRUE(Name.IsEmpty());
}

TEST(FileName, LengthLimitsArePathMaxAndNameMax)
{
  // 4095 bytes and the closing NUL fill Linux's PATH_MAX of 4096. One more letter makes the last
  // part 75 bytes long, far from its own limit, so the refusal is about the whole path.
  const std::string Longest = LongPath(4095);
  EXPECT_EQ(Longest, TFileName(Longest).GetFullPath());
  EXPECT_INVALID_FILE_NAME(TFileName(Longest + "b"), LengthMessage);

  // The limit is on the whole path, reached here through the extension.
  TFileName Name(LongPath(4093));
  // 4093 bytes, the full stop and one letter make 4095; a second letter would make 4096.
  Name.SetExtension("b");
  EXPECT_EQ(4095u, Name.GetFullPath().size());
  EXPECT_INVALID_FILE_NAME(Name.SetExtension("bc"), LengthMessage);

  // One part of a path holds at most 255 bytes, wherever it stands.
  const std::string Part(255, 'p');
  // The extension and its full stop count as part of the name: 250 + 5 bytes for ".vtrf" is
  // exactly 255, and the 251 of the next loop gives 256.
  for (const std::string& Path : {"/" + Part, Part + "/x", "/d/" + Part.substr(0, 250) + ".vtrf"})
    EXPECT_EQ(Path, TFileName(Path).GetFullPath());
  for (const std::string& Path : {"/" + Part + "q", Part + "q/x", "/d/" + Part.substr(0, 251) + ".vtrf"})
    EXPECT_INVALID_FILE_NAME(TFileName{Path}, LengthMessage);
  // SetName(Part) fails although Part alone would fit, because the extension stays: 255 + 5 is
  // 260. The last line shows that neither refused setter changed the value.
  TFileName Short("/d/a.vtrf");
  EXPECT_INVALID_FILE_NAME(Short.SetName(Part), LengthMessage);
  EXPECT_INVALID_FILE_NAME(Short.SetDirectory("/" + Part + "q"), LengthMessage);
  EXPECT_EQ("/d/a.vtrf", Short.GetFullPath());
}

// Linux refuses only the NUL byte in a name: the characters that Windows refuses name files
// that a translator may have, and they are kept as they are.
TEST(FileName, EveryByteButNulIsAllowed)
{
  for (const char* Path : {"/data/a*.txt", "What?.vtrf", "/x\"y/z", "<", "Demo<1>.vtrf", "a|b", "/da*ta/", "x.t?t",
                           "/d/\x01\t\xFF.vtrf", "\\\\server\\share"})
    EXPECT_EQ(Path, TFileName(Path).GetFullPath());
  // The setters must be as generous as the constructors, each with a character that Windows
  // refuses.
  TFileName Name("/data/report.txt");
  Name.SetDirectory("/da|ta");
  Name.SetName("re*port \"1\"");
  Name.SetExtension("t<t>");
  EXPECT_EQ("/da|ta/re*port \"1\".t<t>", Name.GetFullPath());

  // The lengths are given explicitly, since a string made from a bare literal would end before the
  // NUL. The three rows put it into the name, into the directory, and alone.
  for (const std::string& Path : {std::string("a\0b", 3), std::string("/d\0/x", 5), std::string(1, '\0')})
    EXPECT_INVALID_FILE_NAME(TFileName{Path}, NulMessage);
  EXPECT_INVALID_FILE_NAME(Name.SetName(std::string("x\0", 2)), NulMessage);
  EXPECT_INVALID_FILE_NAME(Name.SetExtension(std::string("\0", 1)), NulMessage);
  // Length is tested before the bytes.
  EXPECT_INVALID_FILE_NAME(TFileName(std::string(4096, '\0')), LengthMessage);
}

TEST(FileName, RefusedChangeLeavesTheOldValueAndRaisesEveryTime)
{
  TFileName Name("/data/report.txt");
  // The second round repeats the same calls, so a refusal that left something behind, in the parts
  // or in a test already passed, would show as a different result.
  for (int Attempt = 0; Attempt < 2; ++Attempt)
  {
    // The exception comes from the temporary on the right, before the assignment starts. The
    // setters below have to protect the old value by themselves.
    EXPECT_INVALID_FILE_NAME(Name = TFileName(std::string("/data/re\0port.txt", 17)), NulMessage);
    ExpectParts(Name, "/data/", "report", "txt", "/data/report.txt");
    EXPECT_INVALID_FILE_NAME(Name.SetName(std::string("re\0port", 7)), NulMessage);
    ExpectParts(Name, "/data/", "report", "txt", "/data/report.txt");
    // The directory alone would fit, but with its closing slash and "report.txt" it comes to 4090
    // + 1 + 10 = 4101 bytes.
    EXPECT_INVALID_FILE_NAME(Name.SetDirectory(LongPath(4090)), LengthMessage);
    ExpectParts(Name, "/data/", "report", "txt", "/data/report.txt");
  }
}

TEST(FileName, CopiesAreDeepAndIndependent)
{
  TFileName Original("/data/report.txt");
  TFileName Copy(Original);
  TFileName Assigned;
  Assigned = Original;
  // Changing the source after both kinds of copy shows whether one of them shares its state with
  // it.
  Original.SetName("changed");
  ExpectParts(Copy, "/data/", "report", "txt", "/data/report.txt");
  ExpectParts(Assigned, "/data/", "report", "txt", "/data/report.txt");

  // Assignment to itself, which would lose the value if the old state were released before the new
  // one is read.
  const TFileName& Self = Assigned;
  Assigned = Self;
  ExpectParts(Assigned, "/data/", "report", "txt", "/data/report.txt");
}

TEST(FileName, EqualityIsByteExact)
{
  // Equality knows no case folding, and "/data/a" and "/data/a/" differ because one names a file
  // and the other a folder.
  EXPECT_TRUE(TFileName("/data/a.txt") == TFileName("/data/a.txt"));
  EXPECT_FALSE(TFileName("/DATA/A.TXT") == TFileName("/data/a.txt"));
  EXPECT_FALSE(TFileName("/data/a") == TFileName("/data/a/"));
  EXPECT_TRUE(TFileName() == TFileName(""));
}

TEST(FileName, OrderFoldsAsciiCaseAndBreaksTiesOnRawBytes)
{
  struct TCase
  {
    const char* Smaller;
    const char* Larger;
  };
  // The first rows turn round without folding: as raw bytes 'b' (98) lies behind '_' (95) and 'a'
  // (97) behind 'B' (66). In the row "z", a signed comparison would read 0xC3 as -61 and put it
  // before 'z' (122).
  const TCase Cases[] = {
    // Folded, "ab" is "AB", and 'B' (66) lies before '_' (95).
    {"ab", "a_"},
    {"AB", "a_"},
    {"a", "B"},
    {"/data", "/data/x"},
    {"", "a"},
    // Same letters in another case: upper-case bytes come first.
    {"A.TXT", "a.txt"},
    {"Report", "report"},
    // Bytes above 127 compare unsigned and are not folded.
    {"z", "\xc3\xa4"},
    {"\xc3\x84", "\xc3\xa4"},
  };
  for (const TCase& Case : Cases)
  {
    EXPECT_TRUE(TFileName(Case.Smaller) < TFileName(Case.Larger)) << Case.Smaller << " < " << Case.Larger;
    // Tested in both directions, because an ordering that answers true both ways would break
    // sorted containers.
    EXPECT_FALSE(TFileName(Case.Larger) < TFileName(Case.Smaller)) << Case.Larger << " < " << Case.Smaller;
  }
  EXPECT_FALSE(TFileName("/same") < TFileName("/same"));

  // A set keeps names that differ only in case apart, in a stable order.
  const std::set<TFileName> Names = {TFileName("b.vtrf"), TFileName("A.vtrf"), TFileName("a.vtrf"), TFileName("a.vtrf")};
  ASSERT_EQ(3u, Names.size());
  auto It = Names.begin();
  EXPECT_EQ("A.vtrf", (It++)->GetFullPath());
  EXPECT_EQ("a.vtrf", (It++)->GetFullPath());
  EXPECT_EQ("b.vtrf", It->GetFullPath());
}

TEST(FileName, SeparatorIsSlash)
{
  EXPECT_EQ('/', FileUtils::GetPathSeparator());
}
