#ifndef VORLAIN_FUZZ_HUFFMANFUZZENTRY_H
#define VORLAIN_FUZZ_HUFFMANFUZZENTRY_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Compression/Huffman.h"
#include "Utils/Progress.h"

// Shared by the fuzzer and the corpus replay test: decodes Data as a compressed block. A
// refused block is a normal outcome; a decoded one must survive compressing and decoding
// again. Returns false only when that round trip changed the bytes.
inline bool HuffmanFuzzEntry(const std::uint8_t* Data, std::size_t Size)
{
  if (Size > std::size_t(INT_MAX))
    return true;
  Compression::THuffman Huffman;
  Progress::TProgress Progress;
  int DecodedSize = 0;
  std::unique_ptr<unsigned char[]> Decoded;
  try
  {
    Decoded = Huffman.Decompress(Data, static_cast<int>(Size), &DecodedSize, Progress);
  }
  catch (const Compression::ECorruptDataError&)
  {
    return true;
  }
  if (DecodedSize == 0)
    return true;
  int BlockSize = 0;
  const std::unique_ptr<unsigned char[]> Block(Huffman.Compress(Decoded.get(), DecodedSize, &BlockSize, Progress));
  int AgainSize = 0;
  const std::unique_ptr<unsigned char[]> Again(Huffman.Decompress(Block.get(), BlockSize, &AgainSize, Progress));
  return AgainSize == DecodedSize && std::memcmp(Again.get(), Decoded.get(), DecodedSize) == 0;
}

#endif
