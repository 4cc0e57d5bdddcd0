#ifndef VORLAIN_BUGWISP_PFILE_H
#define VORLAIN_BUGWISP_PFILE_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "LnkLst.h"

namespace Bugwisp
{
  // One standard I/O stream on a regular file, remembered by path so that it can be closed
  // and opened again. A registered file stands in the list of open files while its stream is
  // open; when a stream cannot be opened because the process has too many files open, a
  // registered file closes the first open file of that list and tries once more.
  class PFILE
  {
  public:
    // Kinds of access.
    static const int READ = 0;
    // Written anew, or appended to with the append flag.
    static const int WRITE = 1;
    // Read and written; a missing file is created empty.
    static const int UPDATE = 2;

    explicit PFILE(bool Registered = true);
    PFILE(const PFILE&) = delete;
    PFILE& operator=(const PFILE&) = delete;
    virtual ~PFILE();

    // Opens Path, or the stored path again when Path is null. A stream that is open on the
    // same path in the same kind (not WRITE) is rewound and kept. False when there is no path
    // or the stream does not open.
    bool Open(const char* Path, int Kind, bool Append = false);
    // Closes the stream and leaves the list of open files.
    void Close();
    // Both open the stream again in its kind when it is closed.
    bool Seek(long Offset, int Origin);
    long Tell();

    bool IsOpen() const;
    const std::string& GetPath() const;

  protected:
    // The end of the mode text: binary, as the files are read byte for byte.
    virtual const char* GetModeSuffix() const;
    std::FILE* GetStream() const;

  private:
    std::string GetMode() const;
    bool OpenStream();

    std::string MPath;
    int MKind;
    bool MAppend;
    std::FILE* MStream;
    bool MRegistered;
  };

  // A binary file with little-endian reads.
  class BINFILE : public PFILE
  {
  public:
    explicit BINFILE(bool Registered = true);

    // Each false, with Value unchanged, at the end of the file or on a closed file.
    bool ReadInt16(std::int16_t& Value);
    bool ReadUInt32(std::uint32_t& Value);
    // The next byte, or EOF.
    int ReadByte();

  private:
    bool ReadBytes(unsigned char* Bytes, std::size_t n);
  };

  // The list of open registered files.
  LnkLst& GetOpenFiles();
}

#endif
