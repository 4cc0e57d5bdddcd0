#ifndef VORLAIN_COMPRESSION_COMPRESSOR_H
#define VORLAIN_COMPRESSION_COMPRESSOR_H

#include <string>

namespace Progress
{
  class TProgress;
}

namespace Compression
{
  // Interface of the library's compressors. Every buffer returned is allocated with new[] and
  // freed by the caller with delete[]; empty input gives no buffer and size 0.
  class ACompressor
  {
  public:
    virtual ~ACompressor();

    virtual unsigned char* Compress(const unsigned char* Data, int Size, int* CompressedSize,
                                    Progress::TProgress& Progress) = 0;
    virtual int GetCompressedSize(const unsigned char* Data, int Size, Progress::TProgress& Progress) = 0;
    virtual unsigned char* Decompress(const unsigned char* Data, int Size, int* DecompressedSize,
                                      Progress::TProgress& Progress) = 0;

    // The same over a string's bytes, with a progress object of its own.
    unsigned char* Compress(const std::string& Data, int* CompressedSize);
    unsigned char* Compress(const std::string& Data, int* CompressedSize, Progress::TProgress& Progress);
    // The uncompressed bytes as a string (any byte value); empty when no buffer came back.
    std::string Decompress(const unsigned char* Data, int Size, Progress::TProgress& Progress);
    std::string Decompress(const std::string& Data);
    std::string Decompress(const std::string& Data, Progress::TProgress& Progress);
  };
}

#endif
