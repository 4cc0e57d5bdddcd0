#ifndef VORLAIN_FILEUTILS_DATABUFFER_H
#define VORLAIN_FILEUTILS_DATABUFFER_H

#include <cstdint>
#include <memory>
#include <string>

#include "Utils/CopyProtected.h"

namespace FileUtils
{
  class TFile;

  // A fixed-size block of bytes with typed fields at byte offsets, read from or written to a
  // range of a file. Every multi-byte integer is stored least significant byte first, whatever
  // the host. Misuse (a position, length or value outside its field) is a programming error:
  // it fails the invariant test, so sizes and positions read from a file must be validated
  // before they reach a buffer. Errors of the file object pass through unchanged.
  class TDataBuffer : public TCopyProtected
  {
  public:
    // The Size bytes of File at Position; a range that the file does not hold raises the file's
    // error before any memory is taken.
    TDataBuffer(TFile* File, std::int64_t Position, int Size);
    // Size zero bytes.
    explicit TDataBuffer(int Size);
    ~TDataBuffer() override;

    // Keeps the first bytes; growing appends zero bytes.
    void SetSize(int Size);
    int GetSize() const;

    void WriteBool(int Position, bool Value);
    void Write_uint8(int Position, std::int64_t Value);
    void Write_uint16(int Position, std::int64_t Value);
    void Write_uint32(int Position, std::int64_t Value);
    // Bits 0 to 31 at Position, then bits 32 to 47 at Position + 4.
    void Write_uint48(int Position, std::int64_t Value);
    void Write_uint64(int Position, std::uint64_t Value);

    // Any non-zero byte reads as true.
    bool ReadBool(int Position) const;
    std::uint8_t Read_uint8(int Position) const;
    std::uint16_t Read_uint16(int Position) const;
    std::uint32_t Read_uint32(int Position) const;
    std::int64_t Read_uint48(int Position) const;
    std::uint64_t Read_uint64(int Position) const;

    // A field of n bytes: the text's bytes, cut to n, then zero bytes up to n (no terminator
    // when the text fills the field).
    void WriteCStr(int Position, int n, const std::string& Text);
    // The field's bytes up to its first zero byte.
    std::string ReadCStr(int Position, int n) const;
    // Copies the n bytes at Position to Buffer.
    void Read(void* Buffer, int Position, int n) const;

    // Writes all bytes, or the first Size, to File at Position; false when the disk is full
    // (the file is then as before the call).
    [[nodiscard]] bool WriteToFile(TFile* File, std::int64_t Position);
    [[nodiscard]] bool WriteToFile(TFile* File, std::int64_t Position, std::int64_t Size);

  private:
    struct TDataBufferImpl;
    std::unique_ptr<TDataBufferImpl> MImpl;
  };
}

#endif
