#include "FileUtils/File.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "FileUtils/FileUtils.h"
#include "Platform/File.h"
#include "Platform/FileSystem.h"
#include "Platform/LastError.h"
#include "StringUtils/StringUtils.h"

namespace FileUtils
{
  namespace
  {
    typedef std::int64_t int64;
    typedef std::uint32_t DWORD;

    const int CACHE_SIZE = 1024;
    // Only reads shorter than this fill the cache.
    const int CACHE_FILL_LIMIT = 512;
    const int WRITE_BUFFER_SIZE = 16384;
    // Only writes shorter than this start the write-behind buffer.
    const int WRITE_BUFFER_START_LIMIT = 8192;
    const int64 COPY_CHUNK_SIZE = 2097152;
    const int64 MAX_INT64 = std::numeric_limits<int64>::max();
    const char CLOSED_MESSAGE[] = "The file object has been closed.";

    // Whether the closed range [First, Last] overlaps the closed window [Start, End].
    bool Touches(int64 First, int64 Last, int64 Start, int64 End)
    {
      return (First >= Start && First <= End) || (Last >= Start && Last <= End) || (First <= Start && Last >= End);
    }

    // Whether Position + n is a valid end: Position not negative and no overflow.
    bool FitsAfter(int64 Position, int64 n)
    {
      return Position >= 0 && n <= MAX_INT64 - Position;
    }

    [[noreturn]] void RaiseFileError(const TFileName& FileName, const std::string& Message, int SystemError = 0)
    {
      throw EFileError(VORLAIN_EXCEPTION_INFO("Error occured using the file \"" + FileName.GetFullPath() + "\". " +
                                                Message,
                                              "TFileImpl::InvalidOp"),
                       FileName.GetFullPath(), SystemError);
    }
  }

  EFileError::EFileError(const ::Exceptions::TExceptionInfo& Info) : EFileError(Info, std::string(), 0)
  {
  }

  EFileError::EFileError(const ::Exceptions::TExceptionInfo& Info, const std::string& Path, int SystemError)
    : ::Exceptions::EException(Info), MPath(Path), MSystemError(SystemError)
  {
    SetExceptionName();
  }

  const std::string& EFileError::GetPath() const
  {
    return MPath;
  }

  int EFileError::GetSystemError() const
  {
    return MSystemError;
  }

  class TFileImpl : public TCopyProtected
  {
  public:
    TFileImpl(const TFileName& AFileName, int AMode)
      : FileName(AFileName), ReadOnly(false), Mode(AMode), Handle(Platform::INVALID_FILE_HANDLE), Size(0),
        Position(0), LockKey(0), Cache(CACHE_SIZE), CachePosition(-1), WriteBuffer(WRITE_BUFFER_SIZE),
        WriteBufferPosition(-1), MUsedWriteBuffer(0), ChangedElsewhere(false), Changes(0)
    {
    }

    [[noreturn]] void InvalidOp(const std::string& Message) const
    {
      RaiseFileError(FileName, Message);
    }

    [[noreturn]] static void ReadOnlyError()
    {
      throw EReadOnlyError(VORLAIN_EXCEPTION_INFO("Cannot write to a read-only file.", "TFileImpl::ReadOnlyError"));
    }

    void ReadTest() const
    {
      VORLAIN_INVARIANT(Handle!=Platform::INVALID_FILE_HANDLE, CLOSED_MESSAGE, "TFileImpl::ReadTest");
      if (LockKey != 0)
        InvalidOp("The file object cannot be read from because it is locked.");
      if (Mode == TFile::WRITE)
        InvalidOp("Not allowed to read from a file opened in WRITE mode.");
    }

    void WriteTest() const
    {
      VORLAIN_INVARIANT(Handle!=Platform::INVALID_FILE_HANDLE, CLOSED_MESSAGE, "TFileImpl::WriteTest");
      if (LockKey != 0)
        InvalidOp("The file object cannot be written to because it is locked.");
      if (ReadOnly)
        ReadOnlyError();
      if (Mode == TFile::READ)
        InvalidOp("Not allowed to write to a file opened in READ mode.");
    }

    void LengthTest(int64 n) const
    {
      if (n < 1)
        InvalidOp("n(" + ToString(n) + ") out of bounds.");
    }

