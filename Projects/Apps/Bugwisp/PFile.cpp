/*
 * Keeps standard I/O streams that can be closed and later opened again from the path, kind and
 * append flag stored in Open. Open, Seek and Tell all reach the one routine that opens a stream,
 * which also enters registered files in a process-wide list. When the limit of open files is hit,
 * that list supplies a file to close. The binary reads sit on top and use the stream only as it
 * stands, without opening it.
 */
#include "PFile.h"

#include <cerrno>

#include "Platform/LastError.h"
#include "Platform/Stream.h"

namespace Bugwisp
{
  LnkLst& GetOpenFiles()
  {
    // Never destroyed: the files in it belong to their owners, who may outlive it at exit.
    static LnkLst* OpenFiles = new LnkLst();
    return *OpenFiles;
  }

  namespace
  {
    // Closes the first open file of the list other than Except; false when there is none.
    bool CloseFirstOpenFile(const PFILE* Except)
    {
      // The list's own current position is the loop variable, and Close moves it through Find, so
      // the function returns right after closing instead of walking on.
      LnkLst& OpenFiles = GetOpenFiles();
      OpenFiles.First();
      for (bool More = OpenFiles.GetCurrent() != nullptr; More; More = OpenFiles.Next())
      {
        PFILE* Other = OpenFiles.GetCurrent();
        if (Other != Except && Other->IsOpen())
        {
          Other->Close();
          return true;
        }
      }
      return false;
    }
  }

  PFILE::PFILE(bool Registered) : MKind(READ), MAppend(false), MStream(nullptr), MRegistered(Registered)
  {
  }

  // Closing here also takes the file out of the list, which would otherwise keep a pointer to a
  // destroyed object.
  PFILE::~PFILE()
  {
    Close();
  }

  bool PFILE::Open(const char* Path, int Kind, bool Append)
  {
    if (Path == nullptr && MPath.empty())
      return false;
    // WRITE never keeps an open stream, because only a new open empties the file or sets up
    // appending.
    if (Kind != WRITE && MStream != nullptr)
    {
      // Linux file names are case-sensitive, so the same path is the same bytes.
      if (Path != nullptr && MPath != Path)
        Close();
      else if (MKind == Kind)
      {
        // Rewinding also clears the end-of-file and error flags, so a file that was read to its
        // end can be read again.
        std::rewind(MStream);
        return true;
      }
      else
        Close();
    }
    else if (MStream != nullptr)
      Close();
    if (Path != nullptr)
      MPath = Path;
    // Kind and append flag are stored before opening because GetMode builds the mode from them,
    // now and whenever Seek or Tell opens the stream again.
    MKind = Kind;
    MAppend = Append;
    return OpenStream();
  }

  void PFILE::Close()
  {
    if (MStream != nullptr)
    {
      std::fclose(MStream);
      MStream = nullptr;
    }
    // This part runs even when the stream was closed already, so a second Close does no harm. Find
    // comes first because RemoveCurrent acts on the list's current entry.
    LnkLst& OpenFiles = GetOpenFiles();
    if (MRegistered && OpenFiles.Find(this))
      OpenFiles.RemoveCurrent();
  }

  bool PFILE::Seek(long Offset, int Origin)
  {
    if (MStream == nullptr && !OpenStream())
      return false;
    return std::fseek(MStream, Offset, Origin) == 0;
  }

  long PFILE::Tell()
  {
    if (MStream == nullptr && !OpenStream())
      return -1;
    return std::ftell(MStream);
  }

  bool PFILE::IsOpen() const
  {
    return MStream != nullptr;
  }

  const std::string& PFILE::GetPath() const
  {
    return MPath;
  }

  const char* PFILE::GetModeSuffix() const
  {
    return "b";
  }

  std::FILE* PFILE::GetStream() const
  {
    return MStream;
  }

  // With the suffix "b", appending gives "ab" and UPDATE gives "r+b"; any kind other than WRITE or
  // UPDATE is opened for reading.
  std::string PFILE::GetMode() const
  {
    switch (MKind)
    {
    case WRITE:
      return std::string(MAppend ? "a" : "w") + GetModeSuffix();
    case UPDATE:
      return std::string("r+") + GetModeSuffix();
    default:
      return std::string("r") + GetModeSuffix();
    }
  }

  bool PFILE::OpenStream()
  {
    if (MPath.empty())
      return false;
    if (MKind == UPDATE)
    {
      // "r+" needs the file; an update of a missing file starts from an empty one.
      if (std::FILE* Created = Platform::OpenStream(MPath, "ab"))
        std::fclose(Created);
    }
    const std::string Mode = GetMode();
    MStream = Platform::OpenStream(MPath, Mode);
    // Only the limit of open files is worth giving up another file for.
    const int Error = Platform::GetLastError();
    if (MStream == nullptr && MRegistered && (Error == EMFILE || Error == ENFILE) && CloseFirstOpenFile(this))
      MStream = Platform::OpenStream(MPath, Mode);
    if (MStream == nullptr)
      return false;
    LnkLst& OpenFiles = GetOpenFiles();
    // The Find test keeps a file from being entered twice, since Close removes one entry only.
    if (MRegistered && !OpenFiles.Find(this))
      OpenFiles.Append(this);
    return true;
  }

  BINFILE::BINFILE(bool Registered) : PFILE(Registered)
  {
  }

  // A short read counts as failure, but the bytes it did get are consumed, so the position has
  // moved even though the caller's Value has not.
  bool BINFILE::ReadBytes(unsigned char* Bytes, std::size_t n)
  {
    std::FILE* Stream = GetStream();
    return Stream != nullptr && std::fread(Bytes, 1, n, Stream) == n;
  }

  bool BINFILE::ReadInt16(std::int16_t& Value)
  {
    unsigned char Bytes[2];
    if (!ReadBytes(Bytes, 2))
      return false;
    // The low byte comes first: the bytes FE FF make 0xFFFE, which becomes -2 as a signed value.
    Value = static_cast<std::int16_t>(static_cast<std::uint16_t>(Bytes[0] | (Bytes[1] << 8)));
    return true;
  }

  bool BINFILE::ReadUInt32(std::uint32_t& Value)
  {
    unsigned char Bytes[4];
    if (!ReadBytes(Bytes, 4))
      return false;
    // Each byte is widened before the shift, as a byte of 0x80 or more shifted by 24 would not fit
    // a signed int. The bytes 78 56 34 12 give 0x12345678.
    Value = static_cast<std::uint32_t>(Bytes[0]) | (static_cast<std::uint32_t>(Bytes[1]) << 8) |
            (static_cast<std::uint32_t>(Bytes[2]) << 16) | (static_cast<std::uint32_t>(Bytes[3]) << 24);
    return true;
  }

  int BINFILE::ReadByte()
  {
    std::FILE* Stream = GetStream();
    return Stream != nullptr ? std::fgetc(Stream) : EOF;
  }
}
