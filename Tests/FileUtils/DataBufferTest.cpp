/*
 * Exercises TDataBuffer as a block of bytes with integers, booleans and string fields at given
 * positions, then its resizing and its exchange with a TFile. Larger tests are tables of lambdas,
 * with a fresh buffer for each case, and compare the whole content so that stray writes show.
 * Misuse by the caller is expected as a broken invariant with exact condition, message and
 * function name. A range that the file does not hold raises EFileError instead, and a full disk
 * gives a false result.
 */
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils/DataBuffer.h"
#include "FileUtils/File.h"
#include "Platform/FaultInjection.h"
#include "Support/ScratchFolder.h"
#include "Support/TestHooks.h"

using FileUtils::TDataBuffer;
using FileUtils::TFile;

namespace
{
  // Reported when a field starts at a valid position but reaches beyond the buffer; a bad start
  // has its own message that names the position.
  const char PastEnd[] = "Tried to go past end of data buffer.";

  // Returns ints so that a failed comparison prints numbers and the expected lists can mix
  // characters and plain values. It relies on GetSize and Read_uint8 being right.
  std::vector<int> Bytes(const TDataBuffer& Buffer)
  {
    std::vector<int> Result;
    for (int i = 0; i < Buffer.GetSize(); ++i)
      Result.push_back(Buffer.Read_uint8(i));
    return Result;
  }

  // A buffer whose bytes are all 0xEE, so that untouched bytes show.
  void Fill(TDataBuffer& Buffer)
  {
    for (int i = 0; i < Buffer.GetSize(); ++i)
      Buffer.Write_uint8(i, 0xEE);
  }
}

