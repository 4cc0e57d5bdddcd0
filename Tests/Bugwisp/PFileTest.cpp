#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "LnkLst.h"
#include "PFile.h"
#include "Support/ScratchFolder.h"

namespace
{
  // Unregistered files serve as the objects of lists that are not the list of open files.
  std::vector<Bugwisp::PFILE*> Files(int n)
  {
    std::vector<Bugwisp::PFILE*> Result;
    for (int i = 0; i < n; ++i)
      Result.push_back(new Bugwisp::PFILE(false));
    return Result;
  }

  std::vector<Bugwisp::PFILE*> Walk(Bugwisp::LnkLst& List)
  {
    std::vector<Bugwisp::PFILE*> Result;
    List.First();
    if (List.GetCurrent() == nullptr)
      return Result;
    do
      Result.push_back(List.GetCurrent());
    while (List.Next());
    return Result;
  }

  std::string ReadAll(Bugwisp::BINFILE& File)
  {
    std::string Text;
    for (int c = File.ReadByte(); c != EOF; c = File.ReadByte())
      Text += static_cast<char>(c);
    return Text;
  }
}

TEST(LnkLst, AppendFindRemoveAndWalk)
{
  const std::vector<Bugwisp::PFILE*> F = Files(4);
  Bugwisp::LnkLst List;
  EXPECT_EQ(nullptr, List.RemoveCurrent());
  EXPECT_FALSE(List.Next());
  EXPECT_FALSE(List.Previous());
  for (Bugwisp::PFILE* File : F)
    List.Append(File);
  EXPECT_EQ(4, List.GetCount());
  // The first node appended became current.
  EXPECT_EQ(F[0], List.GetCurrent());
  EXPECT_EQ(F, Walk(List));
  EXPECT_FALSE(List.Next());
  EXPECT_EQ(F[3], List.GetCurrent());
  EXPECT_TRUE(List.Previous());
  EXPECT_EQ(F[2], List.GetCurrent());

  // Removing an inner node leaves no node current; the next removal takes the tail.
  ASSERT_TRUE(List.Find(F[1]));
  EXPECT_EQ(F[1], List.RemoveCurrent());
  EXPECT_EQ(nullptr, List.GetCurrent());
  EXPECT_EQ(F[3], List.RemoveCurrent());
  EXPECT_EQ(F[2], List.GetCurrent());
  EXPECT_EQ((std::vector<Bugwisp::PFILE*>{F[0], F[2]}), Walk(List));
  EXPECT_FALSE(List.Find(F[3]));
  EXPECT_EQ(2, List.GetCount());

  // From no current node, Next goes to the head.
  List.Find(F[0]);
  List.RemoveCurrent();
  EXPECT_EQ(nullptr, List.GetCurrent());
  EXPECT_TRUE(List.Next());
  EXPECT_EQ(F[2], List.GetCurrent());
  EXPECT_FALSE(List.Previous());

  // DeleteCurrent and Clear delete what they held.
  List.Append(F[1]);
  List.Append(F[3]);
  List.Find(F[1]);
  List.DeleteCurrent();
  List.Clear();
  EXPECT_EQ(0, List.GetCount());
  EXPECT_EQ(nullptr, List.GetCurrent());
  delete F[0];
}

