#ifndef VORLAIN_COMPRESSION_HUFFMAN_H
#define VORLAIN_COMPRESSION_HUFFMAN_H

#include "Compression/Compressor.h"
#include "Errors/Exceptions.h"

namespace Compression
{
  VORLAIN_DECLARE_EXCEPTION(ECorruptDataError);

  // Static Huffman code over byte values. A block holds the byte frequencies ahead of the
  // packed codes, and the decoder rebuilds the code tree from them with the encoder's own
  // tie-breaks, so the tree construction is part of the stored format.
  class THuffman : public ACompressor
  {
  public:
    using ACompressor::Compress;
    using ACompressor::Decompress;

    // Raises Exceptions::EException when the block would not fit in an int.
    std::unique_ptr<unsigned char[]> Compress(const unsigned char* Data, int Size, int* CompressedSize,
                                              Progress::TProgress& Progress) override;
    int GetCompressedSize(const unsigned char* Data, int Size, Progress::TProgress& Progress) override;
    // Raises ECorruptDataError for a block that the encoder cannot have written; Progress is
    // not used.
    std::unique_ptr<unsigned char[]> Decompress(const unsigned char* Data, int Size, int* DecompressedSize,
                                                Progress::TProgress& Progress) override;
  };
}

#endif