    void PositionTest(int64 Value) const
    {
      if (Value < 0 || Value > Size)
        InvalidOp("Position(" + ToString(Value) + ") out of bounds.");
    }

    [[noreturn]] void ReadPastEnd() const
    {
      InvalidOp("Tried to read past end of file.");
    }

    [[noreturn]] void SystemError() const
    {
      RaiseFileError(FileName, GetLastErrorText(), Platform::GetLastError());
    }

    // Reads exactly n bytes at At: a read the system refuses raises its reason, one that
    // ends early (the file shrank under this object) runs past the end.
    void ReadAt(void* Buffer, int64 n, int64 At) const
    {
      int64 Done = 0;
      if (!Platform::ReadFileAt(Handle, Buffer, n, At, Done))
        SystemError();
      if (Done != n)
        ReadPastEnd();
    }

    bool HasCache() const
    {
      return CachePosition >= 0;
    }

    bool HasBufferedBytes() const
    {
      return WriteBufferPosition >= 0;
    }

    // Whether the file now differs from what this object last left: another program wrote to
    // it or resized it. A status that cannot be read shows no difference. When the status after
    // the object's own last change could not be read, the first one read since stands for it:
    // comparing with the status before that change would take the object's own write for
    // another program's.
    bool DiffersFromLeft()
    {
      Platform::TFileIdentity Now;
      if (!Platform::GetFileIdentity(Handle, Now))
        return false;
      if (!LeftKnown)
      {
        Left = Now;
        LeftKnown = true;
        return false;
      }
      return Now != Left;
    }

    // Called before each change of the file: a difference found now stays known, since the
    // change about to be made would hide it.
    void BeforeChange()
    {
      if (!ChangedElsewhere && DiffersFromLeft())
        ChangedElsewhere = true;
    }

    // Called after each change of the file, failed ones too; false when the file cannot be
    // examined.
    bool AfterChange()
    {
      LeftKnown = Platform::GetFileIdentity(Handle, Left);
      return LeftKnown;
    }

    // Writes out the buffered bytes; false, keeping them buffered, when the system refuses
    // (they lie in space the file owns already, so only an I/O fault stops them).
    [[nodiscard]] bool TryFlush()
    {
      if (!HasBufferedBytes())
        return true;
      int64 Written = 0;
      BeforeChange();
      const bool Done =
        Platform::WriteFileAt(Handle, WriteBuffer.data(), MUsedWriteBuffer, WriteBufferPosition, Written) &&
        Written == MUsedWriteBuffer;
      static_cast<void>(AfterChange());
      if (!Done)
        return false;
      WriteBufferPosition = -1;
      MUsedWriteBuffer = 0;
      return true;
    }

    void Flush()
    {
      if (!TryFlush())
        SystemError();
    }

    void Read(void* Buffer, int64 n)
    {
      ReadTest();
      LengthTest(n);
      // Checked before anything moves: a read that cannot be satisfied changes nothing.
      if (Position < 0 || Position > Size || n > Size - Position)
        ReadPastEnd();
      const int64 End = Position + n;
      if (HasBufferedBytes() && Touches(Position, End, WriteBufferPosition, WriteBufferPosition + WRITE_BUFFER_SIZE))
        Flush();
      if (HasCache() && CachePosition <= Position && End <= CachePosition + CACHE_SIZE)
        std::memcpy(Buffer, Cache.data() + (Position - CachePosition), static_cast<size_t>(n));
      else if (n < CACHE_FILL_LIMIT && Position <= Size - CACHE_SIZE)
      {
        // The fill takes more than was asked for: bytes the buffer holds newer values for must
        // reach the file first.
        if (HasBufferedBytes() &&
            Touches(Position, Position + CACHE_SIZE, WriteBufferPosition, WriteBufferPosition + WRITE_BUFFER_SIZE))
          Flush();
        CachePosition = -1;
        ReadAt(Cache.data(), CACHE_SIZE, Position);
        CachePosition = Position;
        std::memcpy(Buffer, Cache.data(), static_cast<size_t>(n));
      }
      else
      {
        ReadAt(Buffer, n, Position);
      }
      Position = End;
    }

