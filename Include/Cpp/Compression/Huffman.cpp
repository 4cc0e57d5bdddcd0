#include "Compression/Huffman.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "Utils/Progress.h"

namespace Compression
{
  namespace
  {
    // Byte counts indexed by byte value. The decoder stores the block's frequencies here as
    // they are, negative ones included.
    typedef std::vector<int> TFrequencies;

    const int NO_NODE = -1;

    // Frequencies and sums are 64-bit: a block's frequencies are arbitrary 32-bit values,
    // and adding two of them in an int could overflow.
    struct THuffmanNode
    {
      int Left; // NO_NODE in a leaf; an inner node always has both children
      int Right;
      std::int64_t Frequency;
      unsigned char Value; // 0 in inner nodes
    };

    // The nodes of one code tree; children are indexes into Nodes.
    struct THuffmanTree
    {
      std::vector<THuffmanNode> Nodes;
      int Root = NO_NODE;

      const THuffmanNode* GetNode(int Index) const
      {
        return Index == NO_NODE ? NULL : &Nodes[Index];
      }
    };

    // The code of one byte value: bit i is the branch taken at depth i, 1 for the right child.
    // The format allows at most 32 bits, so that every reader of a block can hold a code in
    // one 32-bit word.
    struct TTranslator
    {
      int BitCount = 0;
      std::uint32_t Bits = 0;

      TTranslator AddDirection(bool Right) const;
    };

    typedef std::vector<TTranslator> TTranslationTable;

    [[noreturn]] void CorruptData()
    {
      throw ECorruptDataError(VORLAIN_EXCEPTION_INFO("The compressed data was corrupt.", "CorruptData"));
    }

    TTranslator TTranslator::AddDirection(bool Right) const
    {
      if (BitCount == 32)
        throw Exceptions::EException(VORLAIN_EXCEPTION_INFO("To many bits.", "TTranslator::AddDirection"));
      TTranslator Result = *this;
      if (Right)
        Result.Bits |= std::uint32_t(1) << BitCount;
      ++Result.BitCount;
      return Result;
    }

    std::uint32_t ReadUInt32(const unsigned char* p)
    {
      return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }

    void WriteUInt32(unsigned char* p, std::uint32_t Value)
    {
      p[0] = static_cast<unsigned char>(Value);
      p[1] = static_cast<unsigned char>(Value >> 8);
      p[2] = static_cast<unsigned char>(Value >> 16);
      p[3] = static_cast<unsigned char>(Value >> 24);
    }

    // Eight bytes as one little-endian word, so that bit k of the word is bit k mod 8 of
    // byte k div 8, the block's bit order.
    std::uint64_t LoadLittleEndian64(const unsigned char* p)
    {
      std::uint64_t Word;
      std::memcpy(&Word, p, sizeof Word);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
      Word = __builtin_bswap64(Word);
#endif
      return Word;
    }

    void StoreLittleEndian64(unsigned char* p, std::uint64_t Word)
    {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
      Word = __builtin_bswap64(Word);
#endif
      std::memcpy(p, &Word, sizeof Word);
    }

    // Calls Work(Begin, End) over consecutive pieces of [0, Count) and ticks the current
    // level of Progress once per item, as a caller stepping byte by byte would. A tick only
    // lowers the countdown while it is above 1, so a piece ends just before the tick that
    // makes a full step; and once the level's percent has reached its PartOfTotal a tick
    // changes nothing any more.
    template <typename TWork>
    void ForEachTicked(int Count, Progress::TProgress& Progress, TWork&& Work)
    {
      std::int64_t Countdown = Progress.GetLevelInfo(Progress.GetLevelCount()).TicksPerPercent;
      int Done = 0;
      while (Done < Count)
      {
        const Progress::TProgress::TLevelInfo& Level = Progress.GetLevelInfo(Progress.GetLevelCount());
        if (Level.Percent == Level.PartOfTotal)
        {
          Work(Done, Count);
          return;
        }
        const int Piece = Countdown > 1 ? static_cast<int>(std::min<std::int64_t>(Countdown - 1, Count - Done)) : 1;
        Work(Done, Done + Piece);
        Progress.Step(Piece);
        Done += Piece;
        Countdown = Countdown > 1 ? Countdown - Piece
                                  : Progress.GetLevelInfo(Progress.GetLevelCount()).TicksPerPercent;
      }
    }

