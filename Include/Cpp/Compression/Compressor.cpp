/*
 * Supplies the string overloads of ACompressor on top of the virtual functions that work on raw
 * bytes. Each overload without a progress object makes a local one and calls its counterpart,
 * which checks the size and passes pointer and length on. Decompression ends in the overload that
 * copies the returned buffer into a string.
 */
#include "Compression/Compressor.h"

#include <climits>
#include <memory>

#include "Errors/Exceptions.h"
#include "Utils/Progress.h"

namespace Compression
{
  namespace
  {
    // The compressors take sizes as int; a longer string would be cut short silently.
    int GetCheckedSize(const std::string& Data, const char* Function)
    {
      // INT_MAX itself passes; 2147483648 bytes is the first size to throw, so the cast below
      // keeps the value.
      if (Data.size() > std::string::size_type(INT_MAX))
        throw Exceptions::EException(VORLAIN_EXCEPTION_INFO("The data exceeds 2147483647 bytes.", Function));
      return static_cast<int>(Data.size());
    }

    const unsigned char* GetBytes(const std::string& Data)
    {
      return reinterpret_cast<const unsigned char*>(Data.data());
    }
  }

  ACompressor::~ACompressor() = default;

  std::unique_ptr<unsigned char[]> ACompressor::Compress(const std::string& Data, int* CompressedSize)
  {
    ::Progress::TProgress Progress;
    return Compress(Data, CompressedSize, Progress);
  }

  std::unique_ptr<unsigned char[]> ACompressor::Compress(const std::string& Data, int* CompressedSize,
                                                         Progress::TProgress& Progress)
  {
    return Compress(GetBytes(Data), GetCheckedSize(Data, "ACompressor::Compress"), CompressedSize, Progress);
  }

  std::string ACompressor::Decompress(const unsigned char* Data, int Size, Progress::TProgress& Progress)
  {
    int DecompressedSize = 0;
    // The smart pointer frees the buffer on return, once the string holds its own copy.
    const std::unique_ptr<unsigned char[]> Bytes(Decompress(Data, Size, &DecompressedSize, Progress));
    if (!Bytes)
      return std::string();
    // The explicit length keeps zero bytes inside the data from ending the string early.
    return std::string(reinterpret_cast<const char*>(Bytes.get()), DecompressedSize);
  }

  std::string ACompressor::Decompress(const std::string& Data)
  {
    ::Progress::TProgress Progress;
    return Decompress(Data, Progress);
  }

  std::string ACompressor::Decompress(const std::string& Data, Progress::TProgress& Progress)
  {
    return Decompress(GetBytes(Data), GetCheckedSize(Data, "ACompressor::Decompress"), Progress);
  }
}