    [[nodiscard]] bool Write(const void* Buffer, int64 n)
    {
      WriteTest();
      LengthTest(n);
      if (!FitsAfter(Position, n))
      {
        PositionTest(Position);
        InvalidOp("n(" + ToString(n) + ") out of bounds.");
      }
      ++Changes;
      const int64 End = Position + n;
      if (HasCache() && Touches(Position, End, CachePosition, CachePosition + CACHE_SIZE))
        CachePosition = -1;
      if (HasBufferedBytes() && WriteBufferPosition + MUsedWriteBuffer == Position &&
          MUsedWriteBuffer + n < WRITE_BUFFER_SIZE)
      {
        std::memcpy(WriteBuffer.data() + MUsedWriteBuffer, Buffer, static_cast<size_t>(n));
        MUsedWriteBuffer += static_cast<int>(n);
      }
      else if (n < WRITE_BUFFER_START_LIMIT && Position <= Size - WRITE_BUFFER_SIZE)
      {
        Flush();
        WriteBufferPosition = Position;
        std::memcpy(WriteBuffer.data(), Buffer, static_cast<size_t>(n));
        MUsedWriteBuffer = static_cast<int>(n);
      }
      else
      {
        Flush();
        const int64 OldSize = Size;
        const int64 Start = Position;
        int64 Done = 0;
        BeforeChange();
        const bool Written = Platform::WriteFileAt(Handle, Buffer, n, Start, Done) && Done == n;
        const bool Known = AfterChange();
        if (!Written)
        {
          const int Error = Platform::GetLastError();
          // Only tidies what the write left past the old end: the write has failed either way,
          // and that failure is what the caller learns.
          static_cast<void>(SetSize(OldSize));
          Platform::SetLastError(Error);
          SetPosition(Start);
          return false;
        }
        Size = Known ? Left.Size : (End > Size ? End : Size);
      }
      Position = End;
      return true;
    }

    [[nodiscard]] bool SetSize(int64 NewSize)
    {
      WriteTest();
      if (NewSize < 0)
        InvalidOp("Size(" + ToString(NewSize) + ") out of bounds.");
      ++Changes;
      if (NewSize < Size)
      {
        if (HasCache() && CachePosition + CACHE_SIZE >= NewSize)
          CachePosition = -1;
        if (HasBufferedBytes() && WriteBufferPosition + WRITE_BUFFER_SIZE >= NewSize)
          Flush();
      }
      BeforeChange();
      const bool Resized = Resize(NewSize);
      static_cast<void>(AfterChange());
      if (!Resized)
        return false;
      Size = NewSize;
      if (Position > Size)
        Position = Size;
      return true;
    }

    [[nodiscard]] bool Resize(int64 NewSize)
    {
      if (NewSize <= Size)
        return Platform::TruncateFile(Handle, NewSize);
      // Reserving the space makes a full disk show here rather than in a later write inside
      // the grown range.
      if (Platform::ReserveFile(Handle, Size, NewSize - Size) && Platform::TruncateFile(Handle, NewSize))
        return true;
      const int Error = Platform::GetLastError();
      // Only tidies a partial growth: the growth has failed either way, and that failure is
      // what the caller learns.
      static_cast<void>(Platform::TruncateFile(Handle, Size));
      Platform::SetLastError(Error);
      return false;
    }

    void SetPosition(int64 NewPosition)
    {
      PositionTest(NewPosition);
      Position = NewPosition;
    }

    // Empties the cache and writes out the buffer when they reach to or past Start, where the
    // bytes of the file are about to move.
    void ReleaseFrom(int64 Start)
    {
      if (HasCache() && CachePosition + CACHE_SIZE > Start)
        CachePosition = -1;
      if (HasBufferedBytes() && WriteBufferPosition + WRITE_BUFFER_SIZE > Start)
        Flush();
    }

    [[nodiscard]] bool Insert(int64 At, int64 n)
    {
      WriteTest();
      LengthTest(n);
      PositionTest(At);
      ReleaseFrom(At);
      const int64 OldSize = Size;
      if (n > MAX_INT64 - Size)
      {
        Platform::SetLastError(EFBIG);
        return false;
      }
      if (!SetSize(Size + n))
        return false;
      if (OldSize > At)
        Copy(At, At + n, OldSize - At);
      Position = At;
      return true;
    }