    void CountFrequencies(const unsigned char* Data, int Size, TFrequencies& Frequencies,
                          Progress::TProgress& Progress)
    {
      const unsigned Level = Progress.BeginLevel(Size);
      // Four tables let neighbouring equal bytes count without waiting on each other.
      std::uint32_t Counts[4][256] = {};
      ForEachTicked(Size, Progress, [&](int Begin, int End) {
        int i = Begin;
        for (; i + 4 <= End; i += 4)
        {
          ++Counts[0][Data[i]];
          ++Counts[1][Data[i + 1]];
          ++Counts[2][Data[i + 2]];
          ++Counts[3][Data[i + 3]];
        }
        for (; i < End; ++i)
          ++Counts[0][Data[i]];
      });
      Frequencies.assign(256, 0);
      for (int Value = 0; Value < 256; ++Value)
        Frequencies[Value] = static_cast<int>(Counts[0][Value] + Counts[1][Value] + Counts[2][Value] + Counts[3][Value]);
      Progress.EndLevel(Level);
    }

    // The tree is part of the stored format. Leaves (values with a frequency above 0) enter
    // a priority sequence in ascending value order; the two first elements are joined
    // (left the first) and the sum goes in after every element of equal frequency.
    // Inner nodes are made after every leaf and their sums never decrease, so a queue of
    // leaves sorted stably by frequency and a plain queue of inner nodes give that order:
    // of equal frequencies, the leaf comes first.
    THuffmanTree CreateHuffmanTree(const TFrequencies& Frequencies)
    {
      THuffmanTree Tree;
      Tree.Nodes.reserve(511);
      for (int Value = 0; Value < 256; ++Value)
        if (Frequencies[Value] > 0)
          Tree.Nodes.push_back({NO_NODE, NO_NODE, Frequencies[Value], static_cast<unsigned char>(Value)});
      const int LeafCount = static_cast<int>(Tree.Nodes.size());
      if (LeafCount == 0)
        return Tree;

      std::vector<int> Leaves(LeafCount);
      std::iota(Leaves.begin(), Leaves.end(), 0);
      std::stable_sort(Leaves.begin(), Leaves.end(),
                       [&](int a, int b) { return Tree.Nodes[a].Frequency < Tree.Nodes[b].Frequency; });

      int NextLeaf = 0;
      int NextInner = LeafCount;
      auto TakeFirst = [&]() {
        const bool InnerLeft = NextInner < static_cast<int>(Tree.Nodes.size());
        if (NextLeaf < LeafCount &&
            (!InnerLeft || Tree.Nodes[Leaves[NextLeaf]].Frequency <= Tree.Nodes[NextInner].Frequency))
          return Leaves[NextLeaf++];
        return NextInner++;
      };
      for (int Remaining = LeafCount; Remaining > 1; --Remaining)
      {
        const int First = TakeFirst();
        const int Second = TakeFirst();
        Tree.Nodes.push_back(
          {First, Second, Tree.Nodes[First].Frequency + Tree.Nodes[Second].Frequency, 0});
      }
      Tree.Root = static_cast<int>(Tree.Nodes.size()) - 1;
      return Tree;
    }

    void AddTranslations(const THuffmanTree& Tree, const THuffmanNode* Node, const TTranslator& Code,
                         TTranslationTable& Table)
    {
      VORLAIN_ASSERT(Node!=NULL);
      if (Node->Left == NO_NODE)
      {
        Table[Node->Value] = Code;
        return;
      }
      AddTranslations(Tree, Tree.GetNode(Node->Left), Code.AddDirection(false), Table);
      AddTranslations(Tree, Tree.GetNode(Node->Right), Code.AddDirection(true), Table);
    }