TEST(DataBuffer, FieldsAreLittleEndianWhateverTheHost)
{
  struct TCase
  {
    const char* What;
    std::function<void(TDataBuffer&)> Write;
    std::vector<int> Expected;
    // Widened to 64 bits so that one table serves all the field types; a bool becomes 0 or 1.
    std::function<std::uint64_t(const TDataBuffer&)> ReadBack;
    std::uint64_t Value;
  };
  const int E = 0xEE;
  // In the uint48 case 0x123456789ABC at position 2 puts 0xBC at 2 and 0x12 at 7, and the bytes
  // around it stay 0xEE. The uint48 maximum at 4, the uint32 at 6 and the uint8 at 9 end exactly
  // with the tenth byte. The uint64 at position 1 covers a field that is not aligned.
  const std::vector<TCase> Cases = {
    {"uint16", [](TDataBuffer& B) { B.Write_uint16(0, 0x1234); }, {0x34, 0x12, E, E, E, E, E, E, E, E},
     [](const TDataBuffer& B) { return B.Read_uint16(0); }, 0x1234},
    {"uint48", [](TDataBuffer& B) { B.Write_uint48(2, 0x123456789ABCLL); },
     {E, E, 0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12, E, E}, [](const TDataBuffer& B) { return B.Read_uint48(2); },
     0x123456789ABCULL},
    {"uint48 maximum", [](TDataBuffer& B) { B.Write_uint48(4, 0xFFFFFFFFFFFFLL); },
     {E, E, E, E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, [](const TDataBuffer& B) { return B.Read_uint48(4); },
     0xFFFFFFFFFFFFULL},
    {"uint32", [](TDataBuffer& B) { B.Write_uint32(6, 0xDEADBEEFLL); }, {E, E, E, E, E, E, 0xEF, 0xBE, 0xAD, 0xDE},
     [](const TDataBuffer& B) { return B.Read_uint32(6); }, 0xDEADBEEFULL},
    {"uint64", [](TDataBuffer& B) { B.Write_uint64(1, 0x8102030405060708ULL); },
     {E, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x81, E}, [](const TDataBuffer& B) { return B.Read_uint64(1); },
     0x8102030405060708ULL},
    {"uint8", [](TDataBuffer& B) { B.Write_uint8(9, 0x7F); }, {E, E, E, E, E, E, E, E, E, 0x7F},
     [](const TDataBuffer& B) { return B.Read_uint8(9); }, 0x7F},
    {"bool true", [](TDataBuffer& B) { B.WriteBool(3, true); }, {E, E, E, 1, E, E, E, E, E, E},
     [](const TDataBuffer& B) { return B.ReadBool(3); }, 1},
    {"bool false", [](TDataBuffer& B) { B.WriteBool(3, false); }, {E, E, E, 0, E, E, E, E, E, E},
     [](const TDataBuffer& B) { return B.ReadBool(3); }, 0},
  };
  for (const TCase& Case : Cases)
  {
    TDataBuffer Buffer(10);
    Fill(Buffer);
    Case.Write(Buffer);
    // The raw bytes are compared as well as the value read back, since a write and a read that
    // both swapped the order would cancel each other out.
    EXPECT_EQ(Case.Expected, Bytes(Buffer)) << Case.What;
    EXPECT_EQ(Case.Value, Case.ReadBack(Buffer)) << Case.What;
  }
  TDataBuffer Buffer(1);
  // The lowest bit of 2 is clear, so a read that looked at that bit alone would give false.
  Buffer.Write_uint8(0, 0x02);
  EXPECT_TRUE(Buffer.ReadBool(0)) << "any non-zero byte reads as true";
}

TEST(DataBuffer, ValuesOutsideTheirFieldAreRefused)
{
  struct TCase
  {
    const char* Type;
    // Wider than the fields, so that a value such as 65536 reaches the check whole instead of
    // being cut to 0 on the way.
    std::int64_t Value;
    bool Fits;
    const char* Condition;
  };
  // These texts must match the conditions that TDataBuffer reports, character for character, so a
  // reworded check there needs the same change here.
  const char Uint8[] = "CanAssign(uint8(),Value)";
  const char Uint16[] = "CanAssign(uint16(),Value)";
  const char Uint32[] = "Value>=0&&Value<=Max<uint32>()";
  // 1 << 48 shifted down by 32 is 0x10000, one above the limit. A negative value stays negative
  // when shifted and would pass this test, which is why the sign has a condition of its own.
  const char Uint48[] = "(Value>>32)<=0xFFFF";
  const char Uint48Sign[] = "Value>=0";
  // Each type is tried with its largest value, the next one up and -1. The uint48 also gets both
  // ends of the 64-bit range.
  const TCase Cases[] = {
    {"uint8", 255, true, Uint8},
    {"uint8", 256, false, Uint8},
    {"uint8", -1, false, Uint8},
    {"uint16", 65535, true, Uint16},
    {"uint16", 65536, false, Uint16},
    {"uint16", -1, false, Uint16},
    {"uint32", 4294967295LL, true, Uint32},
    {"uint32", 4294967296LL, false, Uint32},
    {"uint32", -1, false, Uint32},
    {"uint48", (1LL << 48) - 1, true, Uint48},
    {"uint48", 1LL << 48, false, Uint48},
    {"uint48", INT64_MAX, false, Uint48},
    {"uint48", -1, false, Uint48Sign},
    {"uint48", INT64_MIN, false, Uint48Sign},
  };
  for (const TCase& Case : Cases)
  {
    TDataBuffer Buffer(8);
    const std::string Type = Case.Type;
    // Picks the method by the type's name; a name that matches none of the first three means
    // uint48.
    auto Write = [&]() {
      if (Type == "uint8")
        Buffer.Write_uint8(0, Case.Value);
      else if (Type == "uint16")
        Buffer.Write_uint16(0, Case.Value);
      else if (Type == "uint32")
        Buffer.Write_uint32(0, Case.Value);
      else
        Buffer.Write_uint48(0, Case.Value);
    };
    // For a value that fits it is enough that nothing is raised, so its Condition is not looked
    // at.
    if (Case.Fits)
    {
      Write();
      continue;
    }
    const std::vector<int> Before = Bytes(Buffer);
    EXPECT_INVARIANT(Write(), Case.Condition,
                     "Tried to write a value(" + std::to_string(Case.Value) + ") that is out of range for " + Type + ".",
                     "TDataBuffer::Write_" + Type);
    // A refused write must not have stored even a part of the value.
    EXPECT_EQ(Before, Bytes(Buffer)) << Type << " " << Case.Value;
  }
}

TEST(DataBuffer, ValueIsCheckedBeforePosition)
{
  // Both arguments are wrong: 5 lies outside two bytes and 70000 is above 65535. Only the error
  // about the value may be reported.
  TDataBuffer Buffer(2);
  EXPECT_INVARIANT(Buffer.Write_uint16(5, 70000), "CanAssign(uint16(),Value)",
                   "Tried to write a value(70000) that is out of range for uint16.", "TDataBuffer::Write_uint16");
}

TEST(DataBuffer, PositionsAndRangesOutsideTheBufferAreRefused)
{
  struct TCase
  {
    const char* What;
    std::function<void(TDataBuffer&)> Call;
    const char* Condition;
    std::string Message;
    const char* Function;
  };
  // Target for the raw reads, captured by reference. It is smaller than some lengths asked for,
  // which is fine only because those calls have to be refused before they copy.
  char Out[16];
  // The buffer holds 8 bytes. The multi-byte fields are placed to end one byte too far: a uint16
  // at 7, a uint32 at 5, a uint48 at 3 and a uint64 at 1 would all end at 9. Single bytes are
  // tried at 8, the first position outside. The last case passes a null file, so the size of 9 has
  // to be refused before the file is used.
  const std::vector<TCase> Cases = {
    {"uint64 at 1", [](TDataBuffer& B) { B.Write_uint64(1, 0); }, "Position+(int)sizeof(uint64)<=MImpl->Size", PastEnd,
     "TDataBuffer::Write_uint64"},
    {"uint8 at 8", [](TDataBuffer& B) { B.Read_uint8(8); }, "Position<MImpl->Size", "Position(8) out of bounds.",
     "TDataBuffer::Read_uint8"},
    {"negative", [](TDataBuffer& B) { B.Read_uint8(-1); }, "Position>=0", "Position(-1) out of bounds.",
     "TDataBuffer::Read_uint8"},
    {"most negative", [](TDataBuffer& B) { B.Write_uint32(INT_MIN, 0); }, "Position>=0",
     "Position(-2147483648) out of bounds.", "TDataBuffer::Write_uint32"},
    {"bool at 8", [](TDataBuffer& B) { B.WriteBool(8, true); }, "Position<MImpl->Size", "Position(8) out of bounds.",
     "TDataBuffer::WriteBool"},
    {"uint16 at 7", [](TDataBuffer& B) { B.Read_uint16(7); }, "Position+(int)sizeof(uint16)<=MImpl->Size", PastEnd,
     "TDataBuffer::Read_uint16"},
    {"uint32 at 5", [](TDataBuffer& B) { B.Write_uint32(5, 0); }, "Position+(int)sizeof(uint32)<=MImpl->Size", PastEnd,
     "TDataBuffer::Write_uint32"},
    {"uint48 at 3", [](TDataBuffer& B) { B.Read_uint48(3); }, "Position+6<=MImpl->Size", PastEnd,
     "TDataBuffer::Read_uint48"},
    {"uint48 write at 3", [](TDataBuffer& B) { B.Write_uint48(3, 1); }, "Position+6<=MImpl->Size", PastEnd,
     "TDataBuffer::Write_uint48"},
    {"string past the end", [](TDataBuffer& B) { B.WriteCStr(6, 3, "x"); }, "Position+n<=MImpl->Size", PastEnd,
     "TDataBuffer::WriteCStr"},
    // In 32 bits 4 + INT_MAX wraps to a negative end that would pass.
    {"length that overflows an int", [](TDataBuffer& B) { B.ReadCStr(4, INT_MAX); }, "Position+n<=MImpl->Size",
     PastEnd, "TDataBuffer::ReadCStr"},
    {"raw read that overflows an int", [&Out](TDataBuffer& B) { B.Read(Out, 1, INT_MAX); },
     "Position+n<=MImpl->Size", PastEnd, "TDataBuffer::Read"},
    {"raw read at a negative position", [&Out](TDataBuffer& B) { B.Read(Out, -4, 4); }, "Position>=0",
     "Position(-4) out of bounds.", "TDataBuffer::Read"},
    {"empty string field", [](TDataBuffer& B) { B.WriteCStr(0, 0, "x"); }, "n>=1", "Size(0) out of bounds.",
     "TDataBuffer::WriteCStr"},
    {"negative string length", [](TDataBuffer& B) { B.ReadCStr(0, -2); }, "n>=1", "Size(-2) out of bounds.",
     "TDataBuffer::ReadCStr"},
    {"empty raw read", [&Out](TDataBuffer& B) { B.Read(Out, 0, 0); }, "n>=1", "Size(0) out of bounds.",
     "TDataBuffer::Read"},
    {"size 0", [](TDataBuffer& B) { B.SetSize(0); }, "Size>=1", "Size(0) out of bounds.", "TDataBuffer::SetSize"},
    {"write-back of more than the buffer",
     [](TDataBuffer& B) { static_cast<void>(B.WriteToFile(nullptr, 0, 9)); }, "Size<=MImpl->Size", "", "TDataBuffer::WriteToFile"},
  };
  for (const TCase& Case : Cases)
  {
    TDataBuffer Buffer(8);
    Fill(Buffer);
    EXPECT_INVARIANT(Case.Call(Buffer), Case.Condition, Case.Message, Case.Function);
    // Besides refused writes this covers the refused SetSize(0), after which the buffer must still
    // have its 8 bytes.
    EXPECT_EQ(std::vector<int>(8, 0xEE), Bytes(Buffer)) << Case.What;
  }
  // The counterpart: a uint64 at 0, a byte at 7 and a string over all 8 bytes end exactly at the
  // limit and must not raise.
  TDataBuffer Buffer(8);
  Buffer.Write_uint64(0, 1);
  Buffer.Read_uint8(7);
  Buffer.ReadCStr(0, 8);
}

TEST(DataBuffer, ConstructorsRefuseSizesBelowOne)
{
  // An empty buffer is refused just like a negative size, so a constructed buffer has at least one
  // byte.
  for (int Size : {0, -1})
    EXPECT_INVARIANT(TDataBuffer Buffer(Size), "Size>=1", "Size(" + std::to_string(Size) + ") out of bounds.",
                     "TDataBuffer::TDataBuffer");
  // A buffer made from a size alone starts out zeroed.
  EXPECT_EQ(std::vector<int>(3, 0), Bytes(TDataBuffer(3)));
}

TEST(DataBuffer, StringFieldsArePaddedOrCut)
{
  TDataBuffer Buffer(6);
  Fill(Buffer);
  // The field covers bytes 1 to 4: two letters, then zeros up to its end. Bytes 0 and 5 belong to
  // its neighbours and keep their 0xEE.
  Buffer.WriteCStr(1, 4, "ab");
  EXPECT_EQ((std::vector<int>{0xEE, 'a', 'b', 0, 0, 0xEE}), Bytes(Buffer));
  EXPECT_EQ("ab", Buffer.ReadCStr(1, 4));
  Buffer.WriteCStr(1, 4, "abcdef");
  EXPECT_EQ((std::vector<int>{0xEE, 'a', 'b', 'c', 'd', 0xEE}), Bytes(Buffer));
  EXPECT_EQ("abcd", Buffer.ReadCStr(1, 4)) << "a full field has no terminator";
  // The length is given because a plain literal would end at the zero. All three characters are
  // stored, but ReadCStr stops at the first zero and returns "x"; the raw Read below gets them
  // all.
  Buffer.WriteCStr(0, 6, std::string("x\0y", 3));
  EXPECT_EQ("x", Buffer.ReadCStr(0, 6));
  char Raw[3];
  Buffer.Read(Raw, 0, 3);
  EXPECT_EQ(std::string("x\0y", 3), std::string(Raw, 3));
}

TEST(DataBuffer, SetSizeKeepsThePrefix)
{
  TDataBuffer Buffer(4);
  Buffer.WriteCStr(0, 4, "abcd");
  // Setting the size it already has must change nothing.
  Buffer.SetSize(4);
  EXPECT_EQ((std::vector<int>{'a', 'b', 'c', 'd'}), Bytes(Buffer));
  Buffer.SetSize(6);
  EXPECT_EQ((std::vector<int>{'a', 'b', 'c', 'd', 0, 0}), Bytes(Buffer));
  Buffer.SetSize(2);
  EXPECT_EQ((std::vector<int>{'a', 'b'}), Bytes(Buffer));
  // Growing from 2 to 3 must give a zero where the 'c' once stood, even if the old memory is used
  // again.
  Buffer.SetSize(3);
  EXPECT_EQ((std::vector<int>{'a', 'b', 0}), Bytes(Buffer)) << "cut bytes do not come back";
}

namespace
{
  // Gives every test a fresh file of ten digits in which each digit equals its own offset, so
  // expected strings can be read as positions.
  class DataBufferFileTest : public ::testing::Test
  {
  protected:
    void SetUp() override
    {
      Path = Folder.PathOf("data.bin");
      Testing::WriteWholeFile(Path, "0123456789");
    }

    Testing::TScratchFolder Folder;
    std::string Path;
  };
}

TEST_F(DataBufferFileTest, ReadsARangeOfAFile)
{
  TFile File(Path, TFile::READ, TFile::SHARE_READ);
  // Offset 3 and size 4 take bytes 3 to 6. The second buffer then starts at 0 again, so the given
  // offset counts and not where the last read ended.
  TDataBuffer Buffer(&File, 3, 4);
  EXPECT_EQ(4, Buffer.GetSize());
  EXPECT_EQ("3456", Buffer.ReadCStr(0, 4));
  TDataBuffer Whole(&File, 0, 10);
  EXPECT_EQ("0123456789", Whole.ReadCStr(0, 10));
}

TEST_F(DataBufferFileTest, ARangeTheFileDoesNotHoldRaisesTheFileError)
{
  TFile File(Path, TFile::READ, TFile::SHARE_READ);
  struct TCase
  {
    std::int64_t Position;
    int Size;
  };
  // INT_MAX stands for a size taken from a damaged file: no memory is taken for it.
  const TCase Cases[] = {{7, 4}, {10, 1}, {0, 11}, {-1, 2}, {0, INT_MAX}, {INT64_MAX, 1}};
  for (const TCase& Case : Cases)
  {
    // Caught by hand because the message is compared too. An exception of another type, such as
    // one for failed memory allocation, is not caught here and fails the test.
    try
    {
      TDataBuffer Buffer(&File, Case.Position, Case.Size);
      ADD_FAILURE() << Case.Position << "+" << Case.Size << " made a buffer";
    }
    catch (const FileUtils::EFileError& Error)
    {
      EXPECT_EQ("Error occured using the file \"" + Path + "\". Tried to read past end of file.",
                std::string(Error.what()));
    }
  }
}

TEST_F(DataBufferFileTest, WritesAllOrAPrefixBack)
{
  TDataBuffer Buffer(10);
  Buffer.WriteCStr(0, 10, "abcdefghij");
  {
    TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
    // Only the first four bytes go out, over offsets 2 to 5, so the file keeps its size of 10.
    EXPECT_TRUE(Buffer.WriteToFile(&File, 2, 4));
    EXPECT_EQ(10, File.GetSize());
    // Without a size the whole buffer is written. Ten bytes from offset 8 replace the last two
    // digits and extend the file to 18.
    EXPECT_TRUE(Buffer.WriteToFile(&File, 8));
    EXPECT_EQ(18, File.GetSize());
  }
  // Read after the block has closed the file. Only the digits 0, 1, 6 and 7 are left of the old
  // content.
  EXPECT_EQ("01abcd67abcdefghij", Testing::ReadWholeFile(Path));
}

TEST_F(DataBufferFileTest, WriteBackOnAFullDiskLeavesTheFileAsItWas)
{
  TDataBuffer Buffer(10);
  Buffer.WriteCStr(0, 10, "abcdefghij");
  {
    TFile File(Path, TFile::READ_WRITE, TFile::SHARE_NONE);
    Platform::TFaultInjection Faults;
    // Ten bytes at offset 5 would end at 15, so this write has to both overwrite old bytes and
    // extend the file. Neither may remain after the failure.
    Faults.FailNth(Platform::FAULT_WRITE, 1);
    EXPECT_FALSE(Buffer.WriteToFile(&File, 5));
    EXPECT_EQ(10, File.GetSize());
  }
  EXPECT_EQ("0123456789", Testing::ReadWholeFile(Path));
  // The buffer keeps its content as well, so the caller still has the data after a failed write.
  EXPECT_EQ("abcdefghij", Buffer.ReadCStr(0, 10));
}
