/*
 * Keeps a block of bytes in memory and gives typed access to fields at byte offsets within it,
 * with numbers stored low byte first. A buffer is either filled from a file range when it is
 * constructed or starts zeroed; callers then read and write fields, and WriteToFile puts the bytes
 * back at a position the caller chooses. The field methods check the whole field against the
 * current size before they touch a byte, then go through Store and Load for the integers or copy
 * bytes directly for text and raw data. Nothing reaches the file until WriteToFile is called, and
 * its result is the caller's to check.
 */
#include "FileUtils/DataBuffer.h"

#include <cstring>
#include <limits>
#include <vector>

#include "Conversion/Conversion.h"
#include "Errors/Hooks.h"
#include "FileUtils/File.h"
#include "FileUtils/FileUtils.h"

namespace FileUtils
{
  namespace
  {
    typedef std::int8_t int8;
    typedef std::uint8_t uint8;
    typedef std::uint16_t uint16;
    typedef std::uint32_t uint32;
    typedef std::uint64_t uint64;

    // For a field that starts inside the buffer but ends beyond it. With a size of 10, a uint16 at
    // 9 gets this message (9 + 2 = 11), while one at 10 already fails the position check.
    const char PAST_END[] = "Tried to go past end of data buffer.";

    // Only for types whose maximum fits a signed 64-bit integer. For uint64 the cast would give
    // -1, and CanAssign would then refuse every value.
    template <typename T>
    constexpr std::int64_t Max()
    {
      return static_cast<std::int64_t>(std::numeric_limits<T>::max());
    }

    // Whether Value fits the unsigned type T of the field; the first argument only names T.
    template <typename T>
    bool CanAssign(T, std::int64_t Value)
    {
      return Value >= 0 && Value <= Max<T>();
    }

    // Serves both the size of a whole buffer and the length of a text or raw field.
    std::string SizeText(std::int64_t n)
    {
      return "Size(" + ::ToString(n) + ") out of bounds.";
    }

    std::string PositionText(std::int64_t Position)
    {
      return "Position(" + ::ToString(Position) + ") out of bounds.";
    }

    std::string ValueText(std::int64_t Value, const std::string& Type)
    {
      return "Tried to write a value(" + ToString(Value) + ") that is out of range for " + Type + ".";
    }

    // Little-endian, composed byte by byte so the host's byte order never matters.
    void Store(unsigned char* Bytes, std::uint64_t Value, int Width)
    {
      // With Width 2, 0x1234 is stored as 34 12. Bytes of Value above Width are dropped without
      // notice, so the Write methods must check the range first. Width may be at most 8, as a
      // shift by 64 bits is undefined.
      for (int i = 0; i < Width; ++i)
        Bytes[i] = static_cast<unsigned char>(Value >> (8 * i));
    }

    // The inverse of Store: the bytes 34 12 give 0x1234. Each byte is widened before the shift,
    // because an unsigned char would otherwise be promoted to int, too narrow for the shifts of a
    // 48- or 64-bit field.
    std::uint64_t Load(const unsigned char* Bytes, int Width)
    {
      std::uint64_t Value = 0;
      for (int i = 0; i < Width; ++i)
        Value |= static_cast<std::uint64_t>(Bytes[i]) << (8 * i);
      return Value;
    }
  }

  // Size always equals Bytes.size(). It is kept as a signed int so that the checks compare it with
  // signed positions without a conversion to unsigned.
  struct TDataBuffer::TDataBufferImpl
  {
    explicit TDataBufferImpl(int ASize) : Size(ASize), Bytes(static_cast<size_t>(ASize))
    {
    }

    int Size;
    std::vector<unsigned char> Bytes;
  };

  // The checks below compute in 64 bits: Position is widened before anything is added to it,
  // and negative positions are refused before the upper bound is tested.

  TDataBuffer::TDataBuffer(TFile* File, std::int64_t Position, int Size)
  {
    VORLAIN_INVARIANT(Size>=1, SizeText(Size), "TDataBuffer::TDataBuffer");
    // A size read from a damaged file must not take memory the file cannot fill: the file
    // object raises its past-end error before it touches a buffer.
    const std::int64_t FileSize = File->GetSize();
    // Subtracting from FileSize avoids the overflow that Position + Size could run into. With a
    // file of 100 bytes, Position 96 and Size 8, 8 > 4 sends the request to the file before any
    // memory is taken.
    if (Position < 0 || Position > FileSize || Size > FileSize - Position)
      File->Read(Position, nullptr, Size);
    MImpl.reset(new TDataBufferImpl(Size));
    File->Read(Position, MImpl->Bytes.data(), Size);
  }

  TDataBuffer::TDataBuffer(int Size)
  {
    VORLAIN_INVARIANT(Size>=1, SizeText(Size), "TDataBuffer::TDataBuffer");
    // The vector zeroes its bytes, so fields that are never written read as 0, false or an empty
    // text.
    MImpl.reset(new TDataBufferImpl(Size));
  }

  // Defined here, after TDataBufferImpl, because deleting the implementation needs its complete
  // type.
  TDataBuffer::~TDataBuffer() = default;