    TTranslationTable CreateTranslationTable(const THuffmanTree& HuffmanTree)
    {
      const THuffmanNode* Tree = HuffmanTree.GetNode(HuffmanTree.Root);
      VORLAIN_ASSERT(Tree!=NULL);
      TTranslationTable Table(256);
      if (Tree->Left == NO_NODE)
      {
        // A single value still costs one bit per byte.
        Table[Tree->Value].BitCount = 1;
        return Table;
      }
      AddTranslations(HuffmanTree, HuffmanTree.GetNode(Tree->Left), TTranslator().AddDirection(false), Table);
      AddTranslations(HuffmanTree, HuffmanTree.GetNode(Tree->Right), TTranslator().AddDirection(true), Table);
      return Table;
    }

    std::int64_t GetEncodedBitCount(const THuffmanTree& Tree, const THuffmanNode* Node, std::int64_t Depth)
    {
      VORLAIN_ASSERT(Node!=NULL);
      if (Node->Left == NO_NODE)
        return Depth == 0 ? Node->Frequency : Depth * Node->Frequency;
      return GetEncodedBitCount(Tree, Tree.GetNode(Node->Left), Depth + 1) +
             GetEncodedBitCount(Tree, Tree.GetNode(Node->Right), Depth + 1);
    }

    struct TBlockLayout
    {
      int ValueCount; // N
      int Size;       // of the whole block
    };

    // The block's size for a tree, computed in 64 bits; a block that an int cannot hold is
    // refused before anything is allocated.
    TBlockLayout GetBlockLayout(const THuffmanTree& Tree)
    {
      int ValueCount = 0;
      for (const THuffmanNode& Node : Tree.Nodes)
        if (Node.Left == NO_NODE)
          ++ValueCount;
      const std::int64_t BitCount = GetEncodedBitCount(Tree, Tree.GetNode(Tree.Root), 0);
      const std::int64_t Size = 6 + 5 * std::int64_t(ValueCount) + (BitCount + 7) / 8;
      if (Size > INT_MAX)
        throw Exceptions::EException(
          VORLAIN_EXCEPTION_INFO("The compressed data would exceed 2147483647 bytes.", "GetBlockLayout"));
      return {ValueCount, static_cast<int>(Size)};
    }

    // Appends codes to the zero-filled code area of a block, first bit at bit 0. While eight
    // bytes of room are left it stores whole words; the last bytes go one at a time.
    class TBitWriter
    {
    public:
      TBitWriter(unsigned char* Begin, unsigned char* End) : MOut(Begin), MEnd(End)
      {
      }

      // Appends the codes of Data[Begin, End). The state stays in locals during the loop,
      // since the stores through the output pointer could otherwise alias it.
      void Put(const unsigned char* Data, int Begin, int End, const TTranslationTable& Table)
      {
        const TTranslator* Codes = Table.data();
        TState State{MOut, MBuffer, MCount};
        for (int i = Begin; i < End; ++i)
        {
          const TTranslator& Code = Codes[Data[i]];
          PutCode(State, Code.Bits, Code.BitCount);
        }
        MOut = State.Out;
        MBuffer = State.Buffer;
        MCount = State.Count;
      }

      void Finish()
      {
        while (MCount > 0)
        {
          *MOut++ = static_cast<unsigned char>(MBuffer);
          MBuffer >>= 8;
          MCount = MCount > 8 ? MCount - 8 : 0;
        }
      }

    private:
      struct TState
      {
        unsigned char* Out;
        std::uint64_t Buffer;
        int Count;
      };

      // Count is at most 32, and fewer than 8 bits are pending, so the word never overflows.
      void PutCode(TState& State, std::uint32_t Bits, int Count) const
      {
        State.Buffer |= std::uint64_t(Bits) << State.Count;
        State.Count += Count;
        if (MEnd - State.Out >= 8)
        {
          StoreLittleEndian64(State.Out, State.Buffer);
          State.Out += State.Count >> 3;
          State.Buffer >>= State.Count & 56;
          State.Count &= 7;
        }
        else
          while (State.Count >= 8)
          {
            *State.Out++ = static_cast<unsigned char>(State.Buffer);
            State.Buffer >>= 8;
            State.Count -= 8;
          }
      }