TEST(PFile, OpensByKindAndReopensByItsStoredPath)
{
  Testing::TScratchFolder Folder;
  const std::string Path = Folder.PathOf("f.bin");
  Bugwisp::BINFILE File(false);
  EXPECT_FALSE(File.Open(nullptr, Bugwisp::PFILE::READ));
  EXPECT_FALSE(File.Open(Path.c_str(), Bugwisp::PFILE::READ));

  // An update of a missing file starts from an empty one.
  ASSERT_TRUE(File.Open(Path.c_str(), Bugwisp::PFILE::UPDATE));
  EXPECT_EQ("", ReadAll(File));
  File.Close();
  ASSERT_TRUE(File.Open(nullptr, Bugwisp::PFILE::WRITE));
  File.Close();
  Testing::WriteWholeFile(Path, std::string("\x34\x12\xFE\xFF\x78\x56\x34\x12tail", 12));
  ASSERT_TRUE(File.Open(nullptr, Bugwisp::PFILE::READ));
  std::int16_t Short = 0;
  std::uint32_t Long = 0;
  ASSERT_TRUE(File.ReadInt16(Short));
  EXPECT_EQ(0x1234, Short);
  ASSERT_TRUE(File.ReadInt16(Short));
  EXPECT_EQ(-2, Short);
  ASSERT_TRUE(File.ReadUInt32(Long));
  EXPECT_EQ(0x12345678u, Long);
  EXPECT_EQ(8, File.Tell());
  // Opening again in the same kind rewinds the open stream.
  ASSERT_TRUE(File.Open(Path.c_str(), Bugwisp::PFILE::READ));
  EXPECT_EQ(0, File.Tell());
  EXPECT_TRUE(File.Seek(8, SEEK_SET));
  EXPECT_EQ("tail", ReadAll(File));
  EXPECT_FALSE(File.ReadUInt32(Long));
  EXPECT_EQ(0x12345678u, Long);

  // Seek and Tell open a closed stream again.
  File.Close();
  EXPECT_FALSE(File.IsOpen());
  EXPECT_TRUE(File.Seek(-4, SEEK_END));
  EXPECT_EQ("tail", ReadAll(File));
  File.Close();
  EXPECT_EQ(0, File.Tell());
  EXPECT_EQ(Path, File.GetPath());
}

TEST(PFile, RegisteredFilesStandInTheListOfOpenFilesWhileOpen)
{
  Testing::TScratchFolder Folder;
  Testing::WriteWholeFile(Folder.PathOf("a"), "a");
  Bugwisp::LnkLst& OpenFiles = Bugwisp::GetOpenFiles();
  const int Before = OpenFiles.GetCount();
  {
    Bugwisp::BINFILE Registered;
    Bugwisp::BINFILE Unregistered(false);
    ASSERT_TRUE(Registered.Open(Folder.PathOf("a").c_str(), Bugwisp::PFILE::READ));
    ASSERT_TRUE(Unregistered.Open(Folder.PathOf("a").c_str(), Bugwisp::PFILE::READ));
    EXPECT_EQ(Before + 1, OpenFiles.GetCount());
    EXPECT_TRUE(OpenFiles.Find(&Registered));
    ASSERT_TRUE(Registered.Open(nullptr, Bugwisp::PFILE::READ));
    EXPECT_EQ(Before + 1, OpenFiles.GetCount());
    Registered.Close();
    EXPECT_FALSE(OpenFiles.Find(&Registered));
    ASSERT_TRUE(Registered.Open(nullptr, Bugwisp::PFILE::READ));
  }
  EXPECT_EQ(Before, OpenFiles.GetCount());
}

// Fills the process's open files up to a low limit, then opens registered and unregistered
// files: 0 when only the registered file opened, by giving up the stream of the first.
int OpenAtTheLimit(const std::string& Path)
{
  Bugwisp::BINFILE First;
  if (!First.Open(Path.c_str(), Bugwisp::PFILE::READ))
    return 10;
  rlimit Limit;
  Limit.rlim_cur = 64;
  Limit.rlim_max = 64;
  if (setrlimit(RLIMIT_NOFILE, &Limit) != 0)
    return 11;
  std::vector<std::FILE*> Taken;
  while (std::FILE* Stream = std::fopen(Path.c_str(), "rb"))
    Taken.push_back(Stream);
  Bugwisp::BINFILE Unregistered(false);
  if (Unregistered.Open(Path.c_str(), Bugwisp::PFILE::READ))
    return 12;
  Bugwisp::BINFILE Second;
  const bool Opened = Second.Open(Path.c_str(), Bugwisp::PFILE::READ);
  // The sanitizers' own checks need a descriptor or two.
  for (std::FILE* Stream : Taken)
    std::fclose(Stream);
  if (!Opened || First.IsOpen() || Second.ReadByte() != 'a')
    return 13;
  return 0;
}

using PFileDeathTest = ::testing::Test;

// Run apart, as the limit is the process's.
TEST_F(PFileDeathTest, AtTheLimitOfOpenFilesAnotherRegisteredFileIsClosed)
{
  Testing::TScratchFolder Folder;
  Testing::WriteWholeFile(Folder.PathOf("a"), "a");
  EXPECT_EXIT(std::_Exit(OpenAtTheLimit(Folder.PathOf("a"))), ::testing::ExitedWithCode(0), "");
}
