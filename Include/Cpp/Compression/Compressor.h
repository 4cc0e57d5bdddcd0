#ifndef VORLAIN_COMPRESSION_COMPRESSOR_H
#define VORLAIN_COMPRESSION_COMPRESSOR_H

#include <memory>
#include <string>

namespace Progress
{
  class TProgress;
}

namespace Compression
{
  // Interface of the library's compressors. Every buffer returned belongs to the caller; empty
  // input gives no buffer and size 0.
  class ACompressor
  {
  public:
    virtual ~ACompressor();

    virtual std::unique_ptr<unsigned char[]> Compress(const unsigned char* Data, int Size, int* CompressedSize,
                                                      Progress::TProgress& Progress) = 0;
    virtual int GetCompressedSize(const unsigned char* Data, int Size, Progress::TProgress& Progress) = 0;
    virtual std::unique_ptr<unsigned char[]> Decompress(const unsigned char* Data, int Size, int* DecompressedSize,
                                                        Progress::TProgress& Progress) = 0;

    // The same over a string's bytes, with a progress object of its own.
    std::unique_ptr<unsigned char[]> Compress(const std::string& Data, int* CompressedSize);
    std::unique_ptr<unsigned char[]> Compress(const std::string& Data, int* CompressedSize,
                                              Progress::TProgress& Progress);
    // The uncompressed bytes as a string (any byte value); empty when no buffer came back.
    std::string Decompress(const unsigned char* Data, int Size, Progress::TProgress& Progress);
    std::string Decompress(const std::string& Data);
    std::string Decompress(const std::string& Data, Progress::TProgress& Progress);
  };
}

#endif