      unsigned char* MOut;
      unsigned char* const MEnd;
      std::uint64_t MBuffer = 0;
      int MCount = 0;
    };

    // Decoding looks the next TableBits bits up at once; codes that are longer continue bit
    // by bit from the inner node that the table names.
    const int MAX_TABLE_BITS = 11;

    struct TDecodeEntry
    {
      std::uint16_t Node;  // the inner node reached, when Length is 0
      unsigned char Value; // the decoded byte, when Length is not 0
      unsigned char Length;
    };

    class TDecoder
    {
    public:
      TDecoder(const THuffmanTree& Tree, const unsigned char* Data, int Size)
        : MTree(Tree), MData(Data), MSize(Size)
      {
        MTableBits = std::min(MAX_TABLE_BITS, GetDepth(Tree.Root));
        MTable.resize(std::size_t(1) << MTableBits);
        FillTable(Tree.Root, 0, 0);
      }

      // Decodes Count bytes from bit BitPosition on; every code must lie inside the block.
      void Decode(std::uint64_t BitPosition, unsigned char* Out, std::uint32_t Count)
      {
        std::uint32_t Done = 0;
        // Locals, since the stores through Out could otherwise alias the members.
        const TDecodeEntry* const Table = MTable.data();
        const unsigned char* const Data = MData;
        const std::uint64_t Size = static_cast<std::uint64_t>(MSize);
        const std::uint64_t Mask = (std::uint64_t(1) << MTableBits) - 1;
        // A word loaded at a byte holds at least 57 bits that lie inside the block.
        const unsigned LastStart = 57 - MTableBits;
        while (Done < Count && (BitPosition >> 3) + 8 <= Size)
        {
          std::uint64_t Word = LoadLittleEndian64(Data + (BitPosition >> 3)) >> (BitPosition & 7);
          unsigned Used = 0;
          const TDecodeEntry* Entry;
          for (;;)
          {
            Entry = &Table[Word & Mask];
            if (Entry->Length == 0)
              break;
            Out[Done++] = Entry->Value;
            Word >>= Entry->Length;
            Used += Entry->Length;
            if (Done == Count || Used > LastStart)
              break;
          }
          BitPosition += Used;
          if (Entry->Length == 0)
          {
            BitPosition += MTableBits;
            Out[Done++] = Walk(Entry->Node, BitPosition);
          }
        }
        while (Done < Count)
          Out[Done++] = Walk(MTree.Root, BitPosition);
      }

    private:
      int GetDepth(int Node) const
      {
        const THuffmanNode& N = MTree.Nodes[Node];
        return N.Left == NO_NODE ? 0 : 1 + std::max(GetDepth(N.Left), GetDepth(N.Right));
      }

      void FillTable(int Node, int Depth, std::uint32_t Code)
      {
        const THuffmanNode& N = MTree.Nodes[Node];
        if (N.Left == NO_NODE || Depth == MTableBits)
        {
          TDecodeEntry Entry;
          Entry.Node = static_cast<std::uint16_t>(Node);
          Entry.Value = N.Value;
          Entry.Length = N.Left == NO_NODE ? static_cast<unsigned char>(Depth) : 0;
          for (std::uint32_t Rest = 0; Rest < (std::uint32_t(1) << (MTableBits - Depth)); ++Rest)
            MTable[Code | Rest << Depth] = Entry;
          return;
        }
        FillTable(N.Left, Depth + 1, Code);
        FillTable(N.Right, Depth + 1, Code | std::uint32_t(1) << Depth);
      }

      // Follows the bits from Node to a leaf, testing each byte against the block's end.
      unsigned char Walk(int Node, std::uint64_t& BitPosition) const
      {
        while (MTree.Nodes[Node].Left != NO_NODE)
        {
          if ((BitPosition >> 3) >= std::uint64_t(MSize))
            CorruptData();
          const bool Right = (MData[BitPosition >> 3] >> (BitPosition & 7)) & 1;
          Node = Right ? MTree.Nodes[Node].Right : MTree.Nodes[Node].Left;
          ++BitPosition;
        }
        return MTree.Nodes[Node].Value;
      }

