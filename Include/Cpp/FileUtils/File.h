#ifndef VORLAIN_FILEUTILS_FILE_H
#define VORLAIN_FILEUTILS_FILE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Errors/Exceptions.h"
#include "FileUtils/FileName.h"
#include "Platform/FileSystem.h"
#include "Platform/Folder.h"
#include "Utils/CopyProtected.h"

namespace FileUtils
{
  // A failure of a file object. One the system refused (a failing disk, a refused permission)
  // names the file and the system's error, so that a reader can tell it from a file whose
  // content asked for something impossible (a read past its end), which names none.
  class EFileError : public ::Exceptions::EException
  {
  public:
    explicit EFileError(const ::Exceptions::TExceptionInfo& Info);
    EFileError(const ::Exceptions::TExceptionInfo& Info, const std::string& Path, int SystemError);
    EFileError(const EFileError& Other) = default;

    // The full path of the file; empty when the error names none.
    const std::string& GetPath() const;
    // The platform error of the refused call (Platform/LastError.h); 0 when the system refused
    // nothing.
    int GetSystemError() const;

  private:
    std::string MPath;
    int MSystemError;
  };

  VORLAIN_DECLARE_EXCEPTION(EReadOnlyError);

  class TFileImpl;

  // How far one copy of a byte range got, so that a copy that broke off can be taken up
  // again where it stopped. A chunk whose write failed is held in memory: when the ranges
  // overlap, the failed write may have overwritten that chunk's own source.
  struct TCopyProgress
  {
    // Chunks written so far.
    std::int64_t Chunks = 0;
    // Whether InFlight holds the next chunk, read but not written yet.
    bool Held = false;
    std::vector<char> InFlight;
  };

  // One open regular file with a 64-bit size and position, a 1024-byte read cache, a
  // 16384-byte write-behind buffer, insertion, removal and copying of byte ranges, and a key
  // lock with which one user of the object refuses reads and writes to every other user of
  // the same object. Failures raise EFileError ("Error occured using the file "<path>". ...");
  // writing through a file that was read-only when opened raises EReadOnlyError.
  class TFile : public TCopyProtected
  {
  public:
    // Open modes.
    static const int READ = 0;
    static const int WRITE = 1;
    static const int READ_WRITE = 2;
    // What other open objects may do with the file meanwhile.
    static const int SHARE_NONE = 0;
    static const int SHARE_READ = 1;
    static const int SHARE_WRITE = 2;
    static const int SHARE_READ_WRITE = 3;

    // READ opens an existing file only; WRITE and READ_WRITE create a missing one empty. A
    // WRITE object starts at the end of the file, the others at its start.
    TFile(const TFileName& FileName, int Mode, int Share);
    // Writes out the write-behind buffer and closes the file; never raises. A failing close
    // goes unnoticed here: callers that must know call Close first.
    ~TFile() override;

    // Writes out the write-behind buffer and closes the file, raising EFileError when the
    // system reports an error. Closing twice does nothing; reading or writing through a closed
    // object fails the invariant test.
    void Close();
    // Writes out the write-behind buffer and brings the file's data to stable storage.
    void Sync();

    // Makes the file exactly Size bytes long; growing reserves the disk space. False, with
    // size and position unchanged, when the system refuses (a full disk when growing).
    [[nodiscard]] bool SetSize(std::int64_t Size);
    void SetPosition(std::int64_t Position);

    // Writes n bytes at the position and advances it; the file grows when they reach past
    // its end. False when the bytes could not all be written (a full disk): the file is cut
    // back to its size before the call and the position is unchanged.
    [[nodiscard]] bool Write(const void* Buffer, std::int64_t n);
    // The same at Position, which is taken without the bounds test of SetPosition.
    [[nodiscard]] bool Write(std::int64_t Position, const void* Buffer, std::int64_t n);
    [[nodiscard]] bool Write(std::int64_t Position, const std::string& Text);

    // Opens a gap of n bytes at Position, moving the rest of the file up; the position is
    // Position afterwards. False, with nothing moved, when the file cannot grow.
    [[nodiscard]] bool Insert(std::int64_t Position, std::int64_t n);
    // Removes the n bytes at Position, moving the rest of the file down; the position is the
    // new end of the file afterwards.
    void Erase(std::int64_t Position, std::int64_t n);
    // Copies the n bytes at From to To; the ranges may overlap. The position is the end of the
    // file afterwards. A write that fails raises EFileError with the system's text.
    void Copy(std::int64_t From, std::int64_t To, std::int64_t n);
    // The same, taken up where Progress says an earlier call with the same range broke off;
    // Progress follows every chunk, so that a failing call can be taken up again in turn.
    // Between the calls nothing else may write the file's bytes of the range.
    void Copy(std::int64_t From, std::int64_t To, std::int64_t n, TCopyProgress& Progress);
    // Writes out the write-behind buffer; raises EFileError, keeping the bytes buffered, when
    // the system refuses.
    void Flush();