    void Erase(int64 At, int64 n)
    {
      WriteTest();
      LengthTest(n);
      PositionTest(At);
      if (n > Size - At)
        InvalidOp("Trying to erase beyond end of file. Position=" + ToString(At) + ", n=" + ToString(n) +
                  ", GetSize()=" + ToString(Size) + ".");
      ReleaseFrom(At);
      if (Size - At - n > 0)
        Copy(At + n, At, Size - At - n);
      // Shrinking needs no space; a refusal is an I/O fault that must not pass for success.
      if (!SetSize(Size - n))
        SystemError();
      Position = Size;
    }

    void Copy(int64 From, int64 To, int64 n, TCopyProgress& Progress)
    {
      WriteTest();
      LengthTest(n);
      PositionTest(From);
      PositionTest(To);
      // Refused before the first chunk moves, so that a bad range leaves the file as it was.
      if (n > Size - From)
        ReadPastEnd();
      if (From != To)
      {
        const int64 Count = n / COPY_CHUNK_SIZE + (n % COPY_CHUNK_SIZE != 0 ? 1 : 0);
        std::vector<char>& Chunk = Progress.InFlight;
        for (int64 i = Progress.Chunks; i < Count; ++i)
        {
          const int64 Length = i == Count - 1 ? n - i * COPY_CHUNK_SIZE : COPY_CHUNK_SIZE;
          // Moving down goes from the low end up, moving up from the high end down, so that
          // overlapping ranges are read before they are overwritten.
          const int64 Offset = From > To ? i * COPY_CHUNK_SIZE : n - i * COPY_CHUNK_SIZE - Length;
          if (!Progress.Held)
          {
            Chunk.resize(static_cast<size_t>(Length));
            Position = From + Offset;
            Read(Chunk.data(), Length);
            Progress.Held = true;
          }
          Position = To + Offset;
          if (!Write(Chunk.data(), Length))
            SystemError();
          Progress.Held = false;
          Progress.Chunks = i + 1;
        }
      }
      Position = Size;
    }

    void Copy(int64 From, int64 To, int64 n)
    {
      TCopyProgress Progress;
      Copy(From, To, n, Progress);
    }

    int Lock()
    {
      if (LockKey != 0)
        InvalidOp("The file is already locked.");
      int Key;
      do
        Key = Random();
      while (Key == 0);
      LockKey = Key;
      return Key;
    }

    void Unlock(int Key)
    {
      if (Key != LockKey)
        InvalidOp("Keys doesn't match.");
      LockKey = 0;
    }

    TFileName FileName;
    bool ReadOnly;
    int Mode;
    Platform::TFileHandle Handle;
    int64 Size;
    int64 Position;
    int LockKey;
    std::vector<char> Cache;
    int64 CachePosition;
    std::vector<char> WriteBuffer;
    int64 WriteBufferPosition;
    int MUsedWriteBuffer;
    // The file as this object last left it, whether that could be read, and whether another
    // program changed it since it was opened.
    Platform::TFileIdentity Left;
    bool LeftKnown = true;
    bool ChangedElsewhere;
    // Writes and resizes begun through this object, failed ones included.
    int64 Changes;
  };

  TFile::TFile(const TFileName& FileName, int Mode, int Share) : MImpl(new TFileImpl(FileName, Mode))
  {
    // One question of the system: a file that goes away, or whose status cannot be read, between
    // two of them is for the open below to tell, with the system's reason.
    MImpl->ReadOnly = Platform::IsReadOnly(FileName.GetFullPath());
    if (MImpl->ReadOnly && Mode != READ)
      TFileImpl::ReadOnlyError();
    MImpl->Handle = Platform::OpenFile(FileName.GetFullPath(), Mode, Share,
                                       Mode == READ ? Platform::OPEN_EXISTING : Platform::OPEN_ALWAYS);
    if (MImpl->Handle == Platform::INVALID_FILE_HANDLE)
      MImpl->SystemError();
    if (!Platform::GetFileIdentity(MImpl->Handle, MImpl->Left))
    {
      const int Error = Platform::GetLastError();
      // Nothing was written through the descriptor that is given up here.
      static_cast<void>(Platform::CloseFile(MImpl->Handle));
      Platform::SetLastError(Error);
      MImpl->SystemError();
    }
    MImpl->Size = MImpl->Left.Size;
    MImpl->Position = Mode == WRITE ? MImpl->Size : 0;
  }