      const THuffmanTree& MTree;
      const unsigned char* MData;
      int MSize;
      int MTableBits;
      std::vector<TDecodeEntry> MTable;
    };
  }

  std::unique_ptr<unsigned char[]> THuffman::Compress(const unsigned char* Data, int Size, int* CompressedSize,
                                                      Progress::TProgress& Progress)
  {
    if (Size <= 0)
    {
      *CompressedSize = 0;
      return nullptr;
    }
    const unsigned Level = Progress.BeginLevel(Size, 86);
    Progress.SetSubProgress(14);
    TFrequencies Frequencies;
    CountFrequencies(Data, Size, Frequencies, Progress);
    const THuffmanTree Tree = CreateHuffmanTree(Frequencies);
    const TBlockLayout Layout = GetBlockLayout(Tree);

    std::unique_ptr<unsigned char[]> Block(new unsigned char[Layout.Size]());
    Block[0] = static_cast<unsigned char>(Layout.ValueCount);
    Block[1] = static_cast<unsigned char>(Layout.ValueCount >> 8);
    unsigned char* p = Block.get() + 2;
    for (int Value = 0; Value < 256; ++Value)
      if (Frequencies[Value] > 0)
      {
        *p = static_cast<unsigned char>(Value);
        WriteUInt32(p + 1, static_cast<std::uint32_t>(Frequencies[Value]));
        p += 5;
      }
    WriteUInt32(p, static_cast<std::uint32_t>(Size));
    p += 4;

    const TTranslationTable Table = CreateTranslationTable(Tree);
    TBitWriter Writer(p, Block.get() + Layout.Size);
    ForEachTicked(Size, Progress, [&](int Begin, int End) { Writer.Put(Data, Begin, End, Table); });
    Writer.Finish();

    // Only the level opened here ends: the caller's own levels stay open.
    Progress.EndLevel(Level);
    *CompressedSize = Layout.Size;
    return Block;
  }

  int THuffman::GetCompressedSize(const unsigned char* Data, int Size, Progress::TProgress& Progress)
  {
    if (Size <= 0)
      return 0;
    TFrequencies Frequencies;
    CountFrequencies(Data, Size, Frequencies, Progress);
    return GetBlockLayout(CreateHuffmanTree(Frequencies)).Size;
  }

  std::unique_ptr<unsigned char[]> THuffman::Decompress(const unsigned char* Data, int Size, int* DecompressedSize,
                                                        Progress::TProgress&)
  {
    if (Size < 2)
      CorruptData();
    const int ValueCount = Data[0] | Data[1] << 8;
    TFrequencies Frequencies(256, 0);
    std::int64_t p = 2;
    for (int i = 0; i < ValueCount; ++i)
    {
      if (p + 1 > Size)
        CorruptData();
      const unsigned char Value = Data[p];
      if (p + 5 > Size)
        CorruptData();
      Frequencies[Value] = static_cast<std::int32_t>(ReadUInt32(Data + p + 1));
      p += 5;
    }
    if (std::none_of(Frequencies.begin(), Frequencies.end(), [](int Frequency) { return Frequency > 0; }))
      CorruptData();
    const THuffmanTree Tree = CreateHuffmanTree(Frequencies);

    if (p + 4 > Size)
      CorruptData();
    const std::uint32_t Length = ReadUInt32(Data + p);
    p += 4;
    // The bound keeps the allocation within a multiple of the block's own size; the
    // encoder never writes a length that an int cannot report.
    if (Length > 8 * std::uint64_t(Size) || Length > std::uint32_t(INT_MAX))
      CorruptData();

    std::unique_ptr<unsigned char[]> Out(new unsigned char[Length]);
    const THuffmanNode& Root = Tree.Nodes[Tree.Root];
    if (Root.Left == NO_NODE)
      std::memset(Out.get(), Root.Value, Length);
    else
      TDecoder(Tree, Data, Size).Decode(8 * std::uint64_t(p), Out.get(), Length);
    *DecompressedSize = static_cast<int>(Length);
    return Out;
  }
}