    // Whether another program changed the file since this object opened it: its size or its
    // modification time is not what the object's own last change left, or was not so before
    // one of its later changes. A file deleted or renamed away is still the object's file,
    // unchanged. Modification times are as fine as the kernel keeps them (a few ms): a change
    // of the same size in the same tick as the object's own goes unseen.
    bool IsChangedElsewhere() const;
    // How many writes and resizes this object has begun, failed ones included: while the count
    // stays the same, no byte of the file was changed through it.
    std::int64_t GetChangeCount() const;

    TFileName GetFileName() const;
    std::int64_t GetSize() const;
    // The open file's identity as this object last left it, without asking the system. Its
    // device and inode are those of the file this object holds open, whichever file its name
    // leads to now.
    Platform::TFileIdentity GetKnownIdentity() const;

    // The open file as it is now, the file this object holds even when its name was deleted or
    // names another file since: its identity, and who may use it. False when the system cannot
    // tell; the reason is the last platform error.
    bool GetIdentity(Platform::TFileIdentity& Identity) const;
    bool GetPermissions(Platform::TFilePermissions& Access) const;
    // Gives the open file who may use it (Platform::SetFilePermissions), or the mode of any
    // new file of the process (Platform::SetNewFileMode), never through its name; false with
    // the reason as the last platform error when the bits cannot be set.
    [[nodiscard]] bool SetPermissions(const Platform::TFilePermissions& Access);
    [[nodiscard]] bool SetNewFileMode();

    // Reads n bytes at the position into Buffer and advances the position. A read that the
    // file cannot satisfy raises before Buffer is touched.
    void Read(void* Buffer, std::int64_t n);
    // The same at Position, which is taken without the bounds test of SetPosition.
    void Read(std::int64_t Position, void* Buffer, std::int64_t n);
    // The n bytes at Position (bounds-tested), which must lie inside the file.
    std::string ReadString(std::int64_t Position, std::int64_t n);

    // Locks the object and returns the key, never 0.
    int Lock();
    // Unlocks the object when Key is the key that Lock returned.
    void Unlock(int Key);

  private:
    friend std::unique_ptr<TFile> CreateNewFile(const Platform::TFolder& Folder, const TFileName& FileName);
    friend std::unique_ptr<TFile> OpenExistingFile(const Platform::TFolder& Folder, const std::string& Entry,
                                                   const TFileName& FileName, int Share);

    // The object of a file that was just created and opened.
    explicit TFile(std::unique_ptr<TFileImpl> Impl);

    std::unique_ptr<TFileImpl> MImpl;
  };

  // Raises the EFileError of a file object for the platform call on FileName that just failed,
  // with the system's reason.
  [[noreturn]] void RaiseFileSystemError(const TFileName& FileName);

  // Creates the file FileName, which must not exist, and opens it in READ_WRITE mode without
  // sharing. Null when anything is at the path already, even when it appeared after the
  // caller's own test, so that a file of somebody else is never taken over. The object holds
  // the very file created, never one put at its name afterwards. Any other refusal raises
  // EFileError; a file that was created but could not be examined is deleted again.
  std::unique_ptr<TFile> CreateNewFile(const TFileName& FileName);
  // The same in the open Folder, under the name and extension of FileName, whose full path the
  // object and its errors are known by; a link at that name counts as a file that is there.
  // Whatever the folder's path leads to by now, the file is made in Folder.
  std::unique_ptr<TFile> CreateNewFile(const Platform::TFolder& Folder, const TFileName& FileName);

  // Opens the existing file Entry of the open Folder for reading with the sharing Share; a link at
  // that name is never followed (ELOOP). The object holds the very file opened, and it and its
  // errors are known by FileName. Raises EFileError with the system's reason when the file
  // cannot be opened so.
  std::unique_ptr<TFile> OpenExistingFile(const Platform::TFolder& Folder, const std::string& Entry,
                                          const TFileName& FileName, int Share);

  // The name and extension of FileName: its entry in its folder.
  std::string EntryName(const TFileName& FileName);
}

#endif