  TFile::TFile(std::unique_ptr<TFileImpl> Impl) : MImpl(std::move(Impl))
  {
  }

  TFile::~TFile()
  {
    if (MImpl->Handle == Platform::INVALID_FILE_HANDLE)
      return;
    // A destructor cannot report; callers that must know of a failing write or close call
    // Close first.
    static_cast<void>(MImpl->TryFlush());
    static_cast<void>(Platform::CloseFile(MImpl->Handle));
  }

  void TFile::Close()
  {
    if (MImpl->Handle == Platform::INVALID_FILE_HANDLE)
      return;
    MImpl->Flush();
    const Platform::TFileHandle Handle = MImpl->Handle;
    // Closed either way: a descriptor is never closed twice.
    MImpl->Handle = Platform::INVALID_FILE_HANDLE;
    MImpl->CachePosition = -1;
    if (!Platform::CloseFile(Handle))
      MImpl->SystemError();
  }

  void TFile::Sync()
  {
    MImpl->Flush();
    if (!Platform::SyncFile(MImpl->Handle))
      MImpl->SystemError();
  }

  bool TFile::SetSize(std::int64_t Size)
  {
    return MImpl->SetSize(Size);
  }

  void TFile::SetPosition(std::int64_t Position)
  {
    MImpl->SetPosition(Position);
  }

  bool TFile::Write(const void* Buffer, std::int64_t n)
  {
    return MImpl->Write(Buffer, n);
  }

  bool TFile::Write(std::int64_t Position, const void* Buffer, std::int64_t n)
  {
    MImpl->Position = Position;
    return MImpl->Write(Buffer, n);
  }

  bool TFile::Write(std::int64_t Position, const std::string& Text)
  {
    return Write(Position, Text.data(), static_cast<std::int64_t>(Text.size()));
  }

  bool TFile::Insert(std::int64_t Position, std::int64_t n)
  {
    return MImpl->Insert(Position, n);
  }

  void TFile::Erase(std::int64_t Position, std::int64_t n)
  {
    MImpl->Erase(Position, n);
  }

  void TFile::Copy(std::int64_t From, std::int64_t To, std::int64_t n)
  {
    MImpl->Copy(From, To, n);
  }

  void TFile::Copy(std::int64_t From, std::int64_t To, std::int64_t n, TCopyProgress& Progress)
  {
    MImpl->Copy(From, To, n, Progress);
  }

  void TFile::Flush()
  {
    MImpl->Flush();
  }

  std::int64_t TFile::GetChangeCount() const
  {
    return MImpl->Changes;
  }

  bool TFile::IsChangedElsewhere() const
  {
    VORLAIN_INVARIANT(MImpl->Handle!=Platform::INVALID_FILE_HANDLE, CLOSED_MESSAGE, "TFile::IsChangedElsewhere");
    return MImpl->ChangedElsewhere || MImpl->DiffersFromLeft();
  }

  TFileName TFile::GetFileName() const
  {
    return MImpl->FileName;
  }

  std::int64_t TFile::GetSize() const
  {
    return MImpl->Size;
  }

  Platform::TFileIdentity TFile::GetKnownIdentity() const
  {
    return MImpl->Left;
  }

  bool TFile::GetIdentity(Platform::TFileIdentity& Identity) const
  {
    VORLAIN_INVARIANT(MImpl->Handle!=Platform::INVALID_FILE_HANDLE, CLOSED_MESSAGE, "TFile::GetIdentity");
    return Platform::GetFileIdentity(MImpl->Handle, Identity);
  }

  bool TFile::GetPermissions(Platform::TFilePermissions& Access) const
  {
    VORLAIN_INVARIANT(MImpl->Handle!=Platform::INVALID_FILE_HANDLE, CLOSED_MESSAGE, "TFile::GetPermissions");
    return Platform::GetFilePermissions(MImpl->Handle, Access);
  }