  void TDataBuffer::SetSize(int Size)
  {
    VORLAIN_INVARIANT(Size>=1, SizeText(Size), "TDataBuffer::SetSize");
    if (Size == MImpl->Size)
      return;
    // Bytes up to the smaller of the two sizes are kept and added ones are zero: going from 8 to 4
    // and back to 8 clears the last four. The vector is resized before Size is set, so that a
    // failed allocation leaves the two in agreement.
    MImpl->Bytes.resize(static_cast<size_t>(Size), 0);
    MImpl->Size = Size;
  }

  int TDataBuffer::GetSize() const
  {
    return MImpl->Size;
  }

  void TDataBuffer::WriteBool(int At, bool Value)
  {
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::WriteBool");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::WriteBool");
    VORLAIN_INVARIANT(Position+(int)sizeof(int8)<=MImpl->Size, PAST_END, "TDataBuffer::WriteBool");
    // Stored as exactly 1 or 0, though ReadBool takes any nonzero byte as true.
    MImpl->Bytes[At] = Value ? 1 : 0;
  }

  void TDataBuffer::Write_uint8(int At, std::int64_t Value)
  {
    // Value arrives as 64 bits so that a number too large is caught here; a uint8_t parameter
    // would have turned 256 into 0 before any check. The value is tested before the position, so
    // it is reported first when both are wrong.
    VORLAIN_INVARIANT(CanAssign(uint8(),Value), ValueText(Value, "uint8"), "TDataBuffer::Write_uint8");
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::Write_uint8");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::Write_uint8");
    VORLAIN_INVARIANT(Position+(int)sizeof(uint8)<=MImpl->Size, PAST_END, "TDataBuffer::Write_uint8");
    Store(&MImpl->Bytes[At], static_cast<std::uint64_t>(Value), 1);
  }

  void TDataBuffer::Write_uint16(int At, std::int64_t Value)
  {
    VORLAIN_INVARIANT(CanAssign(uint16(),Value), ValueText(Value, "uint16"), "TDataBuffer::Write_uint16");
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::Write_uint16");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::Write_uint16");
    VORLAIN_INVARIANT(Position+(int)sizeof(uint16)<=MImpl->Size, PAST_END, "TDataBuffer::Write_uint16");
    Store(&MImpl->Bytes[At], static_cast<std::uint64_t>(Value), 2);
  }

  void TDataBuffer::Write_uint32(int At, std::int64_t Value)
  {
    VORLAIN_INVARIANT(Value>=0&&Value<=Max<uint32>(), ValueText(Value, "uint32"), "TDataBuffer::Write_uint32");
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::Write_uint32");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::Write_uint32");
    VORLAIN_INVARIANT(Position+(int)sizeof(uint32)<=MImpl->Size, PAST_END, "TDataBuffer::Write_uint32");
    Store(&MImpl->Bytes[At], static_cast<std::uint64_t>(Value), 4);
  }

  void TDataBuffer::Write_uint48(int At, std::int64_t Value)
  {
    // A negative value would store its low 48 bits as a huge position or size.
    VORLAIN_INVARIANT(Value>=0, ValueText(Value, "uint48"), "TDataBuffer::Write_uint48");
    // The bits above the low 32 must fit in 16, which makes 281474976710655 (2^48 - 1) the largest
    // value accepted. 2^48 itself shifts down to 0x10000 and is refused.
    VORLAIN_INVARIANT((Value>>32)<=0xFFFF, ValueText(Value, "uint48"), "TDataBuffer::Write_uint48");
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::Write_uint48");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::Write_uint48");
    // The width is written as 6 because there is no 48-bit type to take the size of.
    VORLAIN_INVARIANT(Position+6<=MImpl->Size, PAST_END, "TDataBuffer::Write_uint48");
    Store(&MImpl->Bytes[At], static_cast<std::uint64_t>(Value), 6);
  }

  // The value needs no range check: the parameter is unsigned and exactly as wide as the field.
  void TDataBuffer::Write_uint64(int At, std::uint64_t Value)
  {
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::Write_uint64");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::Write_uint64");
    VORLAIN_INVARIANT(Position+(int)sizeof(uint64)<=MImpl->Size, PAST_END, "TDataBuffer::Write_uint64");
    Store(&MImpl->Bytes[At], Value, 8);
  }

  bool TDataBuffer::ReadBool(int At) const
  {
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::ReadBool");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::ReadBool");
    VORLAIN_INVARIANT(Position+(int)sizeof(int8)<=MImpl->Size, PAST_END, "TDataBuffer::ReadBool");
    return MImpl->Bytes[At] != 0;
  }

  std::uint8_t TDataBuffer::Read_uint8(int At) const
  {
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::Read_uint8");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::Read_uint8");
    VORLAIN_INVARIANT(Position+(int)sizeof(uint8)<=MImpl->Size, PAST_END, "TDataBuffer::Read_uint8");
    return static_cast<std::uint8_t>(Load(&MImpl->Bytes[At], 1));
  }

  std::uint16_t TDataBuffer::Read_uint16(int At) const
  {
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::Read_uint16");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::Read_uint16");
    VORLAIN_INVARIANT(Position+(int)sizeof(uint16)<=MImpl->Size, PAST_END, "TDataBuffer::Read_uint16");
    return static_cast<std::uint16_t>(Load(&MImpl->Bytes[At], 2));
  }

  std::uint32_t TDataBuffer::Read_uint32(int At) const
  {
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::Read_uint32");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::Read_uint32");
    VORLAIN_INVARIANT(Position+(int)sizeof(uint32)<=MImpl->Size, PAST_END, "TDataBuffer::Read_uint32");
    return static_cast<std::uint32_t>(Load(&MImpl->Bytes[At], 4));
  }

  std::int64_t TDataBuffer::Read_uint48(int At) const
  {
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::Read_uint48");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::Read_uint48");
    VORLAIN_INVARIANT(Position+6<=MImpl->Size, PAST_END, "TDataBuffer::Read_uint48");
    // Six bytes fill only the low 48 bits, so the signed result is never negative.
    return static_cast<std::int64_t>(Load(&MImpl->Bytes[At], 6));
  }

  std::uint64_t TDataBuffer::Read_uint64(int At) const
  {
    const std::int64_t Position = At;
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::Read_uint64");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::Read_uint64");
    VORLAIN_INVARIANT(Position+(int)sizeof(uint64)<=MImpl->Size, PAST_END, "TDataBuffer::Read_uint64");
    return Load(&MImpl->Bytes[At], 8);
  }

  // Writes a text into a field of fixed width, counted in bytes. A text of Length bytes or more is
  // cut to Length and leaves no terminating zero, which ReadCStr allows for.
  void TDataBuffer::WriteCStr(int At, int Length, const std::string& Text)
  {
    const std::int64_t Position = At;
    const std::int64_t n = Length;
    VORLAIN_INVARIANT(n>=1, SizeText(n), "TDataBuffer::WriteCStr");
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::WriteCStr");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::WriteCStr");
    VORLAIN_INVARIANT(Position+n<=MImpl->Size, PAST_END, "TDataBuffer::WriteCStr");
    unsigned char* Field = &MImpl->Bytes[At];
    // Clears the whole field first, so that nothing of a longer earlier text stays behind a
    // shorter one: "abc" in a field of 8 becomes three letters and five zeros.
    std::memset(Field, 0, static_cast<size_t>(Length));
    std::memcpy(Field, Text.data(), Text.size() < static_cast<size_t>(Length) ? Text.size() : static_cast<size_t>(Length));
  }

  std::string TDataBuffer::ReadCStr(int At, int Length) const
  {
    const std::int64_t Position = At;
    const std::int64_t n = Length;
    VORLAIN_INVARIANT(n>=1, SizeText(n), "TDataBuffer::ReadCStr");
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::ReadCStr");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::ReadCStr");
    VORLAIN_INVARIANT(Position+n<=MImpl->Size, PAST_END, "TDataBuffer::ReadCStr");
    const char* Field = reinterpret_cast<const char*>(&MImpl->Bytes[At]);
    // The search stops at the end of the field, so a text that fills it completely is returned
    // whole instead of running on into the next field. A field that starts with a zero gives an
    // empty string.
    const void* Zero = std::memchr(Field, 0, static_cast<size_t>(Length));
    return std::string(Field, Zero != nullptr ? static_cast<const char*>(Zero) : Field + Length);
  }

  // Copies raw bytes out without any byte order conversion. Buffer must have room for Length
  // bytes; only the range inside this buffer is checked here.
  void TDataBuffer::Read(void* Buffer, int At, int Length) const
  {
    const std::int64_t Position = At;
    const std::int64_t n = Length;
    VORLAIN_INVARIANT(n>=1, SizeText(n), "TDataBuffer::Read");
    VORLAIN_INVARIANT(Position>=0, PositionText(Position), "TDataBuffer::Read");
    VORLAIN_INVARIANT(Position<MImpl->Size, PositionText(Position), "TDataBuffer::Read");
    VORLAIN_INVARIANT(Position+n<=MImpl->Size, PAST_END, "TDataBuffer::Read");
    std::memcpy(Buffer, &MImpl->Bytes[At], static_cast<size_t>(Length));
  }

  // Writes the whole buffer at its current size, which after SetSize may differ from the size it
  // was read with. The result of the file's Write is passed on.
  bool TDataBuffer::WriteToFile(TFile* File, std::int64_t Position)
  {
    return File->Write(Position, MImpl->Bytes.data(), MImpl->Size);
  }

  bool TDataBuffer::WriteToFile(TFile* File, std::int64_t Position, std::int64_t Size)
  {
    // Size may be smaller than the buffer, in which case only its first Size bytes are written;
    // the upper limit keeps the file from reading beyond the vector.
    VORLAIN_INVARIANT(Size<=MImpl->Size, "", "TDataBuffer::WriteToFile");
    return File->Write(Position, MImpl->Bytes.data(), Size);
  }
}
