/*
 * Tests the Huffman compressor against fixed blocks, against a second, deliberately simple encoder
 * and by decoding what was encoded. The helpers at the top own the raw buffers that THuffman
 * returns and turn them into byte vectors, so the tests compare plain values. Further tests feed
 * damaged or unusual blocks to the decoder, drive the code length to its limit of 32 bits and
 * watch the progress levels and percents that a call leaves behind. Block bytes are compared
 * exactly, so a change in tie-breaking, bit order or header layout fails here even if the round
 * trip still works.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "Compression/Huffman.h"
#include "Support/ExpectRaised.h"
#include "Support/TestHooks.h"
#include "Utils/Progress.h"

namespace
{
  typedef std::vector<unsigned char> TBytes;

  // Spaces only group the digits for the reader and are dropped first; the rest is read in pairs,
  // so "0500 61" gives the bytes 05, 00 and 61. A single digit left at the end is ignored.
  TBytes FromHex(const std::string& Hex)
  {
    TBytes Bytes;
    std::string Digits;
    for (char c : Hex)
      if (c != ' ')
        Digits += c;
    for (std::size_t i = 0; i + 1 < Digits.size(); i += 2)
      Bytes.push_back(static_cast<unsigned char>(std::stoi(Digits.substr(i, 2), nullptr, 16)));
    return Bytes;
  }

  TBytes ToBytes(const std::string& Text)
  {
    return TBytes(Text.begin(), Text.end());
  }

  struct TCompressed
  {
    TBytes Block;
    int ReportedSize;
  };

  // The reported size is returned next to the block so that a test can check both. It starts at
  // -1, a value no successful call reports, and an absent block comes back as an empty vector.
  TCompressed CompressBytes(const TBytes& Input, Progress::TProgress& Progress)
  {
    Compression::THuffman Huffman;
    int Size = -1;
    const std::unique_ptr<unsigned char[]> Block(
      Huffman.Compress(Input.data(), static_cast<int>(Input.size()), &Size, Progress));
    TCompressed Result{TBytes(), Size};
    if (Block)
      Result.Block.assign(Block.get(), Block.get() + Size);
    return Result;
  }

  TBytes CompressBytes(const TBytes& Input)
  {
    Progress::TProgress Progress;
    return CompressBytes(Input, Progress).Block;
  }

  // The block is copied into a buffer of exactly its size, so that AddressSanitizer reports
  // any read past its end.
  TBytes DecompressBytes(const TBytes& Block)
  {
    const std::unique_ptr<unsigned char[]> Exact(new unsigned char[Block.size()]);
    std::copy(Block.begin(), Block.end(), Exact.get());
    Compression::THuffman Huffman;
    Progress::TProgress Progress;
    int Size = -1;
    // The array belongs to the caller, so it is held by a unique_ptr until its bytes are copied.
    // If Decompress throws, both buffers are still freed and the exception reaches the test.
    const std::unique_ptr<unsigned char[]> Output(
      Huffman.Decompress(Exact.get(), static_cast<int>(Block.size()), &Size, Progress));
    return TBytes(Output.get(), Output.get() + Size);
  }

  // The block format written the plain way: a multimap ordered by frequency with new elements
  // after equal ones, codes walked from the root, bits packed one at a time.
  TBytes ReferenceCompress(const TBytes& Input)
  {
    struct TNode
    {
      std::int64_t Frequency;
      int Value; // -1 in inner nodes
      std::unique_ptr<TNode> Left, Right;
    };
    std::vector<std::int64_t> Counts(256, 0);
    for (unsigned char c : Input)
      ++Counts[c];
    // A multimap puts a new element behind those with an equal key. Leaves are entered by rising
    // value, so ties go to the lower value first, and a joined tree goes behind everything of the
    // same frequency. The exact codes depend on this order.
    std::multimap<std::int64_t, std::unique_ptr<TNode>> Queue;
    for (int Value = 0; Value < 256; ++Value)
      if (Counts[Value] > 0)
        Queue.emplace(Counts[Value], std::unique_ptr<TNode>(new TNode{Counts[Value], Value, nullptr, nullptr}));
    // The number of distinct values has to be taken now, because the joining below shrinks the
    // queue to one tree.
    const int N = static_cast<int>(Queue.size());
    while (Queue.size() > 1)
    {
      std::unique_ptr<TNode> First = std::move(Queue.begin()->second);
      Queue.erase(Queue.begin());
      std::unique_ptr<TNode> Second = std::move(Queue.begin()->second);
      Queue.erase(Queue.begin());
      // The tree taken first becomes the left child, which means bit 0, and the second the right
      // child, bit 1. For "aabbcd" c and d are joined first, then a and b, then both pairs, giving
      // c=00, d=01, a=10 and b=11.
      const std::int64_t Sum = First->Frequency + Second->Frequency;
      Queue.emplace(Sum, std::unique_ptr<TNode>(new TNode{Sum, -1, std::move(First), std::move(Second)}));
    }
    std::vector<std::vector<bool>> Codes(256);
    struct TWalker
    {
      std::vector<std::vector<bool>>& Codes;
      void Walk(const TNode& Node, std::vector<bool>& Path)
      {
        if (Node.Value >= 0)
        {
          Codes[Node.Value] = Path;
          return;
        }
        // One path is shared by the whole walk: its last bit is 0 for the left subtree, flipped to
        // 1 for the right one and removed again, so the caller finds its path unchanged.
        Path.push_back(false);
        Walk(*Node.Left, Path);
        Path.back() = true;
        Walk(*Node.Right, Path);
        Path.pop_back();
      }
    };
    const TNode& Root = *Queue.begin()->second;
    std::vector<bool> Path;
    TWalker{Codes}.Walk(Root, Path);
    // With a single distinct value the root is itself a leaf and the walk gives it an empty code.
    // It gets the one-bit code 0 instead, so "aaaa" takes four zero bits, one byte 00.
    if (Root.Value >= 0)
      Codes[Root.Value] = {false};

    // The count takes two bytes, low byte first, because all 256 values may occur: 256 is written
    // as 00 01.
    TBytes Block{static_cast<unsigned char>(N), static_cast<unsigned char>(N >> 8)};
    auto Put32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i)
        Block.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    for (int Value = 0; Value < 256; ++Value)
      if (Counts[Value] > 0)
      {
        Block.push_back(static_cast<unsigned char>(Value));
        Put32(static_cast<std::uint32_t>(Counts[Value]));
      }
    Put32(static_cast<std::uint32_t>(Input.size()));
    // Codes are packed from the lowest bit of each byte upwards, first code bit first. "abc" has
    // the codes 10, 11 and 0, so the bits 1,0,1,1,0 give 1 + 4 + 8 = 0d. A new zero byte is added
    // only when a bit needs it, which leaves the unused high bits of the last byte zero.
    std::size_t Bit = 0;
    const std::size_t Start = Block.size();
    for (unsigned char c : Input)
      for (bool b : Codes[c])
      {
        if (Bit % 8 == 0)
          Block.push_back(0);
        if (b)
          Block[Start + Bit / 8] |= static_cast<unsigned char>(1 << (Bit % 8));
        ++Bit;
      }
    return Block;
  }

  // Returns the text instead of letting the exception out, so that a loop over many blocks goes on
  // after a block that was wrongly accepted; that one yields "no error". Exceptions of other types
  // are not caught and fail the test.
  std::string ErrorMessageOfDecompress(const TBytes& Block)
  {
    try
    {
      DecompressBytes(Block);
    }
    catch (const Compression::ECorruptDataError& E)
    {
      EXPECT_EQ("CorruptData", E.GetExceptionInfo().GetFunction());
      EXPECT_EQ("Compression::ECorruptDataError", E.GetExceptionInfo().GetExceptionName());
      return E.what();
    }
    return "no error";
  }
}

TEST(Huffman, GoldenBlocksAreProducedAndReadBack)
{
  // The groups in the hex text are the entry count, one group of value and 32-bit frequency per
  // distinct byte, the input length and the code bits. "ab" has two entries, length 2 and the bits
  // 0 and 1, which make the byte 02.
  const struct
  {
    TBytes Input;
    std::string Block;
  } Cases[] = {
    {ToBytes("abracadabra"),
     "0500 6105000000 6202000000 6301000000 6401000000 7202000000 0b000000 76513b"},
    {ToBytes("aaaa"), "0100 6104000000 04000000 00"},
    {ToBytes("ab"), "0200 6101000000 6201000000 02000000 02"},
    {ToBytes("abc"), "0300 6101000000 6201000000 6301000000 03000000 0d"},
    {ToBytes("aabbcd"), "0400 6102000000 6202000000 6301000000 6401000000 06000000 f508"},
    {ToBytes("hello world"), "0800 2001000000 6401000000 6501000000 6801000000 6c03000000 6f02000000 "
                             "7201000000 7701000000 0b000000 44ed3cf5"},
    {TBytes{0x00, 0x00, 0xFF}, "0200 0002000000 ff01000000 03000000 03"},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(std::string(Case.Input.begin(), Case.Input.end()));
    const TBytes Expected = FromHex(Case.Block);
    Progress::TProgress Progress;
    const TCompressed Compressed = CompressBytes(Case.Input, Progress);
    EXPECT_EQ(Expected, Compressed.Block);
    EXPECT_EQ(static_cast<int>(Expected.size()), Compressed.ReportedSize);
    Compression::THuffman Huffman;
    EXPECT_EQ(static_cast<int>(Expected.size()),
              Huffman.GetCompressedSize(Case.Input.data(), static_cast<int>(Case.Input.size()), Progress));
    // Decodes the written-down block, not the one just produced, so an error made alike in encoder
    // and decoder cannot hide.
    EXPECT_EQ(Case.Input, DecompressBytes(Expected));
  }
}

TEST(Huffman, EmptyInputGivesNoBlock)
{
  Compression::THuffman Huffman;
  Progress::TProgress Progress;
  const unsigned char Byte = 'x';
  for (int Size : {0, -1})
  {
    // 99 shows that the call really writes the 0 and does not just leave the variable alone.
    int CompressedSize = 99;
    EXPECT_EQ(nullptr, Huffman.Compress(&Byte, Size, &CompressedSize, Progress));
    EXPECT_EQ(0, CompressedSize);
    EXPECT_EQ(0, Huffman.GetCompressedSize(&Byte, Size, Progress));
  }
  int CompressedSize = 99;
  EXPECT_EQ(nullptr, Huffman.Compress(std::string(), &CompressedSize));
  EXPECT_EQ(0, CompressedSize);
  EXPECT_FALSE(Progress.IsInProgress());
}

TEST(Huffman, CorruptBlocksAreRefusedWithoutReadingPastTheirEnd)
{
  // Each block breaks one rule of the format. The limit on the length counts the whole block: 2 +
  // 5 + 4 = 11 bytes allow 88, so 59 hex, which is 89, is refused. In the last case one byte holds
  // eight one-bit codes while nine are asked for.
  const struct
  {
    const char* Name;
    std::string Block;
  } Cases[] = {
    {"no byte", ""},
    {"one byte", "01"},
    {"no entries", "0000 04000000 00"},
    {"entry value missing", "0100"},
    {"entry frequency cut", "0100 61040000"},
    {"length missing", "0100 6104000000"},
    {"length cut", "0100 6104000000 0400"},
    {"second entry missing", "0200 6104000000"},
    {"all frequencies zero", "0200 6100000000 6200000000 04000000 00"},
    {"only negative frequencies", "0200 61ffffffff 6200000080 04000000 00"},
    {"length above eight times the block", "0100 6101000000 59000000"},
    {"length above int range", "0100 6101000000 00000080"},
    {"code running past the end", "0200 6101000000 6201000000 09000000 ff"},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ("The compressed data was corrupt.", ErrorMessageOfDecompress(FromHex(Case.Block)));
  }
}

TEST(Huffman, EveryCutOfAValidBlockIsCorrupt)
{
  // The last code of abracadabra ends in the block's last byte, so every shorter prefix
  // lacks something the decoder needs; at 33 bytes it is the ninth code, b.
  const TBytes Block = CompressBytes(ToBytes("abracadabra"));
  // Two bytes of count, five entries of five bytes, four bytes of length and three bytes of code
  // bits make 34.
  ASSERT_EQ(34u, Block.size());
  for (std::size_t Size = 0; Size < Block.size(); ++Size)
  {
    SCOPED_TRACE(Size);
    EXPECT_EQ("The compressed data was corrupt.", ErrorMessageOfDecompress(TBytes(Block.begin(), Block.begin() + Size)));
  }
}

TEST(Huffman, DecoderTakesTheLastEntryOfAValueAndIgnoresEntriesWithoutLeaf)
{
  // These blocks differ from what the encoder writes but must still decode. In "value given twice"
  // the frequency 9 would put a behind b and swap their codes, so "ab" comes out only if the later
  // frequency 1 counts. A tree of one leaf needs no code bits at all, which is why 88 letters can
  // come from a block of 11 bytes.
  const struct
  {
    const char* Name;
    std::string Block;
    std::string Expected;
  } Cases[] = {
    {"out of order", "0200 6201000000 6101000000 02000000 02", "ab"},
    {"value given twice", "0300 6109000000 6201000000 6101000000 02000000 02", "ab"},
    {"zero and negative entries", "0400 6300000000 6101000000 64ffffffff 6201000000 02000000 02", "ab"},
    {"length zero", "0200 6101000000 6201000000 00000000 ff", ""},
    {"leaf root up to eight times the block", "0100 6101000000 58000000", std::string(88, 'a')},
    {"bits after the last code ignored", "0200 6101000000 6201000000 02000000 fe", "ab"},
  };
  for (const auto& Case : Cases)
  {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(ToBytes(Case.Expected), DecompressBytes(FromHex(Case.Block)));
  }
}

TEST(Huffman, RandomInputsMatchThePlainEncoderAndRoundTrip)
{
  // The fixed seed makes a failing case come back on the next run.
  std::mt19937 Random(20261217);
  const int Sizes[] = {1, 2, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1000, 4096, 65537, 100000};
  // Alphabets from one value to all 256, with flat and steeply falling weights.
  const struct
  {
    int Values;
    double Falloff;
  } Shapes[] = {{1, 1.0}, {2, 1.0}, {2, 0.01}, {5, 0.5}, {40, 0.9}, {256, 1.0}, {256, 0.97}, {256, 0.7}};
  for (const auto& Shape : Shapes)
    for (int Size : Sizes)
    {
      SCOPED_TRACE(testing::Message() << Shape.Values << " values, falloff " << Shape.Falloff << ", size " << Size);
      std::vector<double> Weights;
      for (int i = 0; i < Shape.Values; ++i)
        Weights.push_back(std::pow(Shape.Falloff, i));
      std::discrete_distribution<int> Pick(Weights.begin(), Weights.end());
      // Shifts the alphabet to a random start, wrapping at 256, so that small alphabets also use
      // high byte values.
      const int Offset = static_cast<int>(Random() % 256);
      TBytes Input(Size);
      for (unsigned char& c : Input)
        c = static_cast<unsigned char>((Pick(Random) + Offset) % 256);

      Progress::TProgress Progress;
      const TCompressed Compressed = CompressBytes(Input, Progress);
      // Stops at the first mismatch, because decoding a block that is already wrong would tell
      // nothing more.
      ASSERT_EQ(ReferenceCompress(Input), Compressed.Block);
      Compression::THuffman Huffman;
      EXPECT_EQ(Compressed.ReportedSize, Huffman.GetCompressedSize(Input.data(), Size, Progress));
      ASSERT_EQ(Input, DecompressBytes(Compressed.Block));
    }
}

namespace
{
  // The smallest byte counts that make the code tree a chain, one leaf per depth, so that
  // Values values get codes of up to Values - 1 bits: each count is one more than the sum of
  // all counts before its predecessor, so the tree joined so far always sorts before the
  // next value but one. Value v occurs as a run of its count.
  TBytes ChainInput(int Values)
  {
    // The counts run 1, 1, 2, 3, 5, 8: the fifth is one more than 1 + 1 + 2, the sum before its
    // predecessor.
    std::vector<std::int64_t> Counts{1, 1};
    std::int64_t SumBeforePredecessor = 0;
    while (static_cast<int>(Counts.size()) < Values)
    {
      SumBeforePredecessor += Counts[Counts.size() - 2];
      Counts.push_back(SumBeforePredecessor + 1);
    }
    // The factor 7 keeps the values distinct and rising as long as they fit in a byte; for 34
    // values the highest is 33 * 7 = 231.
    TBytes Input;
    for (int Value = 0; Value < Values; ++Value)
      Input.insert(Input.end(), static_cast<std::size_t>(Counts[Value]), static_cast<unsigned char>(Value * 7));
    return Input;
  }
}

TEST(Huffman, CodesOfUpTo32BitsAreWrittenAndLongerOnesRefused)
{
  // 33 values: the two deepest codes have exactly 32 bits.
  const TBytes Longest = ChainInput(33);
  const TBytes Block = CompressBytes(Longest);
  EXPECT_EQ(ReferenceCompress(Longest), Block);
  EXPECT_EQ(Longest, DecompressBytes(Block));

  // 34 values (12.7 MB) need a 33rd bit, which the format does not allow.
  const TBytes TooDeep = ChainInput(34);
  Compression::THuffman Huffman;
  Progress::TProgress Progress;
  int Size = -1;
  EXPECT_RAISED(Huffman.Compress(TooDeep.data(), static_cast<int>(TooDeep.size()), &Size, Progress),
                Exceptions::EException, "To many bits.", "TTranslator::AddDirection");
  // A refused call leaves the caller's size untouched, unlike empty input, which sets it to 0.
  EXPECT_EQ(-1, Size);
  // A block with such codes, as an earlier build could write it, is still read.
  EXPECT_EQ(TooDeep, DecompressBytes(ReferenceCompress(TooDeep)));
}

TEST(Huffman, CompressEndsOnlyTheLevelItOpened)
{
  Progress::TProgress Progress;
  // Stands for a caller that already has a level open. Its count must be the same after each call,
  // and the level must still accept a step and its own end.
  const unsigned Outer = Progress.BeginLevel(10);
  const TBytes Input = ToBytes("a caller's progress object stays in its own level");
  CompressBytes(Input, Progress);
  EXPECT_EQ(Outer, Progress.GetLevelCount());
  Compression::THuffman Huffman;
  Huffman.GetCompressedSize(Input.data(), static_cast<int>(Input.size()), Progress);
  EXPECT_EQ(Outer, Progress.GetLevelCount());
  EXPECT_NO_THROW(Progress.Step(1));
  EXPECT_NO_THROW(Progress.EndLevel(Outer));

}

TEST(Huffman, CompressReportsTheProgressOfStepsByteByByte)
{
  // Ticks are counted in runs, not one call per byte; the percents announced must be those of
  // the byte-by-byte stepping that the run stands for.
  struct TRecorder : Progress::ALevelChangedEvent
  {
    // Level and percent are kept together, so the same percents announced on a different level
    // count as a difference.
    std::vector<std::pair<unsigned, int>> Percents;
    void Notify(Progress::TProgress& P, unsigned Level) override
    {
      Percents.emplace_back(Level, P.GetLevelInfo(Level).Percent);
    }
  };
  for (int Size : {1, 50, 86, 1000, 12345, 200000})
  {
    SCOPED_TRACE(Size);
    Progress::TProgress ByteByByte;
    // The recorder is attached before the first level is opened, so that announcements made on
    // opening are recorded as well.
    TRecorder Expected;
    Events::Attach(ByteByByte.GetPercentChangedHandler(), Expected);
    const unsigned Level = ByteByByte.BeginLevel(Size, 86);
    ByteByByte.SetSubProgress(14);
    // The expected course is two passes over the input: the counting pass runs in a level nested
    // in the outer one, and once that has ended the second loop steps the outer level itself.
    const unsigned CountLevel = ByteByByte.BeginLevel(Size);
    for (int i = 0; i < Size; ++i)
      ByteByByte.Step(1);
    ByteByByte.EndLevel(CountLevel);
    for (int i = 0; i < Size; ++i)
      ByteByByte.Step(1);
    ByteByByte.EndLevel(Level);

    Progress::TProgress Progress;
    TRecorder Actual;
    Events::Attach(Progress.GetPercentChangedHandler(), Actual);
    CompressBytes(TBytes(Size, 'x'), Progress);
    EXPECT_EQ(Expected.Percents, Actual.Percents);
    EXPECT_FALSE(Progress.IsInProgress());
  }
}

TEST(Huffman, StringFormsKeepEveryByteAndFreeThroughTheInterface)
{
  static_assert(std::has_virtual_destructor<Compression::ACompressor>::value,
                "compressors are deleted through the interface");
  const std::unique_ptr<Compression::ACompressor> Compressor(new Compression::THuffman);
  // The length is given because the constructor would otherwise stop at the first zero byte. 28
  // also takes in the zero that ends the literal, so the text ends in a zero byte too.
  const std::string Input("zero\0bytes\0\0and \xff high ones", 28);
  int Size = 0;
  const std::unique_ptr<unsigned char[]> Block(Compressor->Compress(Input, &Size));
  const std::string BlockText(reinterpret_cast<const char*>(Block.get()), Size);
  EXPECT_EQ(Input, Compressor->Decompress(BlockText));
  Progress::TProgress Progress;
  EXPECT_EQ(Input, Compressor->Decompress(BlockText, Progress));
  EXPECT_EQ(Input, Compressor->Decompress(Block.get(), Size, Progress));
  EXPECT_THROW(Compressor->Decompress(std::string("\x01", 1)), Compression::ECorruptDataError);
}

// Long run, not part of the regular tests (about 1 GiB of memory): CompressionTests
// --gtest_also_run_disabled_tests --gtest_filter='Huffman.DISABLED_*'
TEST(Huffman, DISABLED_BitCountsBeyondTheIntRangeRoundTrip)
{
  // 320 MiB of all 256 values equally often: 8-bit codes, 2.7 * 10^9 code bits.
  const int Size = 320 * 1024 * 1024;
  std::vector<unsigned char> Input(Size);
  for (int i = 0; i < Size; ++i)
    Input[i] = static_cast<unsigned char>(i * 167 + (i >> 8));
  Compression::THuffman Huffman;
  Progress::TProgress Progress;
  int BlockSize = 0;
  const std::unique_ptr<unsigned char[]> Block(Huffman.Compress(Input.data(), Size, &BlockSize, Progress));
  // Two bytes of count and four of length make the 6, each of the 256 entries takes five bytes,
  // and codes of 8 bits need as many bytes as the input.
  ASSERT_EQ(6 + 5 * 256 + Size, BlockSize);
  int DecodedSize = 0;
  const std::unique_ptr<unsigned char[]> Decoded(Huffman.Decompress(Block.get(), BlockSize, &DecodedSize, Progress));
  ASSERT_EQ(Size, DecodedSize);
  EXPECT_TRUE(std::equal(Input.begin(), Input.end(), Decoded.get()));
}