  bool TFile::SetPermissions(const Platform::TFilePermissions& Access)
  {
    VORLAIN_INVARIANT(MImpl->Handle!=Platform::INVALID_FILE_HANDLE, CLOSED_MESSAGE, "TFile::SetPermissions");
    return Platform::SetFilePermissions(MImpl->Handle, Access);
  }

  bool TFile::SetNewFileMode()
  {
    VORLAIN_INVARIANT(MImpl->Handle!=Platform::INVALID_FILE_HANDLE, CLOSED_MESSAGE, "TFile::SetNewFileMode");
    return Platform::SetNewFileMode(MImpl->Handle);
  }

  void TFile::Read(void* Buffer, std::int64_t n)
  {
    MImpl->Read(Buffer, n);
  }

  void TFile::Read(std::int64_t Position, void* Buffer, std::int64_t n)
  {
    MImpl->Position = Position;
    MImpl->Read(Buffer, n);
  }

  std::string TFile::ReadString(std::int64_t Position, std::int64_t n)
  {
    MImpl->SetPosition(Position);
    MImpl->LengthTest(n);
    MImpl->ReadTest();
    // Tested before the string is made, so a length taken from a damaged file cannot ask for
    // memory the file does not hold.
    if (n > MImpl->Size - MImpl->Position)
      MImpl->ReadPastEnd();
    std::string Text(static_cast<size_t>(n), '\0');
    MImpl->Read(&Text[0], n);
    return Text;
  }

  int TFile::Lock()
  {
    return MImpl->Lock();
  }

  void TFile::Unlock(int Key)
  {
    MImpl->Unlock(Key);
  }

  void RaiseFileSystemError(const TFileName& FileName)
  {
    RaiseFileError(FileName, GetLastErrorText(), Platform::GetLastError());
  }

  std::unique_ptr<TFile> CreateNewFile(const TFileName& FileName)
  {
    // Made in the folder that the path leads to now, as any creation by path is.
    Platform::TFolder Folder;
    if (!Folder.Open(FileName.GetDirectory()))
      RaiseFileSystemError(FileName);
    return CreateNewFile(Folder, FileName);
  }

  std::unique_ptr<TFile> CreateNewFile(const Platform::TFolder& Folder, const TFileName& FileName)
  {
    const std::string Entry = EntryName(FileName);
    // Everything that allocates comes first: once the file is made, nothing may fail before
    // the object holds its descriptor.
    std::unique_ptr<TFile> File(new TFile(std::unique_ptr<TFileImpl>(new TFileImpl(FileName, TFile::READ_WRITE))));
    TFileImpl& Impl = *File->MImpl;
    Impl.Handle =
      Platform::OpenFile(Folder, Entry, Platform::ACCESS_READ_WRITE, Platform::SHARE_NONE, Platform::CREATE_NEW);
    if (Impl.Handle == Platform::INVALID_FILE_HANDLE)
    {
      if (Platform::GetLastError() == EEXIST)
        return nullptr;
      Impl.SystemError();
    }
    if (!File->GetIdentity(Impl.Left))
    {
      // The file is this call's own a moment after its exclusive creation; without its
      // identity it cannot be told from another later, so it goes now.
      const int Error = Platform::GetLastError();
      File.reset();
      static_cast<void>(Folder.Delete(Entry));
      Platform::SetLastError(Error);
      RaiseFileSystemError(FileName);
    }
    return File;
  }

  std::unique_ptr<TFile> OpenExistingFile(const Platform::TFolder& Folder, const std::string& Entry,
                                          const TFileName& FileName, int Share)
  {
    std::unique_ptr<TFile> File(new TFile(std::unique_ptr<TFileImpl>(new TFileImpl(FileName, TFile::READ))));
    TFileImpl& Impl = *File->MImpl;
    Impl.Handle = Platform::OpenFile(Folder, Entry, Platform::ACCESS_READ, Share, Platform::OPEN_EXISTING);
    if (Impl.Handle == Platform::INVALID_FILE_HANDLE)
      Impl.SystemError();
    // The destructor closes the descriptor when this fails.
    if (!File->GetIdentity(Impl.Left))
      Impl.SystemError();
    Impl.Size = Impl.Left.Size;
    return File;
  }

  std::string EntryName(const TFileName& FileName)
  {
    return FileName.GetFullPath().substr(FileName.GetDirectory().size());
  }
}
